// The vintage pages that come offline from their factory presets, reached
// the way a person does: key 388, F7 LIBRARY and a recall of "KM-33",
// "KH-44 x2" or "KF-55". The pane trees, the KM-33's lit buttons, the
// KH-44's channel coupling and the KF-55's reversed mode knob.

#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/hmi/CHMICrsGroup.h"
#include "tests/console/screens/fxedit/vintage/VFxPageFixture.h"

namespace {

using test::PanesOf;

class VFxPagesTest : public test::VFxPageFixture {
protected:
    // The mode buttons' values that are lit.
    std::vector<int> Lit()
    {
        std::vector<int> lit;
        for (CVFxKM33CrsBtn* button : Sorted<CVFxKM33CrsBtn>()) {
            if (button->GetImageIndex() != 0) lit.push_back(button->GetOwnValue());
        }
        return lit;
    }
};

// The KM-33 page has one VFx base pane and one background. Positions are in page coordinates: the
// button strip's top-left corner sits at (119, 52), and the buttons and switches below are placed
// relative to it.
TEST_F(VFxPagesTest, TheKM33PageShowsItsPanel)
{
    RecallPreset("KM-33", vfx::kKM33Type);
    ASSERT_NE(PageArea(), nullptr);
    ASSERT_EQ(PanesOf<CLCDPaneVFxBase>(PageArea()).size(), 1u);
    ASSERT_EQ(PanesOf<CVFxKM33PaneBg>(PageArea()).size(), 1u);
    const auto strips = PanesOf<CVFxKM33PaneBtnFrm>(PageArea());
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(InPage(strips[0]).x, 119);
    EXPECT_EQ(InPage(strips[0]).y, 52);
    const auto buttons = Sorted<CVFxKM33CrsBtn>();
    ASSERT_EQ(buttons.size(), 5u);
    const int xs[] = {3, 40, 77, 114, 151};
    // Each mask is listed in the order that Sorted returns the buttons. Which buttons light for a
    // given value is checked in the next test.
    const std::uint16_t masks[] = {1, 34, 68, 136, 240};
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        SCOPED_TRACE(k);
        // Placed inside the strip's edges: 1 pixel in from its side, 2 from its top.
        EXPECT_EQ(InPage(buttons[k]).x, 119 + 1 + xs[k]);
        EXPECT_EQ(InPage(buttons[k]).y, 52 + 2 + 2);
        // Every button lies inside the strip's edges.
        const SRect16 strip = strips[0]->GetAbsRect();
        EXPECT_GT(buttons[k]->GetAbsRect().left, strip.left);
        EXPECT_LT(buttons[k]->GetAbsRect().right, strip.right);
        // A button's bottom edge stays at least 2 pixels above the strip's bottom edge.
        EXPECT_LE(buttons[k]->GetAbsRect().bottom, strip.bottom - 2);
        // Each button's own value equals its left-to-right position, so button 0 is the leftmost.
        // All five buttons edit parameter 1.
        EXPECT_EQ(buttons[k]->GetOwnValue(), static_cast<int>(k));
        EXPECT_EQ(buttons[k]->GetMask(), masks[k]);
        EXPECT_EQ(ParamOf(buttons[k]->GetControl()), 1);
    }
    const auto switches = Sorted<CVFxCrsToggle>();
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_EQ(InPage(switches[0]).x, 511);
    EXPECT_EQ(ParamOf(switches[0]->GetControl()), 2);
    EXPECT_EQ(ParamOf(switches[1]->GetControl()), 3);
    // The third toggle sits 23 pixels below the under panel's top at 176. It edits parameter 0.
    EXPECT_EQ(InPage(switches[2]).y, 176 + 23);
    EXPECT_EQ(ParamOf(switches[2]->GetControl()), 0);
    const auto windows = PanesOf<CVFxCrsValueBoxVFD3>(PageArea());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(InPage(windows[0]).x, 603);
    EXPECT_EQ(ParamOf(windows[0]->GetControl()), 4);
    // Put writes parameter 4, and the three ticks let the window pick up the value before its text
    // is read.
    Put(Prm(4), 100);
    Ticks(3);
    EXPECT_EQ(Text(*windows[0]), "100");
    const auto under = PanesOf<CVFxPaneUnderPanel>(PageArea());
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(InPage(under[0]).y, 176);
    // The under panel runs from y 176 down to the page area's bottom edge.
    EXPECT_EQ(InPage(under[0]).y + under[0]->Height(), PageArea()->Height());
    // The KM-33's under panel carries a script, unlike the KF-55's.
    EXPECT_NE(under[0]->GetScript(), nullptr);
}

