// NB-70M CONFIGURATION in the running application on a real display (run
// under xvfb-run): port B carries an NB-70M; the SYSTEM key, F2, F3, the
// unit's row and F5 open its MERGE view, kept as a screenshot; ENTER opens
// its MERGE PATCHBAY and a click on an output box its OUTPUT PATCHBAY; F4
// opens its LOAD/SAVE over a drive folder of the test's own.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/screens/mergeunit/MergeUnitOverview.h"
#include "console/screens/mergeunit/ZKT70LoadSave.h"
#include "console/screens/mergeunit/ZKT70MergePatchbay.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/screens/zira/ZiraPortTab.h"
#include "console/stage/CZiraInfoPrms.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Host key codes for EmuKeyDown and EmuKeyUp, in the form the panel's keys are sent.
constexpr std::int32_t kSystemKey = 0x0C08;
// Soft keys are counted from 0, matching the index test::SoftKeyLabel takes: SoftKey(0) is F1 and
// SoftKey(3) gives 0x0303, the F4 code.
constexpr std::int32_t SoftKey(int n) { return 0x0300 + n; }
// Written as port B's unit model by OpenConfig, which then expects the same value as the model
// index of the unit list's first row, so the two must agree.
constexpr std::int32_t kMergeUnit = 7;
// Palette indices, compared through test::LcdRgb with pixels read from the LCD.
constexpr int kUnitBack = 3;
constexpr int kCornerBack = 66;
constexpr int kIconBack = 32;
constexpr std::int32_t kEnterKey = 262;

// A full press: the key goes down and comes back up, so no key is left held for the next step.
void Press(std::int32_t hostKey)
{
    EmuKeyDown(hostKey);
    EmuKeyUp(hostKey);
}

// Returns null while the front window has no unit list, so polls can call it before the ZIRA
// screen opens.
CLCDCrsZiraUnitList* UnitList()
{
    const auto lists = test::PanesOf<CLCDCrsZiraUnitList>(test::FrontWindow());
    return lists.empty() ? nullptr : lists.front();
}

class MergeUnitConfigWindowTest : public test::AppWindowFixture {
protected:
    MergeUnitConfigWindowTest() : AppWindowFixture("merge-unit-config-window-test") {}
    // Resets unit 1 of the parameter store after each test; WriteDevices writes into that unit.
    ~MergeUnitConfigWindowTest() override { GetCurZKT70PrmRW().ResetUnit(1); }

public:
    // SYSTEM, F2, F3, the NB-70M row and F5: the MERGE view of port B's unit.
    static void OpenConfig();

protected:
    // Devices on ports 1 and 3 of port B's unit, a few merged channels from each.
    static void WriteDevices();
};

TEST_F(MergeUnitConfigWindowTest, PortBsNB70MShowsItsMergeView)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenConfig());
    // The MERGE view is expected to hold exactly one input overview.
    const auto overviews = test::PanesOf<CZKT70CrsInPbOverview>(test::FrontWindow());
    ASSERT_EQ(overviews.size(), 1u);

    // The unit box's colour just left of the merge overview.
    const SPoint16 at = overviews.front()->GetAbsOrigin();
    test::SWindowPixels window;
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        // Samples 4 pixels left of the overview and 20 down, inside the unit box, until it shows
        // the kUnitBack colour; on failure the last value is printed in hex.
        return window.Read(*view) && window.Lcd(at.x - 4, at.y + 20) == test::LcdRgb(kUnitBack);
    })) << std::hex << window.Lcd(at.x - 4, at.y + 20);
    // If no settled frame is read, a plain read still gives the screenshot pixels.
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("nb70m-merge.png"));
    Quit();
}

