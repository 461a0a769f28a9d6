// NB-70M CONFIGURATION in the running application on a real display (run
// under xvfb-run): port B carries an NB-70M; the SYSTEM key, F2, F3, the
// unit's row and F5 open its MERGE view, and F4 its LOAD/SAVE over a drive
// folder of the test's own, each kept as a screenshot.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/screens/mergeunit/MergeUnitOverview.h"
#include "console/screens/mergeunit/ZKT70LoadSave.h"
#include "console/screens/zira/ZiraPortTab.h"
#include "console/stage/CZiraInfoPrms.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr std::int32_t kSystemKey = 0x0C08;
constexpr std::int32_t SoftKey(int n) { return 0x0300 + n; }
constexpr std::int32_t kMergeUnit = 7;
constexpr int kUnitBack = 3;

void Press(std::int32_t hostKey)
{
    EmuKeyDown(hostKey);
    EmuKeyUp(hostKey);
}

CLCDCrsZiraUnitList* UnitList()
{
    const auto lists = test::PanesOf<CLCDCrsZiraUnitList>(test::FrontWindow());
    return lists.empty() ? nullptr : lists.front();
}

// Port B's NB-70M, SYSTEM, F2, F3, its row and F5.
void OpenPortBConfig()
{
    GetZiraInfo(1).SetUnitModel(kMergeUnit);
    GetZiraInfo(1).NotifyChanged();
    Press(kSystemKey);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "SYSTEM"; })) << test::FrontTitle();
    Press(SoftKey(1));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "ZIRA CONFIG"; })) << test::FrontTitle();
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(2) == "ZIRA B"; })) << test::SoftKeyLabel(2);
    Press(SoftKey(2));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return UnitList() != nullptr && UnitList()->GetPort() == 1; }));
    CLCDCrsZiraUnitList* list = UnitList();
    ASSERT_GE(list->GetScrollList().GetCount(), 1);
    ASSERT_EQ(list->RowModelIndex(0), kMergeUnit);
    (void)list->GetScrollList().Select(0);
    list->GetScrollList().Update(true);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(4) == "NB-70M\rCONFIG"; }))
        << test::SoftKeyLabel(4);
    Press(SoftKey(4));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "NB-70M CONFIGURATION"; }))
        << test::FrontTitle();
}

class MergeUnitConfigWindowTest : public test::AppWindowFixture {
protected:
    MergeUnitConfigWindowTest() : AppWindowFixture("merge-unit-config-window-test") {}
};

TEST_F(MergeUnitConfigWindowTest, PortBsNB70MShowsItsMergeView)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenPortBConfig());
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(0) == "MERGE"; })) << test::SoftKeyLabel(0);
    EXPECT_EQ(test::SoftKeyLabel(4), "AUTO\rMAP");
    const auto overviews = test::PanesOf<CZKT70CrsInPbOverview>(test::FrontWindow());
    ASSERT_EQ(overviews.size(), 1u);

    // The unit box's colour just left of the merge overview.
    const SPoint16 at = overviews.front()->GetAbsOrigin();
    test::SWindowPixels window;
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return window.Read(*view) && window.Lcd(at.x - 4, at.y + 20) == test::LcdRgb(kUnitBack);
    })) << std::hex << window.Lcd(at.x - 4, at.y + 20);
    ASSERT_TRUE(window.Read(*view));
    EXPECT_TRUE(window.SavePng("nb70m-merge.png"));
    Quit();
}

std::int32_t ListedConfigRows()
{
    CZKT70CrsFileList* list = CZKT70CrsFileList::GetCurrent();
    return list != nullptr ? list->GetScrollList().GetCount() : -1;
}

class ZKT70LoadSaveWindowTest : public test::AppWindowFixture {
protected:
    ZKT70LoadSaveWindowTest() : AppWindowFixture("nb70m-loadsave-window-test") {}

    // The drive: two configuration files, a folder and a file not listed.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path base = test::OutputFolder() / m_name;
        const fs::path drive = base / "usb";
        const fs::path folder = drive / "OXA" / "NB-70M";
        fs::remove_all(drive);
        fs::create_directories(folder / "FESTIVAL");
        std::ofstream(folder / "NB70M00.NB7CFG") << std::string(700, 'c');
        std::ofstream(folder / "STAGE_L.NB7CFG") << std::string(700, 'c');
        std::ofstream(folder / "README.TXT") << "not listed";
        std::ofstream(base / "preferences.ini") << "[Preferences]\nUsbMemoryFolder=" << drive.string() << "\n";
        AppWindowFixture::SetUp();
    }
};

TEST_F(ZKT70LoadSaveWindowTest, F4OfPortBsNB70MShowsItsConfigurationFiles)
{
    constexpr int kCursorBack = 36;
    constexpr int kCursorBackUnfocused = 37;
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenPortBConfig());
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(3) == "LOAD/\rSAVE"; }))
        << test::SoftKeyLabel(3);
    Press(SoftKey(3));
    // .., FESTIVAL and the two configuration files.
    ASSERT_TRUE(test::ProcessEventsUntil(
        [] { return test::FrontTitle() == "NB-70M LOAD/SAVE" && ListedConfigRows() == 4; }))
        << test::FrontTitle() << " " << ListedConfigRows();
    EXPECT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(0) == "LOAD"; })) << test::SoftKeyLabel(0);

    // The first row's cursor, right of the icon column.
    const SPoint16 at = CZKT70CrsFileList::GetCurrent()->GetAbsOrigin();
    test::SWindowPixels window;
    const auto shown = [&] {
        if (!window.Read(*view)) return false;
        const std::uint32_t row = window.Lcd(at.x + 40, at.y + 8);
        return row == test::LcdRgb(kCursorBack) || row == test::LcdRgb(kCursorBackUnfocused);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown)) << std::hex << window.Lcd(at.x + 40, at.y + 8);
    ASSERT_TRUE(window.Read(*view));
    EXPECT_TRUE(window.SavePng("nb70m-loadsave.png"));
    Quit();
}

} // namespace
