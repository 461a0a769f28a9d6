// The M.TAP DELAY pages, reached the way a person does: key 388, F7 and a
// recall of the preset "M.TAP DELAY"; F1 to F3 switch between the taps 1-6,
// the taps 7-12 and the feedback delay, all in the one delay unit.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/lcd/CLCDColors.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "tests/console/screens/fxedit/pages/FxSidePageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Effect type of M.TAP DELAY. It is given to RecallPreset and to FxEditPageStream, which must have
// no stream at page index 3.
constexpr int kMTap = 5;
// Unit parameter shared by all three pages: 0 shows milliseconds and 1 shows notes.
constexpr int kUnit = 44;

class MTapDelayPageTest : public test::FxSidePageFixture {
protected:
    // Every test starts on the first page after the recall; SoftKey(1) and SoftKey(2) switch to
    // the other pages.
    void SetUp() override { RecallPreset("M.TAP DELAY", kMTap); }
    // The topmost side panel; at() throws when the page has none.
    CHMIPane* Panel() { return Panels().at(0); }
    // The tap boxes (script panes holding a tap title), in stream order.
    std::vector<CHMIPane*> TapBoxes()
    {
        std::vector<CHMIPane*> boxes;
        for (CHMIPaneGen* title : test::PanesOf<CHMIPaneGen>(Panel())) {
            // A generic pane whose parent is not a background panel counts as a tap title, and
            // that parent is taken as the tap box. Panes placed directly on a panel are skipped.
            if (dynamic_cast<CLCDPaneBGC*>(title->GetParent()) == nullptr) boxes.push_back(title->GetParent());
        }
        return boxes;
    }
    std::vector<std::string> TapTitles()
    {
        std::vector<std::string> titles;
        for (CHMIPaneGen* title : test::PanesOf<CHMIPaneGen>(Panel())) {
            // Uses the same filter as TapBoxes, so titles and boxes line up index by index.
            if (dynamic_cast<CLCDPaneBGC*>(title->GetParent()) == nullptr) titles.push_back(FxTapTitleText(title->GetData()));
        }
        return titles;
    }
    CLCDCrsDialSP* TimeDialOf(prm::Address address)
    {
        for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(Panel())) {
            // Only a dial whose control is a delay-time control bound to the address is accepted,
            // so another knob on the same address is not taken.
            if (dynamic_cast<CUICtrlPrmSelFxDelayUSecWS*>(dial->GetControl()) != nullptr &&
                AddressOf(dial->GetControl()) == address)
                return dial;
        }
        return nullptr;
    }
};

TEST_F(MTapDelayPageTest, TheFirstPageHoldsTapsOneToSix)
{
    EXPECT_EQ(KeyLabel(0), "PARAM 1");
    EXPECT_EQ(KeyLabel(1), "PARAM 2");
    EXPECT_EQ(KeyLabel(2), "PARAM 3");
    EXPECT_EQ(KeyLabel(3), "");
    EXPECT_EQ(KeyLabel(4), "");
    EXPECT_EQ(KeyLabel(5), "TEMPO");
    ASSERT_EQ(Panels().size(), 1u);
    const SRect16 panel = Panel()->GetAbsRect();
    // The panel lies at (10, 13) inside the area. The boxes are placed from the panel in two rows
    // of three, 190 apart across and 94 apart down.
    EXPECT_EQ(panel.left - Area()->GetAbsRect().left, 10);
    EXPECT_EQ(panel.top - Area()->GetAbsRect().top, 13);
    const auto boxes = TapBoxes();
    ASSERT_EQ(boxes.size(), 6u);
    const int places[6][2] = {{70, 22}, {260, 22}, {450, 22}, {70, 116}, {260, 116}, {450, 116}};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->GetAbsRect().left - panel.left, places[i][0]) << i;
        EXPECT_EQ(boxes[i]->GetAbsRect().top - panel.top, places[i][1]) << i;
    }
    EXPECT_EQ(TapTitles(), (std::vector<std::string>{"DELAY1", "DELAY2", "DELAY3", "DELAY4", "DELAY5", "DELAY6"}));
    // The unit selector and three knobs per tap; no knob on a second slot.
    EXPECT_EQ(test::PanesOf<CLCDCrsVBoxSqrEditFxDelayUnit>(Panel()).size(), 1u);
    EXPECT_EQ(test::PanesOf<CLCDCrsDialSP>(Panel()).size(), 18u);
    for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(Panel())) {
        // Parameters 46, 48 … 68 (46 + 2k for k = 0 to 11) must have no knob on this page.
        for (int k = 0; k < 12; ++k) EXPECT_NE(AddressOf(dial->GetControl()), Prm(46 + 2 * k));
    }
}

