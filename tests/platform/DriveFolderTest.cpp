/*
 * Tests platform::DriveFolder, which maps console paths such as "D:\OXA\..." onto a host folder
 * and opens, lists, renames, copies, formats and atomically saves there without letting anything
 * reach outside that folder. The fixture gives each test a fresh base holding the drive folder and
 * an "outside" folder with a file named secret, which every escape attempt must leave intact.
 * Tests that need mounts, resource limits or another user run their step in a child process
 * through test::ChildStatus. The child reports through its exit status, with each failed check
 * setting its own bit. The MayFormatInto and DriveCauseOf tests check decision functions directly,
 * using constructed ids and error numbers.
 */
#include "platform/DriveFolder.h"

#include "platform/AtomicFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/RootPowers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the console keeps in its drive's root.
constexpr const char* kConsoleEntries[] = {"OXA", "_SPEEDTEST.DAT"};

// Lists the names directly in the host folder, sorted, so a test can compare a folder's whole
// contents whatever order the directory gives. Unlike List it reads the host file system itself,
// with no dot entries and no drive filtering.
std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DriveFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // KQ_TEST_TMP lets a run choose the base folder, for example on a particular file system.
        // Otherwise the system temporary folder is used.
        const char* env = std::getenv("KQ_TEST_TMP");
        fs::path base = env != nullptr ? env : fs::temp_directory_path();
        fs::create_directories(base);
        // mkdtemp replaces the six X's in place, so the string's buffer is passed writable and
        // becomes the unique folder's name. A null result stops SetUp before any path is used.
        std::string pattern = (base / "kq-drivefolder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_base = pattern;
        // SetUp only names the drive folder and does not create it.
        m_drive = m_base / "usb";
        m_outside = m_base / "outside";
        fs::create_directories(m_outside);
        // The escape tests check that this file survives and that nothing new appears beside it.
        Write(m_outside / "secret", "secret");
    }
    void TearDown() override
    {
        // Errors are swallowed so that a leftover which cannot be removed does not make cleanup
        // throw.
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
    static void Write(const fs::path& path, const std::string& bytes)
    {
        // Parent folders are created first, so one call can build a whole tree. The temporary
        // stream is flushed and closed at the end of the statement.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Walks a listing through the drive's FindFirst, FindNext and FindClose calls. A negative
    // handle means there is nothing to walk: the result is empty and no handle is closed.
    // Otherwise entries are collected until FindNext answers nonzero, and then the handle is
    // closed. Folders get a trailing slash so that expected lists can tell them apart from files.
    std::vector<std::string> List(platform::DriveFolder& folder, const char* pattern)
    {
        std::vector<std::string> names;
        platform::DriveEntry entry;
        const std::int32_t handle = folder.FindFirst(pattern, entry);
        if (handle < 0) {
            return names;
        }
        do {
            names.push_back(entry.name + (entry.folder ? "/" : ""));
        } while (folder.FindNext(handle, entry) == 0);
        folder.FindClose(handle);
        return names;
    }

    // m_base is unique to each test and TearDown removes it whole. The drive folder and the
    // outside folder both live beneath it.
    fs::path m_base;
    fs::path m_drive;
    fs::path m_outside;
};

TEST_F(DriveFolderTest, ConsolePathsMapBeneathTheFolderOrAreRefused)
{
    platform::DriveFolder folder(m_drive.string(), "D:");
    // Each case gives a console path, the code it expects, and on success the slash-separated path
    // relative to the folder. Dot segments, another drive letter, a drive-relative or rootless
    // path and a host path are rejected. A forward slash or a control byte counts as invalid
    // instead.
    const struct {
        const char* path;
        std::int32_t result;
        const char* relative;
    } cases[] = {
        {"D:\\", 0, ""},
        {"D:", 0, ""},
        {"D:\\OXA\\KQ-52\\PROJ", 0, "OXA/KQ-52/PROJ"},
        {"D:\\OXA\\..\\..\\x", platform::kDriveRejected, ""},
        {"D:\\..", platform::kDriveRejected, ""},
        {"D:\\.\\x", platform::kDriveRejected, ""},
        {"E:\\x", platform::kDriveRejected, ""},
        {"D:x", platform::kDriveRejected, ""},
        {"\\x", platform::kDriveRejected, ""},
        {"/etc/passwd", platform::kDriveRejected, ""},
        {"D:\\a/b", platform::kDriveInvalid, ""},
        {"D:\\a\x01", platform::kDriveInvalid, ""},
        {"D:\\a\\..", platform::kDriveRejected, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The output is seeded with a non-empty value, so a success that never writes it cannot
        // match an expected empty path by accident.
        std::string relative = "unchanged";
        EXPECT_EQ(folder.MapPath(c.path, relative), c.result);
        if (c.result == 0) {
            EXPECT_EQ(relative, c.relative);
        }
    }
    std::string relative;
    // A root followed by 256 name characters is reported as kDriveTooLong, a code distinct from
    // rejection. A null path counts as invalid.
    EXPECT_EQ(folder.MapPath(("D:\\" + std::string(256, 'n')).c_str(), relative), platform::kDriveTooLong);
    EXPECT_EQ(folder.MapPath(nullptr, relative), platform::kDriveInvalid);
}

TEST_F(DriveFolderTest, ASymlinkLeadingOutsideIsNeverFollowed)
{
    platform::DriveFolder folder(m_drive.string(), "D:");
    ASSERT_EQ(folder.MakeFolder("D:\\IN"), 0);
    // OUT and LINK lead outside, one to a folder and one to a file. ALIAS is relative and stays
    // inside. ABSOLUTE names an inside folder by its absolute path.
    fs::create_directory_symlink(m_outside, m_drive / "OUT");
    fs::create_symlink(m_outside / "secret", m_drive / "IN" / "LINK");
    fs::create_directory_symlink("IN", m_drive / "ALIAS");
    fs::create_directory_symlink(m_drive / "IN", m_drive / "ABSOLUTE");
    Write(m_drive / "IN" / "F", "inside");

    // Every kind of call through a link that leads out must refuse: read, create, make folder,
    // remove, rename into it, copy from it, status and listing.
    EXPECT_EQ(folder.Open("D:\\OUT\\secret", platform::DriveOpenMode::kRead), platform::kDriveRejected);
    EXPECT_EQ(folder.Open("D:\\IN\\LINK", platform::DriveOpenMode::kRead), platform::kDriveRejected);
    EXPECT_EQ(folder.Open("D:\\OUT\\new", platform::DriveOpenMode::kWrite), platform::kDriveRejected);
    EXPECT_EQ(folder.MakeFolder("D:\\OUT\\made"), platform::kDriveRejected);
    EXPECT_EQ(folder.Remove("D:\\OUT\\secret"), platform::kDriveRejected);
    EXPECT_EQ(folder.Rename("D:\\IN\\F", "D:\\OUT\\F"), platform::kDriveRejected);
    EXPECT_EQ(folder.Copy("D:\\OUT\\secret", "D:\\IN\\COPY"), platform::kDriveRejected);
    platform::DriveEntry entry;
    EXPECT_EQ(folder.Status("D:\\IN\\LINK", entry), platform::kDriveRejected);
    EXPECT_LT(folder.FindFirst("D:\\OUT\\*", entry), 0);
    // A refusal alone is not enough: nothing may have been created or removed in the outside
    // folder either.
    EXPECT_FALSE(fs::exists(m_outside / "new"));
    EXPECT_FALSE(fs::exists(m_outside / "made"));
    EXPECT_TRUE(fs::exists(m_outside / "secret"));

    // A relative link that stays inside the folder is an ordinary way in; an
    // absolute one cannot be judged and is refused.
    EXPECT_EQ(folder.Open("D:\\ABSOLUTE\\F", platform::DriveOpenMode::kRead), platform::kDriveRejected);
    // The relative link that stays inside gives a real descriptor, which the test then owns and
    // closes.
    const std::int32_t fd = folder.Open("D:\\ALIAS\\F", platform::DriveOpenMode::kRead);
    EXPECT_GE(fd, 0);
    ::close(fd);
}

TEST_F(DriveFolderTest, ListingsGiveDotsThenNamesInOrder)
{
    platform::DriveFolder folder(m_drive.string(), "D:");
    // Before anything is written the root lists nothing, whether FindFirst fails or simply finds
    // no entry.
    EXPECT_TRUE(List(folder, "D:\\*").empty());
    Write(m_drive / "b.wav", "b");
    Write(m_drive / "A.WAV", "a");
    // A host name holding a backslash cannot be written as a console path, and the expected
    // listing leaves it out.
    Write(m_drive / "back\\slash", "x");
    fs::create_directories(m_drive / "SUB");
    Write(m_drive / "SUB" / "x.wav", "12345");
    // The root shows no dot entries, while a subfolder starts with "." and "..". Names come in
    // byte order, so the upper-case "A.WAV" and "SUB" come before "b.wav".
    EXPECT_EQ(List(folder, "D:\\*"), (std::vector<std::string>{"A.WAV", "SUB/", "b.wav"}));
    EXPECT_EQ(List(folder, "D:\\SUB\\*"), (std::vector<std::string>{"./", "../", "x.wav"}));
    // A pattern without a wildcard finds exactly that file.
    EXPECT_EQ(List(folder, "D:\\SUB\\x.wav"), (std::vector<std::string>{"x.wav"}));
    platform::DriveEntry entry;
    EXPECT_EQ(folder.Status("D:\\SUB\\x.wav", entry), 0);
    EXPECT_EQ(entry.size, 5u);
    EXPECT_FALSE(entry.folder);
    // Listing beneath a missing folder answers kDriveMissing instead of giving an empty listing.
    EXPECT_EQ(folder.FindFirst("D:\\NONE\\*", entry), platform::kDriveMissing);
}

TEST_F(DriveFolderTest, RenameCopyAndMakeFolderNeverReplace)
{
    platform::DriveFolder folder(m_drive.string(), "D:");
    Write(m_drive / "A", "a");
    Write(m_drive / "B", "b");
    // Rename, copy and make-folder onto an existing name each answer kDriveExists and leave B's
    // bytes as they were.
    EXPECT_EQ(folder.Rename("D:\\A", "D:\\B"), platform::kDriveExists);
    EXPECT_EQ(folder.Copy("D:\\A", "D:\\B"), platform::kDriveExists);
    EXPECT_EQ(folder.MakeFolder("D:\\B"), platform::kDriveExists);
    EXPECT_EQ(folder.Copy("D:\\A", "D:\\C"), 0);
    EXPECT_EQ(folder.Rename("D:\\NONE", "D:\\D"), platform::kDriveMissing);
    std::ifstream b(m_drive / "B");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), "b");
    std::ifstream c(m_drive / "C");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(c), {}), "a");
    // Exactly A, B and C remain. The refused rename moved nothing, and the rename from a missing
    // source made no D.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_drive), {}), 3);
}

