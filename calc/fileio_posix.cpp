// The unit list's file calls on POSIX, with errno translated to Windows error numbers.
#include "fileio.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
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
    {ENXIO, 5},        // a socket, or a device without its driver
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

// O_NONBLOCK: opening must not wait, neither for a reader or a line of a FIFO or a device that
// took the checked file's place (refused once open), nor for another program's lease on the
// file, which gives EWOULDBLOCK (32, as a lock does) instead.
constexpr int OpenFlags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

template <typename Call> std::int32_t Checked(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result == -1 ? WindowsErrorCode(errno) : 0;
}

// A call past the file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, whose default action ends the
// process. The signal is held back for this thread during the call and the one the call raised
// is taken, so that the call fails with EFBIG as on a full disk, and the caller's process keeps
// its own handling of the signal.
template <typename Call> std::int32_t WithoutFileSizeSignal(Call call)
{
    sigset_t fileSize, before, pending;
    sigemptyset(&fileSize);
    sigaddset(&fileSize, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &fileSize, &before);
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGXFSZ) == 1;
    const std::int32_t result = call();
    sigpending(&pending);
    if (!pendingBefore && sigismember(&pending, SIGXFSZ) == 1) {
        const timespec now = {};
        while (sigtimedwait(&fileSize, nullptr, &now) == -1 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return result;
}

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

// A FIFO, a socket or a device is no unit list, and writing into one would send the line
// elsewhere; it is refused as a folder is. Gives 0 for a regular file.
std::int32_t ErrorUnlessRegular(const struct stat &status)
{
    return S_ISREG(status.st_mode) ? 0 : WindowsErrorCode(EISDIR);
}

// Checked again on the open descriptor, so that the path cannot be swapped after the check.
std::int32_t ErrorUnlessRegular(int fd)
{
    struct stat status;
    if (const std::int32_t error = Checked([&] { return ::fstat(fd, &status); }))
        return error;
    return ErrorUnlessRegular(status);
}

// A regular file's writes do not wait either way; without O_NONBLOCK none can give EAGAIN.
std::int32_t ClearNonBlocking(int fd)
{
    return Checked([&] { return ::fcntl(fd, F_SETFL, 0); });
}

int Fd(TFileHandle file)
{
    return static_cast<int>(file);
}

class TSystemFileCalls final : public TFileCalls {
public:
    std::int32_t Open(const std::string &path, TFileHandle *file) override
    {
        // Checked before the open, so that opening has no effect on a device or a FIFO.
        struct stat status;
        std::int32_t error = Checked([&] { return ::stat(path.c_str(), &status); });
        if (error == 0)
            error = ErrorUnlessRegular(status);
        int fd = -1;
        if (error == 0)
            error = Checked([&] { return fd = ::open(path.c_str(), OpenFlags); });
        if (error == WindowsErrorCode(ENOENT) && FolderMissing(path))
            return WindowsErrorCode(ENOTDIR);
        if (error)
            return error;
        error = ErrorUnlessRegular(fd);
        if (error == 0)
            error = ClearNonBlocking(fd);
        if (error) {
            ::close(fd);
            return error;
        }
        *file = fd;
        return 0;
    }
    std::int32_t Lock(TFileHandle file) override
    {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const std::int32_t error = Checked([&] { return ::fcntl(Fd(file), F_OFD_SETLK, &lock); });
        // POSIX lets a held lock fail with either errno.
        return error == WindowsErrorCode(EACCES) ? WindowsErrorCode(EAGAIN) : error;
    }
    std::int32_t Size(TFileHandle file, std::int64_t *size) override
    {
        struct stat status;
        const std::int32_t error = Checked([&] { return ::fstat(Fd(file), &status); });
        if (error == 0)
            *size = status.st_size;
        return error;
    }
    std::int32_t Seek(TFileHandle file, std::int64_t offset) override
    {
        return Checked([&] { return ::lseek(Fd(file), offset, SEEK_SET); });
    }
    std::int32_t Read(TFileHandle file, void *buffer, std::size_t count, std::size_t *done) override
    {
        ssize_t n = 0;
        const std::int32_t error = Checked([&] { return n = ::read(Fd(file), buffer, count); });
        *done = error == 0 ? static_cast<std::size_t>(n) : 0;
        return error;
    }
    std::int32_t Truncate(TFileHandle file, std::int64_t size) override
    {
        return Checked([&] { return ::ftruncate(Fd(file), size); });
    }
    std::int32_t Write(TFileHandle file, const void *buffer, std::size_t count,
                       std::size_t *done) override
    {
        ssize_t n = 0;
        const std::int32_t error = WithoutFileSizeSignal(
            [&] { return Checked([&] { return n = ::write(Fd(file), buffer, count); }); });
        *done = error == 0 ? static_cast<std::size_t>(n) : 0;
        return error;
    }
    std::int32_t Sync(TFileHandle file) override
    {
        return Checked([&] { return ::fsync(Fd(file)); });
    }
    // Not retried: Linux has closed the descriptor even when close reports EINTR.
    std::int32_t Close(TFileHandle file) override
    {
        return ::close(Fd(file)) == -1 ? WindowsErrorCode(errno) : 0;
    }
};

} // namespace

std::int32_t WindowsErrorCode(int error)
{
    for (const TErrorCode &entry : ErrorCodes)
        if (entry.Errno == error)
            return entry.Code;
    return ApplicationErrorBit | error;
}

TFileCalls &SystemFileCalls()
{
    static TSystemFileCalls calls;
    return calls;
}
