// The REVERB+GATE pages, reached by recalling the preset "REVERB+GATE": the
// reverb's thirteen knobs, the shelving EQ from parameter 13 on, and the
// gate's switch, GATE/DUCKING choice, knobs and attack box.

#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <set>

namespace {

// Passed with the preset name when the preset is recalled.
constexpr int kReverbGate = 2;
// The cursor-right code that MoveRight hands to MoveFrom.
constexpr std::int32_t kHostRight = 0x0003;

class ReverbGatePageTest : public test::FxPresetPageFixture {
protected:
    // Page 0 is the page shown right after the recall; later pages are reached by their soft key.
    // The assertions stop the helper if the server reports another page or the area is missing.
    void OpenPage(int page)
    {
        RecallPreset("REVERB+GATE", kReverbGate);
        if (page > 0) SoftKey(page);
        ASSERT_EQ(GetEditFxPageServer().GetPage(), page);
        ASSERT_NE(PageArea(), nullptr);
    }
    // Linear search that returns the first dial bound to parameter n, or null if there is none.
    CLCDCrsDialSP* DialOf(int n)
    {
        for (CLCDCrsDialSP* dial : Dials()) {
            if (ParamOf(dial->GetControl()) == n) return dial;
        }
        return nullptr;
    }
    CHMICursor* MoveRight(CHMICursor* cursor) { return MoveFrom(cursor, kHostRight); }
};

TEST_F(ReverbGatePageTest, ThreePagesUnderF1ToF3)
{
    OpenPage(0);
    // Eight soft keys: the three page keys, three blank keys, then LIBRARY and CLOSE.
    const char* labels[] = {"REVERB", "EQ", "GATE", "", "", "", "LIBRARY", "CLOSE"};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(KeyLabel(k), labels[k]);
    }
    // There is no page stream at index 3, so the effect has exactly the three pages labelled
    // above.
    EXPECT_EQ(FxEditPageStream(kReverbGate, 3), nullptr);
    const auto dials = Dials();
    ASSERT_EQ(dials.size(), 13u);
    // Dials 0 to 5 take the upper row's x offsets and dials 6 to 12 the lower row's. For example,
    // dial 7 is at 122 + 65 + 14 = 201, and at y 129 + 38 = 167.
    const int upper[] = {66, 136, 196, 265, 335, 395};
    const int lower[] = {5, 65, 135, 195, 265, 335, 395};
    for (int n = 0; n < 13; ++n) {
        SCOPED_TRACE(n);
        CLCDCrsDialSP* dial = dials[static_cast<std::size_t>(n)];
        EXPECT_EQ(ParamOf(dial->GetControl()), n);
        EXPECT_EQ(InPage(dial).x, 122 + (n < 6 ? upper[n] : lower[n - 6]) + 14);
        EXPECT_EQ(InPage(dial).y, (n < 6 ? 35 : 129) + 38);
    }
    // Dials 6 and 8 share the gain stepper object itself, checked by address.
    EXPECT_EQ(&dials[6]->GetControl()->GetStepper(), &UIValueSteppers().gain);
    EXPECT_EQ(&dials[8]->GetControl()->GetStepper(), &UIValueSteppers().gain);
}

TEST_F(ReverbGatePageTest, RightFromTheEdgeKnobsStaysOrFollowsTheNearestRule)
{
    OpenPage(0);
    ASSERT_NE(DialOf(5), nullptr);
    // Dial 5 ends the upper row, so Right stays on it, while dial 11 has a neighbour. On the gate
    // page dial 37 is last and dial 33 is not.
    EXPECT_EQ(MoveRight(DialOf(5)), DialOf(5));
    EXPECT_NE(MoveRight(DialOf(11)), DialOf(11));
    SoftKey(2);
    ASSERT_NE(DialOf(37), nullptr);
    EXPECT_EQ(MoveRight(DialOf(37)), DialOf(37));
    EXPECT_NE(MoveRight(DialOf(33)), DialOf(33));
}

