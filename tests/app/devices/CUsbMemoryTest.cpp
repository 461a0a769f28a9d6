/*
 * Tests CUsbMemory, which stands in for the USB drive with a folder on the host, and the rules it
 * uses to choose that folder. The first test shows the folder is made on the first media query,
 * and that CDiskFile writes land there as plain files once SetDiskHost points at the memory. The
 * folder tests set XDG_DATA_HOME and HOME for each case and compare the chosen path. They also
 * check the refusal text for configured folders that are relative or not UTF-8.
 */
#include "app/devices/CUsbMemory.h"

#include "console/disk/CDiskFile.h"
#include "console/disk/CPath.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class UsbMemoryTest : public test::TempFolderTest {};

TEST_F(UsbMemoryTest, TheDriveIsAFolderMadeOnFirstUse)
{
    // Two levels that do not exist yet, so the test shows the whole path gets made.
    const std::string folder = (m_folder / "data" / "usb").string();
    CUsbMemory memory(folder);
    EXPECT_FALSE(std::filesystem::exists(folder));
    SMediaInfo media;
    // The query returns 0, makes the folder and fills in the sizes; the free size never goes above
    // the volume size.
    EXPECT_EQ(memory.QueryMedia(media), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(media.status, 3);
    EXPECT_GT(media.volumeSize, 0u);
    EXPECT_LE(media.freeSize, media.volumeSize);

    // Disk files reach this memory only while it is the host, so the host is cleared before the
    // local memory is destroyed.
    SetDiskHost(&memory);
    // A path from the root, "\\A.DAT", becomes folder + "/A.DAT".
    CDiskFile file(CPath("\\A.DAT", true, 0));
    ASSERT_TRUE(file.OpenWrite());
    EXPECT_EQ(file.Write("abc", 3), 3);
    file.Close();
    EXPECT_TRUE(file.IsSuccess());
    EXPECT_EQ(ReadText(folder + "/A.DAT"), "abc");
    SetDiskHost(nullptr);
}

// Home folder from the password database, or "" when there is no entry or no directory; it is the
// expected result when HOME is missing or relative.
std::string AccountHome()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

TEST(UsbMemoryFolderTest, TheDefaultFolderFollowsTheDataHomeAndNeverTheWorkingFolder)
{
    const std::string account = AccountHome();
    ASSERT_FALSE(account.empty());
    // A null value means the variable is unset. An absolute data home gets
    // "kq52-editor/usb-memory" added; otherwise HOME gets ".local/share/..." added. Trailing
    // slashes are dropped, and a relative HOME gives way to the account's home.
    const struct {
        const char* name;
        const char* dataHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {"an absolute data home", "/data/home", "/home/me", "/data/home/kq52-editor/usb-memory"},
        // A relative data home is ignored, as the XDG rules ask.
        {"a relative data home", "relative", "/home/me", "/home/me/.local/share/kq52-editor/usb-memory"},
        // A trailing slash would show in every path as "//".
        {"a data home ending in slashes", "/data/home//", "/home/me", "/data/home/kq52-editor/usb-memory"},
        {"a HOME ending in a slash", nullptr, "/home/me/", "/home/me/.local/share/kq52-editor/usb-memory"},
        {"no data home", nullptr, "/home/me", "/home/me/.local/share/kq52-editor/usb-memory"},
        {"a relative HOME", nullptr, "me", account + "/.local/share/kq52-editor/usb-memory"},
        {"no HOME", nullptr, nullptr, account + "/.local/share/kq52-editor/usb-memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", c.dataHome);
        environment.Set("HOME", c.home);
        EXPECT_EQ(CUsbMemory::DefaultFolder(), c.folder);
    }
}

TEST(UsbMemoryFolderTest, ARelativeOrNonUtf8FolderIsRefusedForTheDefaultWithAReason)
{
    // Worked out from the process's own environment; every refused or empty choice must give this
    // path.
    const std::string fallback = CUsbMemory::DefaultFolder();
    // An empty configured value falls back silently. A refusal quotes the configured value,
    // writing bytes that are not UTF-8 as "\xE9", and names both the reason and the fallback.
    const struct {
        const char* configured;
        std::string folder;
        const char* reason; // none: taken
        const char* shown;  // how the refusal names it
    } cases[] = {
        {"/media/usb", "/media/usb", nullptr, nullptr},
        {"/media/caf\xC3\xA9", "/media/caf\xC3\xA9", nullptr, nullptr},
        {"", fallback, nullptr, nullptr},
        {".", fallback, "not an absolute path", "\".\""},
        {"..", fallback, "not an absolute path", "\"..\""},
        {"drive/usb", fallback, "not an absolute path", "\"drive/usb\""},
        {"~/usb", fallback, "not an absolute path", "\"~/usb\""},
        // Latin-1, a legal name on Linux, but no text to show.
        {"/media/caf\xE9", fallback, "not UTF-8 text", "\"/media/caf\\xE9\""},
        {"caf\xE9", fallback, "not UTF-8 text", "\"caf\\xE9\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        // Starts non-empty to show that ChooseFolder clears it when the folder is accepted.
        std::string refusal = "stale";
        EXPECT_EQ(CUsbMemory::ChooseFolder(c.configured, refusal), c.folder);
        EXPECT_EQ(!refusal.empty(), c.reason != nullptr);
        if (c.reason != nullptr) {
            EXPECT_NE(refusal.find(c.shown), std::string::npos) << refusal;
            EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
            EXPECT_NE(refusal.find(fallback), std::string::npos) << refusal;
        }
    }
}

} // namespace
