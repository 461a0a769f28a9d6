// The X.MOD DELAY page, reached the way a person does: key 388 opens FX
// EDIT, F7 the effect library, and recalling the preset "X.MOD DELAY" turns
// the unit into a cross-modulation delay whose page appears. Its delays
// follow the UNIT parameter, its dials step, its cursor moves as laid out.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "console/screens/library/CLCDCrsLibList.h"
#include "console/screens/library/LibListCore.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Passed with the preset name when the preset is recalled.
constexpr int kXMod = 6;
// The cursor-down code sent by Press in the focus test.
constexpr std::int32_t kHostCursorDown = 0x0001;

class XModDelayPageTest : public test::FxPresetPageFixture {
protected:
    void RecallXModDelay() { RecallPreset("X.MOD DELAY", kXMod); }

    // The delay boxes and the delay dials' controls, left first.
    std::vector<CLCDPaneVBoxEditFxDelayTime*> DelayBoxes()
    {
        // Sorting by left edge makes index 0 the left delay and index 1 the right.
        auto boxes = test::PanesOf<CLCDPaneVBoxEditFxDelayTime>(Window());
        std::sort(
            boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->GetAbsRect().left < b->GetAbsRect().left; });
        return boxes;
    }
    std::vector<CLCDCrsDialSP*> DelayDials()
    {
        std::vector<CLCDCrsDialSP*> dials;
        // Only dials whose control casts to CUICtrlPrmSelFxDelayUSecWS are kept, which leaves the
        // two delay knobs out of the fourteen. They are then sorted left first.
        for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(Window())) {
            if (dynamic_cast<CUICtrlPrmSelFxDelayUSecWS*>(dial->GetControl()) != nullptr) dials.push_back(dial);
        }
        std::sort(
            dials.begin(), dials.end(), [](auto* a, auto* b) { return a->GetAbsRect().left < b->GetAbsRect().left; });
        return dials;
    }
};

TEST_F(XModDelayPageTest, RecallingThePresetShowsThePage)
{
    RecallXModDelay();
    const auto areas = test::PanesOf<CLCDPanePrmBlkEditFxPrms>(Window());
    ASSERT_EQ(areas.size(), 1u);
    const SRect16 area = areas[0]->GetAbsRect();
    const auto bodies = test::PanesOf<CLCDPanePrmBlkEditFx>(Window());
    ASSERT_EQ(bodies.size(), 1u);
    // The parameter area starts at the body's left edge, 91 rows down, and measures 702 by 236.
    EXPECT_EQ(area.left - bodies[0]->GetAbsRect().left, 0);
    EXPECT_EQ(area.top - bodies[0]->GetAbsRect().top, 91);
    EXPECT_EQ(area.Width(), 702);
    EXPECT_EQ(area.Height(), 236);
    EXPECT_EQ(FxEditPageStream(kXMod, 0) != nullptr, true);
    // The title pane names the page.
    std::vector<std::string> titles;
    for (CHMIPaneGen* pane : test::PanesOf<CHMIPaneGen>(areas[0])) {
        if (const char* text = FxTitleText(pane->GetData()); text != nullptr) titles.emplace_back(text);
    }
    EXPECT_EQ(titles, std::vector<std::string>{"CROSS MODULATION DELAY"});
    // Knobs of parameters 0-3, 6-11, 13, 14 and the two delays: 14 dials.
    EXPECT_EQ(test::PanesOf<CLCDCrsDialSP>(areas[0]).size(), 14u);
    // The left delay box sits at (329, 68) of the upper script pane, itself
    // at (23, 22) of the background at (7, 10) of the pane at (3, 3).
    const auto boxes = DelayBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The nested offsets add up to 3 + 7 + 23 + 329 = 362 for the left box. The right box is at 3
    // + 7 + 23 + 399 = 432, 70 pixels further right.
    EXPECT_EQ(boxes[0]->GetAbsRect().left - area.left, 3 + 7 + 23 + 329);
    EXPECT_EQ(boxes[0]->GetAbsRect().top - area.top, 3 + 10 + 22 + 68);
    EXPECT_EQ(boxes[1]->GetAbsRect().left - area.left, 3 + 7 + 23 + 399);
    EXPECT_EQ(KeyLabel(5), "TEMPO");
    EXPECT_EQ(KeyLabel(6), "LIBRARY");
}

TEST_F(XModDelayPageTest, MetresShowDistancesAndFramesTheirRate)
{
    RecallXModDelay();
    // With UNIT set to 2, the left box is captioned DIST and reads "68.7m" for a stored 200000.
    Put(Prm(16), 200000);
    Put(Prm(15), 2);
    const auto boxes = DelayBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_STREQ(boxes[0]->GetCaption(), "DIST");
    EXPECT_EQ(Text(*boxes[0]), "68.7m");
    EXPECT_STREQ(boxes[1]->GetCaption(), "DIST");
    const auto units = test::PanesOf<CLCDCrsVBoxSqrEditFxDelayUnit>(Window());
    ASSERT_EQ(units.size(), 1u);
    // Setting UNIT to 6 changes the unit box's rate line and turns the delay caption to FRAME.
    Put(Prm(15), 6);
    EXPECT_STREQ(units[0]->GetRateLine(), "(29.97)");
    EXPECT_STREQ(boxes[0]->GetCaption(), "FRAME");
}

