// PREAMP EDIT in the running application on a real display (run under
// xvfb-run), opened as a person opens it: the PATCHBAY key, then F7; a
// screenshot of the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDScreen.h"
#include "console/params/CPrmRW.h"
#include "console/routing/CPBPortBank.h"
#include "console/screens/channel/PreampEdit.h"
#include "console/screens/patchbay/PatchbayPanes.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

class PreampEditWindowTest : public test::AppWindowFixture {
protected:
    PreampEditWindowTest() : AppWindowFixture("preamp-edit-window-test") {}
};

CPaEditWinPopup* FindPreampEdit(CHMIWindowGroup* group)
{
    for (CHMIWindow* w = group != nullptr ? group->GetFront() : nullptr; w != nullptr; w = w->GetNext()) {
        if (auto* popup = dynamic_cast<CPaEditWinPopup*>(w); popup != nullptr) return popup;
    }
    return nullptr;
}

TEST_F(PreampEditWindowTest, TheSoftKeyShowsTenStripsOfZiraA)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetCurrentLCDScreen() != nullptr; }));
    CHMIWindowGroup* group = GetCurrentLCDScreen()->GetGroup();
    ASSERT_NE(group, nullptr);
    // The bank shown last is the process's; an earlier test may have left another.
    GetPortBankSelect().SetBank(CPBPortBank::kZiraA);
    // Twelve ports with boards of type 3, two stereo inputs and one other board.
    for (int port = 0; port < 16; ++port) {
        const int board = port < 12 ? 3 : port < 14 ? 5 : port < 15 ? 7 : 0x80;
        (void)GetCurrentPrmRW().SetClamped(prm::MakeAddress(prm::kBlockInPort, port, 0, preamp::kBoardType), board);
    }
    (void)GetCurrentPrmRW().SetClamped(prm::MakeAddress(prm::kBlockInPatch, 0, 0, 0), 1);
    // As a person reaches it: the panel's PATCHBAY key, then the INPUT patchbay's F7.
    EmuKeyDown(0x0C04);
    EmuKeyUp(0x0C04);
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && screen->FindById(matrix_grid::kFrameId) != nullptr;
    }));
    EmuKeyDown(0x0306); // F7
    EmuKeyUp(0x0306);
    ASSERT_TRUE(test::ProcessEventsUntil([group] { return FindPreampEdit(group) != nullptr; }));
    CPaEditPaneChStripHolder* holder = FindPreampEdit(group)->GetHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetList().GetCount(), 15);
    // The separator between the first two strips in colour 0 beside the first
    // strip's header, and the strip's back colour down to its gain.
    const SRect16 strip = holder->GetStrip(0)->GetAbsRect();
    test::SWindowPixels window;
    const auto shown = [&] {
        return window.Read(*view) && window.Lcd(strip.right, strip.top + 100) == LcdRgb(0) &&
               window.Lcd(strip.left + 3, strip.top + 2) == LcdRgb(63) &&
               window.Lcd(strip.left + 3, strip.top + 120) == LcdRgb(kLCDColorBackground);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    EXPECT_TRUE(test::ProcessEventsUntil([group] { return group->GetActiveWindow() == FindPreampEdit(group); }));
    int settled = 0;
    (void)test::ProcessEventsUntil([&settled] { return ++settled > 20; });
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("preamp-edit.png"));
    Quit();
}

} // namespace
