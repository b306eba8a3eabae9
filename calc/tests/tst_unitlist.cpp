#include "calc.h"
#include "fileio.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Line = FormatUnitLine("Unit", "4.33333333333333");
const std::string Crlf = "\r\n";

std::string ReadAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path &file, const std::string &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The code of the EInOutError that the call throws, or nothing when it succeeds.
std::optional<EInOutError> SaveError(const std::function<void()> &save)
{
    try {
        save();
    } catch (const EInOutError &error) {
        return error;
    }
    return std::nullopt;
}

// Runs body in a child process and returns its exit status.
int InChild(const std::function<int()> &body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ErrorCodeOf(const std::string &file)
{
    const auto error = SaveError([&] { AppendUnitLine(file, Line); });
    return error ? error->ErrorCode : 0;
}

class UnitListFile : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quorvel-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Folder = pattern;
        fs::permissions(Folder, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
        File = Folder / UnitListFileName;
    }
    void TearDown() override { fs::remove_all(Folder); }

    fs::path Folder;
    fs::path File;
};

TEST(FormatUnitLine, PadsTheNameColumn)
{
    const struct {
        std::string Name;
        std::string Line;
    } cases[] = {
        {"Unit", "Unit                 1"},
        {"", std::string(21, ' ') + "1"},
        {std::string(20, 'n'), std::string(20, 'n') + " 1"},
        {std::string(21, 'n'), std::string(21, 'n') + "1"},
        {std::string(22, 'n'), std::string(22, 'n') + "1"},
        {"Black knight", "Black knight         1"},
        {"Gr\xFC"
         "n",
         "Gr\xFC"
         "n                 1"},                      // 8-bit bytes stay as they are
        {"a\rb\nc\x1A\td", "a b c  d             1"}, // control bytes cannot split the list
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatUnitLine(c.Name, "1"), c.Line) << c.Name;
}

TEST_F(UnitListFile, AppendsAfterTrimmingAnEndOfFileMark)
{
    const std::string far = std::string(1, '\x1A').append(128, 'x');
    const std::string edge = std::string(1, '\x1A').append(127, 'x');
    const struct {
        const char *What;
        std::string Before;
        std::string After;
    } cases[] = {
        {"empty file", "", Line + Crlf},
        {"after a line", "Old  1\r\n", "Old  1\r\n" + Line + Crlf},
        {"no line end", "Old  1", "Old  1" + Line + Crlf},
        {"mark at the end", "Old  1\r\n\x1A", "Old  1\r\n" + Line + Crlf},
        {"cut at the first mark",
         "ab\x1A"
         "c\x1A",
         "ab" + Line + Crlf},
        {"mark 129 bytes from the end", far, far + Line + Crlf},
        {"mark 128 bytes from the end", edge, Line + Crlf},
    };
    for (const auto &c : cases) {
        WriteAll(File, c.Before);
        AppendUnitLine(File, Line);
        EXPECT_EQ(ReadAll(File), c.After) << c.What;
    }
}

TEST_F(UnitListFile, TwoSavesGiveTwoLines)
{
    WriteAll(File, "");
    AppendUnitLine(File, Line);
    AppendUnitLine(File, Line);
    EXPECT_EQ(ReadAll(File), Line + Crlf + Line + Crlf);
}

TEST_F(UnitListFile, BareNameIsTheCurrentFolder)
{
    WriteAll(File, "");
    const fs::path before = fs::current_path();
    fs::current_path(Folder);
    AppendUnitLine(UnitListFileName, Line);
    fs::current_path(before);
    EXPECT_EQ(ReadAll(File), Line + Crlf);
}

