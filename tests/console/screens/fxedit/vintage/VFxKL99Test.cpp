// The KL-99 x2 page on FX 1 (an effect the console's rack brings; here the
// unit's type is written directly) opened by key 388: the two channel
// panels, the delay window in milliseconds and its table steps, the tempo
// lamp, SYNC's note window and MOD LINK's coupling of channel B's rate.

#include "console/screens/fxedit/vintage/VFxKL99.h"
#include "tests/console/screens/fxedit/vintage/VFxPageFixture.h"

namespace {

using test::PanesOf;

class VFxKL99Test : public test::VFxPageFixture {
protected:
    void SetUp() override { Open(vfx::kKL99Type); }
    CVFxCrsValueBoxVFD4RV* DelayWindow()
    {
        const auto boxes = Sorted<CVFxCrsValueBoxVFD4RV>();
        return boxes.empty() ? nullptr : boxes[0];
    }
};

TEST_F(VFxKL99Test, TwoChannelPanelsOverTheUnderPanel)
{
    const auto panels = Sorted<CVFxKL99PaneBg>();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(InPage(panels[0]).y, 0);
    EXPECT_EQ(InPage(panels[1]).y, 95);
    EXPECT_EQ(panels[0]->Height(), 94);
    EXPECT_EQ(panels[0]->Width(), 702);
    const auto buttons = Sorted<CVFxKL99CrsBtn>();
    ASSERT_EQ(buttons.size(), 16u);
    const int indexes[] = {14, 2, 3, 4, 15, 5, 6, 16};
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ParamOf(buttons[k]->GetControl()), indexes[k]);
        EXPECT_EQ(ParamOf(buttons[k + 8]->GetControl()), indexes[k] + 16);
    }
    EXPECT_EQ(InPage(buttons[1]).x, 96 + 46);
    EXPECT_EQ(InPage(buttons[1]).y, 17);
    // A button's lamp follows its parameter; a press toggles it.
    Set(2, 0);
    EXPECT_FALSE(buttons[1]->IsLampLit());
    buttons[1]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(2), 1);
    EXPECT_TRUE(buttons[1]->IsLampLit());
    static_cast<CHMICursor*>(buttons[1])->StepValue(-1, 0);
    Ticks(3);
    EXPECT_EQ(Get(2), 1);
    const auto under = PanesOf<CVFxPaneUnderPanel>(PageArea());
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(InPage(under[0]).y, 189);
    const auto expansion = Sorted<CVFxCrsValueBoxVFD3>();
    ASSERT_EQ(expansion.size(), 2u);
    EXPECT_EQ(ParamOf(expansion[0]->GetControl()), 13);
    EXPECT_EQ(ParamOf(expansion[1]->GetControl()), 29);
    Set(13, 150);
    EXPECT_EQ(Text(*expansion[0]), "1.50");
}

TEST_F(VFxKL99Test, TheDelayWindowShowsRoundedMillisecondsAndStepsThroughTheTable)
{
    Set(16, 0);
    CVFxCrsValueBoxVFD4RV* window = DelayWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ParamOf(window->GetControl()), 7);
    struct SCase {
        std::int32_t us;
        const char* shown;
    };
    for (const SCase& c : {SCase{250000, "250"}, SCase{1499, "1"}, SCase{1500, "2"}}) {
        SCOPED_TRACE(c.us);
        Set(7, c.us);
        EXPECT_EQ(Text(*window), c.shown);
    }
    // The time is limited by TIMEx2 and the expansion (1.00 here).
    Set(3, 0);
    Set(13, 100);
    Set(7, 22000);
    static_cast<CHMICursor*>(window)->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(Get(7), 24000);
    static_cast<CHMICursor*>(window)->StepValue(-1, 0);
    Ticks(3);
    EXPECT_EQ(Get(7), 22000);
    // The longest time: TIMEx2 on and the expansion at 1.60.
    Set(3, 1);
    Set(13, 160);
    Set(7, 4730000);
    static_cast<CHMICursor*>(window)->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(Get(7), 4800000);
    EXPECT_EQ(Text(*window), "4800");
}

