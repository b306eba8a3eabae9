#include "calc.h"
#include "failing_calls.h"
#include "fileio.h"
#include "precondition.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// 21 bytes of name column and 16 of coefficient, without a line end; the append adds the CR LF,
// which makes 39 bytes in the file.
const std::string Line = FormatUnitLine("Unit", "4.33333333333333");
const std::string Crlf = "\r\n";

// Binary mode keeps CR LF and Ctrl-Z as they are on Windows. A file that cannot be opened reads as
// empty.
std::string ReadAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes on return, so no handle of the test is in the way
// of the save that follows.
void WriteAll(const fs::path &file, const std::string &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The code of the EInOutError that the call throws, or nothing when it succeeds.
std::optional<EInOutError> SaveError(const std::function<void()> &save)
{
    // Any other exception type passes through and fails the test.
    try {
        save();
    } catch (const EInOutError &error) {
        return error;
    }
    return std::nullopt;
}

#ifndef _WIN32
// Runs body in a child process and returns what it returned, whole rather than cut to an exit
// status, or -1 when the child ended before it returned: a signal, or the alarm that ends a
// child that hangs.
int InChild(const std::function<int()> &body)
{
    // The value travels through a pipe because an exit status keeps only 8 bits: 1117 would arrive
    // as 93.
    int result[2];
    if (pipe(result) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == -1) {
        close(result[0]);
        close(result[1]);
        return -1;
    }
    if (pid == 0) {
        // The default action of SIGALRM ends the child, so a save that blocks costs 30 seconds and
        // not the whole run.
        alarm(30);
        const int value = body();
        (void)!write(result[1], &value, sizeof value);
        // _exit skips exit handlers and stream flushing, so the copied test framework does not
        // report or print a second time.
        _exit(0);
    }
    // The parent has to drop its own write end first. Otherwise the read below would never see the
    // end of the pipe when the child dies without writing.
    close(result[1]);
    int value = -1;
    if (read(result[0], &value, sizeof value) != sizeof value)
        value = -1;
    close(result[0]);
    waitpid(pid, nullptr, 0);
    return value;
}
#endif

// Saves through the real file system and gives 0 for success. A plain number can be returned from
// InChild, which an exception object cannot.
int ErrorCodeOf(const std::string &file)
{
    const auto error = SaveError([&] { AppendUnitLine(file, Line); });
    return error ? error->ErrorCode : 0;
}

// Gives each test a folder of its own and the path of a list in it. The list is only named, not
// created, so a test that needs one writes it first.
class UnitListFile : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        static int count = 0;
        Folder =
            fs::temp_directory_path() / ("quorvel-test-" + std::to_string(GetCurrentProcessId()) +
                                         "-" + std::to_string(++count));
        // create_directory gives false for a folder that is already there, so leftovers are not
        // silently reused.
        ASSERT_TRUE(fs::create_directory(Folder));
#else
        // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/quorvel-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Folder = pattern;
        // mkdtemp lets only the owner in. The test that gives up root has to get through the
        // folder, or it would be refused there and not at the file.
        fs::permissions(Folder, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
#endif
        File = Folder / UnitListFileName;
    }
    void TearDown() override
    {
        fs::remove_all(Folder);
    }

    fs::path Folder;
    fs::path File;
};

TEST_F(UnitListFile, AppendsAfterTrimmingAnEndOfFileMark)
{
    // Only the last 128 bytes are searched for a mark. In the first string the mark is byte 129
    // from the end and stays; in the second it is byte 128, so the file is cut at its very start
    // and only the new line remains.
    const std::string beyond = std::string(1, '\x1A').append(128, 'x');
    const std::string within = std::string(1, '\x1A').append(127, 'x');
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
        {"mark 129 bytes from the end", beyond, beyond + Line + Crlf},
        {"mark 128 bytes from the end", within, Line + Crlf},
    };
    for (const auto &c : cases) {
        WriteAll(File, c.Before);
        AppendUnitLine(File.string(), Line);
        EXPECT_EQ(ReadAll(File), c.After) << c.What;
    }
}