TEST_F(ReverbGatePageTest, TheEqPageStartsAtParameter13AndLeavesTheShelvesTypeAndQ)
{
    OpenPage(1);
    const auto buttons = test::PanesOf<CLCDCrsColorBtnSwBF>(PageArea());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(ParamOf(buttons[0]->GetControl()), 13);
    // The set is seeded with 13 because the switch is a button, not a dial. Parameters 15, 18 and
    // 27 must have no control at all.
    std::set<int> edited{13};
    for (CLCDCrsDialSP* dial : Dials()) edited.insert(ParamOf(dial->GetControl()));
    EXPECT_EQ(edited, (std::set<int>{13, 14, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29}));
    Put(Prm(13), 0);
    // Each click toggles parameter 13, 0 → 1 → 0, and the lit image is index 2.
    buttons[0]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(13), 1);
    EXPECT_EQ(buttons[0]->GetImageIndex(), 2);
    buttons[0]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(13), 0);
}

TEST_F(ReverbGatePageTest, TheGatePageHoldsTheSwitchTheModeAndTheKnobs)
{
    OpenPage(2);
    const auto buttons = test::PanesOf<CLCDCrsColorBtnSwBF>(PageArea());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(ParamOf(buttons[0]->GetControl()), 31);
    EXPECT_EQ(InPage(buttons[0]).x, 20);
    EXPECT_EQ(InPage(buttons[0]).y, 76);
    const auto dials = Dials();
    ASSERT_EQ(dials.size(), 5u);
    // Offsets from the row's x of 236; all five dials share y 109.
    const int dialX[] = {0, 60, 140, 200, 260};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ParamOf(dials[static_cast<std::size_t>(k)]->GetControl()), 33 + k);
        EXPECT_EQ(InPage(dials[static_cast<std::size_t>(k)]).x, 236 + dialX[k]);
        EXPECT_EQ(InPage(dials[static_cast<std::size_t>(k)]).y, 109);
    }
    // The first value box lies at (-14, 30) of the row.
    const auto boxes = test::PanesOf<CLCDPaneVBoxEditFxWS>(PageArea());
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(InPage(boxes[0]).x, 236 - 14);
    EXPECT_EQ(InPage(boxes[0]).y, 109 + 30);
    // The page background shows above and below the 99-pixel gate panel.
    const SRect16 area = PageArea()->GetAbsRect();
    // Colour 66 must show both above the panel and two rows below its 99-row height, while colour
    // 67 lies inside it.
    EXPECT_TRUE(LcdPixelIs(area.left + 300, area.top + 60, 66));
    EXPECT_TRUE(LcdPixelIs(area.left + 300, area.top + 67 + 99 + 2, 66));
    EXPECT_TRUE(LcdPixelIs(area.left + 600, area.top + 67 + 50, 67));
}

TEST_F(ReverbGatePageTest, DuckingWritesOneAndGateZero)
{
    OpenPage(2);
    auto radios = test::PanesOf<CLCDCrsRadioBlue>(PageArea());
    ASSERT_EQ(radios.size(), 2u);
    // Sorting by top makes radios[0] the upper button and radios[1] the lower one, whatever order
    // PanesOf returns.
    std::sort(radios.begin(), radios.end(), [](auto* a, auto* b) { return a->GetAbsRect().top < b->GetAbsRect().top; });
    EXPECT_EQ(ParamOf(radios[1]->GetControl()), 32);
    Put(Prm(32), 0);
    EXPECT_EQ(radios[0]->GetImageIndex(), 1);
    radios[1]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(32), 1);
    EXPECT_EQ(radios[0]->GetImageIndex(), 0);
    EXPECT_EQ(radios[1]->GetImageIndex(), 1);
    // Without the unit's right GATE changes nothing.
    AllowFx1(false);
    radios[0]->OnClick();
    Ticks(3);
    EXPECT_EQ(Get(32), 1);
}

TEST_F(ReverbGatePageTest, TheAttackBoxShowsTheTableTimeInMilliseconds)
{
    OpenPage(2);
    const auto boxes = test::PanesOf<CLCDPaneVBoxEditFxAtkTime>(PageArea());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ParamOf(boxes[0]->GetControl()), 35);
    const struct {
        int raw;
        const char* text;
    } cases[] = {{0, "0.0ms"}, {60, "20.0ms"}, {124, "800ms"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        Put(Prm(35), c.raw);
        char text[CLCDPaneValueBox::kTextSize] = {};
        boxes[0]->FormatValue(boxes[0]->GetShownValue(), text);
        EXPECT_STREQ(text, c.text);
    }
}

} // namespace
