#include "app/devices/CUsbMemory.h"

#include "console/disk/CDiskFile.h"
#include "console/disk/CPath.h"
#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class UsbMemoryTest : public test::TempFolderTest {};

TEST_F(UsbMemoryTest, TheDriveIsAFolderMadeOnFirstUse)
{
    const std::string folder = (m_folder / "data" / "usb").string();
    CUsbMemory memory(folder);
    EXPECT_FALSE(std::filesystem::exists(folder));
    SMediaInfo media;
    EXPECT_EQ(memory.QueryMedia(media), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(media.status, 3);
    EXPECT_GT(media.volumeSize, 0u);
    EXPECT_LE(media.freeSize, media.volumeSize);

    SetDiskHost(&memory);
    CDiskFile file(CPath("\\A.DAT", true, 0));
    ASSERT_TRUE(file.OpenWrite());
    EXPECT_EQ(file.Write("abc", 3), 3);
    file.Close();
    EXPECT_TRUE(file.IsSuccess());
    EXPECT_EQ(ReadText(folder + "/A.DAT"), "abc");
    SetDiskHost(nullptr);
}

TEST(UsbMemoryFolderTest, TheDefaultFolderFollowsTheDataHome)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string savedText = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(CUsbMemory::DefaultFolder(), "/data/home/kq52-editor/usb-memory");
    // A relative data home is ignored, as the XDG rules ask.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    const char* home = std::getenv("HOME");
    EXPECT_EQ(CUsbMemory::DefaultFolder(),
              std::string(home != nullptr ? home : "") + "/.local/share/kq52-editor/usb-memory");
    if (saved != nullptr) {
        ::setenv("XDG_DATA_HOME", savedText.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST(UsbMemoryFolderTest, ARelativeFolderIsRefusedForTheDefaultWithAReason)
{
    const std::string fallback = CUsbMemory::DefaultFolder();
    const struct {
        const char* configured;
        std::string folder;
        bool refused;
    } cases[] = {
        {"/media/usb", "/media/usb", false},
        {"", fallback, false},
        {".", fallback, true},
        {"..", fallback, true},
        {"drive/usb", fallback, true},
        {"~/usb", fallback, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        std::string refusal = "stale";
        EXPECT_EQ(CUsbMemory::ChooseFolder(c.configured, refusal), c.folder);
        EXPECT_EQ(!refusal.empty(), c.refused);
        if (c.refused) {
            EXPECT_NE(refusal.find(std::string("\"") + c.configured + "\""), std::string::npos) << refusal;
            EXPECT_NE(refusal.find("not an absolute path"), std::string::npos) << refusal;
            EXPECT_NE(refusal.find(fallback), std::string::npos) << refusal;
        }
    }
}

} // namespace
