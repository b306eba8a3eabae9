// Holds a file open for reading, sharing it for reading only, as another program may, until its
// standard input ends; says "held" once it has it. With "write" after the file's name it shares
// it for writing too, as a virus scanner reading a file does: the file can then be written over,
// but neither deleted nor opened by anyone who shares nothing.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2 && !(argc == 3 && std::wcscmp(argv[2], L"write") == 0))
        return 2;
    const DWORD share = argc == 3 ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    CloseHandle(file);
    return 0;
}
