// Copies its first argument into a buffer of eight bytes. The program itself makes no C library
// call whose buffer has a size the compiler knows, so this one, built with the same flags, shows
// whether those calls are fortified: a longer argument then ends it before the copy overruns.
#include <cstring>

int main(int argc, char *argv[])
{
    char buffer[8];
    if (argc < 2)
        return 1;
    std::memcpy(buffer, argv[1], std::strlen(argv[1]) + 1);
    return buffer[0];
}
