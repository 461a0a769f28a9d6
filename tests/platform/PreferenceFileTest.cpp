#include "platform/PreferenceFile.h"

#include "platform/AtomicFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/RootPowers.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/inotify.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class PreferenceFileTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_path = (m_folder / "sub" / "preferences.ini").string();
    }
    void WriteFile(const std::string& text) { WriteText(m_path, text); }
    std::string ReadFile() const { return ReadText(m_path); }

    std::string m_path;
};

TEST_F(PreferenceFileTest, MissingFileLoadsEmptyAndWritesNothing)
{
    platform::PreferenceFile file(m_path);
    EXPECT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Missing);
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_FALSE(file.GetString("Level Meter"));
    EXPECT_FALSE(fs::exists(m_path));
}

TEST_F(PreferenceFileTest, ValuesRoundTripThroughTheFileWithExactKeys)
{
    {
        platform::PreferenceFile file(m_path);
        file.SetString("Confrim Store", "on");
        file.SetString("System Delay Unit", "Frame 29.97fps");
        file.SetInt("Synchronize Transfer", -3);
        ASSERT_TRUE(file.Save());
    }
    const std::string text = ReadFile();
    EXPECT_NE(text.find("[Preferences]"), std::string::npos);
    EXPECT_NE(text.find("Confrim Store=on"), std::string::npos);
    EXPECT_NE(text.find("Synchronize Transfer=-3"), std::string::npos);

    platform::PreferenceFile again(m_path);
    ASSERT_EQ(again.Load(), platform::PreferenceFile::LoadResult::Loaded);
    EXPECT_EQ(again.GetString("Confrim Store"), "on");
    EXPECT_EQ(again.GetString("System Delay Unit"), "Frame 29.97fps");
    EXPECT_EQ(again.GetInt("Synchronize Transfer"), -3);
}

TEST_F(PreferenceFileTest, AValueIsReadOnlyAsItsOwnType)
{
    WriteFile("[Preferences]\nLevel Meter=12\nHome Screen=Meter\nBig=99999999999\nEmpty=\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    EXPECT_FALSE(file.GetString("Level Meter"));
    EXPECT_EQ(file.GetInt("Level Meter"), 12);
    EXPECT_FALSE(file.GetInt("Home Screen"));
    // Out of the 32-bit range: not a number we can take, so a text.
    EXPECT_FALSE(file.GetInt("Big"));
    EXPECT_EQ(file.GetString("Empty"), "");
    EXPECT_FALSE(file.GetInt("Empty"));
}

TEST_F(PreferenceFileTest, DamagedFileLoadsEmptyAndIsKeptUntilSaved)
{
    const std::string damaged = "this is not [a key file\n\x01\x02";
    WriteFile(damaged);
    platform::PreferenceFile file(m_path);
    EXPECT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Damaged);
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(ReadFile(), damaged);
}

TEST_F(PreferenceFileTest, EachBadLineCostsOnlyItselfAndIsNamedWithItsNumber)
{
    WriteFile("[A]\r\n"
              "One=1\r\n"
              "Two 2\n"
              "[B\n"
              "# a comment under the lost section stays\n"
              "Three=3\n"
              "[C]\n"
              "Fo\0ur=4\n"s
              "=5\n"
              "Six=6");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Damaged);
    std::vector<int> lines;
    for (const auto& problem : file.Problems()) {
        lines.push_back(problem.line);
        EXPECT_FALSE(problem.what.empty());
    }
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 6, 8, 9}));
    EXPECT_EQ(file.GetInt("A", "One"), 1);
    EXPECT_EQ(file.GetInt("C", "Six"), 6);
    // A key under a section line left out lands in no other section.
    EXPECT_FALSE(file.GetInt("A", "Three"));
    ASSERT_TRUE(file.Save());
    EXPECT_NE(ReadFile().find("# a comment under the lost section stays"), std::string::npos);
}

TEST_F(PreferenceFileTest, AFileNotReadWholeIsKeptUnderAFreeNameBeforeItIsWrittenOver)
{
    const std::string damaged = "[Preferences]\nLevel Meter=off\nstray\n";
    WriteFile(damaged);
    WriteText(m_path + ".damaged", "an earlier one");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Damaged);
    EXPECT_EQ(file.KeptPath(), m_path + ".damaged-2");
    // Nothing is written before a save.
    EXPECT_FALSE(fs::exists(m_path + ".damaged-2"));
    EXPECT_EQ(ReadFile(), damaged);
    file.SetString("Level Meter", "on");
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadText(m_path + ".damaged"), "an earlier one");
    EXPECT_EQ(ReadText(m_path + ".damaged-2"), damaged);
    EXPECT_NE(ReadFile().find("Level Meter=on"), std::string::npos);
    // Written whole now: a second save keeps nothing more.
    ASSERT_TRUE(file.Save());
    EXPECT_FALSE(fs::exists(m_path + ".damaged-3"));
}

