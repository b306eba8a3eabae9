#include "calc.h"
#include "fileio.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int32_t ApplicationErrorBit = 0x20000000;

struct TErrorCode {
    int Errno;
    std::int32_t Code;
};

// errno values with a Windows counterpart. Any other errno is reported with the Windows
// application-defined bit set, so that it can never pose as a system code that names another
// condition.
constexpr TErrorCode ErrorCodes[] = {
    {ENOENT, 2},       // ERROR_FILE_NOT_FOUND
    {ENOTDIR, 3},      // ERROR_PATH_NOT_FOUND
    {ENAMETOOLONG, 3}, //
    {EMFILE, 4},       // ERROR_TOO_MANY_OPEN_FILES
    {ENFILE, 4},       //
    {EACCES, 5},       // ERROR_ACCESS_DENIED
    {EPERM, 5},        //
    {EISDIR, 5},       //
    {EROFS, 5},        //
    {EBADF, 6},        // ERROR_INVALID_HANDLE
    {ENOMEM, 8},       // ERROR_NOT_ENOUGH_MEMORY
    {EAGAIN, 32},      // ERROR_SHARING_VIOLATION: the lock is held elsewhere
    {EINVAL, 87},      // ERROR_INVALID_PARAMETER
    {ENOSPC, 112},     // ERROR_DISK_FULL
    {EDQUOT, 112},     //
    {EFBIG, 112},      //
    {EIO, 1117},       // ERROR_IO_DEVICE
    {ELOOP, 1921},     // ERROR_CANT_RESOLVE_FILENAME
};

constexpr std::int32_t PathNotFound = 3; // ENOENT when the folder is missing too

struct TErrorMessage {
    std::int32_t Code;
    const char *Message;
};

constexpr TErrorMessage ErrorMessages[] = {
    {2, "File not found"},          {3, "Invalid filename"},          {4, "Too many open files"},
    {5, "File access denied"},      {100, "Read beyond end of file"}, {101, "Disk full"},
    {106, "Invalid numeric input"},
};

constexpr std::size_t TrimWindow = 128;
constexpr std::size_t OutputBufferSize = 128;
constexpr char EndOfFileMark = 0x1A;
constexpr int OpenFlags = O_RDWR | O_CLOEXEC | O_NOCTTY;

template <typename Call> auto RetryInterrupted(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result;
}

class TSystemFileCalls final : public TFileCalls {
public:
    int Open(const char *path, int flags) override
    {
        return RetryInterrupted([&] { return ::open(path, flags); });
    }
    int Lock(int fd) override
    {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const int result = RetryInterrupted([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); });
        // POSIX lets a held lock fail with either errno.
        if (result == -1 && errno == EACCES)
            errno = EAGAIN;
        return result;
    }
    int Size(int fd, off_t *size) override
    {
        struct stat status;
        if (::fstat(fd, &status) == -1)
            return -1;
        *size = status.st_size;
        return 0;
    }
    off_t Seek(int fd, off_t offset) override { return ::lseek(fd, offset, SEEK_SET); }
    ssize_t Read(int fd, void *buffer, size_t count) override
    {
        return RetryInterrupted([&] { return ::read(fd, buffer, count); });
    }
    int Truncate(int fd, off_t size) override
    {
        return RetryInterrupted([&] { return ::ftruncate(fd, size); });
    }
    ssize_t Write(int fd, const void *buffer, size_t count) override
    {
        return RetryInterrupted([&] { return ::write(fd, buffer, count); });
    }
    int Sync(int fd) override
    {
        return RetryInterrupted([&] { return ::fsync(fd); });
    }
    // Not retried: Linux has closed the descriptor even when close reports EINTR.
    int Close(int fd) override { return ::close(fd); }
};