TEST_F(VFxPagesTest, TheKM33ButtonsLightForCombinedModesAndSelectOnlyUnlit)
{
    RecallPreset("KM-33", vfx::kKM33Type);
    const auto buttons = Sorted<CVFxKM33CrsBtn>();
    ASSERT_EQ(buttons.size(), 5u);
    // Worked value: 5 lights buttons 1 and 4, so one value can light two buttons at once.
    Put(Prm(1), 5);
    Ticks(3);
    EXPECT_EQ(Lit(), (std::vector<int>{1, 4}));
    buttons[1]->OnClick(); // "1" is lit: nothing
    Ticks(3);
    EXPECT_EQ(Get(1), 5);
    // Clicking an unlit button writes that button's own value (2). After that, only that button
    // lights.
    buttons[2]->OnClick(); // "2"
    Ticks(3);
    EXPECT_EQ(Get(1), 2);
    EXPECT_EQ(Lit(), (std::vector<int>{2}));
    Put(Prm(1), 0);
    Ticks(3);
    EXPECT_TRUE(Lit().empty());
    buttons[0]->OnClick(); // AllOff at 0: no change
    Ticks(3);
    EXPECT_EQ(Get(1), 0);
    Put(Prm(1), 7);
    Ticks(3);
    EXPECT_EQ(Lit(), (std::vector<int>{3, 4}));
    // With 7, buttons 3 and 4 light and button 0 is unlit, so clicking button 0 writes its own
    // value, 0.
    buttons[0]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(1), 0);
    // INC and DEC leave a button alone.
    static_cast<CHMICursor*>(buttons[3])->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(Get(1), 0);
}

TEST_F(VFxPagesTest, TheKH44PageStacksTwoChannelsAndCouplesChannelBsLfos)
{
    RecallPreset("KH-44 x2", vfx::kKH44Type);
    const auto panels = Sorted<CVFxKH44PaneBg>();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(InPage(panels[0]).y, 0);
    // Channel B's panel starts 98 pixels down, and its knobs are placed from that offset.
    EXPECT_EQ(InPage(panels[1]).y, 98);
    const auto knobs = Sorted<CVFxCrsDialSxxDS>();
    ASSERT_EQ(knobs.size(), 12u);
    // There are twelve knobs over two stacked panels, read in reading order. Index 6 is channel
    // B's depth knob (x 36, y 98 + 31) and index 10 is its centre knob (x 318).
    CVFxCrsDialSxxDS* depthB = knobs[6];
    CVFxCrsDialSxxDS* centreB = knobs[10];
    EXPECT_EQ(InPage(depthB).x, 36);
    EXPECT_EQ(InPage(depthB).y, 98 + 31);
    EXPECT_EQ(InPage(centreB).x, 318);
    // While parameter 0 is 0, channel B's depth knob edits its own parameter, 12.
    ASSERT_EQ(Get(0), 0);
    EXPECT_EQ(ParamOf(depthB->GetControl()), 12);
    Put(Prm(0), 1); // MOD LINK on, the A/B link off
    Ticks(3);
    // Setting parameter 0 rebinds channel B's knobs: depth moves to 2, knob 9 to 5 and the centre
    // knob to 16. StepChanges then checks that one step really moves the newly bound parameter.
    EXPECT_EQ(ParamOf(depthB->GetControl()), 2);
    EXPECT_EQ(ParamOf(knobs[9]->GetControl()), 5);
    EXPECT_EQ(ParamOf(centreB->GetControl()), 16);
    EXPECT_TRUE(StepChanges(depthB->GetControl(), 2));
    EXPECT_TRUE(StepChanges(centreB->GetControl(), 16));
    // Channel A's knob follows channel B's while they are coupled.
    Put(Prm(2), 33);
    Ticks(3);
    EXPECT_EQ(knobs[0]->GetValueIndex(), 33);
    EXPECT_EQ(depthB->GetValueIndex(), 33);
    // Setting parameter 0 back to 0 returns the depth knob to parameter 12. Its value index then
    // reflects parameter 12 again, not the 33 it showed while coupled.
    Put(Prm(0), 0);
    Ticks(3);
    EXPECT_EQ(ParamOf(depthB->GetControl()), 12);
    EXPECT_EQ(depthB->GetValueIndex(), Get(12));
    const auto windows = Sorted<CVFxCrsValueBoxVFD3>();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(ParamOf(windows[1]->GetControl()), 21);
    // The sub displays: LFO1 DEPTH 50 reads 5.0, LFO1 RATE 50 reads 50.
    auto* depth = dynamic_cast<CLCDSubDispPrmDraw*>(knobs[0]->GetAttached());
    auto* rate = dynamic_cast<CLCDSubDispPrmDraw*>(knobs[1]->GetAttached());
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(rate, nullptr);
    EXPECT_STREQ(depth->GetCaption(), "LFO-1");
    EXPECT_STREQ(depth->GetSecondCaption(), "DEPTH");
    ASSERT_NE(depth->GetFormatter(), nullptr);
    char text[16] = {};
    depth->GetFormatter()->Format(50, text);
    EXPECT_STREQ(text, "5.0");
    // The depth sub display formats with one decimal (50 reads 5.0). The rate display has no
    // formatter, so it shows the raw number.
    EXPECT_EQ(rate->GetFormatter(), nullptr);
    EXPECT_STREQ(rate->GetSecondCaption(), "RATE");
    const auto under = PanesOf<CVFxPaneUnderPanel>(PageArea());
    ASSERT_EQ(under.size(), 1u);
    // The KH-44's under panel starts at y 195, lower than the KM-33's at 176.
    EXPECT_EQ(InPage(under[0]).y, 195);
}

