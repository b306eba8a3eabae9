// The unit list's file calls on Windows: the Win32 API, whose error numbers are the codes
// themselves. Binary throughout: no text-mode translation touches the bytes.
#include "fileio.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

HANDLE Handle(TFileHandle file)
{
    return reinterpret_cast<HANDLE>(file);
}

// Wrap the API call itself in the argument: GetLastError is then read straight after it, before
// another call on this thread can replace the code.
std::int32_t Checked(BOOL ok)
{
    return ok ? 0 : static_cast<std::int32_t>(GetLastError());
}

LARGE_INTEGER Large(std::int64_t value)
{
    LARGE_INTEGER large;
    large.QuadPart = value;
    return large;
}

// Holds no state of its own; each call works on the handle passed in, so one shared object serves
// every file.
class TSystemFileCalls final : public TFileCalls {
public:
    // Measures the wide name, converts it, then opens. *file is set only on success, and
    // OPEN_EXISTING makes a missing file an error instead of creating it.
    std::int32_t Open(const std::string &path, TFileHandle *file) override
    {
        // The name is in the system's code page, as the windows give it.
        const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(),
                                               static_cast<int>(path.size()), nullptr, 0);
        // A byte sequence invalid in the code page stops here. An empty path also gives length 0
        // but goes on, so that CreateFileW supplies the error.
        if (length == 0 && !path.empty())
            return static_cast<std::int32_t>(GetLastError());
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(),
                            static_cast<int>(path.size()), wide.data(), length);
        // Others may read the list while it is open, but not write it.
        const HANDLE handle =
            CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // CreateFileW signals failure with INVALID_HANDLE_VALUE, not with a null handle.
        if (handle == INVALID_HANDLE_VALUE)
            return static_cast<std::int32_t>(GetLastError());
        *file = reinterpret_cast<TFileHandle>(handle);
        return 0;
    }
    // The sharing mode of Open already keeps other writers out.
    std::int32_t Lock(TFileHandle) override { return 0; }
    std::int32_t Size(TFileHandle file, std::int64_t *size) override
    {
        LARGE_INTEGER large;
        const std::int32_t error = Checked(GetFileSizeEx(Handle(file), &large));
        if (error == 0)
            *size = large.QuadPart;
        return error;
    }
    std::int32_t Seek(TFileHandle file, std::int64_t offset) override
    {
        return Checked(SetFilePointerEx(Handle(file), Large(offset), nullptr, FILE_BEGIN));
    }
    // At the end of the file ReadFile succeeds with n at 0, so the caller sees result 0 and *done
    // 0.
    std::int32_t Read(TFileHandle file, void *buffer, std::size_t count, std::size_t *done) override
    {
        DWORD n = 0;
        // The API counts in 32 bits. A larger request is cut to MAXDWORD, and *done tells the
        // caller how far it got.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
        const std::int32_t error = Checked(ReadFile(Handle(file), buffer, chunk, &n, nullptr));
        *done = error == 0 ? n : 0;
        return error;
    }
    std::int32_t Truncate(TFileHandle file, std::int64_t size) override
    {
        // SetEndOfFile cuts at the current position, so the seek must come first and its failure
        // must leave the length alone.
        if (const std::int32_t error = Seek(file, size))
            return error;
        return Checked(SetEndOfFile(Handle(file)));
    }
    // One call may write less than count, so the caller has to compare *done. After an error *done
    // is 0, whatever n held.
    std::int32_t Write(TFileHandle file, const void *buffer, std::size_t count,
                       std::size_t *done) override
    {
        DWORD n = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
        const std::int32_t error = Checked(WriteFile(Handle(file), buffer, chunk, &n, nullptr));
        *done = error == 0 ? n : 0;
        return error;
    }
    std::int32_t Sync(TFileHandle file) override { return Checked(FlushFileBuffers(Handle(file))); }
    std::int32_t Close(TFileHandle file) override { return Checked(CloseHandle(Handle(file))); }
};

} // namespace

TFileCalls &SystemFileCalls()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static TSystemFileCalls calls;
    return calls;
}