TEST_F(VFxKL99Test, TheTempoLampFlashesAtTheDelayRate)
{
    const auto lamps = Sorted<CLCDPaneKL99DlyIndicator>();
    ASSERT_EQ(lamps.size(), 2u);
    CLCDPaneKL99DlyIndicator& lamp = *lamps[0];
    EXPECT_EQ(InPage(&lamp).x, 380);
    Set(7, 250000);
    EXPECT_EQ(lamp.GetPeriod(), 250u);
    // The readings below are given, one period on from the lamp's start:
    // the service's own ticks before them may have run the flash already.
    const std::uint32_t start = lamp.GetPeriodStart() + 250;
    EXPECT_TRUE(lamp.TickAt(start));
    EXPECT_TRUE(lamp.IsLit());
    EXPECT_EQ(lamp.GetPeriodStart(), start);
    EXPECT_FALSE(lamp.TickAt(start + 50));
    EXPECT_TRUE(lamp.TickAt(start + 100));
    EXPECT_FALSE(lamp.IsLit());
    EXPECT_FALSE(lamp.TickAt(start + 240));
    EXPECT_TRUE(lamp.TickAt(start + 250));
    EXPECT_TRUE(lamp.IsLit());
    EXPECT_EQ(lamp.GetPeriodStart(), start + 250);
    EXPECT_TRUE(lamp.TickAt(start + 350));
    EXPECT_FALSE(lamp.IsLit());
    // After a stall one period is caught up per tick.
    EXPECT_TRUE(lamp.TickAt(start + 2000));
    EXPECT_EQ(lamp.GetPeriodStart(), start + 500);
    // A delay of 0 keeps it lit.
    Set(7, 0);
    EXPECT_TRUE(lamp.TickAt(lamp.GetPeriodStart() + 150));
    EXPECT_TRUE(lamp.IsLit());
}

TEST_F(VFxKL99Test, SyncSwapsTheTimeForTheNoteWithTheTimeBelow)
{
    Set(7, 250000);
    Set(16, 1);
    const auto blocks = Sorted<CLCDPaneSelFxToggleCtrlPrmBlk>();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->GetStoredMode(), 2);
    EXPECT_EQ(DelayWindow() == nullptr || InPage(DelayWindow()).y > 95, true);
    const auto notes = Sorted<CVFxCrsValueBoxVFD5>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(ParamOf(notes[0]->GetControl()), 17);
    Set(17, 12);
    EXPECT_EQ(VfdFitText(Text(*notes[0]).c_str(), 5), " 1/4T");
    const auto readouts = PanesOf<CLCDPaneKL99DlyMSec>(PageArea());
    ASSERT_EQ(readouts.size(), 1u);
    EXPECT_EQ(ParamOf(readouts[0]->GetControl()), 7);
    EXPECT_EQ((readouts[0]->GetValueIndex() + 500) / 1000, 250);
    // Another SYNC change rebuilds; a change of the time does not.
    const int builds = blocks[0]->GetBuildCount();
    Set(7, 300000);
    EXPECT_EQ(blocks[0]->GetBuildCount(), builds);
    Set(16, 0);
    EXPECT_EQ(blocks[0]->GetStoredMode(), 1);
    EXPECT_EQ(blocks[0]->GetBuildCount(), builds + 1);
    ASSERT_NE(DelayWindow(), nullptr);
    EXPECT_EQ(Text(*DelayWindow()), "300");
}

TEST_F(VFxKL99Test, ModLinkCouplesChannelBsRateWindowToChannelAs)
{
    const auto windows = Sorted<CVFxCrsValueBoxVFD2>();
    ASSERT_EQ(windows.size(), 8u);
    CVFxCrsValueBoxVFD2* rateB = windows[6];
    CVFxCrsValueBoxVFD2* depthB = windows[7];
    EXPECT_EQ(InPage(rateB).x, 551);
    EXPECT_EQ(InPage(rateB).y, 95 + 39);
    Set(0, 0);
    EXPECT_EQ(ParamOf(rateB->GetControl()), 27);
    Set(0, 1);
    EXPECT_EQ(ParamOf(rateB->GetControl()), 11);
    EXPECT_EQ(ParamOf(depthB->GetControl()), 28);
    EXPECT_TRUE(StepChanges(rateB->GetControl(), 11));
    Set(27, 40);
    Set(0, 0);
    EXPECT_EQ(ParamOf(rateB->GetControl()), 27);
    EXPECT_EQ(rateB->GetValueIndex(), 40);
}

} // namespace