TEST_F(UnitListFile, TwoSavesGiveTwoLines)
{
    WriteAll(File, "");
    AppendUnitLine(File.string(), Line);
    AppendUnitLine(File.string(), Line);
    EXPECT_EQ(ReadAll(File), Line + Crlf + Line + Crlf);
}

// A path without a folder part has to work too. The current folder belongs to the whole process,
// so it is put back before TearDown removes the folder.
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
    // Code 2 is a missing file in a folder that exists, 3 a path that cannot lead to a file, such
    // as one with a missing folder, and 5 something there that is not a list.
    const struct {
        fs::path Path;
        int Code;
        const char *Message;
    } cases[] = {
        {File, 2, "File not found"},
        {Folder / "missing" / UnitListFileName, 3, "Invalid filename"},
        {Folder / "folder", 5, "File access denied"},
#ifdef _WIN32
        // Both separators name folders.
        {Folder.string() + "\\missing\\" + UnitListFileName, 3, "Invalid filename"},
        {Folder.string() + "/missing/" + UnitListFileName, 3, "Invalid filename"},
#else
        {Folder / "plain" / UnitListFileName, 3, "Invalid filename"},
        {Folder / (std::string(300, 'n') + ".qvl"), 3, "Invalid filename"},
#endif
    };
    for (const auto &c : cases) {
        const auto error = SaveError([&] { AppendUnitLine(c.Path.string(), Line); });
        // Has to stop the test here, since the lines below read through the optional.
        ASSERT_TRUE(error) << c.Path;
        EXPECT_EQ(error->ErrorCode, c.Code) << c.Path;
        EXPECT_STREQ(error->what(), c.Message) << c.Path;
    }
    EXPECT_FALSE(fs::exists(File)); // a save never creates the list
}

#ifdef _WIN32
TEST_F(UnitListFile, ReadOnlyFile)
{
    WriteAll(File, "Old  1\r\n");
    ASSERT_TRUE(SetFileAttributesW(File.c_str(), FILE_ATTRIBUTE_READONLY));
    // The code is taken first and the attribute reset before the checks, so that TearDown can
    // delete the file even when one of them fails.
    const int code = ErrorCodeOf(File.string());
    SetFileAttributesW(File.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(ReadAll(File), "Old  1\r\n");
}

TEST_F(UnitListFile, FileHeldOpenForWritingElsewhere)
{
    WriteAll(File, "Old  1\r\n");
    // This handle shares both reading and writing, so the conflict comes from what the save itself
    // asks for.
    const HANDLE other =
        CreateFileW(File.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const auto error = SaveError([&] { AppendUnitLine(File.string(), Line); });
    // Closed before the assertions, which could leave the test and keep the file held during
    // TearDown.
    CloseHandle(other);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode, 32);
    EXPECT_STREQ(error->what(), "I/O error 32");
    EXPECT_EQ(ReadAll(File), "Old  1\r\n");
    // Once it is closed the save goes through, with one CR LF and no text-mode translation.
    AppendUnitLine(File.string(), Line);
    EXPECT_EQ(ReadAll(File), "Old  1\r\n" + Line + Crlf);
}
#else
TEST_F(UnitListFile, FileTheUserMayNotWrite)
{
    WriteAll(File, "Old  1\r\n");
    fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    // Root is not bound by permission bits. A normal user loses the owner's write bit here; root
    // keeps the file as it is and changes identity in the child instead.
    if (geteuid() != 0)
        fs::permissions(File, fs::perms::owner_write, fs::perm_options::remove);
    const int code = InChild([&] {
        // The order matters: after setuid the process may no longer change its groups. 250 tells a
        // failed change of identity from a save's own code.
        if (geteuid() == 0 && (setgroups(0, nullptr) || setgid(65534) || setuid(65534)))
            return 250;
        return ErrorCodeOf(File.string());
    });
    EXPECT_EQ(code, 5);
    // Only the number comes back from the child, so its message is checked here.
    EXPECT_EQ(InOutErrorMessage(5), "File access denied");
    EXPECT_EQ(ReadAll(File), "Old  1\r\n");
}

// Record locks belong to a process and do not conflict within one, so a second process has to hold
// the lock.
TEST_F(UnitListFile, FileLockedByAnotherProgram)
{
    WriteAll(File, "Old  1\r\n");
    // ready tells the parent that the lock is held; release tells the child that it may end.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // A classic record lock, as other programs take one.
        const int fd = open(File.c_str(), O_RDWR);
        // All zero apart from the type means from offset 0 to the end of the file, however far it
        // grows.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        const char ok = fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        // Blocks until the parent has tried its save; the lock lasts as long as this process keeps
        // the file open.
        char byte;
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    const auto error = SaveError([&] { AppendUnitLine(File.string(), Line); });
    (void)!write(release[1], "x", 1);
    waitpid(holder, nullptr, 0);
    // The child is released and reaped before the assertions on the error, so a failure there
    // leaves no process behind.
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
        if (ErrorCodeOf(File.string()) != 0 || ErrorCodeOf((Folder / "missing").string()) != 2)
            return 250;
        // Set in the child alone. A hard limit that has been lowered cannot be raised again
        // without privilege.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_NOFILE, &limit);
        // Fills the descriptor table; dup fails once no number below 64 is free.
        while (dup(0) != -1) {
        }
        return ErrorCodeOf(File.string());
    });
    EXPECT_EQ(code, 4);
    EXPECT_EQ(InOutErrorMessage(4), "Too many open files");
}

