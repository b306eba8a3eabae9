// Runs a program as a player who accepts everything it asks: starts the command line it is
// given, presses the default button of each of its windows as soon as that button can be
// pressed, prints the text of each message box it shows before pressing OK, and ends with the
// program's exit code. The windows of the processes the program starts, and theirs, are
// pressed alike, and all of them are waited for (an uninstaller that copies itself into the
// temp folder runs on in that copy). Gives up (exit code 124) after the seconds given first.
// Given a file's name after the command line, it leaves the message boxes open until that file
// exists.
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

// The processes of the job: the program and those it started.
struct Processes {
    JOBOBJECT_BASIC_PROCESS_ID_LIST list;
    ULONG_PTR more[255];
};

bool Holds(const Processes &processes, DWORD id)
{
    const ULONG_PTR *ids = processes.list.ProcessIdList;
    for (DWORD i = 0; i < processes.list.NumberOfProcessIdsInList; ++i)
        if (ids[i] == id)
            return true;
    return false;
}

BOOL CALLBACK PressDefault(HWND window, LPARAM processes)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (!Holds(*reinterpret_cast<const Processes *>(processes), owner) ||
        !IsWindowVisible(window) || !IsWindowEnabled(window))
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
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job || !CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "could not start it: error %lu\n", GetLastError());
        return 2;
    }
    if (!AssignProcessToJobObject(job, started.hProcess)) {
        std::fprintf(stderr, "could not follow it: error %lu\n", GetLastError());
        TerminateProcess(started.hProcess, 2);
        return 2;
    }
    ResumeThread(started.hThread);
    for (;;) {
        Processes processes = {};
        processes.list.NumberOfAssignedProcesses = 256;
        if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, &processes,
                                       sizeof processes, nullptr)) {
            std::fprintf(stderr, "could not list its processes: error %lu\n", GetLastError());
            return 2;
        }
        if (processes.list.NumberOfProcessIdsInList == 0 &&
            WaitForSingleObject(started.hProcess, 0) == WAIT_OBJECT_0)
            break;
        if (int(GetTickCount() - deadline) > 0) {
            TerminateJobObject(job, 124);
            return 124;
        }
        if (argc == 3 || GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES)
            EnumWindows(PressDefault, LPARAM(&processes));
        Sleep(200);
    }
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    return int(status);
}
