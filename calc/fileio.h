// The system calls of one append, behind a seam so that tests can make any one of them fail.
// Each call returns -1 and sets errno on failure, as POSIX does.
#pragma once

#include <string>

#include <sys/types.h>

class TFileCalls {
public:
    virtual ~TFileCalls() = default;
    virtual int Open(const char *path, int flags) = 0;
    // An exclusive lock on the whole file, without waiting; a lock held elsewhere fails with
    // EAGAIN.
    virtual int Lock(int fd) = 0;
    virtual int Size(int fd, off_t *size) = 0;
    virtual off_t Seek(int fd, off_t offset) = 0;
    virtual ssize_t Read(int fd, void *buffer, size_t count) = 0;
    virtual int Truncate(int fd, off_t size) = 0;
    virtual ssize_t Write(int fd, const void *buffer, size_t count) = 0;
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;
};

TFileCalls &SystemFileCalls();

void AppendUnitLine(TFileCalls &calls, const std::string &fileName, const std::string &line);

// The Windows error number for an errno value.
std::int32_t WindowsErrorCode(int error);