TEST_F(UnitListFile, WritePastTheFileSizeLimitFailsAsOnAFullDisk)
{
    // Answers of the child that are not save codes. Both differ from the expected 112.
    enum { NoLimit = 250, SignalStillBlocked = 251 };
    constexpr rlim_t Limit = 1024;
    const std::string mark = "\x1A";
    // The line needs 39 bytes, and each row meets the limit of 1024 elsewhere. In the first, 4
    // bytes fit before the failure. In the last, the line could cover offsets 1018 to 1023, which
    // have to be put back, while the old byte at offset 1024 lies where nothing can be written.
    const struct {
        const char *What;
        std::string Old;
    } cases[] = {
        {"the line crosses the limit", std::string(Limit - 4, 'o')},
        {"the file is at the limit", std::string(Limit, 'o')},
        // The mark and what follows it must survive a line that cannot be written.
        {"a mark above the limit", std::string(1990, 'o') + mark + std::string(9, 't')},
        {"a mark below the limit, its tail above", std::string(1018, 'o') + mark + "tttttt"},
    };
    for (const auto &c : cases) {
        const std::string &old = c.Old;
        WriteAll(File, old);
        const int code = InChild([&] {
            // The signal's default action ends the process, whatever the test was started with.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit;
            if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_max < Limit)
                return int(NoLimit);
            // Only the soft limit goes down, which needs no privilege as long as the hard limit is
            // not below it.
            limit.rlim_cur = Limit;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return int(NoLimit);
            const int error = ErrorCodeOf(File.string());
            sigset_t blocked;
            // With no new set given, this only reads the signal mask. A save that held the signal
            // back must not leave it blocked for its caller.
            sigprocmask(SIG_BLOCK, nullptr, &blocked);
            return sigismember(&blocked, SIGXFSZ) ? int(SignalStillBlocked) : error;
        });
        // A save killed by the signal would show here as -1.
        EXPECT_EQ(code, 112) << c.What;
        EXPECT_EQ(ReadAll(File), old) << c.What;
    }
}