TEST_F(MergeUnitConfigWindowTest, EnterOpensTheMergePatchbayAndABoxItsOutputPatchbay)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    // The devices are written before the view opens, so the screen is built with them.
    WriteDevices();
    ASSERT_NO_FATAL_FAILURE(OpenConfig());
    // The icons of the ports with devices show their pictures under their names.
    const auto icons = test::PanesOf<CZKT70PaneSlaveDevIcon>(test::FrontWindow());
    // Four device icons are expected, and the first one is sampled.
    ASSERT_EQ(icons.size(), 4u);
    const SPoint16 icon = icons.front()->GetAbsOrigin();
    test::SWindowPixels window;
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        // The picture counts as drawn once a pixel 50 across and 40 down differs from the icon
        // background.
        return window.Read(*view) && window.Lcd(icon.x + 50, icon.y + 40) != test::LcdRgb(kIconBack);
    }));
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("nb70m-merge-devices.png"));
    Press(kEnterKey);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "NB-70M MERGE PATCHBAY"; }))
        << test::FrontTitle();
    // Waiting for F6's label confirms that the patchbay's soft keys have replaced the view's.
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(5) == "CLEAR"; }));
    const auto grids = test::PanesOf<CZKT70CrsMatrixFrameInPb>(test::FrontWindow());
    ASSERT_EQ(grids.size(), 1u);
    // The corner box of the grid stands in its own colour.
    const SPoint16 corner = grids.front()->GetAbsOrigin();
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return window.Read(*view) && window.Lcd(corner.x + 10, corner.y + 10) == test::LcdRgb(kCornerBack);
    })) << std::hex << window.Lcd(corner.x + 10, corner.y + 10);
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("nb70m-merge-patchbay.png"));

    // Soft key index 7 leads back to NB-70M CONFIGURATION, whose F2 then reads OUTPUT.
    Press(SoftKey(7));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "NB-70M CONFIGURATION"; }));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(1) == "OUTPUT"; }));
    Press(SoftKey(1));
    ASSERT_TRUE(test::ProcessEventsUntil(
        [] { return test::PanesOf<CZKT70CrsOutPbOverview>(test::FrontWindow()).size() == 4; }));
    const SPoint16 box = test::PanesOf<CZKT70CrsOutPbOverview>(test::FrontWindow()).front()->GetAbsOrigin();
    // LCD coordinates: a point 50 across and 30 down inside the first of the four output boxes.
    EmuLcdMouseDown(box.x + 50, box.y + 30);
    EmuLcdMouseUp(box.x + 50, box.y + 30);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "NB-70M OUTPUT PATCHBAY"; }))
        << test::FrontTitle();
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(5) == "CLEAR"; }));
    const auto outputs = test::PanesOf<CZKT70CrsMatrixFrame>(test::FrontWindow());
    ASSERT_EQ(outputs.size(), 1u);
    const SPoint16 outCorner = outputs.front()->GetAbsOrigin();
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return window.Read(*view) && window.Lcd(outCorner.x + 10, outCorner.y + 10) == test::LcdRgb(kCornerBack);
    }));
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("nb70m-output-patchbay.png"));
    Quit();
}

// Unit 1 is port B's unit, the same index OpenConfig passes to GetZiraInfo and waits for as the
// list's port. SetClamped results are ignored.
void MergeUnitConfigWindowTest::WriteDevices()
{
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    const auto port = [&](int p, int param, std::int32_t value) {
        (void)store.SetClamped(zkt70::Address(1, zkt70::kBlockPortInfo, p, 0, param), value);
    };
    for (const int p : {1, 3}) {
        // Ports 1 and 3 get different models (3 and 5), each with 16 inputs, 16 outputs and 16
        // output cover.
        port(p, zkt70::kPortModel, p == 1 ? 3 : 5);
        port(p, zkt70::kPortInputs, 16);
        port(p, zkt70::kPortOutputs, 16);
        port(p, zkt70::kPortOutputCover, 16);
    }
    for (int channel = 0; channel < 12; ++channel) {
        (void)store.SetClamped(zkt70::Address(1, zkt70::kBlockMergePatch, channel, 0, 0), channel < 6 ? 1 : 3);
        (void)store.SetClamped(zkt70::Address(1, zkt70::kBlockMergePatch, channel, 0, 1), channel * 2 % 16);
        (void)store.SetClamped(zkt70::Address(1, zkt70::kBlockOutputPatch, 0, channel, 0), 11 - channel);
    }
}