TEST_F(UnitListFile, ReportsWhatCannotBeOpened)
{
    fs::create_directory(Folder / "folder");
    WriteAll(Folder / "plain", "x");
    const struct {
        fs::path Path;
        int Code;
        const char *Message;
    } cases[] = {
        {File, 2, "File not found"},
        {Folder / "missing" / UnitListFileName, 3, "Invalid filename"},
        {Folder / "plain" / UnitListFileName, 3, "Invalid filename"},
        {Folder / "folder", 5, "File access denied"},
        {Folder / (std::string(300, 'n') + ".qvl"), 3, "Invalid filename"},
    };
    for (const auto &c : cases) {
        const auto error = SaveError([&] { AppendUnitLine(c.Path, Line); });
        ASSERT_TRUE(error) << c.Path;
        EXPECT_EQ(error->ErrorCode, c.Code) << c.Path;
        EXPECT_STREQ(error->what(), c.Message) << c.Path;
    }
    EXPECT_FALSE(fs::exists(File)); // a save never creates the list
}

TEST_F(UnitListFile, FileTheUserMayNotWrite)
{
    WriteAll(File, "Old  1\r\n");
    fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    if (geteuid() != 0)
        fs::permissions(File, fs::perms::owner_write, fs::perm_options::remove);
    const int code = InChild([&] {
        if (geteuid() == 0 && (setgroups(0, nullptr) || setgid(65534) || setuid(65534)))
            return 250;
        return ErrorCodeOf(File);
    });
    EXPECT_EQ(code, 5);
    EXPECT_EQ(InOutErrorMessage(5), "File access denied");
    EXPECT_EQ(ReadAll(File), "Old  1\r\n");
}

