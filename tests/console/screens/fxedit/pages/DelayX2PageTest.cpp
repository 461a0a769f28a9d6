// The DELAY x2 page, reached the way a person does: key 388, F7 and a recall
// of the preset "DELAY x2". Two side panels edit their own delays, or both
// side A's while the A/B link is on; the wet position, the note unit, the
// cursor ids and the unit's edit right work as laid out.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/lcd/CLCDColors.h"
#include "console/params/UserRights.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "tests/console/screens/fxedit/pages/FxSidePageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kDelayX2 = 3;

// One side's parameters and ids.
struct SSide {
    int panel, msec, feedback, position, wet, unit, time, note;
    std::int16_t hiFreqId, preDampId, postDampId, wetId;
};
constexpr SSide kSides[2] = {
    {0, 0, 1, 6, 7, 18, 19, 21, 1001, 1002, 1003, 1004},
    {1, 9, 10, 15, 16, 22, 23, 25, 1010, 1011, 1012, 1013},
};

class DelayX2PageTest : public test::FxSidePageFixture {
protected:
    void SetUp() override { RecallPreset("DELAY x2", kDelayX2); }
    CHMIPane* Panel(const SSide& s) { return Panels().at(static_cast<std::size_t>(s.panel)); }
    CLCDCrsDialSP* TimeDial(const SSide& s)
    {
        for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(Panel(s))) {
            if (dynamic_cast<CUICtrlPrmSelFxDelayUSecWS*>(dial->GetControl()) != nullptr) return dial;
        }
        return nullptr;
    }
};

TEST_F(DelayX2PageTest, ThePageHoldsTwoSidePanels)
{
    CHMIPane* area = Area();
    ASSERT_NE(area, nullptr);
    const auto panels = Panels();
    ASSERT_EQ(panels.size(), 2u);
    const SRect16 page = area->GetAbsRect();
    const std::vector<std::string> titles = {"DELAY A", "DELAY B"};
    for (std::size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const SRect16 panel = panels[side]->GetAbsRect();
        EXPECT_EQ(panel.left - page.left, 4);
        EXPECT_EQ(panel.top - page.top, side == 0 ? 6 : 120);
        std::vector<std::string> shown;
        for (CHMIPaneGen* pane : test::PanesOf<CHMIPaneGen>(panels[side])) {
            if (const char* text = FxTitleText(pane->GetData()); text != nullptr) shown.emplace_back(text);
        }
        EXPECT_EQ(shown, std::vector<std::string>{titles[side]});
        // Seven parameter knobs and the time knob.
        EXPECT_EQ(test::PanesOf<CLCDCrsDialSP>(panels[side]).size(), 8u);
        const auto boxes = test::PanesOf<CLCDPaneVBoxEditFxDelayTime>(panels[side]);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->GetAbsRect().left - panel.left, 74);
        EXPECT_EQ(boxes[0]->GetAbsRect().top - panel.top, 87);
        const auto units = test::PanesOf<CLCDCrsVBoxSqrEditFxDelayUnit>(panels[side]);
        ASSERT_EQ(units.size(), 1u);
        EXPECT_EQ(units[0]->GetAbsRect().left - panel.left, 9);
        EXPECT_EQ(units[0]->GetAbsRect().top - panel.top, 78);
        // The readout sits in the DELAY box's title band, outside its dial.
        const auto readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(panels[side]);
        ASSERT_EQ(readouts.size(), 1u);
        EXPECT_EQ(readouts[0]->GetAbsRect().left - panel.left, 157);
        EXPECT_EQ(readouts[0]->GetAbsRect().top - panel.top, 26);
        EXPECT_EQ(AddressOf(readouts[0]->GetControl()), Prm(kSides[side].msec));
        // The box and dial of the time share the side's cell.
        auto* dial = dynamic_cast<CUICtrlPrmSelFxDelayUSec*>(TimeDial(kSides[side])->GetControl());
        auto* box = dynamic_cast<CUICtrlPrmSelFxDelayUSec*>(boxes[0]->GetControl());
        ASSERT_NE(dial, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(dial->GetValueCell(), &DelayX2ValueCell(static_cast<int>(side)));
        EXPECT_EQ(box->GetValueCell(), &DelayX2ValueCell(static_cast<int>(side)));
    }
    for (int k = 0; k < 5; ++k) EXPECT_EQ(KeyLabel(k), "") << k;
    EXPECT_EQ(KeyLabel(5), "TEMPO");
    EXPECT_EQ(KeyLabel(6), "LIBRARY");
}

