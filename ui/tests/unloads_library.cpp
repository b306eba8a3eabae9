// Loads the library named first, has it leak, and has another library loaded at run time close
// it before exit, as a program's teardown closes the libraries it loaded. A dlclose of the
// program's own would bind to the program's definition and prove nothing of the libraries' calls.
// With a second argument, it leaks that many bytes of its own as well.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char *volatile ownBlock;

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: unloads_library LIBRARY [BYTES]\n");
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto leak = reinterpret_cast<void (*)(std::size_t)>(dlsym(library, "LeakFromLibrary"));
    if (!leak) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    leak(128);
    void *closing = dlopen(CLOSING_LIBRARY, RTLD_NOW);
    auto close =
        closing ? reinterpret_cast<int (*)(void *)>(dlsym(closing, "CloseLibrary")) : nullptr;
    if (!close) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    close(library);
    if (argc > 2) {
        const auto size = static_cast<std::size_t>(std::atoi(argv[2]));
        ownBlock = new char[size];
        std::memset(ownBlock, 1, size);
        ownBlock = nullptr;
    }
    return 0;
}
