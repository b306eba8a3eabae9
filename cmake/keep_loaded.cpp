#include <dlfcn.h>

// LeakSanitizer reports at exit, after the libraries' own teardown has closed what they loaded:
// a leak from a library no longer mapped would come from "<unknown module>", which no
// suppression can name. Closing nothing keeps every library mapped, and each frame its name.
extern "C" int dlclose(void *) noexcept
{
    return 0;
}