TEST_F(DelayX2PageTest, TheLinkFoldsSideBOntoSideAWithoutARebuild)
{
    Put(Prm(1), 10);
    Put(Prm(10), 20);
    CLCDCrsDialSP* dialB = DialOn(Panel(kSides[1]), Prm(10));
    ASSERT_NE(dialB, nullptr);
    dialB->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(10)), 21);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(1)), 10);

    Put(FxLinkParamAddress(0), 1);
    // The same dial now edits side A, and both panels show side A.
    Put(Prm(1), 10);
    ASSERT_EQ(DialOn(Panel(kSides[1]), Prm(1)), dialB);
    EXPECT_EQ(dialB->GetControl()->GetRaw(), 10);
    dialB->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(1)), 11);
    EXPECT_EQ(DialOn(Panel(kSides[0]), Prm(1))->GetControl()->GetRaw(), 11);
    // The time pair and the wet position fold as well.
    EXPECT_EQ(AddressOf(TimeDial(kSides[1])->GetControl()), Prm(19));
    EXPECT_EQ(AddressOf(RadioOf(Panel(kSides[1]), 1)->GetControl()), Prm(6));
    Put(FxLinkParamAddress(0), 0);
    EXPECT_EQ(AddressOf(dialB->GetControl()), Prm(10));
}

TEST_F(DelayX2PageTest, PostDampSelectsItselfAndMovesRightToTheWetKnob)
{
    for (const SSide& s : kSides) {
        SCOPED_TRACE(s.panel);
        Put(Prm(s.position), 0);
        CLCDCrsRadioBlue* pre = RadioOf(Panel(s), 0);
        CLCDCrsRadioBlue* post = RadioOf(Panel(s), 1);
        ASSERT_NE(pre, nullptr);
        ASSERT_NE(post, nullptr);
        EXPECT_EQ(pre->GetImageIndex(), 1);
        EXPECT_EQ(post->GetImageIndex(), 0);
        EXPECT_EQ(static_cast<CHMICursor*>(pre)->GetId(), s.preDampId);
        EXPECT_EQ(static_cast<CHMICursor*>(post)->GetId(), s.postDampId);
        ASSERT_TRUE(post->Press());
        Ticks(3);
        EXPECT_EQ(GetCurrentPrmRW().Get(Prm(s.position)), 1);
        EXPECT_EQ(pre->GetImageIndex(), 0);
        EXPECT_EQ(post->GetImageIndex(), 1);

        CHMICursor* focused = MoveFrom(post, kHostCursorRight);
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->GetId(), s.wetId);
        EXPECT_EQ(focused, DialOn(Panel(s), Prm(s.wet)));
        EXPECT_EQ(static_cast<CHMICursor*>(DialOn(Panel(s), Prm(s.feedback + 4)))->GetId(), s.hiFreqId);
    }
}

