#include <dlfcn.h>

// Closes the library, as a library loaded at run time (Mesa's driver, loaded by libEGL) closes
// what it loaded: through its own call to dlclose, which the program's dlclose must take.
extern "C" int CloseLibrary(void *library)
{
    return dlclose(library);
}
