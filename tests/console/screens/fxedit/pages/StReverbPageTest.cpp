// The stereo reverb's pages in FX EDIT, reached by recalling the preset
// "St.REVERB": fifteen knobs in two rows on REVERB, the switch, ATT and the
// shelving equaliser's cells on EQ; every control edits its parameter of the
// edited unit and nothing without the unit's right.

#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <set>

namespace {

constexpr int kStReverb = 1;
constexpr int kEqSwitch = 15;
// The panel's origin in the page area: the pane at (3, 3), the panel at (7, 10).
constexpr int kPanelX = 3 + 7;
constexpr int kPanelY = 3 + 10;

class StReverbPageTest : public test::FxPresetPageFixture {
protected:
    void Open() { RecallPreset("St.REVERB", kStReverb); }
    void OpenEq()
    {
        Open();
        SoftKey(1);
        ASSERT_EQ(GetEditFxPageServer().GetPage(), 1);
    }
    std::vector<int> Params(const std::vector<CLCDCrsDialSP*>& dials, int unit = 0)
    {
        std::vector<int> params;
        for (CLCDCrsDialSP* dial : dials) params.push_back(ParamOf(dial->GetControl(), unit));
        return params;
    }
};

TEST_F(StReverbPageTest, TheReverbPageShowsFifteenKnobsInTwoRows)
{
    Open();
    ASSERT_NE(PageArea(), nullptr);
    EXPECT_EQ(KeyLabel(0), "REVERB");
    EXPECT_EQ(KeyLabel(1), "EQ");
    EXPECT_EQ(KeyLabel(6), "LIBRARY");
    const auto dials = Dials();
    ASSERT_EQ(dials.size(), 15u);
    EXPECT_EQ(Params(dials), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    struct SRow {
        int top;
        std::vector<int> x;
    };
    const SRow rows[] = {{22, {5, 65, 135, 195, 265, 395, 455}}, {116, {5, 65, 135, 195, 265, 335, 395, 455}}};
    std::size_t i = 0;
    for (const SRow& row : rows) {
        for (int x : row.x) {
            SCOPED_TRACE(i);
            EXPECT_EQ(InPage(dials[i]).x, kPanelX + 86 + x + 14);
            EXPECT_EQ(InPage(dials[i]).y, kPanelY + row.top + 38);
            ++i;
        }
    }
    // The value boxes, 30 pixels under their knobs, take the descriptors' captions.
    auto boxes = test::PanesOf<CLCDPaneVBoxEditFxWS>(PageArea());
    ASSERT_EQ(boxes.size(), 15u);
    std::vector<std::string> captions;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const int n = ParamOf(boxes[k]->GetControl());
        ASSERT_GE(n, 0);
        EXPECT_EQ(InPage(boxes[k]).x, InPage(dials[static_cast<std::size_t>(n)]).x - 14);
        EXPECT_EQ(InPage(boxes[k]).y, InPage(dials[static_cast<std::size_t>(n)]).y + 30);
        captions.emplace_back(boxes[k]->GetCaption());
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"TYPE", "SIZE", "TIME", "Pre Dly", "ER Lev", "DIFFUS", "DENSITY",
                            "GAIN", "FREQ", "GAIN", "FREQ", "FREQ", "WET", "DRY", "BAL"}));
}

TEST_F(StReverbPageTest, EveryKnobEditsItsParameterOnlyWithTheUnitsRight)
{
    Open();
    auto dials = Dials();
    ASSERT_EQ(dials.size(), 15u);
    AllowFx1(false);
    for (std::size_t n = 0; n < dials.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(StepChanges(dials[n]->GetControl(), static_cast<int>(n)));
    }
    AllowFx1(true);
    for (std::size_t n = 0; n < dials.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(StepChanges(dials[n]->GetControl(), static_cast<int>(n)));
    }
}