// Puts things that are not regular files under the list's name and expects code 5 for each, with
// nothing opened or written on the FIFO.
TEST_F(UnitListFile, OnlyARegularFileIsAUnitList)
{
    const fs::path fifo = Folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        const char *What;
        std::function<void()> Make;
    } cases[] = {
        {"a FIFO", [&] { fs::create_hard_link(fifo, File); }}, // the same FIFO, by name
        {"a link to a FIFO", [&] { fs::create_symlink(fifo, File); }},
        {"a socket",
         [&] {
             const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address = {};
             address.sun_family = AF_UNIX;
             // The address was zeroed and one byte is held back, so the path stays
             // zero-terminated.
             File.string().copy(address.sun_path, sizeof address.sun_path - 1);
             ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
             // Closing the socket leaves its name in the folder, and the name is what the save
             // meets.
             close(listener);
         }},
        {"a link to /dev/null", [&] { fs::create_symlink("/dev/null", File); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", File); }},
    };
    // A reader of the FIFO, which would find what a save wrote into it.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // Without O_NONBLOCK the open would wait for a writer. With a reader present, a save that
    // opened the FIFO for writing would get through and be noticed.
    ASSERT_NE(reader, -1);
    // Opening a FIFO or a device can itself have an effect, so a save must not even open one.
    const int opens = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_NE(opens, -1);
    // The watch follows the FIFO itself, so opening it by the hard link or the symbolic link
    // counts as well. It is added after the reader was opened, so that open leaves no event.
    ASSERT_NE(inotify_add_watch(opens, fifo.c_str(), IN_OPEN), -1);
    for (const auto &c : cases) {
        fs::remove(File);
        c.Make();
        // Run in a child so that a save stuck on a FIFO or on the endless /dev/zero is ended by
        // the alarm.
        EXPECT_EQ(InChild([&] { return ErrorCodeOf(File.string()); }), 5) << c.What;
        char byte;
        // With no writer the read gives 0, and with nothing to read from an open one -1; only a
        // written byte gives 1.
        EXPECT_LE(read(reader, &byte, 1), 0) << c.What << ": a save wrote into the FIFO";
        inotify_event event[2];
        // The descriptor does not block, so -1 means that no event is waiting.
        EXPECT_EQ(read(opens, event, sizeof event), -1) << c.What << ": a save opened the FIFO";
    }
    close(opens);
    close(reader);
    EXPECT_EQ(InOutErrorMessage(5), "File access denied");
}

TEST_F(UnitListFile, FullDiskLeavesTheFileAsItWas)
{
    enum { NoMount = 200, Changed = 201, WrongMessage = 202 };
    const int code = InChild([&] {
        // A mount namespace of our own, so that the small disk goes away with the child.
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return int(NoMount);
        // Mounts are made private first, so that the small disk does not spread to the parent's
        // namespace. Its 8 KB hold two pages of 4096 bytes.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", Folder.c_str(), "tmpfs", 0, "size=8k") != 0)
            return int(NoMount);
        // The old bytes fill one page exactly, so the new line needs a page the disk lacks.
        const std::string old(4096, 'o');
        WriteAll(File, old);
        std::ofstream filler(Folder / "filler", std::ios::binary);
        // Takes the second page. Flushing after each byte makes a full disk show at once and end
        // the loop.
        for (int i = 0; i < 4096 && filler.put('f'); ++i)
            filler.flush();
        filler.close();
        const auto error = SaveError([&] { AppendUnitLine(File.string(), Line); });
        // Compared inside the child, because the disk and the file on it are not visible to the
        // parent.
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
#endif

// The parameter becomes TFailingCalls::Persistent: false fails one call and lets the undo work,
// true fails every later call too.
class EveryFailurePoint : public UnitListFile, public testing::WithParamInterface<bool> {};

TEST_P(EveryFailurePoint, LeavesTheOldBytesOrWhatCouldNotBeUndone)
{
    // A line longer than the output buffer takes every write; a tail longer than the line takes
    // the cut. Each has a mark, so that the old tail has to go back on a failure.
    const std::string kept = "Old  1\r\n";
    const std::string shortTail = "\x1A"
                                  "tail";
    // 101 bytes, against 39 for the line with its end, so 62 old bytes remain past the line until
    // the file is cut.
    const std::string longTail = std::string(1, '\x1A').append(100, 't');
    const std::string longLine = FormatUnitLine(std::string(300, 'n'), "1");
    const std::string longWritten = longLine + Crlf; // 303 bytes
    const std::string shortWritten = Line + Crlf;    // 39 bytes
    const struct {
        const char *What;
        std::string Old;
        std::string Line; // without its line end
        // What the file holds after a failure that lasts, from the first write on; a failure
        // before it (open, lock, size, seek, read the last bytes, seek to the mark) leaves the
        // old bytes. The line goes over the mark, written 128 bytes at a time, and what it has
        // not reached yet stays.
        std::vector<std::string> Lasting;
    } cases[] = {
        {"a line longer than the buffer",
         kept + shortTail,
         longLine,
         {
             kept + shortTail, // the first write
             kept + longWritten.substr(0, 128),
             kept + longWritten.substr(0, 256), // the second and the third write
             kept + longWritten,
             kept + longWritten, // the flush, the close
         }},
        {"a tail longer than the line",
         kept + longTail,
         Line,
         {
             kept + longTail,                                            // the write
             kept + shortWritten + longTail.substr(shortWritten.size()), // the cut
             kept + shortWritten,
             kept + shortWritten, // the flush, the close
         }},
    };
    constexpr int BeforeTheWrite = 6;
    for (const auto &c : cases) {
        // The long line takes 11 calls: six before the write, writes of 128, 128 and 47 bytes, the
        // flush and the close. The short one takes 10: one write, then the cut, the flush and the
        // close.
        const int steps = BeforeTheWrite + int(c.Lasting.size());
        // The extra round sets the fault one past the last call, so nothing fails and the plain
        // success is checked as well.
        for (int failAt = 1; failAt <= steps + 1; ++failAt) {
            WriteAll(File, c.Old);
            TFailingCalls calls;
            calls.FailAt = failAt;
            calls.Persistent = GetParam();
            const auto error = SaveError([&] { AppendUnitLine(calls, File.string(), c.Line); });
            const std::string now = ReadAll(File);
            if (failAt > steps) {
                EXPECT_FALSE(error) << c.What << ": no step failed";
                EXPECT_EQ(now, kept + c.Line + Crlf) << c.What;
                // Keeps the table honest: a file call added to or dropped from the append changes
                // this count, and Lasting then has to be revised.
                EXPECT_EQ(calls.Calls, steps) << c.What;
                continue;
            }
            ASSERT_TRUE(error) << c.What << ": step " << failAt
                               << " failed, and the save was reported done";
            EXPECT_EQ(error->ErrorCode, 1117) << c.What << ": step " << failAt;
            EXPECT_STREQ(error->what(), "I/O error 1117");
            // A single failure has to be undone completely. For a lasting one the index starts at
            // the first write: step 8 of the long line is the second write and gives Lasting[1],
            // the kept part and 128 bytes.
            const bool lasting = GetParam() && failAt > BeforeTheWrite;
            EXPECT_EQ(now, lasting ? c.Lasting[failAt - BeforeTheWrite - 1] : c.Old)
                << c.What << ": step " << failAt;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, EveryFailurePoint, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "FromThenOn" : "Single"; });

#if QUORVEL_CHECKS_PRECONDITIONS
using UnitListFileDeathTest = UnitListFile;

// The append reads into and writes from buffers of its own: file calls that report more bytes
// than they were asked for stop the program rather than let it run past those buffers.
TEST_F(UnitListFileDeathTest, StopsOnCallsThatReportMoreThanAsked)
{
    const struct {
        const char *What;
        std::size_t ReadExcess, WriteExcess;
    } cases[] = {
        {"a read one byte over", 1, 0},
        {"a read far over", 1000, 0},
        {"a write one byte over", 0, 1},
        {"a write far over", 0, 1000},
    };
    for (const auto &c : cases) {
        WriteAll(File, "Old  1\r\n\x1A"
                       "tail");
        TFailingCalls calls;
        calls.ReadExcess = c.ReadExcess;
        calls.WriteExcess = c.WriteExcess;
        EXPECT_DEATH(AppendUnitLine(calls, File.string(), Line), "precondition broken: ") << c.What;
    }
}
#endif

#ifndef _WIN32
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
#endif

} // namespace