TEST_F(MTapDelayPageTest, TheSecondPageHoldsTapsSevenToTwelveAndTheThirdTheFeedback)
{
    SoftKey(1);
    EXPECT_EQ(TapTitles(), (std::vector<std::string>{"DELAY7", "DELAY8", "DELAY9", "DELAY10", "DELAY11", "DELAY12"}));
    // Tap 8: its time knob writes 59, or its note 76, its readout shows 7.
    CLCDCrsDialSP* dial = TimeDialOf(Prm(59));
    ASSERT_NE(dial, nullptr);
    auto* control = dynamic_cast<CUICtrlPrmSelFxDelayUSec*>(dial->GetControl());
    ASSERT_NE(control, nullptr);
    // Tap 8 is index 7, so the knob on 59 must share MTapDelayValueCell(7).
    EXPECT_EQ(control->GetValueCell(), &MTapDelayValueCell(7));
    auto readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(dial);
    ASSERT_EQ(readouts.size(), 1u);
    EXPECT_EQ(AddressOf(readouts[0]->GetControl()), Prm(7));
    // With unit 1 the knob steps the note parameter instead: 76 goes from 10 to 11 after one step.
    Put(Prm(kUnit), 1);
    Put(Prm(76), 10);
    dial->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(76)), 11);

    SoftKey(2);
    // The feedback page has no tap titles, and its time knob on 81 carries a readout on 36.
    EXPECT_TRUE(TapTitles().empty());
    CLCDCrsDialSP* feedback = TimeDialOf(Prm(81));
    ASSERT_NE(feedback, nullptr);
    readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(feedback);
    ASSERT_EQ(readouts.size(), 1u);
    EXPECT_EQ(AddressOf(readouts[0]->GetControl()), Prm(36));
    // Seven knobs and the feedback time.
    EXPECT_EQ(test::PanesOf<CLCDCrsDialSP>(Panel()).size(), 8u);
    EXPECT_EQ(FxEditPageStream(kMTap, 3), nullptr);
}

TEST_F(MTapDelayPageTest, TheUnitChosenOnTheFeedbackPageShowsOnTheTapPages)
{
    // Milliseconds and a time for tap 1 are set before the test moves to the feedback page.
    Put(Prm(kUnit), 0);
    Put(Prm(45), 200000);
    SoftKey(2);
    const auto units = test::PanesOf<CLCDCrsVBoxSqrEditFxDelayUnit>(Panel());
    ASSERT_EQ(units.size(), 1u);
    units[0]->GetControl()->StepValue(1, 0); // msec -> Note
    Ticks(3);
    ASSERT_EQ(GetCurrentPrmRW().Get(Prm(kUnit)), 1);
    // With the unit now 1, note parameter 69 at 14 shows "1/4" in tap 1's box on the first page.
    // Setting the unit back to 0 turns that text back into milliseconds.
    Put(Prm(69), 14);
    SoftKey(0);
    const auto boxes = test::PanesOf<CLCDPaneVBoxEditFxDelayTime>(Panel());
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(Text(*boxes[0]), "1/4");
    Put(Prm(kUnit), 0);
    const std::string text = Text(*boxes[0]);
    EXPECT_EQ(text.substr(text.size() - 2), "ms") << text;
}

TEST_F(MTapDelayPageTest, ATapsReadoutBesideItsKnobIsDrawnAndRedrawn)
{
    // Tap 1's time knob is bound to 45, and its readout is the only readout pane under that knob.
    CLCDCrsDialSP* dial = TimeDialOf(Prm(45));
    ASSERT_NE(dial, nullptr);
    const auto readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(dial);
    ASSERT_EQ(readouts.size(), 1u);
    // In the title band of tap 1's box, right of its title.
    const SRect16 box = dial->GetParent()->GetAbsRect();
    EXPECT_EQ(readouts[0]->GetAbsRect().left - box.left, 148);
    EXPECT_EQ(readouts[0]->GetAbsRect().top - box.top, 7);
    // At 100 the readout must hold some text-coloured pixel, and 987 must change that pattern
    // after the redraw ticks.
    Put(Prm(0), 100);
    Ticks(5);
    const std::vector<bool> before = PixelsOf(readouts[0], kLCDColorText);
    EXPECT_NE(std::count(before.begin(), before.end(), true), 0);
    Put(Prm(0), 987);
    Ticks(5);
    EXPECT_NE(PixelsOf(readouts[0], kLCDColorText), before);
}

} // namespace