TEST_F(StReverbPageTest, TheGainKnobsStepLikeTheGainsOfTheEqualiser)
{
    Open();
    const auto dials = Dials();
    ASSERT_EQ(dials.size(), 15u);
    // Both damping gains step as gains do; a frequency beside them does not.
    EXPECT_EQ(&dials[7]->GetControl()->GetStepper(), &UIValueSteppers().gain);
    EXPECT_EQ(&dials[9]->GetControl()->GetStepper(), &UIValueSteppers().gain);
    EXPECT_EQ(&dials[8]->GetControl()->GetStepper(), &UIValueSteppers().normal0);
}

TEST_F(StReverbPageTest, AnotherUnitRebindsTheKnobsToItsParameters)
{
    Open();
    SetType(1, kStReverb);
    PressFxEdit(1);
    ASSERT_NE(PageArea(), nullptr);
    const auto dials = Dials();
    ASSERT_EQ(dials.size(), 15u);
    EXPECT_EQ(Params(dials, 1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(StReverbPageTest, ThePanelDrawsTheReverbBoxAndTheGroupBoxes)
{
    Open();
    const SRect16 area = PageArea()->GetAbsRect();
    const auto at = [&](int x, int y, int colour) {
        return LcdPixelIs(area.left + kPanelX + x, area.top + kPanelY + y, colour);
    };
    EXPECT_TRUE(at(87, 23, 63));   // the REVERB box's title band
    EXPECT_TRUE(at(87, 60, 63));   // its left border
    EXPECT_TRUE(at(90, 45, 67));   // inside it, over the knobs
    EXPECT_TRUE(at(347, 117, 63)); // the HI CUT box's title band
    EXPECT_TRUE(at(603, 200, 63)); // the right side of MIX
    EXPECT_TRUE(at(3, 100, 67));   // the panel left of the boxes
}

TEST_F(StReverbPageTest, TheEqPageHoldsTheSwitchAttAndTheBandCells)
{
    OpenEq();
    const auto buttons = test::PanesOf<CLCDCrsColorBtnSwBF>(PageArea());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(InPage(buttons[0]).x, 3 + 1 + 20);
    EXPECT_EQ(InPage(buttons[0]).y, 3 + 3 + 10);
    EXPECT_EQ(ParamOf(buttons[0]->GetControl()), kEqSwitch);
    // Every control: the switch, ATT and the bands without the shelves' TYPE and Q.
    std::set<int> edited{kEqSwitch};
    for (CLCDCrsDialSP* dial : Dials()) edited.insert(ParamOf(dial->GetControl()));
    for (auto* box : test::PanesOf<CLCDPaneVBoxEditFxWideWS>(PageArea())) edited.insert(ParamOf(box->GetControl()));
    EXPECT_EQ(edited, (std::set<int>{15, 16, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31}));
    EXPECT_EQ(test::PanesOf<CLCDPaneFrameVBoxDSH>(PageArea()).size(), 13u);
    // The cells of the LO-MID column at (268, 48): TYPE, Q, FREQ, GAIN downwards.
    struct SCell {
        int param;
        int x;
        int y;
    };
    const SCell cells[] = {{21, 268, 48}, {24, 268, 89}, {23, 268, 130}, {22, 268, 171}, {19, 149, 130},
        {18, 149, 171}, {16, 20, 171}, {31, 506, 130}};
    for (const SCell& cell : cells) {
        SCOPED_TRACE(cell.param);
        CLCDCrsDialSP* found = nullptr;
        for (CLCDCrsDialSP* dial : Dials()) {
            if (ParamOf(dial->GetControl()) == cell.param) found = dial;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(InPage(found).x, 3 + 1 + cell.x + 5);
        EXPECT_EQ(InPage(found).y, 3 + 3 + cell.y + 6);
        const bool gain = cell.param == 16 || cell.param == 18 || cell.param == 22;
        EXPECT_EQ(&found->GetControl()->GetStepper(),
            gain ? static_cast<CHMIValueStepper*>(&UIValueSteppers().gain) : &UIValueSteppers().normal0);
    }
}

TEST_F(StReverbPageTest, TheOnButtonTogglesTheEqAndShowsItsColour)
{
    OpenEq();
    const auto buttons = test::PanesOf<CLCDCrsColorBtnSwBF>(PageArea());
    ASSERT_EQ(buttons.size(), 1u);
    Put(Prm(kEqSwitch), 0);
    EXPECT_EQ(buttons[0]->GetImageIndex(), 0);
    buttons[0]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(kEqSwitch), 1);
    EXPECT_EQ(buttons[0]->GetImageIndex(), 2);
    // Without the unit's right the button changes nothing.
    AllowFx1(false);
    buttons[0]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(kEqSwitch), 1);
}

TEST_F(StReverbPageTest, TheShelvesTypeAndQStayAsTheyAre)
{
    OpenEq();
    const auto dials = Dials();
    std::vector<std::int32_t> shown;
    for (CLCDCrsDialSP* dial : dials) shown.push_back(dial->GetControl()->GetRaw());
    for (int n : {17, 20, 29, 32}) Put(Prm(n), Get(n) == 0 ? 1 : 0);
    std::vector<std::int32_t> after;
    for (CLCDCrsDialSP* dial : dials) after.push_back(dial->GetControl()->GetRaw());
    EXPECT_EQ(after, shown);
    // A mid band's TYPE steps through the equaliser's types.
    CLCDCrsDialSP* type = nullptr;
    for (CLCDCrsDialSP* dial : dials) {
        if (ParamOf(dial->GetControl()) == 21) type = dial;
    }
    ASSERT_NE(type, nullptr);
    Put(Prm(21), 0);
    EXPECT_TRUE(StepChanges(type->GetControl(), 21));
    EXPECT_EQ(Get(21), 1);
}

// The mid bands' TYPE knobs of both reverbs' EQ pages, over their whole
// range: each step up reaches the next type and its box names it, the ends
// hold, and stepping down comes back the same way.
TEST_F(StReverbPageTest, TheMidBandTypeKnobsStepThroughAllTenTypesOnBothReverbs)
{
    const std::vector<std::string> types{"PEAK", "LSV", "HSV", "LPF1", "HPF1", "LPF2", "HPF2", "BPF", "BEF", "THRU"};
    struct Case {
        const char* preset;
        int type;
        std::vector<int> bandTypes; // LO-MID and HI-MID
    };
    const Case cases[] = {{"St.REVERB", kStReverb, {21, 25}}, {"REVERB+GATE", 2, {19, 23}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        RecallPreset(c.preset, c.type);
        SoftKey(1);
        ASSERT_EQ(GetEditFxPageServer().GetPage(), 1);
        for (int n : c.bandTypes) {
            SCOPED_TRACE(n);
            CLCDCrsDialSP* dial = nullptr;
            for (CLCDCrsDialSP* d : Dials()) {
                if (ParamOf(d->GetControl()) == n) dial = d;
            }
            CLCDPaneValueBox* box = nullptr;
            for (CLCDPaneValueBox* b : test::PanesOf<CLCDPaneValueBox>(PageArea())) {
                if (ParamOf(b->GetControl()) == n) box = b;
            }
            ASSERT_NE(dial, nullptr);
            ASSERT_NE(box, nullptr);
            EXPECT_STREQ(box->GetCaption(), "TYPE");
            Put(Prm(n), 0);
            std::vector<std::string> up{Text(*box)};
            std::vector<std::int32_t> values{Get(n)};
            for (std::size_t step = 1; step < types.size() + 2; ++step) {
                (void)dial->GetControl()->StepValue(1, 0);
                Ticks(3);
                values.push_back(Get(n));
                up.push_back(Text(*box));
            }
            // Ten types, then the top holds.
            for (std::size_t k = 0; k < values.size(); ++k) {
                const std::size_t expected = std::min(k, types.size() - 1);
                EXPECT_EQ(values[k], static_cast<std::int32_t>(expected)) << k;
                EXPECT_EQ(up[k], types[expected]) << k;
            }
            for (std::size_t step = 0; step < types.size() + 1; ++step) {
                (void)dial->GetControl()->StepValue(-1, 0);
                Ticks(3);
            }
            EXPECT_EQ(Get(n), 0);
            EXPECT_EQ(Text(*box), types.front());
        }
        Press(kHostF1 + 7); // CLOSE
    }
}

} // namespace