TEST_F(PreferenceFileTest, AFileThatCannotBeReadAtAllIsNeverWrittenOver)
{
    // A folder where the file should be: it opens, but gives no bytes.
    fs::create_directories(m_path);
    fs::create_directories(fs::path(m_path) / "inside");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Damaged);
    ASSERT_EQ(file.Problems().size(), 1u);
    EXPECT_EQ(file.Problems()[0].line, 0);
    EXPECT_EQ(file.KeptPath(), "");
    file.SetString("Level Meter", "on");
    std::string error;
    EXPECT_FALSE(file.Save(&error));
    EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(fs::path(m_path) / "inside"));
}

TEST_F(PreferenceFileTest, AValueThatIsNoUtf8TextHasNoStringButItsBytes)
{
    WriteFile("[Drive]\nUsbMemoryFolder=/media/caf\xE9\nNumber=7\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    EXPECT_FALSE(file.GetString("Drive", "UsbMemoryFolder"));
    EXPECT_EQ(file.GetBytes("Drive", "UsbMemoryFolder"), "/media/caf\xE9");
    EXPECT_EQ(file.GetBytes("Drive", "Number"), "7");
    EXPECT_FALSE(file.GetBytes("Drive", "Missing"));
}

TEST_F(PreferenceFileTest, SaveReplacesTheFileWithoutLeavingTemporaries)
{
    WriteFile("[Preferences]\nOld=1\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    file.Remove("Old");
    file.SetString("New", "x");
    ASSERT_TRUE(file.Save());
    // Beside the file only its lock file, which stays for the next save.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(m_path).parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"preferences.ini", "preferences.ini.lock"}));
    const std::string text = ReadFile();
    EXPECT_EQ(text.find("Old"), std::string::npos);
    EXPECT_NE(text.find("New=x"), std::string::npos);
}

TEST_F(PreferenceFileTest, ASymlinkedFileStaysALinkAndItsTargetTakesTheSave)
{
    // Preferences kept with the user's other settings, linked into place.
    const fs::path target = m_folder / "dotfiles" / "kq52.ini";
    WriteText(target.string(), "# mine\n[Preferences]\nLevel Meter=off\n");
    fs::create_directories(fs::path(m_path).parent_path());
    fs::create_symlink(target, m_path);
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    file.SetString("Level Meter", "on");
    ASSERT_TRUE(file.Save());
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(fs::read_symlink(m_path), target);
    const std::string saved = ReadText(target.string());
    EXPECT_NE(saved.find("# mine"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Level Meter=on"), std::string::npos) << saved;
}

TEST_F(PreferenceFileTest, SaveIntoAnUnwritablePlaceFailsAndSaysWhy)
{
    WriteFile("");
    // A regular file stands where the folder would have to be.
    platform::PreferenceFile file((fs::path(m_path) / "inner.ini").string());
    file.SetString("Key", "v");
    std::string error;
    EXPECT_FALSE(file.Save(&error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PreferenceFileTest, KeysTheSyntaxCannotHoldAreIgnored)
{
    platform::PreferenceFile file(m_path);
    file.SetString("a=b", "x");
    file.SetString("[x]", "y");
    file.SetInt("", 1);
    EXPECT_TRUE(file.IsEmpty());
}

// A pipe or a device at the path, or at the end of its link, would block the
// start or be read without end; a larger file is no preference file. None is
// read, each is told like an unreadable file, and none is written over. Run
// in a child with a deadline, so that a read that blocks fails the test.
TEST_F(PreferenceFileTest, APipeADeviceOrAnOversizedFileIsNotReadAndNeverWrittenOver)
{
    fs::create_directories(fs::path(m_path).parent_path());
    const fs::path fifo = m_folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // An endless device: root makes a zero device of its own, so that the
    // system's is never at stake; anyone else links to the system's.
    fs::path zero = "/dev/zero";
    if (::geteuid() == 0) {
        zero = m_folder / "zero";
        const int made = ::mknod(zero.c_str(), S_IFCHR | 0666, ::makedev(1, 5));
        if (test::PowerRefused(made)) GTEST_SKIP() << "root may not make a device here";
        ASSERT_EQ(made, 0);
    }
    const std::string bound(1 << 20, '#');
    const struct {
        const char* name;
        std::function<void()> place;
        fs::file_type stays;
        bool read;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(m_path.c_str(), 0644), 0); }, fs::file_type::fifo, false},
        {"a link to a FIFO", [&] { fs::create_symlink(fifo, m_path); }, fs::file_type::fifo, false},
        {"a link to an endless device", [&] { fs::create_symlink(zero, m_path); }, fs::file_type::character, false},
        {"a file above 1 MiB", [&] { WriteFile(bound + "\n"); }, fs::file_type::regular, false},
        {"a file of 1 MiB", [&] { WriteFile(bound); }, fs::file_type::regular, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_path);
        c.place();
        const int status = test::ChildStatus(
            [&] {
                platform::PreferenceFile file(m_path);
                const auto loaded = file.Load();
                if (c.read) return loaded == platform::PreferenceFile::LoadResult::Loaded ? 0 : 1;
                int wrong = loaded == platform::PreferenceFile::LoadResult::Damaged ? 0 : 2;
                wrong |= file.Problems().size() == 1 && file.Problems()[0].line == 0 ? 0 : 4;
                wrong |= file.KeptPath().empty() ? 0 : 8;
                file.SetString("Level Meter", "on");
                std::string error;
                wrong |= file.Save(&error) ? 16 : 0;
                // Worded as the start words it, with no brackets in brackets.
                wrong |= error.find("cannot be read: it is ") != std::string::npos ? 0 : 32;
                wrong |= error.find("It is left as it is.") != std::string::npos ? 0 : 64;
                wrong |= error.find("((") == std::string::npos ? 0 : 128;
                return wrong;
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(test::ChildSucceeded(status)) << test::StatusText(status);
        EXPECT_EQ(fs::status(m_path).type(), c.stays);
    }
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(zero).type(), fs::file_type::character);
}

// The user edits the file while the program runs, say to mend the line the
// start named: the save writes the program's changed keys into the file as
// it now stands, the filled ones only where it lacks them, and keeps it
// beside itself first where it is not whole.
TEST_F(PreferenceFileTest, AFileChangedSinceItWasReadKeepsItsEditsThroughASave)
{
    const std::string whole = "# mine\n[Preferences]\nLevel Meter=on\nConfirm Recall=on\n";
    const std::string broken = "# mine\n[Preferences]\nLevel Meter=on\nConfirm Recall=on\nstray\n";
    const struct {
        const char* name;
        std::string atStart;
        std::string meanwhile;
        std::vector<std::string> saved; // lines the saved file holds
        std::string kept;               // what is kept beside it; empty: nothing
    } cases[] = {
        {"a whole file edited", whole,
            "# edited\n[Preferences]\nLevel Meter=on\nConfirm Recall=off\nHome Screen=Ch Display\n[Mine]\nx=1\n",
            {"# edited", "Level Meter=off", "Confirm Recall=off", "Home Screen=Ch Display", "[Mine]", "x=1"}, ""},
        {"a damaged file mended", broken, "# mended\n[Preferences]\nLevel Meter=on\nConfirm Recall=off\n",
            {"# mended", "Level Meter=off", "Confirm Recall=off", "Home Screen=Meter"}, ""},
        {"a whole file broken", whole, broken + "Home Screen=Ch Display\n",
            {"# mine", "Level Meter=off", "Home Screen=Ch Display"}, broken + "Home Screen=Ch Display\n"},
        // Every key the program holds comes back: the changed and the filled.
        {"a file deleted", whole, "", {"[Preferences]", "Level Meter=off", "Home Screen=Meter"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fs::path(m_path).parent_path());
        WriteFile(c.atStart);
        platform::PreferenceFile file(m_path);
        (void)file.Load();
        file.SetString("Level Meter", "off");
        // Written as it was read: no change of the program's.
        file.SetString("Confirm Recall", "on");
        // Held, not changed, and missing at start: filled only where missing.
        file.FillString(platform::PreferenceFile::kGroup, "Home Screen", "Meter");
        if (c.meanwhile.empty()) {
            fs::remove(m_path);
        } else {
            WriteFile(c.meanwhile);
        }
        ASSERT_TRUE(file.Save());
        const std::string saved = ReadFile();
        for (const std::string& line : c.saved) {
            EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << " is not in\n" << saved;
        }
        EXPECT_EQ(saved.find("stray"), std::string::npos) << saved;
        if (c.kept.empty()) {
            EXPECT_FALSE(fs::exists(m_path + ".damaged"));
        } else {
            EXPECT_EQ(ReadText(m_path + ".damaged"), c.kept);
        }
    }
}

// GLib takes the carriage return of a "\r\n" ending away: a value that ends
// in one of its own must not lose it to each save.
TEST_F(PreferenceFileTest, AValueEndingInACarriageReturnReadsBackTheSameAfterASave)
{
    WriteFile("[Preferences]\r\nNote=two\r\r\nLevel Meter=on\r\n[Drive]\nTail=x\r");
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        platform::PreferenceFile file(m_path);
        ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
        EXPECT_EQ(file.GetString("Note"), "two\r");
        EXPECT_EQ(file.GetString("Drive", "Tail"), "x\r");
        file.SetString("Level Meter", save % 2 == 0 ? "off" : "on");
        ASSERT_TRUE(file.Save());
    }
}

// Two programs quitting at the same moment each read the file again and
// replace it: one at a time, so that neither loses the other's change.
TEST_F(PreferenceFileTest, TwoProgramsSavingAtOnceEachKeepTheirChange)
{
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        WriteFile("[Preferences]\nA=0\nB=0\n");
        int ready[2];
        int go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            if (children[i] != 0) continue;
            // Both have read the file before either saves.
            platform::PreferenceFile file(m_path);
            const bool loaded = file.Load() == platform::PreferenceFile::LoadResult::Loaded;
            file.SetInt(i == 0 ? "A" : "B", 1);
            char byte = 0;
            const bool synced = ::write(ready[1], "r", 1) == 1 && ::read(go[0], &byte, 1) == 1;
            ::_exit(loaded && synced && file.Save() ? 0 : 1);
        }
        char byte = 0;
        for (int i = 0; i < 2; ++i) ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(test::ChildSucceeded(status)) << test::StatusText(status);
        }
        for (const int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
        platform::PreferenceFile after(m_path);
        ASSERT_EQ(after.Load(), platform::PreferenceFile::LoadResult::Loaded);
        ASSERT_EQ(after.GetInt("A"), 1) << ReadFile();
        ASSERT_EQ(after.GetInt("B"), 1) << ReadFile();
    }
}

// Another program of the user's that holds the lock past the bound: the
// save gives up, says so, and writes nothing; it never hangs the quit. The
// lock file stays, the user's alone.
TEST_F(PreferenceFileTest, ASaveThatCannotHaveTheLockFailsAndWritesNothing)
{
    WriteFile("[Preferences]\nA=0\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    file.SetInt("A", 1);
    const std::string lock = m_path + ".lock";
    const int held = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::string error;
    EXPECT_FALSE(file.Save(&error));
    ::close(held);
    EXPECT_NE(error.find("another program is saving it"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(), "[Preferences]\nA=0\n");
    ASSERT_TRUE(file.Save());
    EXPECT_NE(ReadFile().find("A=1"), std::string::npos);
    struct stat st{};
    ASSERT_EQ(::lstat(lock.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// An empty file with the mode; 0 when made.
int EmptyFile(const std::string& path, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    ::close(fd);
    return ::chmod(path.c_str(), mode);
}

// Opens the file (made 0600 where missing, with the extra flags) and locks
// it as another instance's save would; the descriptor, or -1.
int LockedFile(const std::string& path, int flags = 0)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | flags, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Loads the file, sets A to 1 and saves it, as an instance's run would:
// whether it saved; error (and stderr) says why not.
bool SaveAChange(const std::string& path, std::string& error)
{
    platform::PreferenceFile file(path);
    if (file.Load() != platform::PreferenceFile::LoadResult::Loaded) {
        error = "not loaded";
        return false;
    }
    file.SetInt("A", 1);
    if (file.Save(&error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

// A save, in a child, that must give up because another instance holds the
// lock past the bound: 0 when it did, and said so.
int SaveThatMustWaitInVain(const std::string& path)
{
    std::string error;
    if (SaveAChange(path, error)) return 2;
    return error.find("another program is saving it and does not finish") != std::string::npos ? 0 : 3;
}

// A lock file that another program of the user's replaces over and over
// while a save runs: the save, its rounds included, ends at the lock's bound,
// and where it gives up (before a write or after one) it says that the lock
// file kept changing, not that another program is saving (none holds the
// lock). A file of many keys makes each round long enough to be caught by a
// replacement.
TEST_F(PreferenceFileTest, ALockFileReplacedOverAndOverEndsTheSaveAtItsBound)
{
    std::string text = "[Preferences]\nA=0\n";
    for (int i = 0; i < 5000; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    WriteFile(text);
    const std::string lock = m_path + ".lock";
    const std::string fresh = lock + ".new";
    const pid_t replacer = test::StartChild([&] {
        // Stops by itself, should the test not stop it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            const int fd = ::open(fresh.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0 || ::rename(fresh.c_str(), lock.c_str()) != 0) return 1;
            ::close(fd);
        }
        return 0;
    });
    ASSERT_GT(replacer, 0);
    const int status = test::ChildStatus(
        [&] {
            std::string error;
            if (SaveAChange(m_path, error)) return 0;
            // Given up before a write, or after one (which the lock file left meanwhile).
            const bool saysWhy = error.find("again and again until the save gave up") != std::string::npos &&
                                 error.find("another program") == std::string::npos;
            return saysWhy ? 0 : 2;
        },
        std::chrono::seconds(20));
    ::kill(replacer, SIGKILL);
    (void)test::WaitForChild(replacer);
    EXPECT_TRUE(test::ChildSucceeded(status)) << test::StatusText(status);
    // Saved whole, or not at all.
    const std::string now = ReadFile();
    EXPECT_TRUE(now == text || now == std::string(text).replace(text.find("A=0"), 3, "A=1")) << now.substr(0, 40);
}

// A program of the user's (another instance, or another user's program where
// the user is not this process's), run in a child that holds on (its locks
// with it) until the object goes: its step's answer comes through a pipe.
class UsersProgram {
public:
    UsersProgram(uid_t user, const std::function<int()>& step)
    {
        int answer[2];
        if (::pipe(answer) != 0 || ::pipe(m_release) != 0) return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(answer[0]);
            ::close(m_release[1]);
            int code = ::geteuid() == user ? 0 : test::BecomeUser(user);
            if (code == 0) code = step();
            const char byte = static_cast<char>(code);
            char ignored = 0;
            if (::write(answer[1], &byte, 1) == 1) (void)::read(m_release[0], &ignored, 1);
            ::_exit(0);
        }
        ::close(answer[1]);
        ::close(m_release[0]);
        char byte = 1;
        if (m_child > 0 && ::read(answer[0], &byte, 1) == 1) m_answer = static_cast<unsigned char>(byte);
        ::close(answer[0]);
    }
    ~UsersProgram()
    {
        // A byte, not the end of the pipe: a program started later holds a
        // copy of this end.
        (void)!::write(m_release[1], "x", 1);
        ::close(m_release[1]);
        if (m_child > 0) (void)::waitpid(m_child, nullptr, 0);
    }
    UsersProgram(const UsersProgram&) = delete;
    UsersProgram& operator=(const UsersProgram&) = delete;

    // The step's answer: 0 done, test::kChildPowerRefused, or its failure.
    [[nodiscard]] int Answer() const { return m_answer; }

private:
    int m_release[2] = {-1, -1};
    pid_t m_child = -1;
    int m_answer = -1;
};

// Two of the user's own instances take turns whatever stands at the lock's
// names in the user's own folder, whatever the modes of the user's files
// there, even when a mode changes while one instance holds the lock: a file
// of the user's own at the first name is the one, and put back to 0600 where
// it has no other name; where the first name holds anything else, the name
// with the user's id stands in. In each row another instance holds the one
// past the bound (the modes change once it has it), so the save gives up,
// says so and writes nothing, and the entry at the first name stays. The
// rows' saves run at once, in children, so that they share one wait. As root
// the saver and the holder are another user, whose folder holds a file a run
// as root left there.
TEST_F(PreferenceFileTest, InstancesTakeTurnsWhateverStandsAtTheLocksNamesAndWhateverTheirModes)
{
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
    const auto file = [](const std::string& name) { return EmptyFile(name, 0600); };
    const auto nothing = [](const std::string&) { return 0; };
    using Mode = std::optional<mode_t>; // none: left as it is
    const struct {
        const char* name;
        std::function<int(const std::string&)> first; // what stands at the first name: 0 when put
        std::function<int(const std::string&)> second;
        bool holdsSecond; // the other instance holds the stand-in, not the first name's file
        Mode firstMode;   // the modes given once the other instance holds its file
        Mode secondMode;
        mode_t heldAfter; // the mode of the file held, once the save has looked at it
        mode_t type;      // of the first name's entry
        bool roots;       // root's file at the first name: set up only as root
    } rows[] = {
        {"the user's own lock file, made 0644", file, nothing, false, 0644, {}, 0600, S_IFREG, false},
        {"the user's own lock file, made 0640", file, nothing, false, 0640, {}, 0600, S_IFREG, false},
        {"the user's own lock file, made 0604", file, nothing, false, 0604, {}, 0600, S_IFREG, false},
        {"the user's own lock file, made 0000", file, nothing, false, 0000, {}, 0600, S_IFREG, false},
        {"the user's own files at both names, made 0644", file, file, false, 0644, 0644, 0600, S_IFREG, false},
        {"the user's own lock file with a second name elsewhere, made 0644",
            [](const std::string& lock) {
                const std::string elsewhere = lock + ".elsewhere";
                return EmptyFile(elsewhere, 0600) == 0 ? ::link(elsewhere.c_str(), lock.c_str()) : -1;
            },
            nothing, false, 0644, {}, 0644, S_IFREG, false},
        {"a file that a run as root left there, and the user's own stand-in made 0644", file, file, true, {}, 0644,
            0600, S_IFREG, true},
        {"a folder", [](const std::string& lock) { return ::mkdir(lock.c_str(), 0700); }, nothing, true, {}, {}, 0600,
            S_IFDIR, false},
        {"a pipe", [](const std::string& lock) { return ::mkfifo(lock.c_str(), 0600); }, nothing, true, {}, {}, 0600,
            S_IFIFO, false},
        {"a link to a private file elsewhere",
            [](const std::string& lock) {
                const std::string elsewhere = lock + ".elsewhere";
                return EmptyFile(elsewhere, 0600) == 0 ? ::symlink(elsewhere.c_str(), lock.c_str()) : -1;
            },
            nothing, true, {}, {}, 0600, S_IFLNK, false},
    };
    std::vector<std::unique_ptr<UsersProgram>> holders;
    std::vector<std::pair<std::string, pid_t>> saves;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        if (r.roots && !root) continue;
        SCOPED_TRACE(r.name);
        const fs::path folder = m_folder / ("row" + std::to_string(i));
        const std::string path = (folder / "preferences.ini").string();
        const std::string lock = path + ".lock";
        const std::string second = lock + "-" + std::to_string(user);
        WriteText(path, "[Preferences]\nA=0\n");
        ASSERT_EQ(r.first(lock), 0);
        ASSERT_EQ(r.second(second), 0);
        if (root) {
            for (const std::string& name : {folder.string(), path, second, lock + ".elsewhere", lock}) {
                if (name == lock && r.roots) continue;
                const int given = ::lchown(name.c_str(), user, user);
                if (test::PowerRefused(given)) GTEST_SKIP() << "root may not give a file away here";
                ASSERT_TRUE(given == 0 || errno == ENOENT) << name;
            }
        }
        const std::string held = r.holdsSecond ? second : lock;
        holders.push_back(std::make_unique<UsersProgram>(user, [held] { return LockedFile(held) >= 0 ? 0 : 1; }));
        if (holders.back()->Answer() == test::kChildPowerRefused) GTEST_SKIP() << "root may not become another user here";
        ASSERT_EQ(holders.back()->Answer(), 0);
        for (const auto& [name, mode] : {std::pair{lock, r.firstMode}, std::pair{second, r.secondMode}}) {
            if (mode) {
                ASSERT_EQ(::chmod(name.c_str(), *mode), 0) << name;
            }
        }
        saves.emplace_back(r.name, test::StartChild([&, path] {
            if (root && test::BecomeUser(user) != 0) return test::kChildPowerRefused;
            return SaveThatMustWaitInVain(path);
        }));
    }
    for (const auto& [name, child] : saves) {
        SCOPED_TRACE(name);
        const int status = test::WaitForChild(child, std::chrono::seconds(20));
        if (test::ChildPowerRefused(status)) GTEST_SKIP() << "root may not become another user here";
        EXPECT_TRUE(test::ChildSucceeded(status)) << test::StatusText(status);
    }
    holders.clear();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        if (r.roots && !root) continue;
        SCOPED_TRACE(r.name);
        const std::string path = (m_folder / ("row" + std::to_string(i)) / "preferences.ini").string();
        EXPECT_EQ(ReadText(path), "[Preferences]\nA=0\n");
        struct stat st{};
        ASSERT_EQ(::lstat((path + ".lock").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, r.type);
        const std::string held = path + (r.holdsSecond ? ".lock-" + std::to_string(user) : ".lock");
        ASSERT_EQ(::lstat(held.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, r.heldAfter);
    }
}

// A lock file deleted or replaced while a save waits for it: the save, once it
// has the lock of the file it waited for, finds that file gone from the name
// and takes the lock of the one there now, which another instance holds past
// the bound. Each save is let on only once it has opened the lock file (an
// inotify watch sees it), so that it waits on the file that then leaves.
TEST_F(PreferenceFileTest, ALockFileDeletedOrReplacedWhileASaveWaitsIsTakenAgainAtItsName)
{
    const struct {
        const char* name;
        std::function<int(const std::string&)> change; // the new holder's descriptor, or -1
    } rows[] = {
        {"deleted, and made again by another instance",
            [](const std::string& lock) { return ::unlink(lock.c_str()) == 0 ? LockedFile(lock, O_EXCL) : -1; }},
        {"replaced by another program that locks the new one",
            [](const std::string& lock) {
                const int fd = LockedFile(lock + ".new");
                return fd >= 0 && ::rename((lock + ".new").c_str(), lock.c_str()) == 0 ? fd : -1;
            }},
    };
    std::vector<int> held;
    std::vector<std::pair<std::string, pid_t>> saves;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.name);
        const std::string path = (m_folder / ("row" + std::to_string(i)) / "preferences.ini").string();
        const std::string lock = path + ".lock";
        WriteText(path, "[Preferences]\nA=0\n");
        const int first = LockedFile(lock);
        ASSERT_GE(first, 0);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, lock.c_str(), IN_OPEN), 0);
        saves.emplace_back(r.name, test::StartChild([&, path] {
            // The locks this test holds are not the child's to hold.
            for (const int fd : held) ::close(fd);
            ::close(first);
            return SaveThatMustWaitInVain(path);
        }));
        pollfd opened{watch, POLLIN, 0};
        ASSERT_EQ(::poll(&opened, 1, 10000), 1) << "the save never opened the lock file";
        ::close(watch);
        held.push_back(r.change(lock));
        ASSERT_GE(held.back(), 0);
        // The first holder is done: the save has the lock of a file no longer at the name.
        ::close(first);
    }
    for (const auto& [name, child] : saves) {
        SCOPED_TRACE(name);
        const int status = test::WaitForChild(child, std::chrono::seconds(20));
        EXPECT_TRUE(test::ChildSucceeded(status)) << test::StatusText(status);
    }
    for (const int fd : held) ::close(fd);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(ReadText((m_folder / ("row" + std::to_string(i)) / "preferences.ini").string()), "[Preferences]\nA=0\n");
    }
}

// Only the user's own programs can hold up the user's save, in any folder
// the user may write and enter: another user who may read the folder, or
// who put something at the lock's names in a folder anyone may write, holds
// nothing up, and a folder the user may not read saves all the same. Root
// sets each case up; the save runs as another user in a child with a
// deadline.
TEST_F(PreferenceFileTest, OnlyTheUsersOwnProgramsCanHoldUpTheSave)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can set up other users' folders and locks";
    constexpr uid_t kUser = 65534;  // the saver
    constexpr uid_t kOther = 65533; // another user of the machine
    ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
    const fs::path folder = m_folder / "config";
    const std::string path = (folder / "preferences.ini").string();
    const std::string lock = path + ".lock";
    const fs::path elsewhere = m_folder / "elsewhere";
    const auto lockAs = [](const std::string& name, int flags, int how) {
        const int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0644);
        return fd >= 0 && ::flock(fd, how | LOCK_NB) == 0 ? 0 : 1; // the descriptor stays open
    };
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        bool usersReadableLock; // the user's own lock file, which others may read
        std::function<int()> other;
    } cases[] = {
        {"another user who may read the folder locks it", 0755, kUser, false,
            [&] { return lockAs(folder.string(), O_RDONLY | O_DIRECTORY, LOCK_SH); }},
        {"another user's file at the lock's name, locked", 01777, 0, false,
            [&] { return lockAs(lock, O_RDWR | O_CREAT, LOCK_EX); }},
        {"the user's own lock file, which another user may read and locks", 0755, kUser, true,
            [&] { return lockAs(lock, O_RDONLY, LOCK_SH); }},
        {"another user's files at both of the lock's names, locked", 01777, 0, false,
            [&] {
                return lockAs(lock, O_RDWR | O_CREAT, LOCK_EX) + lockAs(lock + "-" + std::to_string(kUser),
                                                                     O_RDWR | O_CREAT, LOCK_EX);
            }},
        {"another user's link at the lock's name", 01777, 0, false,
            [&] { return ::symlink(elsewhere.c_str(), lock.c_str()) == 0 ? 0 : 1; }},
        {"a folder the user may write and enter but not read", 0300, kUser, false, [] { return 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteText(path, "[Preferences]\nA=0\n");
        const int given = ::chown(path.c_str(), kUser, kUser);
        if (test::PowerRefused(given)) GTEST_SKIP() << "root may not give a file away here";
        ASSERT_EQ(given, 0);
        if (c.usersReadableLock) {
            WriteText(lock, "");
            ASSERT_EQ(::chown(lock.c_str(), kUser, kUser), 0);
            ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
        }
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const UsersProgram other(kOther, c.other);
        if (other.Answer() == test::kChildPowerRefused) GTEST_SKIP() << "root may not become another user here";
        ASSERT_EQ(other.Answer(), 0);
        const int status = test::ChildStatus(
            [&] {
                if (test::BecomeUser(kUser) != 0) return test::kChildPowerRefused;
                std::string error;
                return SaveAChange(path, error) ? 0 : 2;
            },
            std::chrono::seconds(20));
        if (test::ChildPowerRefused(status)) GTEST_SKIP() << "root may not become another user here";
        EXPECT_TRUE(test::ChildSucceeded(status)) << test::StatusText(status);
        EXPECT_NE(ReadText(path).find("A=1"), std::string::npos) << ReadText(path);
        EXPECT_FALSE(fs::exists(elsewhere));
    }
    // Where the save made the lock file itself, it is the user's alone.
    struct stat st{};
    ASSERT_EQ(::lstat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kUser);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A save that keeps the file beside itself and then fails (here at the
// file-size limit) names the copy in its error, so that the user learns the
// copy is there. Run in a child, so that this process keeps its limit.
TEST_F(PreferenceFileTest, ASaveThatFailsAfterKeepingTheFileBesideItselfNamesTheCopy)
{
    WriteFile("[Preferences]\nA=0\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    // Broken by the user while the program runs.
    const std::string broken = "[Preferences]\nA=0\nstray\n";
    WriteFile(broken);
    file.SetString("B", std::string(8192, 'b'));
    const int status = test::ChildStatus([&] {
        platform::LetWritesFailAtTheFileSizeLimit();
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 64;
        std::string error;
        if (file.Save(&error)) return 1;
        std::fprintf(stderr, "%s\n", error.c_str());
        return error.find(" Its bytes as they were are kept as " + m_path + ".damaged.") != std::string::npos ? 0 : 2;
    });
    EXPECT_TRUE(test::ChildSucceeded(status)) << test::StatusText(status);
    EXPECT_EQ(ReadText(m_path + ".damaged"), broken);
    EXPECT_EQ(ReadFile(), broken);
}

// Root with another user's links planted in folders anyone may write: the
// preference file is read, its folder made and its copy kept only through
// links the save walk follows.
TEST_F(PreferenceFileTest, NothingOfTheFileGoesThroughALinkThatTheSaveWalkRefuses)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    constexpr uid_t kOther = 65534;
    const fs::path hidden = m_folder / "root-only";
    fs::create_directories(hidden);
    ASSERT_EQ(::chmod(hidden.c_str(), 0700), 0);
    const fs::path secret = hidden / "secret.ini";
    WriteText(secret.string(), "[Preferences]\nToken=42\nstray\n");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const fs::path shared = m_folder / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const auto plant = [&](const fs::path& target, const fs::path& link) {
        fs::create_symlink(target, link);
        return ::lchown(link.c_str(), kOther, kOther);
    };
    const std::string refused = "is another user's, in a folder anyone may write, and such a link is not followed";
    // Planted links to the root-only folder at a folder of the path: no folder
    // is made in it, and the user is told which link stops the way (where it
    // lies, links of the user's own followed) and why.
    const int planted = plant(hidden, shared / "config");
    if (test::PowerRefused(planted)) GTEST_SKIP() << "root may not give a link away here";
    ASSERT_EQ(planted, 0);
    ASSERT_EQ(plant(hidden, shared / "kq52-editor"), 0);
    fs::create_symlink(shared, m_folder / "mine");
    const fs::path lies = fs::canonical(shared);
    const struct {
        const char* name;
        fs::path path;
        fs::path link;
    } refusals[] = {
        {"at the folder that holds the settings folder", shared / "config" / "kq52-editor" / "preferences.ini",
            lies / "config"},
        {"at the settings folder", shared / "kq52-editor" / "preferences.ini", lies / "kq52-editor"},
        {"reached through a link of the user's own", m_folder / "mine" / "kq52-editor" / "preferences.ini",
            lies / "kq52-editor"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const std::string why = "the link " + r.link.string() + " on its way " + refused;
        platform::PreferenceFile file(r.path.string());
        EXPECT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Damaged);
        EXPECT_TRUE(file.IsUnread());
        ASSERT_EQ(file.Problems().size(), 1u);
        EXPECT_EQ(file.Problems()[0].what, "cannot be reached: " + why);
        file.SetString("Level Meter", "on");
        std::string error;
        EXPECT_FALSE(file.Save(&error));
        EXPECT_EQ(error, "The preference file " + r.path.string() + " cannot be reached: " + why
            + ", so nothing is written.");
        EXPECT_FALSE(fs::exists(hidden / "kq52-editor"));
        EXPECT_FALSE(fs::exists(hidden / "preferences.ini"));
    }
    // A planted link at the file's own name, to a root-only file that reads
    // as damaged: it is not read, and no copy of it is kept.
    ASSERT_EQ(plant(secret, shared / "preferences.ini"), 0);
    {
        platform::PreferenceFile file((shared / "preferences.ini").string());
        EXPECT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Damaged);
        EXPECT_TRUE(file.IsUnread());
        EXPECT_FALSE(file.GetInt("Token"));
        ASSERT_EQ(file.Problems().size(), 1u);
        // The folder is fine: the user is told of the link, and why.
        EXPECT_EQ(file.Problems()[0].what, "cannot be reached: the link at its name " + refused);
        EXPECT_EQ(file.KeptPath(), "");
        file.SetString("Level Meter", "on");
        std::string error;
        EXPECT_FALSE(file.Save(&error));
        EXPECT_EQ(error, "The preference file " + (shared / "preferences.ini").string()
            + " cannot be reached: the link at its name " + refused + ", so nothing is written.");
        EXPECT_FALSE(fs::exists(shared / "preferences.ini.damaged"));
        EXPECT_EQ(ReadText(secret.string()), "[Preferences]\nToken=42\nstray\n");
    }
}

// The copy of a damaged file is made under a name of its own: a name any
// entry takes, a dangling link planted after the start included, is passed
// for the next free one, and the copy keeps the file's mode.
TEST_F(PreferenceFileTest, TheKeptCopyTakesAFreeNameOfItsOwnWithTheFilesMode)
{
    const std::string damaged = "[Preferences]\nLevel Meter=off\nstray\n";
    WriteFile(damaged);
    ASSERT_EQ(::chmod(m_path.c_str(), 0600), 0);
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Damaged);
    ASSERT_EQ(file.KeptPath(), m_path + ".damaged");
    const fs::path elsewhere = m_folder / "elsewhere";
    fs::create_symlink(elsewhere, m_path + ".damaged");
    file.SetString("Level Meter", "on");
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(file.KeptPath(), m_path + ".damaged-2");
    EXPECT_EQ(ReadText(m_path + ".damaged-2"), damaged);
    struct stat st{};
    ASSERT_EQ(::stat((m_path + ".damaged-2").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(fs::is_symlink(m_path + ".damaged"));
    EXPECT_FALSE(fs::exists(elsewhere));
}

// The settings go under $XDG_CONFIG_HOME only when it is an absolute name: a
// relative one is invalid there and would follow the working folder. No
// trailing slash of a folder shows as "//" in the path.
TEST(PreferenceFilePathTest, DefaultPathFollowsAnAbsoluteConfigHomeOnly)
{
    const struct {
        const char* name;
        const char* configHome;
        const char* home;
        std::string path;
    } cases[] = {
        {"an absolute config home", "/config/home", "/home/me", "/config/home/kq52-editor/preferences.ini"},
        {"a relative config home", "rel/cfg", "/home/me", "/home/me/.config/kq52-editor/preferences.ini"},
        {"the working folder", ".", "/home/me", "/home/me/.config/kq52-editor/preferences.ini"},
        {"a tilde the shell did not expand", "~/cfg", "/home/me", "/home/me/.config/kq52-editor/preferences.ini"},
        {"an empty config home", "", "/home/me", "/home/me/.config/kq52-editor/preferences.ini"},
        {"no config home", nullptr, "/home/me", "/home/me/.config/kq52-editor/preferences.ini"},
        {"a config home ending in a slash", "/config/home/", "/home/me", "/config/home/kq52-editor/preferences.ini"},
        {"a config home ending in slashes", "/config/home///", "/home/me", "/config/home/kq52-editor/preferences.ini"},
        {"the root as the config home", "/", "/home/me", "/kq52-editor/preferences.ini"},
        {"a home ending in a slash", nullptr, "/home/me/", "/home/me/.config/kq52-editor/preferences.ini"},
        {"the root as the home", nullptr, "/", "/.config/kq52-editor/preferences.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedEnvironment environment;
        environment.Set("XDG_CONFIG_HOME", c.configHome);
        environment.Set("HOME", c.home);
        EXPECT_EQ(platform::PreferenceFile::DefaultPath(), c.path);
    }
}

} // namespace
