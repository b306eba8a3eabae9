// The unit-list append under any file content, any name, short reads and writes, and a failure
// of any one file call (or of every call from one on), against a model of the trimming rule.
#include "../tests/failing_calls.h"
#include "calc.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string &file, const std::string &bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The file as the rule leaves it before the line: cut at the first Ctrl-Z among its last 128
// bytes, if there is one.
std::string Trimmed(const std::string &old)
{
    const std::size_t from = old.size() > 128 ? old.size() - 128 : 0;
    const std::size_t mark = old.find('\x1A', from);
    return mark == std::string::npos ? old : old.substr(0, mark);
}

// The name column of a single-byte code page: control bytes as spaces, padded to 21 bytes.
std::string NameColumn(std::string name)
{
    for (char &c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    if (name.size() < NameColumnWidth)
        name.append(NameColumnWidth - name.size(), ' ');
    return name;
}

// The list in a folder of its own in memory, removed when the run ends.
struct TScratchList {
    std::filesystem::path Folder =
        std::filesystem::path("/dev/shm") / ("quorvel-fuzz-" + std::to_string(getpid()));
    std::string File = (Folder / "units.qvl").string();

    TScratchList() { std::filesystem::create_directories(Folder); }
    ~TScratchList() { std::filesystem::remove_all(Folder); }
};

const std::string &ListFile()
{
    static const TScratchList list;
    return list.File;
}

[[noreturn]] void Fault(const char *what)
{
    std::fprintf(stderr, "unit list: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    TFailingCalls calls;
    const int failAt = input.ConsumeIntegralInRange(0, 24); // 0: no call fails
    calls.FailAt = failAt == 0 ? std::numeric_limits<int>::max() : failAt;
    calls.Persistent = input.ConsumeBool();
    calls.ReadLimit = input.ConsumeIntegralInRange<std::size_t>(0, 130);
    calls.WriteLimit = input.ConsumeIntegralInRange<std::size_t>(0, 130);
    const std::string name = input.ConsumeRandomLengthString(300);
    const std::string coefficient = input.ConsumeRandomLengthString(24);
    const std::string old = input.ConsumeRemainingBytesAsString();

    const std::string line = FormatUnitLine(name, coefficient);
    if (line != NameColumn(name) + coefficient)
        Fault("the line is not the padded name and the coefficient");
    const std::string utf8 = FormatUnitLine(name, coefficient, TCodePage::Utf8);
    if (!utf8.ends_with(coefficient) || utf8.size() < name.size() + coefficient.size() ||
        utf8.substr(0, name.size()).find_first_of(std::string("\r\n\x1A", 3)) != std::string::npos)
        Fault("the UTF-8 line lost its name or coefficient, or kept a control byte");

    WriteAll(ListFile(), old);
    bool failed = false;
    try {
        AppendUnitLine(calls, ListFile(), line);
    } catch (const EInOutError &error) {
        failed = true;
        if (error.ErrorCode != 1117)
            Fault("a failure other than the injected one");
    }
    const std::string now = ReadAll(ListFile());
    if (!failed && now != Trimmed(old) + line + "\r\n")
        Fault("a successful save did not leave the trimmed file and the line");
    if (!failed && calls.Calls >= calls.FailAt)
        Fault("a failed call was reported as success");
    if (failed && !calls.Persistent && now != old)
        Fault("a failed save did not put the file back");
    // A failure that lasts cannot be undone. The line goes over the old tail before anything is
    // cut, so after the kept part stands what was written of the line, then what it had not yet
    // reached of the tail; or, once the cut is done, the whole line alone.
    const std::string kept = Trimmed(old);
    const std::string written = line + "\r\n";
    const std::string tail = old.substr(kept.size());
    const std::string rest = now.starts_with(kept) ? now.substr(kept.size()) : std::string();
    std::size_t reached = 0;
    while (reached < rest.size() && reached < written.size() && rest[reached] == written[reached])
        ++reached;
    const bool overTheTail =
        now.starts_with(kept) &&
        (rest == written ||
         rest == written.substr(0, reached) + tail.substr(std::min(reached, tail.size())));
    if (failed && calls.Persistent && now != old && !overTheTail)
        Fault("a failed save left other bytes than the old ones or the line written over them");
    return 0;
}