// Uses ASSERT inside a void function, so a failure only ends this function; callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test. Each press waits for its screen's title or soft key
// label before the next.
void MergeUnitConfigWindowTest::OpenConfig()
{
    GetZiraInfo(1).SetUnitModel(kMergeUnit);
    // The model is set first, and only then is the change announced.
    GetZiraInfo(1).NotifyChanged();
    Press(kSystemKey);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "SYSTEM"; })) << test::FrontTitle();
    Press(SoftKey(1));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "ZIRA CONFIG"; })) << test::FrontTitle();
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(2) == "ZIRA B"; })) << test::SoftKeyLabel(2);
    Press(SoftKey(2));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return UnitList() != nullptr && UnitList()->GetPort() == 1; }));
    CLCDCrsZiraUnitList* list = UnitList();
    // The first row must exist and carry the merge unit before it is selected.
    ASSERT_GE(list->GetScrollList().GetCount(), 1);
    ASSERT_EQ(list->RowModelIndex(0), kMergeUnit);
    (void)list->GetScrollList().Select(0);
    // After the selection and update, F5's label becomes the unit's CONFIG key, which the next
    // wait confirms.
    list->GetScrollList().Update(true);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(4) == "NB-70M\rCONFIG"; }))
        << test::SoftKeyLabel(4);
    Press(SoftKey(4));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "NB-70M CONFIGURATION"; }))
        << test::FrontTitle();
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(0) == "MERGE"; })) << test::SoftKeyLabel(0);
    // The MERGE key on F1 and AUTO MAP on F5 identify the configuration screen's soft keys.
    EXPECT_EQ(test::SoftKeyLabel(4), "AUTO\rMAP");
}


// Returns -1 when no file list is shown, so a poll can tell a missing list from an empty one.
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
        // Each fixture name gets its own folder, and the drive is removed first so files from
        // earlier runs are not listed.
        const fs::path base = test::OutputFolder() / m_name;
        const fs::path drive = base / "usb";
        const fs::path folder = drive / "OXA" / "NB-70M";
        fs::remove_all(drive);
        fs::create_directories(folder / "FESTIVAL");
        // Each configuration file holds 700 bytes of filler.
        std::ofstream(folder / "NB70M00.NB7CFG") << std::string(700, 'c');
        std::ofstream(folder / "STAGE_L.NB7CFG") << std::string(700, 'c');
        // Written with another extension; the test expects it not to be listed.
        std::ofstream(folder / "README.TXT") << "not listed";
        // Points UsbMemoryFolder at the drive. Every file is written before the base fixture's
        // SetUp runs.
        std::ofstream(base / "preferences.ini") << "[Preferences]\nUsbMemoryFolder=" << drive.string() << "\n";
        AppWindowFixture::SetUp();
    }
};

TEST_F(ZKT70LoadSaveWindowTest, F4OfPortBsNB70MShowsItsConfigurationFiles)
{
    constexpr int kCursorBack = 36;
    // The cursor row may be drawn focused or unfocused, so both colours are accepted.
    constexpr int kCursorBackUnfocused = 37;
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(MergeUnitConfigWindowTest::OpenConfig());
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
        // Samples 40 pixels right of the list origin, past the icon column, and 8 down, inside the
        // first row.
        const std::uint32_t row = window.Lcd(at.x + 40, at.y + 8);
        return row == test::LcdRgb(kCursorBack) || row == test::LcdRgb(kCursorBackUnfocused);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown)) << std::hex << window.Lcd(at.x + 40, at.y + 8);
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("nb70m-loadsave.png"));
    Quit();
}

} // namespace
