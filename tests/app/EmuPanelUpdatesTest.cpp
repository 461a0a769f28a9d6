/*
 * Checks how the emulator's panel follows the console: console LED numbers map to panel LED
 * numbers, panel setters do nothing before the main window exists, and, once launched, the lamp,
 * fader and LED setters and the console LED manager write the panel's value controls by id. It
 * also checks that the alternative flag swaps which key frame is visible and that the strip frame
 * is rebuilt only when its kind changes.
 */
#include "app/EmuPanelUpdates.h"

#include "AppTestSupport.h"
#include "app/CMainFrame.h"
#include "app/panel/CPaneEmuChStripFrame.h"
#include "console/hmi/CHMILEDManager.h"
#include "framework/LPaneRoot.h"
#include "framework/LValueCtrl.h"

#include <gtest/gtest.h>

namespace {

TEST(EmuPanelLedMapTest, ConsoleLedsAndTheirPanelNumbers)
{
    struct SCase {
        int led, panel;
    };
    // The panel number is -1 where a console LED has no panel LED, including out-of-range numbers
    // like -1 and 99; 0 to 17 map to 400 to 417, 23 to 30 to 0 to 7, and 71 to 418.
    const SCase cases[] = {{0, 400}, {12, 412}, {13, 413}, {17, 417}, {18, -1}, {22, -1}, {23, 0},
                           {30, 7},  {31, 600}, {38, 607}, {39, 700}, {42, 703}, {43, 500}, {50, 507},
                           {51, -1}, {52, -1},  {67, 800}, {70, 803}, {71, 418}, {72, -1}, {74, -1},
                           {-1, -1}, {99, -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.led);
        EXPECT_EQ(PanelLedNumber(c.led), c.panel);
    }
}

TEST(EmuPanelLedMapTest, NothingHappensWithoutTheMainWindow)
{
    // The setters must return quietly without a main frame and must not create one.
    ASSERT_EQ(CMainFrame::Get(), nullptr);
    SetPanelLedByNumber(0, 1);
    SetPanelSelLamp(3, 2);
    SetPanelStripFrameKind(4);
    SetPanelAlternative(true);
    RefreshPanelStripPanes();
    EXPECT_EQ(CMainFrame::Get(), nullptr);
}

class EmuPanelUpdatesTest : public test::AppFixture {
protected:
    std::int32_t ValueOf(std::int32_t id)
    {
        LValueCtrl* ctrl = Root()->FindValueCtrl(id);
        // -100 marks a missing control, so a missing pane fails the comparison instead of matching
        // 0.
        return ctrl != nullptr ? ctrl->GetValue(0) : -100;
    }
};

TEST_F(EmuPanelUpdatesTest, LampsFadersAndLedsSetTheirPanes)
{
    Launch();
    SetPanelSelLamp(3, 2);
    // Control ids follow the shown cases: select lamps 11100 plus strip, solo 11200 plus strip,
    // mute 11300 plus strip, faders 10000 plus strip, LEDs 11000 plus panel number.
    EXPECT_EQ(ValueOf(11103), 2);
    SetPanelSoloLamp(3, 1);
    EXPECT_EQ(ValueOf(11203), 1);
    SetPanelMuteLamp(2, 1);
    EXPECT_EQ(ValueOf(11302), 1);
    SetPanelFaderPane(1, 100);
    EXPECT_EQ(ValueOf(10001), 100);
    SetPanelLedByNumber(418, 1);
    EXPECT_EQ(ValueOf(11418), 1);
}

TEST_F(EmuPanelUpdatesTest, TheConsoleLedManagerLightsThePanel)
{
    Launch();
    CHMILEDManager* leds = GetCurrentLEDManager();
    ASSERT_NE(leds, nullptr);
    // Console LED 71 maps to panel 418, giving control 11418; LED 23 maps to panel 0, giving
    // 11000.
    leds->SetState(71, 1);
    EXPECT_EQ(ValueOf(11418), 1);
    leds->SetState(23, 2);
    EXPECT_EQ(ValueOf(11000), 2);
    // A request shows at the manager's next 100 ms flush.
    leds->RequestOn(31);
    // RequestOn is not applied at once; ten ticks bring the flush round.
    EXPECT_NE(ValueOf(11600), 1);
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(ValueOf(11600), 1);
}

TEST_F(EmuPanelUpdatesTest, TheAlternativeFramesAndTheStripFrame)
{
    Launch();
    LPane* keys = Root()->FindPane(kPanelPaneKeyFrame);
    LPane* sof = Root()->FindPane(kPanelPaneSofKeyFrame);
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(sof, nullptr);
    SetPanelAlternative(true);
    EXPECT_FALSE(keys->IsVisible());
    EXPECT_TRUE(sof->IsVisible());
    SetPanelAlternative(false);
    EXPECT_TRUE(keys->IsVisible());
    EXPECT_FALSE(sof->IsVisible());

    auto* strips = dynamic_cast<CPaneEmuChStripFrame*>(Root()->FindPane(kPanelPaneStripFrame));
    ASSERT_NE(strips, nullptr);
    const std::int32_t kind = strips->GetLayout();
    LPane* first = strips->GetFirstChild();
    // Reapplying the current kind must keep the existing children, so the first child pointer
    // stays the same.
    SetPanelStripFrameKind(kind); // the same kind changes nothing
    EXPECT_EQ(strips->GetFirstChild(), first);
    // Switches to whichever of 4 and 5 is not current, so the layout must change.
    SetPanelStripFrameKind(kind == 4 ? 5 : 4);
    EXPECT_NE(strips->GetLayout(), kind);
}

} // namespace
