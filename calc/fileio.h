// The system calls of one append, behind a seam so that tests can make any one of them fail.
// Each call returns 0, or the system's error code in Windows numbering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using TFileHandle = std::intptr_t;

class TFileCalls {
public:
    virtual ~TFileCalls() = default;
    // The existing file for reading and writing; never creates it.
    virtual std::int32_t Open(const std::string &path, TFileHandle *file) = 0;
    // Keeps other writers out while the file is open, without waiting: one already there
    // gives 32, the sharing violation.
    virtual std::int32_t Lock(TFileHandle file) = 0;
    virtual std::int32_t Size(TFileHandle file, std::int64_t *size) = 0;
    virtual std::int32_t Seek(TFileHandle file, std::int64_t offset) = 0;
    // Up to count bytes; *done is 0 at the end of the file.
    virtual std::int32_t Read(TFileHandle file, void *buffer, std::size_t count,
                              std::size_t *done) = 0;
    // Cuts the file at size; the position afterwards is unspecified.
    virtual std::int32_t Truncate(TFileHandle file, std::int64_t size) = 0;
    virtual std::int32_t Write(TFileHandle file, const void *buffer, std::size_t count,
                               std::size_t *done) = 0;
    virtual std::int32_t Sync(TFileHandle file) = 0;
    // The handle is gone afterwards, whatever the result.
    virtual std::int32_t Close(TFileHandle file) = 0;
};

TFileCalls &SystemFileCalls();

// AppendUnitLine through the given calls. Requires a Read or Write never to report more bytes
// than it was asked for; a debug or sanitized build stops on one that does.
void AppendUnitLine(TFileCalls &calls, const std::string &fileName, const std::string &line);

#if defined(__EMSCRIPTEN__)
// The Windows error number for the name of a DOMException that a browser's file call threw.
std::int32_t WebFileErrorCode(const std::string &name);
#elif !defined(_WIN32)
// The Windows error number for an errno value.
std::int32_t WindowsErrorCode(int error);
#endif