TEST_F(XModDelayPageTest, EachDelaysBoxAndDialShareOneValueCell)
{
    RecallXModDelay();
    Put(Prm(16), 200000);
    Put(Prm(18), 250000);
    const auto boxes = DelayBoxes();
    const auto dials = DelayDials();
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(dials.size(), 2u);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        // Both controls are cast to the common CUICtrlPrmSelFxDelayUSec base. Each side's box and
        // dial must return the address of the same XModDelayValueCell(side), so an edit through
        // one shows in the other.
        auto* box = dynamic_cast<CUICtrlPrmSelFxDelayUSec*>(boxes[static_cast<std::size_t>(side)]->GetControl());
        auto* dial = dynamic_cast<CUICtrlPrmSelFxDelayUSec*>(dials[static_cast<std::size_t>(side)]->GetControl());
        ASSERT_NE(box, nullptr);
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(box->GetValueCell(), &XModDelayValueCell(side));
        EXPECT_EQ(dial->GetValueCell(), &XModDelayValueCell(side));
    }
    // In these cases the cell holds the parameter divided by 100: 200000 gives 2000, and 250000
    // gives 2500.
    EXPECT_EQ(XModDelayValueCell(0), 2000); // 200.0 ms
    EXPECT_EQ(XModDelayValueCell(1), 2500);
    EXPECT_EQ(Text(*boxes[0]), "200.0ms");
}

TEST_F(XModDelayPageTest, TheLeftDialStepsThroughTheTableValues)
{
    RecallXModDelay();
    // With UNIT 0, one step up from 2200 stores 2400, and the box reads "2.4ms" once three ticks
    // have run.
    Put(Prm(15), 0);
    Put(Prm(16), 2200);
    const auto dials = DelayDials();
    ASSERT_EQ(dials.size(), 2u);
    CHMIControl* left = dials[0]->GetControl();
    left->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(16)), 2400);
    EXPECT_EQ(Text(*DelayBoxes()[0]), "2.4ms");
    // The millisecond readout follows the effect's own L TIME.
    const auto readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(Window());
    ASSERT_EQ(readouts.size(), 2u);
    ASSERT_NE(readouts[0]->GetControl(), nullptr);
    // The left readout listens to parameter 4, not to the delay time at 16 that the dial edits.
    EXPECT_EQ(dynamic_cast<CPrmListener*>(readouts[0]->GetControl())->GetAddress(), Prm(4));
}

// Each readout stands in its delay box's title band, 31 rows above the
// box's dial and clear of it.
TEST_F(XModDelayPageTest, TheReadoutsStandJustAboveTheirTimeKnobs)
{
    RecallXModDelay();
    const auto dials = DelayDials();
    const auto readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(Window());
    ASSERT_EQ(dials.size(), 2u);
    ASSERT_EQ(readouts.size(), 2u);
    for (std::size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const SRect16 dial = dials[side]->GetAbsRect();
        const SRect16 readout = readouts[side]->GetAbsRect();
        // Each readout shares its dial's left edge, starts 31 rows above it, is 7 rows tall and
        // ends no lower than the dial's top.
        EXPECT_EQ(readout.left, dial.left);
        EXPECT_EQ(readout.top, dial.top - 31);
        EXPECT_LE(readout.bottom, dial.top);
        EXPECT_EQ(readout.Height(), 7);
    }
}

TEST_F(XModDelayPageTest, TheNoteUnitTurnsBothDelaysToNotes)
{
    RecallXModDelay();
    Put(Prm(16), 200000);
    // The note indices 14 and 11 are stored before UNIT becomes 1, and the boxes then show "1/4"
    // and "1/8". The dials' raw values become these indices.
    Put(Prm(20), 14);
    Put(Prm(21), 11);
    Put(Prm(15), 1);
    const std::int32_t leftTime = GetCurrentPrmRW().Get(Prm(16));
    const auto boxes = DelayBoxes();
    const auto dials = DelayDials();
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(dials.size(), 2u);
    EXPECT_EQ(Text(*boxes[0]), "1/4");
    EXPECT_EQ(Text(*boxes[1]), "1/8");
    EXPECT_EQ(dials[0]->GetControl()->GetRaw(), 14);
    EXPECT_EQ(dials[1]->GetControl()->GetRaw(), 11);
    // Stepping the right dial stores 12 in parameter 21 only; parameters 16 and 20 keep their
    // values.
    dials[1]->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(21)), 12);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(16)), leftTime); // the left delay is untouched
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(20)), 14);
    // The readouts still show L TIME and R TIME.
    const auto readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(Window());
    ASSERT_EQ(readouts.size(), 2u);
    // The right readout stays bound to parameter 5 even when the unit is notes.
    EXPECT_EQ(dynamic_cast<CPrmListener*>(readouts[1]->GetControl())->GetAddress(), Prm(5));
}

TEST_F(XModDelayPageTest, DownFromTheRightDialGoesToPreDamp)
{
    RecallXModDelay();
    const auto dials = DelayDials();
    ASSERT_EQ(dials.size(), 2u);
    // Focus is set through the dial's own group, and the test then reads the focused cursor back
    // from that same group.
    CHMICrsGroup* group = dials[1]->GetGroup();
    ASSERT_NE(group, nullptr);
    group->SetFocus(dials[1]);
    // Two ticks run before the key press, and the new focus is read right after it.
    Ticks(2);
    Press(kHostCursorDown);
    CHMICursor* focused = group->GetFocused();
    ASSERT_NE(focused, nullptr);
    // Down from the right delay dial lands on cursor 1003, which must be a radio whose own value
    // is 0.
    EXPECT_EQ(focused->GetId(), 1003);
    auto* radio = dynamic_cast<CLCDCrsRadioBlue*>(focused);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->GetOwnValue(), 0); // "PRE DAMP"
}

} // namespace