TEST_F(DriveFolderTest, FormatRemovesOnlyTheNamedEntriesWithoutFollowingLinks)
{
    platform::DriveFolder folder(m_drive.string(), "D:");
    Write(m_drive / "OXA" / "Y" / "F", "f");
    Write(m_drive / "_SPEEDTEST.DAT", "t");
    // This link inside OXA leads outside. Format must remove the link itself, not what it names,
    // which the secret check below confirms.
    fs::create_directory_symlink(m_outside, m_drive / "OXA" / "OUT");
    // The user's own files beside the console's.
    Write(m_drive / "letter.txt", "mine");
    // An entry named like a console entry but nested in the user's folder is not touched: only
    // top-level names are removed.
    Write(m_drive / "Photos" / "OXA", "mine");
    fs::create_directory_symlink(m_outside, m_drive / "Elsewhere");
    EXPECT_EQ(folder.Format(kConsoleEntries), 0);
    EXPECT_EQ(NamesIn(m_drive), (std::vector<std::string>{"Elsewhere", "Photos", "letter.txt"}));
    EXPECT_TRUE(fs::exists(m_drive / "Photos" / "OXA"));
    EXPECT_TRUE(fs::exists(m_outside / "secret"));
    // Nothing of the console's left: nothing to do.
    EXPECT_EQ(folder.Format(kConsoleEntries), 0);
    // Entries that are not single plain names must be refused. Whatever nonzero code comes back,
    // the outside file must survive.
    const char* const notNames[] = {"..", "A\\B"};
    EXPECT_NE(folder.Format(notNames), 0);
    EXPECT_TRUE(fs::exists(m_base / "outside" / "secret"));
    platform::DriveSpace space;
    // QuerySpace reports the drive file system's total and free bytes, and free can never exceed
    // total.
    EXPECT_EQ(folder.QuerySpace(space), 0);
    EXPECT_GT(space.total, 0u);
    EXPECT_LE(space.free, space.total);
}

