// The P.SHIFTER x2 page, reached the way a person does: key 388, F7 and a
// recall of the preset "P.SHIFTER x2". Each panel's mode buttons offer the
// three poly modes, its knobs edit its own side or side A while linked, and
// the cursor moves as laid out.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/lcd/CLCDColors.h"
#include "console/params/UserRights.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "tests/console/screens/fxedit/pages/FxSidePageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Passed with the preset name to RecallPreset, and to SetType when unit 1 is turned into the same
// effect.
constexpr int kPShifter = 10;

// One row per side: the index of its panel in Panels(), the parameter numbers of its mode, coarse
// and dry controls, and the cursor id its coarse knob must carry.
struct SSide {
    int panel, mode, coarse, dry;
    std::int16_t coarseId;
};
// Side B's parameters 5, 6 and 9 sit five above side A's 0, 1 and 4, and its coarse cursor is 1013
// where A's is 1008.
constexpr SSide kSides[2] = {{0, 0, 1, 4, 1008}, {1, 5, 6, 9, 1013}};

class PShifterPageTest : public test::FxSidePageFixture {
protected:
    // Each test begins with the preset already recalled, so the page is open before the test body
    // runs.
    void SetUp() override { RecallPreset("P.SHIFTER x2", kPShifter); }
    // The lookup uses at(), so a side whose panel is absent throws instead of reading past the
    // vector.
    CHMIPane* Panel(const SSide& s) { return Panels().at(static_cast<std::size_t>(s.panel)); }
};

TEST_F(PShifterPageTest, ThePageHoldsTwoPanels)
{
    CHMIPane* area = Area();
    ASSERT_NE(area, nullptr);
    const auto panels = Panels();
    ASSERT_EQ(panels.size(), 2u);
    const std::vector<std::string> titles = {"PITCH SHIFTER A", "PITCH SHIFTER B"};
    for (std::size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const SRect16 panel = panels[side]->GetAbsRect();
        // Both panels sit 4 pixels in from the area's left edge, and panel B starts 114 rows below
        // panel A (120 − 6).
        EXPECT_EQ(panel.left - area->GetAbsRect().left, 4);
        EXPECT_EQ(panel.top - area->GetAbsRect().top, side == 0 ? 6 : 120);
        std::vector<std::string> shown;
        // Only panes for which FxTitleText returns text are collected, so comparing against a
        // one-element list also catches a second or stray title.
        for (CHMIPaneGen* pane : test::PanesOf<CHMIPaneGen>(panels[side])) {
            if (const char* text = FxTitleText(pane->GetData()); text != nullptr) shown.emplace_back(text);
        }
        EXPECT_EQ(shown, std::vector<std::string>{titles[side]});
        EXPECT_EQ(test::PanesOf<CLCDCrsDialSP>(panels[side]).size(), 4u);
        // Each coarse knob is found by its own side's parameter (1 or 6) and must sit at (284, 52)
        // inside its panel.
        CLCDCrsDialSP* coarse = DialOn(panels[side], Prm(kSides[side].coarse));
        ASSERT_NE(coarse, nullptr);
        EXPECT_EQ(coarse->GetAbsRect().left - panel.left, 284);
        EXPECT_EQ(coarse->GetAbsRect().top - panel.top, 52);
        // RadioOf(…, 4) picks the button that writes mode 4, and it has the same place, (84, 81),
        // in both panels.
        CLCDCrsRadioBlue* slow = RadioOf(panels[side], 4);
        ASSERT_NE(slow, nullptr);
        EXPECT_EQ(slow->GetAbsRect().left - panel.left, 84);
        EXPECT_EQ(slow->GetAbsRect().top - panel.top, 81);
    }
    // Soft keys 0 to 5 are blank here, and only key 6 is labelled.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(KeyLabel(k), "") << k;
    EXPECT_EQ(KeyLabel(6), "LIBRARY");
}

