// KP-9 SOURCE LEV/PAN in the running application on a real display (run
// under xvfb-run): ZIRA B opens the KP-9 MANAGER, its SETUP key the offline
// virtual unit's SETUP, and SETUP's SOURCE LEV/PAN key the SOURCE LAYOUT tab
// with the strips of sources 1-16; a screenshot of the window is kept in the
// build folder.

#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09SourceLevPan.h"
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"
#include "console/screens/kp9/ZKT09SourceLevPanLayer.h"
#include "console/screens/kp9/ZKT09SourceLevPanStrips.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::LcdRgb;

void LevPanKey(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

template <class W>
W* LevPanWindowOf()
{
    for (CHMIWindow* w = GetCurrentLCDScreen() != nullptr ? GetCurrentLCDScreen()->GetGroup()->GetFront() : nullptr;
         w != nullptr; w = w->GetNext()) {
        if (auto* found = dynamic_cast<W*>(w); found != nullptr) return found;
    }
    return nullptr;
}

// The soft key at a position carries the label.
bool LevPanKeyIs(int position, const std::string& label)
{
    CHMIFKeyManager* keys = GetCurrentFKeyManager();
    CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(position) : nullptr;
    return key != nullptr && key->GetLabel() == label;
}

class ZKT09SourceLevPanWindowTest : public test::LcdWindowFixture {
protected:
    ZKT09SourceLevPanWindowTest() : LcdWindowFixture("kp9-levpan-window-test") {}
};

TEST_F(ZKT09SourceLevPanWindowTest, SetupsSourceLevPanKeyShowsTheStripsOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    LevPanKey(0x0D0D); // ZIRA B: the KP-9 MANAGER
    ASSERT_TRUE(test::ProcessEventsUntil([] { return LevPanWindowOf<CLCDWinPopupZKT09Manager>() != nullptr; }));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return LevPanKeyIs(1, "SETUP"); }));
    LevPanKey(0x0301); // F2 SETUP
    ASSERT_TRUE(test::ProcessEventsUntil([] { return LevPanKeyIs(2, "SOURCE\rLEV/PAN"); }));
    LevPanKey(0x0302); // F3 SOURCE LEV/PAN
    ASSERT_TRUE(test::ProcessEventsUntil([] { return LevPanKeyIs(7, "CLOSE"); }));
    CLCDWinPopupZKT09ChListFader* window = LevPanWindowOf<CLCDWinPopupZKT09ChListFader>();
    ASSERT_NE(window, nullptr);
    const std::vector<CLCDCrsZKT09ChStripList*> lists = test::PanesOf<CLCDCrsZKT09ChStripList>(window);
    ASSERT_EQ(lists.size(), 1U);
    const SPoint16 at = lists.front()->GetAbsOrigin();
    // The number row of strip 1 and the strip area of strip 2 beside its AUX button.
    const auto shown = [&] {
        return ReadWindow() && Lcd(at.x + 2, at.y + 2) == LcdRgb(kLCDColorStripCaptionBack)
            && Lcd(at.x + kp9_levpan::kColumnWidth + 2, at.y + 60) == LcdRgb(kLCDColorStripBack);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("kp9-levpan.png");
    Quit();
}

// The console-layout tab with only CH 2 and CH 5 on outputs of ZIRA B:
// their strips show the sources' elements under names in their channel
// colours, the others their number box alone.
TEST_F(ZKT09SourceLevPanWindowTest, TheConsoleLayoutTabShowsTheLayersStrips)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    for (int entry = 40; entry < 80; ++entry) {
        const std::int32_t code = entry == 40 + 1 ? 23 + 1 : entry == 40 + 9 ? 23 + 4 : -1;
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(kp9::kOutputPatch | static_cast<prm::Address>(entry) << 16, code));
    }
    LevPanKey(0x0D0D); // ZIRA B: the KP-9 MANAGER
    ASSERT_TRUE(test::ProcessEventsUntil([] { return LevPanKeyIs(1, "SETUP"); }));
    LevPanKey(0x0301); // F2 SETUP
    ASSERT_TRUE(test::ProcessEventsUntil([] { return LevPanKeyIs(2, "SOURCE\rLEV/PAN"); }));
    LevPanKey(0x0302); // F3 SOURCE LEV/PAN
    ASSERT_TRUE(test::ProcessEventsUntil([] { return LevPanKeyIs(7, "CLOSE"); }));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return LevPanKeyIs(1, kp9_levpan::ModelLayoutLabel()); }));
    LevPanKey(0x0301); // F2: the console layout
    ASSERT_TRUE(
        test::ProcessEventsUntil([] { return LevPanWindowOf<CLCDWinPopupZKT09ChLayerFader>() != nullptr; }));
    CLCDWinPopupZKT09ChLayerFader* window = LevPanWindowOf<CLCDWinPopupZKT09ChLayerFader>();
    const std::vector<CLCDPaneZKT09ChLayerNumber*> numbers = test::PanesOf<CLCDPaneZKT09ChLayerNumber>(window);
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kp9_levpan::kVisibleColumns));
    const SPoint16 fed = numbers[4]->GetAbsOrigin();
    const SPoint16 unfed = numbers[3]->GetAbsOrigin();
    const auto shown = [&] {
        return ReadWindow() && Lcd(fed.x + 1, fed.y + 1) == LcdRgb(kLCDColorStripCaptionBack)
            && Lcd(unfed.x + 1, unfed.y + 1) == LcdRgb(kLCDColorStripBack);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("kp9-levpan-layer.png");
    Quit();
}

} // namespace