TEST_F(DriveFolderTest, FormatRefusesTheRootAndTheHomeFolder)
{
    platform::DriveFolder root("/", "D:");
    EXPECT_EQ(root.Format(kConsoleEntries), platform::kDriveRejected);
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::is_directory(home)) {
        platform::DriveFolder homeFolder(home, "D:");
        EXPECT_EQ(homeFolder.Format(kConsoleEntries), platform::kDriveRejected);
    }
    // Another name of the home folder is the home folder.
    const char* saved = std::getenv("HOME");
    const std::string savedHome = saved != nullptr ? saved : "";
    ::setenv("HOME", m_outside.c_str(), 1);
    // The alias is a link to the folder that HOME now names. Format must recognise the folder
    // itself, not the way its name is spelled.
    fs::create_directory_symlink(m_outside, m_base / "home-alias");
    platform::DriveFolder alias((m_base / "home-alias").string(), "D:");
    EXPECT_EQ(alias.Format(kConsoleEntries), platform::kDriveRejected);
    if (saved != nullptr) {
        ::setenv("HOME", savedHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    EXPECT_TRUE(fs::exists(m_outside / "secret"));
}

// HOME pointed at another folder, or unset (null), for one scope.
class HomeGuard {
public:
    explicit HomeGuard(const fs::path& home) : HomeGuard(home.c_str()) {}
    // Records whether HOME was set at all, so the destructor can unset it again instead of leaving
    // it empty. The value is copied, because the pointer from getenv may not survive setenv.
    explicit HomeGuard(const char* home)
    {
        const char* saved = std::getenv("HOME");
        m_had = saved != nullptr;
        m_saved = m_had ? saved : "";
        if (home != nullptr) {
            ::setenv("HOME", home, 1);
        } else {
            ::unsetenv("HOME");
        }
    }
    // Copying is disabled, since two guards would each restore the environment when destroyed.
    HomeGuard(const HomeGuard&) = delete;
    HomeGuard& operator=(const HomeGuard&) = delete;
    ~HomeGuard()
    {
        if (m_had) {
            ::setenv("HOME", m_saved.c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

private:
    // m_had separates an unset HOME from an empty one. m_saved holds the value to put back.
    bool m_had = false;
    std::string m_saved;
};

TEST_F(DriveFolderTest, FormatRefusesEveryFolderAboveTheHomeFolderAndRelativeNames)
{
    const fs::path parent = m_base / "parent";
    const fs::path home = parent / "users" / "me";
    Write(home / "notes.txt", "mine");
    Write(parent / "users" / "other.txt", "theirs");
    Write(parent / "top.txt", "top");
    const HomeGuard guard(home);
    // The list holds the home folder, each folder above it, and two ".." spellings: one leads to
    // users, the other back to home.
    const std::string above[] = {parent.string(), (parent / "users").string(), home.string(),
                                 (home / "..").string(), (home / ".." / "me").string()};
    for (const std::string& folder : above) {
        SCOPED_TRACE(folder);
        platform::DriveFolder drive(folder, "D:");
        EXPECT_EQ(drive.Format(kConsoleEntries), platform::kDriveRejected);
    }
    // Wherever the program runs: a relative name is never emptied.
    const fs::path saved = fs::current_path();
    fs::create_directories(parent / "side");
    Write(parent / "side" / "kept.txt", "kept");
    fs::current_path(parent / "side");
    for (const char* folder : {".", "side", "../side"}) {
        SCOPED_TRACE(folder);
        platform::DriveFolder drive(folder, "D:");
        EXPECT_EQ(drive.Format(kConsoleEntries), platform::kDriveRejected);
    }
    // The working folder is restored so that later paths and TearDown resolve as before.
    fs::current_path(saved);
    for (const fs::path& file : {home / "notes.txt", parent / "users" / "other.txt", parent / "top.txt",
                                 parent / "side" / "kept.txt"}) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    // A folder beside the home folder is a drive like any other.
    Write(parent / "side" / "OXA" / "KQ-52" / "F", "f");
    // The same folder named absolutely is an ordinary drive: OXA is removed and kept.txt stays.
    platform::DriveFolder beside((parent / "side").string(), "D:");
    EXPECT_EQ(beside.Format(kConsoleEntries), 0);
    EXPECT_EQ(NamesIn(parent / "side"), std::vector<std::string>{"kept.txt"});
}

TEST_F(DriveFolderTest, FormatFindsTheAccountsHomeFolderWithoutHome)
{
    // With HOME unset or empty, the home folder is still protected, because it is taken from the
    // account database. The test is skipped where that entry gives no real folder.
    const passwd* account = ::getpwuid(::getuid());
    if (account == nullptr || account->pw_dir == nullptr || !fs::is_directory(account->pw_dir)) {
        GTEST_SKIP() << "the account has no home folder";
    }
    const fs::path home = account->pw_dir;
    // Harmless even if the guard failed: there is nothing of the console's to remove.
    for (const char* entry : kConsoleEntries) {
        // symlink_status sees even a dangling link at the name. So any console entry already there
        // skips the test instead of putting it at risk.
        if (fs::symlink_status(home / entry).type() != fs::file_type::not_found) {
            GTEST_SKIP() << "the home folder holds " << entry;
        }
    }
    // An unset HOME and an empty HOME are each tried. The cast gives the initializer list a single
    // element type.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(value == nullptr ? "HOME unset" : "HOME empty");
        const HomeGuard guard(value);
        platform::DriveFolder drive(home.string(), "D:");
        EXPECT_EQ(drive.Format(kConsoleEntries), platform::kDriveRejected);
    }
}

TEST_F(DriveFolderTest, FormatJudgesTheFolderItOpenedNotWhereItsNameLeadsLater)
{
    const fs::path home = m_base / "home";
    Write(home / "OXA" / "KQ-52" / "PROJ" / "MINE.Q5PJ", "mine");
    Write(home / "letter.txt", "mine");
    const fs::path other = m_base / "other";
    fs::create_directories(other / "OXA");
    const HomeGuard guard(home);
    const fs::path link = m_base / "usb-link";
    fs::create_directory_symlink(home, link);
    platform::DriveFolder drive(link.string(), "D:");
    platform::DriveSpace space;
    ASSERT_EQ(drive.QuerySpace(space), 0); // the drive is open: on the home folder
    // The link is pointed at another folder after the drive has opened. Format must judge the
    // folder it already holds, the home folder, and refuse, instead of following the new link to
    // other.
    fs::remove(link);
    fs::create_directory_symlink(other, link);
    EXPECT_EQ(drive.Format(kConsoleEntries), platform::kDriveRejected);
    EXPECT_TRUE(fs::exists(home / "OXA" / "KQ-52" / "PROJ" / "MINE.Q5PJ"));
    EXPECT_TRUE(fs::exists(home / "letter.txt"));
    // other's OXA surviving shows that Format did not empty the link's new target either.
    EXPECT_TRUE(fs::exists(other / "OXA"));
}

TEST_F(DriveFolderTest, TheProtectedFoldersAreTheRootAndEachHomeWithTheFoldersAboveIt)
{
    const fs::path home = m_base / "users" / "me";
    fs::create_directories(home);
    const HomeGuard guard(home);
    // ProtectedFolders is read after the guard sets HOME, so it reflects this test's home folder.
    const std::vector<platform::FolderId> folders = platform::ProtectedFolders();
    for (const fs::path& folder : {home, m_base / "users", m_base, fs::path("/")}) {
        struct stat st{};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // Folders are identified by device and inode number, so a folder matches whatever path
        // leads to it.
        const platform::FolderId id{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        EXPECT_NE(std::find(folders.begin(), folders.end(), id), folders.end()) << folder;
    }
    struct stat beside{};
    ASSERT_EQ(::stat(m_outside.c_str(), &beside), 0);
    const platform::FolderId besideId{static_cast<std::uint64_t>(beside.st_dev),
                                      static_cast<std::uint64_t>(beside.st_ino)};
    // A folder beside the home folder, not above it, is not protected.
    EXPECT_EQ(std::find(folders.begin(), folders.end(), besideId), folders.end());
}

TEST(DriveFormatBoundsTest, FormatEntersOnlyUnprotectedFoldersOfTheDrivesOwnMount)
{
    constexpr std::uint64_t kDevice = 7;
    constexpr std::uint64_t kMount = 40;
    const platform::FolderId root{kDevice, 50};
    // A FolderMount pairs a folder id with its mount id and a mark saying whether it is a mount
    // point. The drive's root carries that mark.
    const platform::FolderMount drive{root, kMount, true};
    // Where the system tells no mount's id, the device, the mount-point mark
    // and the drive's own folder still bound the walk.
    const platform::FolderMount driveOfNoMountId{root, 0, false};
    const platform::FolderId home{kDevice, 100};
    const platform::FolderId above{kDevice, 2};
    const platform::FolderId protectedFolders[] = {home, above};
    // In this table the walk may enter only a folder with the drive's device and mount id (or a
    // mount id of 0 on both sides), with no mount-point mark, and other than the drive's own root.
    // Every other combination is refused, including protected ids bound into the drive.
    const struct {
        const char* name;
        platform::FolderMount folder;
        // A reference, so that each case can name which of the two drives it is judged against.
        const platform::FolderMount& drive;
        bool enters;
    } cases[] = {
        {"a folder of the drive", {{kDevice, 555}, kMount, false}, drive, true},
        {"a file system mounted inside the drive", {{9, 555}, 41, true}, drive, false},
        {"the home folder of another file system mounted inside", {{9, 100}, 41, false}, drive, false},
        {"the home folder bound into the drive", {home, 42, true}, drive, false},
        {"a folder above the home folder bound into the drive", {above, 42, true}, drive, false},
        {"a folder of the drive's file system bound into the drive", {{kDevice, 555}, 43, true}, drive, false},
        {"a folder beneath that bind mount", {{kDevice, 556}, 43, false}, drive, false},
        {"a mount point the mount's id does not show", {{kDevice, 555}, kMount, true}, drive, false},
        {"the drive's folder bound into itself", {root, 44, true}, drive, false},
        {"the drive's folder met again on its own mount", {root, kMount, false}, drive, false},
        {"no mount id: a folder of the drive", {{kDevice, 555}, 0, false}, driveOfNoMountId, true},
        {"no mount id: a mount point", {{kDevice, 555}, 0, true}, driveOfNoMountId, false},
        {"no mount id: the drive's folder bound into itself", {root, 0, true}, driveOfNoMountId, false},
        {"no mount id, no mark: the drive's folder", {root, 0, false}, driveOfNoMountId, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::MayFormatInto(c.folder, c.drive, protectedFolders), c.enters);
    }
}

// A mount in a namespace of the child's own: a bind of the source folder, or
// a small tmpfs where there is no source.
struct TestMount {
    // An empty source asks for a tmpfs at the target instead of a bind.
    fs::path source;
    fs::path target;
};

// The exit code a child gives when it could not make its mounts, so the parent can tell a skip
// from a failure.
constexpr int kNoMounts = 77;

// Runs the step with the mounts made, where the system allows them (root, in
// a mount namespace of the child's own); the wait status, whose exit code is
// kNoMounts where it does not. The mounts end with the child.
int StatusWithMounts(const std::vector<TestMount>& mounts, const std::function<int()>& step)
{
    return test::ChildStatus([&mounts, &step] {
        // A mount namespace of the child's own keeps its mounts from the rest of the system.
        // Making / recursively private stops them from propagating back out.
        bool mounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        // Once one mount fails, && skips the remaining mounts and the child answers kNoMounts.
        for (const TestMount& m : mounts) {
            mounted = mounted
                && (m.source.empty() ? ::mount("none", m.target.c_str(), "tmpfs", 0, "size=64k")
                                     : ::mount(m.source.c_str(), m.target.c_str(), nullptr, MS_BIND, nullptr))
                    == 0;
        }
        return mounted ? step() : kNoMounts;
    });
}

// Real mounts where the system allows them; elsewhere the table above stands
// for them.
TEST_F(DriveFolderTest, FormatStaysOnTheDrivesFileSystemAndOutOfTheBoundHomeFolder)
{
    const fs::path home = m_base / "home";
    Write(home / "letter.txt", "mine");
    const HomeGuard guard(home);
    const fs::path bound = m_drive / "OXA" / "HOME";
    const fs::path disk = m_drive / "OXA" / "DISK";
    fs::create_directories(bound);
    fs::create_directories(disk);
    Write(m_drive / "OXA" / "F", "f");
    // HOME is bind-mounted at OXA/HOME and a tmpfs sits at OXA/DISK. Format must refuse and keep
    // the tmpfs file, yet still remove F from the drive's own file system.
    const int status = StatusWithMounts({{home, bound}, {{}, disk}}, [&] {
        Write(disk / "kept", "k");
        platform::DriveFolder drive(m_drive.string(), "D:");
        // Each failed check sets its own bit (1, 2 or 4), so the exit code shows which checks
        // failed.
        int wrong = drive.Format(kConsoleEntries) != platform::kDriveRejected ? 1 : 0;
        wrong |= fs::exists(disk / "kept") ? 0 : 2;
        wrong |= fs::exists(m_drive / "OXA" / "F") ? 4 : 0;
        return wrong;
    });
    // A child ended by a signal fails here, with its status described.
    ASSERT_TRUE(WIFEXITED(status)) << test::StatusText(status);
    if (WEXITSTATUS(status) == kNoMounts) {
        GTEST_SKIP() << "no mounts here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream letter(home / "letter.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(letter), {}), "mine");
}

// A bind mount of the drive's own file system shows the drive's device: only
// its mount tells it apart. FORMAT leaves it (and the folders that lead to
// it) as they are, removes the rest and answers that it was refused.
TEST_F(DriveFolderTest, FormatNeverEntersABindMountOfTheDrivesOwnFileSystem)
{
    const struct {
        const char* name;
        TestMount mount;
    } cases[] = {
        {"a user's folder bound inside OXA", {m_outside, m_drive / "OXA" / "MINE"}},
        {"a user's folder bound as OXA", {m_outside, m_drive / "OXA"}},
        {"the drive bound inside its own OXA", {m_drive, m_drive / "OXA" / "LOOP"}},
    };
    // The files are written again each round, because the previous round's Format removed
    // _SPEEDTEST.DAT.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(m_outside / "secret", "secret");
        Write(m_drive / "letter.txt", "mine");
        Write(m_drive / "_SPEEDTEST.DAT", "t");
        fs::create_directories(c.mount.target);
        // A skip inside the loop ends the whole test, so the remaining cases are not run either.
        const int status = StatusWithMounts({c.mount}, [&] {
            platform::DriveFolder drive(m_drive.string(), "D:");
            int wrong = drive.Format(kConsoleEntries) != platform::kDriveRejected ? 1 : 0;
            // The mount target must still be a folder, and _SPEEDTEST.DAT, which sits outside
            // every bind, must be gone.
            wrong |= fs::is_directory(c.mount.target) ? 0 : 2;
            wrong |= fs::exists(m_drive / "_SPEEDTEST.DAT") ? 4 : 0;
            return wrong;
        });
        ASSERT_TRUE(WIFEXITED(status)) << test::StatusText(status);
        if (WEXITSTATUS(status) == kNoMounts) {
            GTEST_SKIP() << "no mounts here";
        }
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // Checked in the parent once the child and its mounts are gone: the bound outside folder
        // still holds only secret.
        EXPECT_EQ(NamesIn(m_outside), std::vector<std::string>{"secret"});
        std::ifstream letter(m_drive / "letter.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(letter), {}), "mine");
        // OXA is cleared between rounds. With the child gone, its mount no longer shows here.
        fs::remove_all(m_drive / "OXA");
    }
}

// The number of descriptors the process holds.
rlim_t OpenDescriptors() { return static_cast<rlim_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {})); }

// A tree of the levels' depth in the folder, "OXA" in "OXA" with a file at
// the bottom; false when it cannot be made.
bool MakeDeepTree(const fs::path& folder, int levels)
{
    // Each level is made relative to the previous level's descriptor, so no path grows with the
    // depth. A level's descriptor is closed as soon as the next is open, so at most two are held
    // at a time. Any failure leaves fd at -1 and stops the loop.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        const int next = ::mkdirat(fd, "OXA", 0755) == 0 ? ::openat(fd, "OXA", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
    }
    // The file is made only if every level was. Its descriptor alone tells success, and it is
    // closed at once.
    const int file = fd >= 0 ? ::openat(fd, "F", O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
    ::close(fd);
    ::close(file);
    return file >= 0;
}

// Each tree is made and formatted in a child process: a walk that overflows
// its stack ends the child, not the tests. The child puts the tree on a tmpfs
// where it may mount one, since some disks take milliseconds a folder removed.
TEST_F(DriveFolderTest, FormatEmptiesADeepTreeWithoutAStackFrameOrADescriptorPerLevel)
{
    // A spare count of 0 leaves the limit alone. 16 caps descriptors at those already held plus
    // 16, far below 300 levels, so a walk holding one descriptor per level would run out.
    const struct {
        const char* name;
        int levels;
        rlim_t spareDescriptors; // 0: the process's own limit
    } cases[] = {
        {"ten thousand levels", 10000, 0},
        {"more levels than descriptors", 300, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(m_drive);
        const auto formatDeepTree = [&] {
            Write(m_drive / "letter.txt", "mine");
            if (!MakeDeepTree(m_drive, c.levels)) {
                return 1;
            }
            const rlim_t most = OpenDescriptors() + c.spareDescriptors;
            const rlimit limit{most, most};
            // Return codes 1 and 2 mean the setup failed. Bits 4 and 8 report Format's answer and
            // the folder's contents afterwards.
            if (c.spareDescriptors != 0 && ::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                return 2;
            }
            platform::DriveFolder drive(m_drive.string(), "D:");
            int wrong = drive.Format(kConsoleEntries) != 0 ? 4 : 0;
            wrong |= NamesIn(m_drive) != std::vector<std::string>{"letter.txt"} ? 8 : 0;
            return wrong;
        };
        // The step runs first on a tmpfs mounted over the drive folder. Where mounts are not
        // allowed, the same step runs in a plain child on the real disk.
        int status = StatusWithMounts({{{}, m_drive}}, formatDeepTree);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNoMounts) {
            status = test::ChildStatus(formatDeepTree);
        }
        ASSERT_TRUE(WIFEXITED(status)) << test::StatusText(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// The saves run in a child process under a small file-size limit, so that
// this process keeps its own; the child answers through its exit status.
TEST_F(DriveFolderTest, ASaveBeyondTheFileSizeLimitFailsAndLeavesNoTemporaryFile)
{
    const fs::path computer = m_base / "computer";
    fs::create_directories(computer);
    Write(m_drive / "SOURCE.DAT", std::string(64 * 1024, 's'));
    platform::DriveFolder drive(m_drive.string(), "D:");
    const std::string bytes(64 * 1024, 'b');
    const auto size = static_cast<std::int64_t>(bytes.size());
    const int status = test::ChildStatus([&] {
        platform::LetWritesFailAtTheFileSizeLimit();
        // The 4096-byte limit is far below the 64 KiB saves, so all three saves must run past it.
        // The answer 64 lies outside the failure bits 1, 2 and 4.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 64;
        }
        int wrong = 0;
        // WriteFileAtomically answers true on success, which would be wrong here. The drive's
        // calls must answer kDriveFull, the cause that EFBIG maps to.
        wrong |= platform::WriteFileAtomically((computer / "P.q5pj").string(), bytes.data(), size) ? 1 : 0;
        wrong |= drive.WriteAtomically("D:\\P.Q5PJ", bytes.data(), size, true) != platform::kDriveFull ? 2 : 0;
        wrong |= drive.Copy("D:\\SOURCE.DAT", "D:\\COPY.DAT") != platform::kDriveFull ? 4 : 0;
        return wrong;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the saves ended with " << test::StatusText(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // No temporary file may remain: the computer folder is empty and the drive holds only the
    // source.
    EXPECT_EQ(NamesIn(computer), std::vector<std::string>{});
    EXPECT_EQ(NamesIn(m_drive), std::vector<std::string>{"SOURCE.DAT"});
}

// Runs the drive operation on a thread of its own and answers its result,
// or fails when it has not answered by the deadline; a pipe it waits on is
// then opened from the other end, so that the thread can end.
std::int32_t AnswerBeforeDeadline(const std::function<std::int32_t()>& operation, const fs::path& pipe)
{
    // If the operation blocks on the FIFO, opening both ends without blocking releases an open
    // waiting for its other side, so the thread can finish. A future from std::async would
    // otherwise block in its destructor.
    auto answer = std::async(std::launch::async, operation);
    if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the drive waited on " << pipe;
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        answer.wait();
        ::close(writer);
        ::close(reader);
    }
    return answer.get();
}

TEST_F(DriveFolderTest, APipeOrDeviceIsRefusedAtOnceAndNotListed)
{
    platform::DriveFolder folder(m_drive.string(), "D:");
    Write(m_drive / "A.WAV", "a");
    ASSERT_EQ(::mkfifo((m_drive / "PIPE.Q5PJ").c_str(), 0644), 0);
    const fs::path pipe = m_drive / "PIPE.Q5PJ";
    using Mode = platform::DriveOpenMode;
    const struct {
        const char* name;
        std::function<std::int32_t()> operation;
    } cases[] = {
        {"read", [&] { return folder.Open("D:\\PIPE.Q5PJ", Mode::kRead); }},
        {"write", [&] { return folder.Open("D:\\PIPE.Q5PJ", Mode::kWrite); }},
        {"append", [&] { return folder.Open("D:\\PIPE.Q5PJ", Mode::kAppend); }},
        {"copy", [&] { return folder.Copy("D:\\PIPE.Q5PJ", "D:\\COPY.Q5PJ"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t r = AnswerBeforeDeadline(c.operation, pipe);
        EXPECT_EQ(r, platform::kDriveRejected);
        // A descriptor is closed only if an open unexpectedly succeeded. Copy answers a status,
        // not a descriptor.
        if (r >= 0 && c.name != std::string("copy")) {
            ::close(r);
        }
    }
    EXPECT_FALSE(fs::exists(m_drive / "COPY.Q5PJ"));
    EXPECT_EQ(List(folder, "D:\\*"), (std::vector<std::string>{"A.WAV"}));
    const std::int32_t regular = folder.Open("D:\\A.WAV", Mode::kRead);
    ASSERT_GE(regular, 0);
    // An ordinary file's descriptor must come back without O_NONBLOCK, even though pipes are
    // refused without waiting.
    EXPECT_EQ(::fcntl(regular, F_GETFL) & O_NONBLOCK, 0);
    ::close(regular);

    // A device that never ends is never copied (only where one may be made).
    if (::mknod((m_drive / "ZERO").c_str(), S_IFCHR | 0644, ::makedev(1, 5)) == 0) {
        // The FIFO is passed only as the thing to open should the copy hang.
        EXPECT_EQ(AnswerBeforeDeadline([&] { return folder.Copy("D:\\ZERO", "D:\\FULL"); }, pipe),
                  platform::kDriveRejected);
        EXPECT_FALSE(fs::exists(m_drive / "FULL"));
        EXPECT_EQ(List(folder, "D:\\*"), (std::vector<std::string>{"A.WAV"}));
    }
}

TEST(DriveCauseTest, ErrnoValuesMapToTheirCauses)
{
    // Both ENOSPC and EFBIG map to kDriveFull. The error number is printed on failure because the
    // table gives no names.
    const std::pair<int, std::int32_t> cases[] = {
        {ENOENT, platform::kDriveMissing},    {EEXIST, platform::kDriveExists},
        {EISDIR, platform::kDriveIsFolder},   {ENOTEMPTY, platform::kDriveNotEmpty},
        {EACCES, platform::kDriveRejected},   {ENOSPC, platform::kDriveFull},
        {ENAMETOOLONG, platform::kDriveTooLong}, {EIO, platform::kDriveFailed},
        {EFBIG, platform::kDriveFull},
    };
    for (const auto& [error, cause] : cases) {
        EXPECT_EQ(platform::DriveCauseOf(error), cause) << error;
    }
}

} // namespace

namespace {

TEST_F(DriveFolderTest, AnAtomicWriteReplacesOnlyWhenToldAndFailsWithoutATrace)
{
    platform::DriveFolder folder(m_drive.string(), "D:");
    Write(m_drive / "P" / "OLD.Q5PJ", "old bytes");
    // Without replace, an existing name is refused and nothing is written.
    EXPECT_EQ(folder.WriteAtomically("D:\\P\\OLD.Q5PJ", "new", 3, false), platform::kDriveExists);
    // A write that cannot complete (bytes the system refuses to read).
    EXPECT_NE(folder.WriteAtomically("D:\\P\\OLD.Q5PJ", nullptr, 100, true), 0);
    std::ifstream old(m_drive / "P" / "OLD.Q5PJ");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old bytes");
    // Only OLD.Q5PJ remains, so the failed write left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_drive / "P"), {}), 1);

    EXPECT_EQ(folder.WriteAtomically("D:\\P\\OLD.Q5PJ", "new", 3, true), 0);
    EXPECT_EQ(folder.WriteAtomically("D:\\P\\NEW.Q5PJ", "fresh", 5, false), 0);
    std::ifstream replaced(m_drive / "P" / "OLD.Q5PJ");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(replaced), {}), "new");
    // The atomic save maps its path like every other call, so ".." is rejected.
    EXPECT_EQ(folder.WriteAtomically("D:\\..\\x", "x", 1, true), platform::kDriveRejected);
    // Only OLD and NEW are there: no leftover from the replaced save or the rejected one.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_drive / "P"), {}), 2);
}

// Another user of the machine: "nobody" on Debian.
constexpr uid_t kNobody = 65534;
// The answer of a save root could not make as another user (a container may
// deny it the power).
constexpr std::int32_t kNoOtherUser = 77;

std::string BytesOf(const fs::path& path)
{
    // Reads the whole file in binary mode. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The drive's save with replace by a user who is not root: root saves as
// nobody in a child. The save's answer; kNoOtherUser where root may not
// become another user (a container may deny it the power).
std::int32_t SaveAsAUser(platform::DriveFolder& drive, const char* path, const std::string& bytes)
{
    const auto save = [&] { return drive.WriteAtomically(path, bytes.data(), std::ssize(bytes), true); };
    // When not running as root, the save runs directly in this process.
    if (::geteuid() != 0) {
        return save();
    }
    const int status = test::ChildStatus([&] {
        // A nonzero answer from BecomeUser is passed on as the exit code. ChildPowerRefused below
        // tells when that means root lacked the power.
        if (const int became = test::BecomeUser(kNobody); became != 0) return became;
        // The drive's failure codes are negative, so the child exits with the negated value and
        // the parent negates WEXITSTATUS back.
        return static_cast<int>(-save());
    });
    if (test::ChildPowerRefused(status)) return kNoOtherUser;
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the save ended with " << test::StatusText(status);
        return platform::kDriveFailed;
    }
    return -WEXITSTATUS(status);
}

// The console's save with replace removes the entry at the name and makes
// the file anew: a link gives way to a file of a new file's mode while what
// it names stays as it was, and a read-only file is replaced and keeps its
// mode. Only a pipe or a folder stays what it is.
TEST_F(DriveFolderTest, ASaveWithReplaceReplacesTheEntryAtTheName)
{
    const fs::path folder = m_drive / "P";
    const fs::path name = folder / "SHOW.Q5PJ";
    const fs::path other = folder / "OTHER.Q5PJ";
    const fs::path missing = m_outside / "missing";
    // The umask can only be read by setting it, so it is set to 0 and put straight back. The
    // expected mode is 0644 without the umask's bits: with umask 022 it stays 0644, and with 077
    // it becomes 0600.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    const mode_t newFileMode = 0644 & ~umask;
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        std::function<void()> make; // puts the entry at the name
        bool asUser;                // saved by a user who is not root
        std::int32_t result;
        fs::file_type type;
        mode_t mode;
        fs::path target; // of a link, with its bytes ("": missing)
        const char* targetBytes;
    } cases[] = {
        {"a relative link to a drive file",
            [&] {
                Write(other, "other");
                fs::create_symlink("OTHER.Q5PJ", name);
            },
            false, 0, fs::file_type::regular, newFileMode, other, "other"},
        {"an absolute link out of the drive", [&] { fs::create_symlink(m_outside / "secret", name); }, false, 0,
            fs::file_type::regular, newFileMode, m_outside / "secret", "secret"},
        {"a dangling link", [&] { fs::create_symlink(missing, name); }, false, 0, fs::file_type::regular, newFileMode,
            missing, ""},
        {"a read-only file",
            [&] {
                Write(name, "old");
                ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
                if (root) {
                    // Nobody may write the folder, not the file.
                    ASSERT_EQ(::chmod(m_base.c_str(), 0755), 0);
                    // Where root may not give them away, it may not become nobody either.
                    for (const fs::path& path : {folder, name}) {
                        const int given = ::chown(path.c_str(), kNobody, kNobody);
                        // A refused chown is tolerated, because then root cannot become nobody
                        // either and the case is skipped.
                        if (!test::PowerRefused(given)) {
                            ASSERT_EQ(given, 0);
                        }
                    }
                }
            },
            true, 0, fs::file_type::regular, 0444, {}, nullptr},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }, false, platform::kDriveRejected,
            fs::file_type::fifo, 0600, {}, nullptr},
        {"a folder",
            [&] {
                fs::create_directory(name);
                fs::permissions(name, fs::perms(0700));
            },
            false, platform::kDriveIsFolder, fs::file_type::directory, 0700, {}, nullptr},
    };
    const std::string bytes = "new show";
    std::vector<std::string> skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty P folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make();
        platform::DriveFolder drive(m_drive.string(), "D:");
        // A save without replace is refused for every kind of entry, a dangling link included.
        EXPECT_EQ(drive.WriteAtomically("D:\\P\\SHOW.Q5PJ", "x", 1, false), platform::kDriveExists);
        const std::int32_t result = c.asUser
            ? SaveAsAUser(drive, "D:\\P\\SHOW.Q5PJ", bytes)
            : drive.WriteAtomically("D:\\P\\SHOW.Q5PJ", bytes.data(), std::ssize(bytes), true);
        // Cases where root could not act as nobody are collected and reported as a skip after the
        // other cases have run.
        if (result == kNoOtherUser) {
            skipped.push_back(c.name);
            continue;
        }
        EXPECT_EQ(result, c.result);
        struct stat st {};
        ASSERT_EQ(::lstat(name.c_str(), &st), 0);
        EXPECT_EQ(fs::symlink_status(name).type(), c.type);
        // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type
        // bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        if (c.type == fs::file_type::regular) {
            EXPECT_EQ(BytesOf(name), bytes);
        }
        if (!c.target.empty()) {
            // For the missing target, no file may have been created there, and reading it gives no
            // bytes.
            EXPECT_EQ(fs::exists(c.target), *c.targetBytes != '\0');
            EXPECT_EQ(BytesOf(c.target), c.targetBytes);
        }
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "root may not become another user here, so this was not saved: " << skipped.front();
    }
}

} // namespace