TEST_F(UnitListFile, FileLockedByAnotherProgram)
{
    WriteAll(File, "Old  1\r\n");
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // A classic record lock, as other programs take one.
        const int fd = open(File.c_str(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        const char ok = fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char byte;
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    const auto error = SaveError([&] { AppendUnitLine(File, Line); });
    (void)!write(release[1], "x", 1);
    waitpid(holder, nullptr, 0);
    for (const int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode, 32);
    EXPECT_STREQ(error->what(), "I/O error 32");
    EXPECT_EQ(ReadAll(File), "Old  1\r\n");
}

TEST_F(UnitListFile, TooManyOpenFiles)
{
    WriteAll(File, "");
    const int code = InChild([&] {
        // A save and a failed one first, so that nothing they set up once needs a descriptor later.
        if (ErrorCodeOf(File) != 0 || ErrorCodeOf(Folder / "missing") != 2)
            return 250;
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_NOFILE, &limit);
        while (dup(0) != -1) {
        }
        return ErrorCodeOf(File);
    });
    EXPECT_EQ(code, 4);
    EXPECT_EQ(InOutErrorMessage(4), "Too many open files");
}

TEST_F(UnitListFile, FullDiskLeavesTheFileAsItWas)
{
    enum { NoMount = 200, Changed = 201, WrongMessage = 202 };
    const int code = InChild([&] {
        // A mount namespace of our own, so that the small disk goes away with the child.
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return int(NoMount);
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", Folder.c_str(), "tmpfs", 0, "size=8k") != 0)
            return int(NoMount);
        // The old bytes fill one page exactly, so the new line needs a page the disk lacks.
        const std::string old(4096, 'o');
        WriteAll(File, old);
        std::ofstream filler(Folder / "filler", std::ios::binary);
        for (int i = 0; i < 4096 && filler.put('f'); ++i)
            filler.flush();
        filler.close();
        const auto error = SaveError([&] { AppendUnitLine(File, Line); });
        if (ReadAll(File) != old)
            return int(Changed);
        if (!error)
            return 0;
        if (error->what() != "I/O error " + std::to_string(error->ErrorCode))
            return int(WrongMessage);
        return int(error->ErrorCode);
    });
    if (code == NoMount)
        GTEST_SKIP() << "no small disk can be mounted here";
    EXPECT_EQ(code, 112);
}

// Forwards to the system, but fails call number FailAt (and, with Persistent, every later one).
class TFailingCalls final : public TFileCalls {
public:
    int FailAt = 0;
    bool Persistent = false;
    int Calls = 0;

    int Open(const char *path, int flags) override
    {
        return Fail() ? -1 : System.Open(path, flags);
    }
    int Lock(int fd) override { return Fail() ? -1 : System.Lock(fd); }
    int Size(int fd, off_t *size) override { return Fail() ? -1 : System.Size(fd, size); }
    off_t Seek(int fd, off_t offset) override { return Fail() ? -1 : System.Seek(fd, offset); }
    ssize_t Read(int fd, void *buffer, size_t count) override
    {
        return Fail() ? -1 : System.Read(fd, buffer, count);
    }
    int Truncate(int fd, off_t size) override { return Fail() ? -1 : System.Truncate(fd, size); }
    ssize_t Write(int fd, const void *buffer, size_t count) override
    {
        return Fail() ? -1 : System.Write(fd, buffer, count);
    }
    int Sync(int fd) override { return Fail() ? -1 : System.Sync(fd); }
    int Close(int fd) override
    {
        // The descriptor is gone even when close fails, as on Linux.
        const bool fail = Fail();
        const int result = System.Close(fd);
        return fail ? -1 : result;
    }

private:
    bool Fail()
    {
        ++Calls;
        if (Calls == FailAt || (Persistent && Calls > FailAt)) {
            errno = EIO;
            return true;
        }
        return false;
    }
    TFileCalls &System = SystemFileCalls();
};

class EveryFailurePoint : public UnitListFile, public testing::WithParamInterface<bool> {};

TEST_P(EveryFailurePoint, LeavesTheOldBytesOrOneWholeLine)
{
    // A mark to cut, and a line longer than the output buffer, so that every step is taken.
    const std::string old = "Old  1\r\n\x1A"
                            "tail";
    const std::string line = FormatUnitLine(std::string(300, 'n'), "1");
    const std::string trimmed = "Old  1\r\n";
    bool succeeded = false;
    for (int failAt = 1; !succeeded; ++failAt) {
        ASSERT_LT(failAt, 100) << "the save never succeeds";
        WriteAll(File, old);
        TFailingCalls calls;
        calls.FailAt = failAt;
        calls.Persistent = GetParam();
        const auto error = SaveError([&] { AppendUnitLine(calls, File, line); });
        succeeded = !error;
        const std::string now = ReadAll(File);
        if (succeeded) {
            EXPECT_EQ(now, trimmed + line + Crlf);
            EXPECT_LT(calls.Calls, failAt) << "a failed call was reported as success";
        } else {
            EXPECT_EQ(error->ErrorCode, 1117) << "call " << failAt;
            EXPECT_STREQ(error->what(), "I/O error 1117");
            if (!GetParam())
                EXPECT_EQ(now, old) << "call " << failAt;
            else
                EXPECT_TRUE(now == old || now.starts_with(trimmed)) << "call " << failAt;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, EveryFailurePoint, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "FromThenOn" : "Single"; });

TEST(InOutErrorMessage, KnownCodesAndFallback)
{
    const struct {
        std::int32_t Code;
        const char *Message;
    } cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {112, "I/O error 112"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InOutErrorMessage(c.Code), c.Message);
}

TEST(WindowsErrorCode, NeverPosesAsAnotherCondition)
{
    EXPECT_EQ(WindowsErrorCode(ENOENT), 2);
    EXPECT_EQ(WindowsErrorCode(EACCES), 5);
    EXPECT_EQ(WindowsErrorCode(ENOSPC), 112);
    EXPECT_EQ(WindowsErrorCode(EIO), 1117);
    // errno values that share a number with a code of the message table.
    for (const int error : {ENETDOWN, ENETUNREACH, EISCONN, ENOLCK}) {
        const std::int32_t code = WindowsErrorCode(error);
        EXPECT_TRUE(InOutErrorMessage(code).starts_with("I/O error ")) << error;
    }
}

} // namespace
