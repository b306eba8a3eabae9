// The installer's and the uninstaller's helper; it does nothing without the arguments they give:
//
// same PATH PATH: ends with 0 when both name the same file or folder, with 1 otherwise.
//
// running FILE: ends with 1 while a process runs that very file (whatever path it was started
// by), with 0 otherwise. A copy of the program elsewhere is another file.
//
// remove FOLDER HIGH LOW SIZE MADE: removes FOLDER\uninstall.exe once the uninstaller that
// started this has ended, if it is still that uninstaller's file: last written at the moment
// HIGH:LOW (a FILETIME) and SIZE bytes long. A new install writes its own over it, with another
// time, and keeps it. Then, if MADE is 1 (the installer made the folder), removes FOLDER if it
// is empty. Gives up after 30 seconds.
//
// remove-copy FILE HIGH LOW SIZE: the same for the copy of the uninstaller that NSIS starts in a
// folder of its own in the temp folder (~nsu*.tmp), run by the process that started this: once
// that process has ended, removes FILE if it is still that file, and then its folder if empty.
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <cwchar>

namespace {

constexpr int Done = 0;
constexpr int Running = 1;
constexpr int Same = 0;
constexpr int Other = 1;
constexpr int Usage = 2;

// A file's or folder's identity: its volume and its number there.
struct FileId {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const FileId &) const = default;
};

bool IdOf(const wchar_t *path, FileId &id)
{
    const HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool read = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    id = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return read;
}

int Runs(const wchar_t *program)
{
    FileId wanted;
    if (!IdOf(program, wanted))
        return Done;
    DWORD processes[4096];
    DWORD bytes = 0;
    if (!K32EnumProcesses(processes, sizeof processes, &bytes))
        return Done;
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processes[i]);
        if (!process)
            continue;
        wchar_t image[32768];
        DWORD length = sizeof image / sizeof image[0];
        const bool named = QueryFullProcessImageNameW(process, 0, image, &length);
        CloseHandle(process);
        FileId id;
        if (named && IdOf(image, id) && id == wanted)
            return Running;
    }
    return Done;
}

DWORD Number(const wchar_t *text)
{
    return DWORD(std::wcstoul(text, nullptr, 10));
}

// Removes FILE once no one runs or holds it, if it was last written at HIGH:LOW and is SIZE bytes
// long; true once removed.
bool RemoveFile(const wchar_t *path, DWORD high, DWORD low, DWORD size)
{
    // Opened with no sharing, it can be neither written nor started between the check and the
    // removal; while its uninstaller runs, it cannot be opened so.
    for (int attempt = 0; attempt < 300; ++attempt, Sleep(100)) {
        const HANDLE file = CreateFileW(path, DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)
                return false;
            continue;
        }
        BY_HANDLE_FILE_INFORMATION information;
        const bool same = GetFileInformationByHandle(file, &information) &&
                          information.ftLastWriteTime.dwHighDateTime == high &&
                          information.ftLastWriteTime.dwLowDateTime == low &&
                          information.nFileSizeHigh == 0 && information.nFileSizeLow == size;
        FILE_DISPOSITION_INFO dispose = {TRUE};
        const bool removed =
            same && SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
        CloseHandle(file);
        if (!same)
            return false;
        if (removed)
            return true;
    }
    return false;
}

int Remove(const wchar_t *folder, DWORD high, DWORD low, DWORD size, bool made)
{
    wchar_t uninstaller[MAX_PATH + 16];
    if (std::swprintf(uninstaller, sizeof uninstaller / sizeof uninstaller[0],
                      L"%ls\\uninstall.exe", folder) < 0)
        return Usage;
    if (RemoveFile(uninstaller, high, low, size) && made)
        RemoveDirectoryW(folder);
    return Done;
}

// Waits for the process that started this to end, if it runs FILE.
void WaitForStarter(const wchar_t *file)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    DWORD starter = 0;
    for (bool more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId())
            starter = entry.th32ParentProcessID;
    }
    CloseHandle(snapshot);
    const HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, starter);
    if (!process)
        return;
    wchar_t image[32768];
    DWORD length = sizeof image / sizeof image[0];
    FileId wanted, id;
    if (QueryFullProcessImageNameW(process, 0, image, &length) && IdOf(image, id) &&
        IdOf(file, wanted) && id == wanted)
        WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
}

int RemoveCopy(const wchar_t *file, DWORD high, DWORD low, DWORD size)
{
    wchar_t folder[MAX_PATH + 16];
    if (std::swprintf(folder, sizeof folder / sizeof folder[0], L"%ls", file) < 0)
        return Usage;
    wchar_t *slash = std::wcsrchr(folder, L'\\');
    if (!slash)
        return Usage;
    *slash = L'\0';
    const wchar_t *name = std::wcsrchr(folder, L'\\');
    name = name ? name + 1 : folder;
    const size_t length = std::wcslen(name);
    // Only NSIS's own folder of the copy.
    if (length < 8 || _wcsnicmp(name, L"~nsu", 4) != 0 || _wcsicmp(name + length - 4, L".tmp") != 0)
        return Usage;
    WaitForStarter(file);
    if (RemoveFile(file, high, low, size))
        RemoveDirectoryW(folder);
    return Done;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 4 && std::wcscmp(argv[1], L"same") == 0) {
        FileId first, second;
        return IdOf(argv[2], first) && IdOf(argv[3], second) && first == second ? Same : Other;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"running") == 0)
        return Runs(argv[2]);
    if (argc == 7 && std::wcscmp(argv[1], L"remove") == 0)
        return Remove(argv[2], Number(argv[3]), Number(argv[4]), Number(argv[5]),
                      std::wcscmp(argv[6], L"1") == 0);
    if (argc == 6 && std::wcscmp(argv[1], L"remove-copy") == 0)
        return RemoveCopy(argv[2], Number(argv[3]), Number(argv[4]), Number(argv[5]));
    return Usage;
}