TEST_F(PShifterPageTest, TheTitlesAreCentredOnThePanel)
{
    // The title's ink lies on both sides of x 346, about evenly.
    CHMIPane* panel = Panels().at(0);
    const SRect16 r = panel->GetAbsRect();
    int left = 0;
    int right = 0;
    // The scan covers rows 5 to 18 and columns 246 to 445 of the panel, split at column 346, the
    // middle of that 200-pixel window.
    for (int y = r.top + 5; y < r.top + 19; ++y) {
        for (int x = r.left + 246; x < r.left + 446; ++x) {
            if (LcdPixelIs(x, y, kLCDColorText)) (x < r.left + 346 ? left : right)++;
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // The allowed imbalance is a quarter of all the ink plus one. For example, 100 pixels left and
    // 80 right gives 20 < 180/4 + 1 = 46, which passes.
    EXPECT_LT(std::abs(left - right), (left + right) / 4 + 1);
}

TEST_F(PShifterPageTest, TheModeButtonsWriteThePolyModesOnly)
{
    for (const SSide& s : kSides) {
        SCOPED_TRACE(s.panel);
        std::vector<CLCDCrsRadioBlue*> radios;
        // radios[0..2] hold the buttons for values 2, 3 and 4, in that order.
        for (int value = 2; value <= 4; ++value) radios.push_back(RadioOf(Panel(s), value));
        for (CLCDCrsRadioBlue* radio : radios) ASSERT_NE(radio, nullptr);
        // Exactly three buttons means no button exists for any mode outside 2 to 4.
        EXPECT_EQ(test::PanesOf<CLCDCrsRadioBlue>(Panel(s)).size(), 3u);
        // Pressing the value-4 button stores 4 and lights only that button (image 1); the other
        // two show image 0.
        ASSERT_TRUE(radios[2]->Press());
        Ticks(3);
        EXPECT_EQ(GetCurrentPrmRW().Get(Prm(s.mode)), 4);
        EXPECT_EQ(radios[0]->GetImageIndex(), 0);
        EXPECT_EQ(radios[1]->GetImageIndex(), 0);
        EXPECT_EQ(radios[2]->GetImageIndex(), 1);
        ASSERT_TRUE(radios[0]->Press());
        Ticks(3);
        EXPECT_EQ(GetCurrentPrmRW().Get(Prm(s.mode)), 2);
        EXPECT_EQ(radios[0]->GetImageIndex(), 1);
        EXPECT_EQ(radios[2]->GetImageIndex(), 0);
        // Right from any mode goes to the coarse knob of the same panel.
        for (CLCDCrsRadioBlue* radio : radios) {
            // Each of the three mode buttons must land on the same coarse knob, checked both by
            // its cursor id and by its pointer.
            CHMICursor* focused = MoveFrom(radio, kHostCursorRight);
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->GetId(), s.coarseId);
            EXPECT_EQ(focused, DialOn(Panel(s), Prm(s.coarse)));
        }
        // Right from the dry knob stays.
        CLCDCrsDialSP* dry = DialOn(Panel(s), Prm(s.dry));
        ASSERT_NE(dry, nullptr);
        // The dry knob is at the right edge, so MoveFrom returns the very cursor it started from.
        EXPECT_EQ(MoveFrom(dry, kHostCursorRight), dry);
    }
}

TEST_F(PShifterPageTest, AModeOutsideThePolyModesLightsNone)
{
    // A stored 1, as a scene image loaded whole may hold, past the range check.
    CPrmRW& store = GetCurrentPrmRW();
    // The value is written with Resolve and SetResolved, then OnChanged is called by hand so the
    // page hears the change as it would after a normal write.
    SPrmResolved resolved{};
    ASSERT_TRUE(store.Resolve(Prm(0), resolved));
    ASSERT_TRUE(store.SetResolved(resolved, 1));
    store.OnChanged(resolved, 1);
    Ticks(3);
    ASSERT_EQ(store.Get(Prm(0)), 1);
    const auto radios = test::PanesOf<CLCDCrsRadioBlue>(Panel(kSides[0]));
    ASSERT_EQ(radios.size(), 3u);
    // None of the buttons for 2, 3 or 4 matches 1, so each shows image 0; the streamed GetOwnValue
    // names the button that fails.
    for (CLCDCrsRadioBlue* radio : radios) EXPECT_EQ(radio->GetImageIndex(), 0) << radio->GetOwnValue();
}

TEST_F(PShifterPageTest, TheLinkFoldsPanelBOntoSideA)
{
    // While unit 0's link is on, panel B's coarse knob keeps its own cursor id 1013 but edits
    // parameter 1, side A's coarse.
    Put(FxLinkParamAddress(0), 1);
    Put(Prm(1), 3);
    CLCDCrsDialSP* coarseB = DialOn(Panel(kSides[1]), Prm(1));
    ASSERT_NE(coarseB, nullptr);
    EXPECT_EQ(static_cast<CHMICursor*>(coarseB)->GetId(), 1013);
    // One step up from 3 stores 4, and panel A's coarse knob shows the same raw value.
    coarseB->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(1)), 4);
    EXPECT_EQ(DialOn(Panel(kSides[0]), Prm(1))->GetControl()->GetRaw(), 4);
    Put(FxLinkParamAddress(0), 0);
    // Turning the link off rebinds the same control object back to parameter 6.
    EXPECT_EQ(AddressOf(coarseB->GetControl()), Prm(6));
}

TEST_F(PShifterPageTest, WithoutTheUnitsRightTheButtonsAndKnobsRefuse)
{
    // The starting values are stored before the right is cleared, so the later checks tell a
    // refusal apart from a write.
    Put(Prm(0), 2);
    Put(Prm(3), 10);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::WithSub(rack_rights::kFx, 0), 0));
    Ticks(3);
    (void)RadioOf(Panel(kSides[0]), 4)->Press();
    DialOn(Panel(kSides[0]), Prm(3))->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(0)), 2);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(3)), 10);
}

TEST_F(PShifterPageTest, OnFx2WithoutItsRightTheControlsRefuse)
{
    // Unit 1 becomes this effect and FX EDIT opens on it. The controls' addresses are built with
    // FxPrmAddress for unit 1.
    SetType(1, kPShifter);
    PressFxEdit(1);
    const prm::Address mode = FxPrmAddress(1, 2, 0);
    const prm::Address wet = FxPrmAddress(1, 2, 3);
    Put(mode, 2);
    Put(wet, 10);
    CHMIPane* panel = Panels().at(0);
    CLCDCrsRadioBlue* slow = RadioOf(panel, 4);
    CLCDCrsDialSP* wetDial = DialOn(panel, wet);
    ASSERT_NE(slow, nullptr);
    ASSERT_NE(wetDial, nullptr);
    // This confirms the button is bound to unit 1's address, so the refusal below comes from that
    // unit's right and not from a wrong binding.
    ASSERT_EQ(AddressOf(slow->GetControl()), mode);
    // Without FX 2's right nothing changes.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::WithSub(rack_rights::kFx, 1), 0));
    Ticks(3);
    (void)slow->Press();
    wetDial->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(mode), 2);
    EXPECT_EQ(GetCurrentPrmRW().Get(wet), 10);
    // With it back the same controls edit.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::WithSub(rack_rights::kFx, 1), 1));
    Ticks(3);
    // With the right restored, the same button accepts the press and stores 4.
    EXPECT_TRUE(slow->Press());
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(mode), 4);
}

} // namespace
