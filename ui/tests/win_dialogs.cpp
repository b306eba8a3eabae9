// Runs a program as a player who accepts everything it asks: starts the command line it is
// given, presses the default button of each of its windows as soon as that button can be
// pressed, prints the text of each message box it shows before pressing OK, and ends with the
// program's exit code. Gives up (exit code 124) after the seconds given first. Given a file's
// name after the command line, it leaves the message boxes open until that file exists.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A message box's text is the control of this id, in Windows and in wine alike.
constexpr int MessageBoxText = 0xFFFF;

void PrintUtf8(const std::wstring &text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    std::printf("%s\n", bytes.c_str());
    std::fflush(stdout);
}

BOOL CALLBACK PressDefault(HWND window, LPARAM process)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != DWORD(process) || !IsWindowVisible(window) || !IsWindowEnabled(window))
        return TRUE;
    if (const HWND text = GetDlgItem(window, MessageBoxText)) {
        std::wstring shown(GetWindowTextLengthW(text) + 1, L'\0');
        shown.resize(GetWindowTextW(text, shown.data(), int(shown.size())));
        PrintUtf8(shown);
        SendMessageW(window, WM_COMMAND, IDOK, 0);
    } else if (const HWND button = GetDlgItem(window, IDOK); button && IsWindowEnabled(button)) {
        SendMessageW(button, BM_CLICK, 0, 0);
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: win_dialogs SECONDS COMMAND-LINE [FILE]\n");
        return 2;
    }
    const DWORD deadline = GetTickCount() + DWORD(_wtoi(argv[1])) * 1000;
    std::wstring command = argv[2];
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        std::fprintf(stderr, "could not start it: error %lu\n", GetLastError());
        return 2;
    }
    while (WaitForSingleObject(started.hProcess, 200) == WAIT_TIMEOUT) {
        if (int(GetTickCount() - deadline) > 0) {
            TerminateProcess(started.hProcess, 124);
            return 124;
        }
        if (argc == 3 || GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES)
            EnumWindows(PressDefault, LPARAM(started.dwProcessId));
    }
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    return int(status);
}
