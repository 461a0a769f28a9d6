// USB MEMORY and LOAD/SAVE in the running application on a real display
// (run under xvfb-run): the preference points the drive at a folder of the
// test's own with two files and a folder; the SYSTEM key of the Extra Keys
// window, then F6 or F3, opens the screen; screenshots of the window are
// kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIPane.h"
#include "console/screens/disk/CLCDCrsFileList.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kSystemKey = 0x0C08;
constexpr int kCursorBack = 36;
constexpr int kCursorBackUnfocused = 37;
// The first list row of either screen, right of the icon column, on the LCD.
constexpr int kUsbRowX = 288;
constexpr int kUsbRowY = 184;
constexpr int kLoadSaveRowX = 59;
constexpr int kLoadSaveRowY = 164;


using test::LcdRgb;


std::int32_t ListedRows()
{
    CLCDCrsFileList* list = FindFileList(test::FrontWindow());
    return list != nullptr ? list->GetScrollList().GetCount() : -1;
}

void Press(std::int32_t hostKey)
{
    EmuKeyDown(hostKey);
    EmuKeyUp(hostKey);
}

class UsbMemoryWindowTest : public test::AppWindowFixture {
protected:
    UsbMemoryWindowTest() : AppWindowFixture("usb-memory-window-test") {}

    void SetUp() override
    {
        const fs::path base = test::OutputFolder() / m_name;
        m_drive = base / "usb";
        fs::remove_all(m_drive);
        fs::create_directories(m_drive / "LIVE");
        fs::create_directories(m_drive / "OXA" / "KQ-52" / "PROJ");
        std::ofstream(m_drive / "SETLIST.TXT") << "Opening\nEncore\n";
        std::ofstream(m_drive / "NOTES.TXT") << std::string(3000, 'n');
        std::ofstream(m_drive / "OXA" / "KQ-52" / "PROJ" / "LIVE.Q5PJ") << "p";
        std::ofstream(base / "preferences.ini") << "[Preferences]\nUsbMemoryFolder=" << m_drive.string() << "\n";
        AppWindowFixture::SetUp();
    }

    // SYSTEM, then the soft key; true when the screen of the title lists `rows`.
    bool OpenFromSystem(std::int32_t softKey, const char* title, std::int32_t rows)
    {
        Press(kSystemKey);
        if (!test::ProcessEventsUntil([] { return test::FrontTitle() == "SYSTEM"; })) {
            ADD_FAILURE() << "front: " << test::FrontTitle();
            return false;
        }
        Press(softKey);
        const bool shown = test::ProcessEventsUntil([&] { return test::FrontTitle() == title && ListedRows() == rows; });
        CLCDCrsFileList* list = FindFileList(test::FrontWindow());
        const CFileInfo* first = list != nullptr ? list->GetEntryAt(0) : nullptr;
        EXPECT_TRUE(shown) << "front: " << test::FrontTitle() << ", rows: " << ListedRows() << " " << (first ? first->GetName() : "");
        return shown;
    }
    // Waits for the first row's cursor on the LCD and keeps the screenshot.
    void Shoot(platform::NativeView& view, int x, int y, const char* png)
    {
        test::SWindowPixels window;
        const auto shown = [&] {
            if (!window.Read(view)) return false;
            const std::uint32_t row = window.Lcd(x, y);
            return row == LcdRgb(kCursorBack) || row == LcdRgb(kCursorBackUnfocused);
        };
        EXPECT_TRUE(test::ProcessEventsUntil(shown)) << std::hex << window.Lcd(x, y);
        ASSERT_TRUE(window.Read(view));
        EXPECT_TRUE(window.SavePng(png));
    }

    fs::path m_drive;
};

TEST_F(UsbMemoryWindowTest, SystemF6ShowsTheDriveFolderOnTheLcd)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(OpenFromSystem(0x0305, "USB MEMORY", 4)); // LIVE, NOTES.TXT, OXA, SETLIST.TXT
    EXPECT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(0) == "FORMAT"; })) << test::SoftKeyLabel(0);
    Shoot(*view, kUsbRowX, kUsbRowY, "usb-memory.png");
    Quit();
}

TEST_F(UsbMemoryWindowTest, SystemF3ShowsTheProjectFolderOnTheLcd)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(OpenFromSystem(0x0302, "LOAD/SAVE", 2)); // .. and LIVE.Q5PJ
    EXPECT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(0) == "LOAD"; })) << test::SoftKeyLabel(0);
    Shoot(*view, kLoadSaveRowX, kLoadSaveRowY, "usb-loadsave.png");
    Quit();
}

// COPY of a file with a 245-character name asks a CONFIRMATION whose text
// stays inside its box: broken onto two lines and cut where need be, it
// keeps clear of the "?" icon on the left and as far from the right edge
// (screenshot "usb-memory-copy-long-name.png").
TEST_F(UsbMemoryWindowTest, TheCopyQuestionOfALongNameStaysBesideItsIcon)
{
    constexpr std::int32_t kHostF4 = 0x0303; // COPY
    constexpr int kTextPen = 34;
    constexpr int kMargin = 10;
    const std::string name = std::string(241, 'W') + ".TXT";
    std::ofstream(m_drive / name) << "w";
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(OpenFromSystem(0x0305, "USB MEMORY", 5));
    CLCDCrsFileList* list = FindFileList(test::FrontWindow());
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (int r = 0; r < ListedRows(); ++r) {
        if (list->GetEntryAt(r) != nullptr && list->GetEntryAt(r)->GetName() == name) row = r;
    }
    ASSERT_GE(row, 0);
    (void)list->GetScrollList().Select(row);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(3) == "COPY"; }));
    Press(kHostF4);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "CONFIRMATION"; }));
    CHMIWindow* popup = test::FrontWindow();
    const std::vector<CHMIPaneBitMap1*> icons = test::PanesOf<CHMIPaneBitMap1>(popup);
    ASSERT_EQ(icons.size(), 1u);
    test::SWindowPixels window;
    ASSERT_TRUE(window.ReadSettled(*view));
    EXPECT_TRUE(window.SavePng("usb-memory-copy-long-name.png"));
    const SRect16 box = popup->GetAbsRect();
    // The icon's pane is only a position: its picture is as wide as its image.
    const int inset = icons[0]->GetAbsRect().left + icons[0]->GetImageWidth() + kMargin - box.left;
    int left = 0, inside = 0, right = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (window.Lcd(x, y) != LcdRgb(kTextPen)) continue;
            (x < box.left + inset ? left : x >= box.right - inset ? right : inside)++;
        }
    }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    EXPECT_GT(inside, 0);
    Quit();
}

} // namespace
