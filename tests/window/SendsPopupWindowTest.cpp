// The AUX / MTX SENDS popup in the running application on a real display
// (run under xvfb-run): CH 5 is selected with its SEL key, SENDS ON FADER
// and the AUX 3 bus key choose the send bus, the panel's SENDS key opens the
// AUX page, and the main window shows it on its LCD; a screenshot of the
// window is kept in the build folder.

#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/screens/sends/SendsPopups.h"
#include "console/surface/CUISelectedAux.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

void Key(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

class SendsPopupWindowTest : public test::LcdWindowFixture {
protected:
    SendsPopupWindowTest() : LcdWindowFixture("sends-popup-window-test") {}
};

TEST_F(SendsPopupWindowTest, TheSendsKeyShowsTheAuxPageOfCh5OnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NE(CSendsScreens::Get(), nullptr);

    // SEL of strip 5: CH 5 (pressed again until the console has taken it:
    // the start-up's own selection may still be under way).
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        if (!GetSelectedCh()->Equals(CTargetCh::kCh, 4)) Key(0x0904);
        return GetSelectedCh()->Equals(CTargetCh::kCh, 4);
    }));
    Key(0x1105); // SENDS ON FADER
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedAux() != nullptr && GetSelectedAux()->IsModeOn(); }));
    Key(0x0E02); // AUX 3
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedAux()->GetBus().Equals(CTargetCh::kAux, 2); }));
    Key(0x0D03); // SENDS
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CSendsScreens::Get()->GetKey().FindOpen() != nullptr; }));
    CHMIWindow* popup = CSendsScreens::Get()->GetKey().FindOpen();
    ASSERT_NE(dynamic_cast<CLCDWinPopupAuxSends*>(popup), nullptr);
    const SRect16 abs = popup->GetAbsRect();
    const int left = abs.left + popup->GetLocalRect().left;
    const int top = abs.top + popup->GetLocalRect().top;

    // The window shows the page: the row separators, the bus labels and the
    // cursor frame at the left of the AUX 3 send bar.
    const auto shown = [&] {
        return ReadWindow() && Lcd(left + 300, top + 81) == LcdRgb(0) && Lcd(left + 300, top + 163) == LcdRgb(0) &&
               Lcd(left + 2, top + 120) == LcdRgb(66) &&
               (Lcd(left + 158, top + 94) == LcdRgb(36) || Lcd(left + 159, top + 94) == LcdRgb(36));
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("sends-aux.png");

    Quit();
}

} // namespace
