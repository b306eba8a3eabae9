// File calls that fail where a test says: the seam's system calls with a fault injected.
#pragma once

#include "fileio.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// Forwards to the system, but fails call number FailAt (and, with Persistent, every later one),
// with a limit reads or writes no more than that many bytes a call, and with an excess reports
// that many bytes more than the call read or wrote.
class TFailingCalls final : public TFileCalls {
public:
    int FailAt = 0;
    bool Persistent = false;
    std::size_t ReadLimit = 0; // 0: no limit
    std::size_t WriteLimit = 0;
    std::size_t ReadExcess = 0;
    std::size_t WriteExcess = 0;
    int Calls = 0;

    std::int32_t Open(const std::string &path, TFileHandle *file) override
    {
        return Fail() ? IoError : System.Open(path, file);
    }
    std::int32_t Lock(TFileHandle file) override { return Fail() ? IoError : System.Lock(file); }
    std::int32_t Size(TFileHandle file, std::int64_t *size) override
    {
        return Fail() ? IoError : System.Size(file, size);
    }
    std::int32_t Seek(TFileHandle file, std::int64_t offset) override
    {
        return Fail() ? IoError : System.Seek(file, offset);
    }
    std::int32_t Read(TFileHandle file, void *buffer, std::size_t count, std::size_t *done) override
    {
        return Fail() ? IoError
                      : Overstated(System.Read(file, buffer, Limited(count, ReadLimit), done), done,
                                   ReadExcess);
    }
    std::int32_t Truncate(TFileHandle file, std::int64_t size) override
    {
        return Fail() ? IoError : System.Truncate(file, size);
    }
    std::int32_t Write(TFileHandle file, const void *buffer, std::size_t count,
                       std::size_t *done) override
    {
        return Fail() ? IoError
                      : Overstated(System.Write(file, buffer, Limited(count, WriteLimit), done),
                                   done, WriteExcess);
    }
    std::int32_t Sync(TFileHandle file) override { return Fail() ? IoError : System.Sync(file); }
    std::int32_t Close(TFileHandle file) override
    {
        // The handle is gone even when closing fails.
        const bool fail = Fail();
        const std::int32_t result = System.Close(file);
        return fail ? IoError : result;
    }

private:
    static constexpr std::int32_t IoError = 1117; // ERROR_IO_DEVICE

    static std::size_t Limited(std::size_t count, std::size_t limit)
    {
        return limit == 0 ? count : std::min(count, limit);
    }
    static std::int32_t Overstated(std::int32_t error, std::size_t *done, std::size_t excess)
    {
        if (error == 0)
            *done += excess;
        return error;
    }
    bool Fail()
    {
        ++Calls;
        return Calls == FailAt || (Persistent && Calls > FailAt);
    }
    TFileCalls &System = SystemFileCalls();
};