// ENOENT means "path not found" when the folder that should hold the file is missing too.
bool FolderMissing(const std::string &fileName)
{
    const auto slash = fileName.find_last_of('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = slash == 0 ? "/" : fileName.substr(0, slash);
    struct stat status;
    return ::stat(folder.c_str(), &status) == -1 && (errno == ENOENT || errno == ENOTDIR);
}

bool WriteAll(TFileCalls &calls, int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = calls.Write(fd, bytes.data(), bytes.size());
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// One append on an open, locked file. Remembers what the file held from the write position on,
// so that a failure can put the file back as it was.
class TAppend {
public:
    TAppend(TFileCalls &calls, int fd) : Calls(calls), Fd(fd) {}

    // Returns 0, or the errno of the first failing step.
    int Run(std::string_view bytes)
    {
        off_t size = 0;
        if (Calls.Size(Fd, &size) == -1)
            return errno;
        const auto window = static_cast<off_t>(std::min<std::size_t>(TrimWindow, size));
        char tail[TrimWindow];
        if (Calls.Seek(Fd, size - window) == -1)
            return errno;
        std::size_t got = 0;
        while (got < static_cast<std::size_t>(window)) {
            const ssize_t n = Calls.Read(Fd, tail + got, static_cast<std::size_t>(window) - got);
            if (n < 0)
                return errno;
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        const off_t start = size - window;
        const std::string_view read(tail, got);
        const auto mark = read.find(EndOfFileMark);
        if (mark == std::string_view::npos) {
            WritePosition = start + static_cast<off_t>(got);
        } else {
            WritePosition = start + static_cast<off_t>(mark);
            if (Calls.Truncate(Fd, WritePosition) == -1)
                return errno;
            CutTail = read.substr(mark);
            Changed = true;
        }
        if (Calls.Seek(Fd, WritePosition) == -1)
            return errno;
        Changed = true;
        for (std::size_t at = 0; at < bytes.size(); at += OutputBufferSize) {
            if (!WriteAll(Calls, Fd, bytes.substr(at, OutputBufferSize)))
                return errno;
        }
        if (Calls.Sync(Fd) == -1)
            return errno;
        return 0;
    }

    // Best effort: a failure here leaves the first error as the one reported.
    void Restore(int fd) const
    {
        if (!Changed || Calls.Truncate(fd, WritePosition) == -1)
            return;
        if (!CutTail.empty() &&
            (Calls.Seek(fd, WritePosition) == -1 || !WriteAll(Calls, fd, CutTail)))
            return;
        Calls.Sync(fd);
    }

private:
    TFileCalls &Calls;
    int Fd;
    off_t WritePosition = 0;
    std::string CutTail;
    bool Changed = false;
};

} // namespace

std::int32_t WindowsErrorCode(int error)
{
    for (const TErrorCode &entry : ErrorCodes)
        if (entry.Errno == error)
            return entry.Code;
    return ApplicationErrorBit | error;
}

std::string InOutErrorMessage(std::int32_t code)
{
    for (const TErrorMessage &entry : ErrorMessages)
        if (entry.Code == code)
            return entry.Message;
    return "I/O error " + std::to_string(code);
}

EInOutError::EInOutError(std::int32_t code)
    : std::runtime_error(InOutErrorMessage(code)), ErrorCode(code)
{
}

TFileCalls &SystemFileCalls()
{
    static TSystemFileCalls calls;
    return calls;
}

std::string FormatUnitLine(const std::string &name, const std::string &coefficientText)
{
    std::string line = name;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    if (line.size() < NameColumnWidth)
        line.append(NameColumnWidth - line.size(), ' ');
    return line + coefficientText;
}

void AppendUnitLine(TFileCalls &calls, const std::string &fileName, const std::string &line)
{
    const int fd = calls.Open(fileName.c_str(), OpenFlags);
    if (fd == -1) {
        const int error = errno;
        throw EInOutError(error == ENOENT && FolderMissing(fileName) ? PathNotFound
                                                                     : WindowsErrorCode(error));
    }
    if (calls.Lock(fd) == -1) {
        const int error = errno;
        calls.Close(fd);
        throw EInOutError(WindowsErrorCode(error));
    }
    TAppend append(calls, fd);
    if (const int error = append.Run(line + "\r\n")) {
        append.Restore(fd);
        calls.Close(fd);
        throw EInOutError(WindowsErrorCode(error));
    }
    if (calls.Close(fd) == -1) {
        // The descriptor is gone either way; put the file back through a new one.
        const int error = errno;
        const int again = calls.Open(fileName.c_str(), OpenFlags);
        if (again != -1) {
            append.Restore(again);
            calls.Close(again);
        }
        throw EInOutError(WindowsErrorCode(error));
    }
}

void AppendUnitLine(const std::string &fileName, const std::string &line)
{
    AppendUnitLine(SystemFileCalls(), fileName, line);
}