TEST_F(VFxPagesTest, TheKF55ModeKnobIsDrawnBackwardsAndItsUnderPanelHasNoScript)
{
    RecallPreset("KF-55", vfx::kKF55Type);
    const auto modes = PanesOf<CVFxKF55ModeCrsDial>(PageArea());
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(InPage(modes[0]).x, 389);
    EXPECT_EQ(ParamOf(modes[0]->GetControl()), 4);
    Put(Prm(4), 1);
    Ticks(3);
    // Worked example: at value 1 the mode knob is drawn at step 8. Stepping by -1 raises the value
    // to 2 and redraws at step 6, so the drawing runs against the value.
    EXPECT_EQ(modes[0]->GetKnobStep(), 8);
    static_cast<CHMICursor*>(modes[0])->StepValue(-1, 0);
    Ticks(3);
    EXPECT_EQ(Get(4), 2);
    EXPECT_EQ(modes[0]->GetKnobStep(), 6);
    EXPECT_EQ(PanesOf<CVFxCrsDialSxxDS>(PageArea()).size(), 4u);
    EXPECT_EQ(PanesOf<CVFxCrsSlideSwH>(PageArea()).size(), 3u);
    EXPECT_EQ(PanesOf<CVFxCrsSlideSwV>(PageArea()).size(), 2u);
    const auto windows = PanesOf<CVFxCrsValueBoxVFD3>(PageArea());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(InPage(windows[0]).x, 610);
    EXPECT_EQ(InPage(windows[0]).y, 119);
    // The level window is a child of the VFx base pane, not of the under panel.
    EXPECT_EQ(dynamic_cast<CLCDPaneVFxBase*>(windows[0]->GetParent()) != nullptr, true);
    const auto under = PanesOf<CVFxPaneUnderPanel>(PageArea());
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(InPage(under[0]).y, 177);
    EXPECT_EQ(under[0]->GetScript(), nullptr);
    // The KF-55's under panel has neither a script nor any children.
    EXPECT_TRUE(under[0]->GetChildren().IsEmpty());
}

TEST_F(VFxPagesTest, TheLevelWindowsOfTheGreyPanelsCarryTheir27By6Caption)
{
    struct SCase {
        const char* preset;
        int type;
        std::size_t windows;
    };
    for (const SCase& c : {SCase{"KM-33", vfx::kKM33Type, 1}, SCase{"KH-44 x2", vfx::kKH44Type, 2},
                           SCase{"KF-55", vfx::kKF55Type, 1}}) {
        SCOPED_TRACE(c.preset);
        // Every recall opens FX EDIT, so from the second case on, the page left open by the
        // previous case has to be shut first.
        if (Window() != nullptr) {
            SoftKey(7); // CLOSE: the recall opens it again
            ASSERT_EQ(Window(), nullptr);
        }
        ASSERT_NO_FATAL_FAILURE(RecallPreset(c.preset, c.type));
        const auto windows = PanesOf<CVFxCrsValueBoxVFD3>(PageArea());
        ASSERT_EQ(windows.size(), c.windows);
        for (CVFxCrsValueBoxVFD3* window : windows) {
            // The caption image is measured in pixels.
            const SPoint16 size = VFxImageSize(window->GetCaptionImage());
            EXPECT_EQ(size.x, 27);
            EXPECT_EQ(size.y, 6);
        }
    }
}

TEST_F(VFxPagesTest, AKnobWithASubDisplayShowsItsParameterOnlyWhileItHasTheCursor)
{
    RecallPreset("KF-55", vfx::kKF55Type);
    ASSERT_NE(GetLCDSubDisplay(), nullptr);
    // The sub display's parameter layer is active only while it is showing a parameter.
    const CLCDSubDispLayer& layer = GetLCDSubDisplay()->prm;
    const auto knobs = Sorted<CVFxCrsDialSxxDS>();
    ASSERT_EQ(knobs.size(), 4u);
    const auto modes = PanesOf<CVFxKF55ModeCrsDial>(PageArea());
    ASSERT_EQ(modes.size(), 1u);
    // Focus is moved through the first knob's cursor group, which also holds the mode knob.
    CHMICrsGroup* group = knobs[0]->GetGroup();
    ASSERT_NE(group, nullptr);
    struct SStep {
        CHMICursor* cursor;
        bool shown;
        const char* what;
    };
    // The steps run in order, each starting from the focus the previous step left. This switches
    // the layer off and on, and also moves focus directly between two knobs that both have sub
    // displays.
    const SStep steps[] = {
        {knobs[0], true, "FEEDBACK takes the cursor"},
        {modes[0], false, "the mode knob, without a sub display, takes it"},
        {knobs[2], true, "RATE takes it"},
        {knobs[3], true, "DEPTH takes it from RATE"},
        {modes[0], false, "the mode knob takes it again"},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        group->SetFocus(step.cursor);
        // One tick lets the sub display follow the focus change before the layer is checked.
        Ticks(1);
        EXPECT_EQ(group->GetFocused(), step.cursor);
        EXPECT_EQ(layer.IsActive(), step.shown);
    }
}

} // namespace
