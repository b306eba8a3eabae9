#include "calc.h"
#include "fileio.h"
#include "precondition.h"

#include <algorithm>
#include <string_view>

namespace {

struct TErrorMessage {
    std::int32_t Code;
    const char *Message;
};

constexpr TErrorMessage ErrorMessages[] = {
    {2, "File not found"},          {3, "Invalid filename"},          {4, "Too many open files"},
    {5, "File access denied"},      {100, "Read beyond end of file"}, {101, "Disk full"},
    {106, "Invalid numeric input"},
};

constexpr std::int32_t DiskFull = 112;
constexpr std::size_t TrimWindow = 128;
constexpr std::size_t OutputBufferSize = 128;
constexpr char EndOfFileMark = 0x1A;

std::int32_t WriteAll(TFileCalls &calls, TFileHandle file, std::string_view bytes)
{
    while (!bytes.empty()) {
        std::size_t written = 0;
        if (const std::int32_t error = calls.Write(file, bytes.data(), bytes.size(), &written))
            return error;
        QUORVEL_PRECONDITION(written <= bytes.size());
        if (written == 0)
            return DiskFull;
        bytes.remove_prefix(written);
    }
    return 0;
}

// One append on an open, locked file. Remembers what the file held from the write position on,
// so that a failure can put the file back as it was.
class TAppend {
public:
    TAppend(TFileCalls &calls, TFileHandle file) : Calls(calls), File(file) {}

    // Returns 0, or the error code of the first failing step.
    std::int32_t Run(std::string_view bytes)
    {
        std::int64_t size = 0;
        if (const std::int32_t error = Calls.Size(File, &size))
            return error;
        const auto window = static_cast<std::int64_t>(
            std::min<std::uint64_t>(TrimWindow, static_cast<std::uint64_t>(size)));
        const std::int64_t start = size - window;
        char tail[TrimWindow];
        if (const std::int32_t error = Calls.Seek(File, start))
            return error;
        std::size_t got = 0;
        while (got < static_cast<std::size_t>(window)) {
            std::size_t n = 0;
            const std::int32_t error =
                Calls.Read(File, tail + got, static_cast<std::size_t>(window) - got, &n);
            if (error)
                return error;
            QUORVEL_PRECONDITION(n <= static_cast<std::size_t>(window) - got);
            if (n == 0)
                break;
            got += n;
        }
        const std::string_view read(tail, got);
        const auto mark = read.find(EndOfFileMark);
        WritePosition =
            start + static_cast<std::int64_t>(mark == std::string_view::npos ? got : mark);
        if (mark != std::string_view::npos)
            OldTail = read.substr(mark);
        if (const std::int32_t error = Calls.Seek(File, WritePosition))
            return error;
        Changed = true;
        // The line goes over the mark before anything is cut, so that the bytes a failed write
        // never reached (those past a file-size limit among them) are still the old ones.
        for (std::size_t at = 0; at < bytes.size(); at += OutputBufferSize)
            if (const std::int32_t error =
                    WriteAll(Calls, File, bytes.substr(at, OutputBufferSize)))
                return error;
        const std::int64_t end = WritePosition + static_cast<std::int64_t>(bytes.size());
        if (end < OldSize())
            if (const std::int32_t error = Calls.Truncate(File, end))
                return error;
        return Calls.Sync(File);
    }

    // Best effort: a failure here leaves the first error as the one reported. The old tail goes
    // back in place first; a write of it that fails past a file-size limit stops where the line
    // stopped, above which the old bytes were never touched.
    void Restore(TFileHandle file) const
    {
        if (!Changed)
            return;
        if (!OldTail.empty() &&
            (Calls.Seek(file, WritePosition) != 0 || WriteAll(Calls, file, OldTail) != 0))
            return;
        if (Calls.Truncate(file, OldSize()) == 0)
            Calls.Sync(file);
    }

private:
    std::int64_t OldSize() const
    {
        return WritePosition + static_cast<std::int64_t>(OldTail.size());
    }

    TFileCalls &Calls;
    TFileHandle File;
    std::int64_t WritePosition = 0;
    std::string OldTail; // the mark and what follows it
    bool Changed = false;
};

} // namespace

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

std::string FormatUnitLine(const std::string &name, const std::string &coefficientText,
                           TCodePage codePage)
{
    std::string line = name;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    // In UTF-8 a character is its lead byte and the continuation bytes (10xxxxxx) after it.
    const auto characters =
        codePage == TCodePage::SingleByte
            ? line.size()
            : static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
                  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
              }));
    if (characters < NameColumnWidth)
        line.append(NameColumnWidth - characters, ' ');
    return line + coefficientText;
}

void AppendUnitLine(TFileCalls &calls, const std::string &fileName, const std::string &line)
{
    TFileHandle file = 0;
    if (const std::int32_t error = calls.Open(fileName, &file))
        throw EInOutError(error);
    if (const std::int32_t error = calls.Lock(file)) {
        calls.Close(file);
        throw EInOutError(error);
    }
    TAppend append(calls, file);
    if (const std::int32_t error = append.Run(line + "\r\n")) {
        append.Restore(file);
        calls.Close(file);
        throw EInOutError(error);
    }
    if (const std::int32_t error = calls.Close(file)) {
        // The handle is gone either way; put the file back through a new one.
        TFileHandle again = 0;
        if (calls.Open(fileName, &again) == 0) {
            append.Restore(again);
            calls.Close(again);
        }
        throw EInOutError(error);
    }
}

void AppendUnitLine(const std::string &fileName, const std::string &line)
{
    AppendUnitLine(SystemFileCalls(), fileName, line);
}
