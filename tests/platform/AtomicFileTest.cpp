#include "platform/AtomicFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/RootPowers.h"
#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kRoot = 0;
// Another user of the machine: "nobody" on Debian.
constexpr uid_t kOther = 65534;
constexpr const char kProject[] = "PROJECT";

class AtomicFileTest : public test::TempFolderTest {
protected:
    static bool Save(const fs::path& path, int& error)
    {
        errno = 0;
        const bool saved = platform::WriteFileAtomically(path.string(), kProject, sizeof kProject - 1);
        error = saved ? 0 : errno;
        return saved;
    }
    static std::vector<std::string> NamesIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Linux's protected-symlinks rule, whatever this machine's setting: a link in
// a sticky folder that anyone may write is followed only when the saver or
// the folder's owner owns it. Root sets up links of another user here; the
// saver is root, whom such a link would otherwise lead anywhere.
TEST_F(AtomicFileTest, ALinkAnotherUserPlantedInASharedStickyFolderIsNotFollowed)
{
    if (::geteuid() != kRoot) GTEST_SKIP() << "only root can give a link to another user";
    const fs::path hidden = m_folder / "root-only";
    fs::create_directories(hidden);
    ASSERT_EQ(::chmod(hidden.c_str(), 0700), 0);
    const fs::path secret = hidden / "secret";
    const fs::path shared = m_folder / "shared";
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool dangling;        // the link names a file that is not there
        bool throughFolder;   // the link names the folder, the path goes on through it
        bool followed;
    } cases[] = {
        {"another user's link in a sticky folder open to all", 01777, kRoot, kOther, false, false, false},
        {"another user's dangling link there", 01777, kRoot, kOther, true, false, false},
        {"another user's link to a folder on the way", 01777, kRoot, kOther, false, true, false},
        {"the folder owner's link", 01777, kOther, kOther, false, false, true},
        {"the saver's own link", 01777, kOther, kRoot, false, false, true},
        {"a folder open to all but not sticky", 0777, kRoot, kOther, false, false, true},
        {"a sticky folder not open to all", 01775, kRoot, kOther, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(shared);
        fs::remove(secret);
        fs::create_directories(shared);
        const int given = ::chown(shared.c_str(), c.folderOwner, c.folderOwner);
        if (test::PowerRefused(given)) GTEST_SKIP() << "root may not give a folder away here";
        ASSERT_EQ(given, 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        if (!c.dangling) WriteText(secret.string(), "SECRET");
        const fs::path link = shared / (c.throughFolder ? "folder" : "x.q5pj");
        fs::create_symlink(c.throughFolder ? hidden : secret, link);
        const int linkGiven = ::lchown(link.c_str(), c.linkOwner, c.linkOwner);
        if (test::PowerRefused(linkGiven)) GTEST_SKIP() << "root may not give a link away here";
        ASSERT_EQ(linkGiven, 0);

        int error = 0;
        const bool saved = Save(c.throughFolder ? link / "secret" : link, error);
        EXPECT_EQ(saved, c.followed);
        EXPECT_TRUE(fs::is_symlink(link));
        if (c.followed) {
            EXPECT_EQ(ReadText(secret.string()), kProject);
            continue;
        }
        EXPECT_EQ(error, EACCES);
        // Nothing written anywhere: the file stays, no file is made where it
        // was missing, and no temporary is left.
        EXPECT_EQ(NamesIn(hidden), c.dangling ? std::vector<std::string>{} : std::vector<std::string>{"secret"});
        if (!c.dangling) {
            EXPECT_EQ(ReadText(secret.string()), "SECRET");
        }
        EXPECT_EQ(NamesIn(shared), std::vector<std::string>{link.filename().string()});
    }
}

// The kernel follows 40 links in one path and refuses the 41st.
TEST_F(AtomicFileTest, AChainOfLinksIsFollowedAsFarAsTheKernelFollowsOne)
{
    const fs::path target = m_folder / "show.q5pj";
    for (const int links : {40, 41}) {
        SCOPED_TRACE(links);
        fs::remove_all(m_folder / "chain");
        fs::create_directories(m_folder / "chain");
        fs::path next = target;
        for (int i = 0; i < links; ++i) {
            const fs::path link = m_folder / "chain" / std::to_string(i);
            fs::create_symlink(next, link);
            next = link;
        }
        WriteText(target.string(), "OLD");
        int error = 0;
        EXPECT_EQ(Save(next, error), links <= 40);
        EXPECT_EQ(ReadText(target.string()), links <= 40 ? kProject : "OLD");
        if (links > 40) {
            EXPECT_EQ(error, ELOOP);
        }
    }
}

// A FIFO, a device or a folder at the name, or at the end of its link,
// stays what it was: a save replaces only a regular file.
TEST_F(AtomicFileTest, OnlyARegularFileIsReplaced)
{
    const fs::path fifo = m_folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink(fifo, m_folder / "to-fifo");
    fs::create_directories(m_folder / "folder");
    fs::path device;
    if (::geteuid() == kRoot) {
        // A null device of our own: the system's must never be at stake in a test.
        device = m_folder / "null";
        const int made = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3));
        if (test::PowerRefused(made)) {
            // Root without the power to make devices: the other rows still run.
            device.clear();
        } else {
            ASSERT_EQ(made, 0);
            fs::create_symlink(device, m_folder / "to-device");
        }
    }
    const struct {
        const char* name;
        fs::path path;
        fs::path node;
        fs::file_type type;
        int error;
    } cases[] = {
        {"a FIFO", fifo, fifo, fs::file_type::fifo, ENXIO},
        {"a link to a FIFO", m_folder / "to-fifo", fifo, fs::file_type::fifo, ENXIO},
        {"a folder", m_folder / "folder", m_folder / "folder", fs::file_type::directory, EISDIR},
        {"a device", device, device, fs::file_type::character, ENXIO},
        {"a link to a device", m_folder / "to-device", device, fs::file_type::character, ENXIO},
    };
    for (const auto& c : cases) {
        if (c.node.empty()) continue;
        SCOPED_TRACE(c.name);
        int error = 0;
        EXPECT_FALSE(Save(c.path, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(fs::symlink_status(c.node).type(), c.type);
    }
    EXPECT_NE(platform::DescribeSaveError(ENXIO).find("no regular file"), std::string::npos);
}

// A file its owner marked read-only is protected from the owner's saves as
// from any write; root, whom the kernel lets write it, still may. Root runs
// the owner's save as another user in a child.
TEST_F(AtomicFileTest, AFileTheSaverMayNotWriteIsLeftAsItIs)
{
    const bool root = ::geteuid() == kRoot;
    const uid_t owner = root ? kOther : ::geteuid();
    ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
    const fs::path folder = m_folder / "mine";
    fs::create_directories(folder);
    const int given = ::chown(folder.c_str(), owner, static_cast<gid_t>(-1));
    if (test::PowerRefused(given)) GTEST_SKIP() << "root may not give a folder away here";
    ASSERT_EQ(given, 0);
    const fs::path locked = folder / "locked.q5pj";
    const fs::path open = folder / "open.q5pj";
    for (const fs::path& path : {locked, open}) {
        WriteText(path.string(), "OLD");
        ASSERT_EQ(::chown(path.c_str(), owner, static_cast<gid_t>(-1)), 0);
    }
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    const int status = test::ChildStatus(
        [&] {
            if (root && test::BecomeUser(kOther) != 0) return test::kChildPowerRefused;
            int error = 0;
            int wrong = Save(locked, error) ? 1 : 0;
            wrong |= error == EACCES ? 0 : 2;
            wrong |= Save(open, error) ? 0 : 4;
            return wrong;
        },
        std::chrono::seconds(30));
    if (test::ChildPowerRefused(status)) GTEST_SKIP() << "root may not become another user here";
    ASSERT_TRUE(test::ChildSucceeded(status)) << test::StatusText(status);
    EXPECT_EQ(ReadText(locked.string()), "OLD");
    EXPECT_EQ(ReadText(open.string()), kProject);
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"locked.q5pj", "open.q5pj"}));
    if (root) {
        int error = 0;
        EXPECT_TRUE(Save(locked, error));
        EXPECT_EQ(ReadText(locked.string()), kProject);
    }
}

} // namespace