// Up from "PRE DAMP" and down from "POST DAMP" carry no id: the nearest
// cursor in that direction takes the focus, across the two panels as well.
TEST_F(DelayX2PageTest, UpFromPreDampAndDownFromPostDampFollowTheNearestRule)
{
    constexpr std::int32_t kHostCursorUp = 0x0000;
    constexpr std::int32_t kHostCursorDown = 0x0001;
    CLCDCrsRadioBlue* postA = RadioOf(Panel(kSides[0]), 1);
    CLCDCrsRadioBlue* preB = RadioOf(Panel(kSides[1]), 0);
    ASSERT_NE(postA, nullptr);
    ASSERT_NE(preB, nullptr);
    // PRE DAMP B lies straight under POST DAMP A, and the other way round.
    EXPECT_EQ(MoveFrom(postA, kHostCursorDown), preB);
    EXPECT_EQ(MoveFrom(preB, kHostCursorUp), postA);
    // Within a panel, up from PRE DAMP never lands lower and down from POST DAMP never higher.
    for (const SSide& s : kSides) {
        SCOPED_TRACE(s.panel);
        CLCDCrsRadioBlue* pre = RadioOf(Panel(s), 0);
        CLCDCrsRadioBlue* post = RadioOf(Panel(s), 1);
        CHMICursor* up = MoveFrom(pre, kHostCursorUp);
        ASSERT_NE(up, nullptr);
        EXPECT_LE(up->GetPane()->GetAbsRect().top, pre->GetAbsRect().top);
        EXPECT_NE(up, post);
        CHMICursor* down = MoveFrom(post, kHostCursorDown);
        ASSERT_NE(down, nullptr);
        EXPECT_GE(down->GetPane()->GetAbsRect().top, post->GetAbsRect().top);
        EXPECT_NE(down, pre);
    }
}

TEST_F(DelayX2PageTest, InNotesTheTimeKnobStepsTheNoteAndTheReadoutKeepsTheMilliseconds)
{
    for (const SSide& s : kSides) {
        SCOPED_TRACE(s.panel);
        Put(Prm(s.note), 14);
        Put(Prm(s.unit), 1);
        CLCDCrsDialSP* dial = TimeDial(s);
        ASSERT_NE(dial, nullptr);
        dial->GetControl()->StepValue(1, 0);
        Ticks(3);
        EXPECT_EQ(GetCurrentPrmRW().Get(Prm(s.note)), 15);
        const auto boxes = test::PanesOf<CLCDPaneVBoxEditFxDelayTime>(Panel(s));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_STREQ(boxes[0]->GetCaption(), "NOTE");
        const auto readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(Panel(s));
        ASSERT_EQ(readouts.size(), 1u);
        EXPECT_EQ(AddressOf(readouts[0]->GetControl()), Prm(s.msec));
    }
}

TEST_F(DelayX2PageTest, TheReadoutOutsideItsDialIsDrawnAndRedrawn)
{
    constexpr int kPen = kLCDColorText;
    const auto readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(Panel(kSides[0]));
    ASSERT_EQ(readouts.size(), 1u);
    Put(Prm(0), 100);
    Ticks(5);
    const std::vector<bool> before = PixelsOf(readouts[0], kPen);
    EXPECT_NE(std::count(before.begin(), before.end(), true), 0);
    Put(Prm(0), 987);
    Ticks(5);
    EXPECT_NE(PixelsOf(readouts[0], kPen), before);
}

TEST_F(DelayX2PageTest, WithoutTheUnitsRightEveryControlRefuses)
{
    Put(Prm(6), 0);
    Put(Prm(1), 10);
    Put(Prm(18), 0);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::WithSub(rack_rights::kFx, 0), 0));
    Ticks(3);
    EXPECT_TRUE(FxSourceLock().IsLocked());
    (void)RadioOf(Panel(kSides[0]), 1)->Press();
    DialOn(Panel(kSides[0]), Prm(1))->GetControl()->StepValue(1, 0);
    const auto units = test::PanesOf<CLCDCrsVBoxSqrEditFxDelayUnit>(Panel(kSides[0]));
    ASSERT_EQ(units.size(), 1u);
    units[0]->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(6)), 0);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(1)), 10);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(18)), 0);
}

} // namespace
