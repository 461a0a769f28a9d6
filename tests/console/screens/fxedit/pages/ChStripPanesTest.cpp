// The CH STRIP x2 gate and enhancer blocks in a popup of their own over
// the screen, on a unit running CH STRIP x2: the layout key each side
// builds from its MODE or SEL and the A/B link, the rebuild only on a new
// key, the side-A layout on both sides while linked, and a new unit.

#include "tests/console/screens/fxedit/pages/ChStripTestLayouts.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "tests/console/screens/fxedit/FxEditTestSupport.h"
#include "tests/console/screens/fxedit/pages/FxPresetPageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Layouts = test::CChStripTestLayouts;
constexpr int kType = Layouts::kType;
constexpr int kB = Layouts::kB;
constexpr int kAlgo = Layouts::kAlgo;
const std::vector<int>& kExpanderKnobs = Layouts::kExpanderKnobs;
const std::vector<int>& kGateKnobs = Layouts::kGateKnobs;
const std::vector<int>& kEnhancerKnobs = Layouts::kEnhancerKnobs;
const std::vector<int>& kDeEsserKnobs = Layouts::kDeEsserKnobs;

class ChStripPanesTest : public test::FxEditFixture {
protected:
    explicit ChStripPanesTest(bool ownLayouts = true) : layouts(ownLayouts) {}

    // Unit `unit` runs CH STRIP x2 and is selected, the popup opens over the screen.
    void OpenOn(int unit)
    {
        SetType(unit, kType);
        (void)GetTargetFxServer().Set(unit, -1, false);
        Ticks(3);
        ASSERT_EQ(GetTargetFxServer().GetTarget(), unit);
        (void)OpenWindow(layouts.Popup(), system->GetToolkit().lcdGroup.GetFront());
        Ticks(3);
        popup = nullptr;
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr && popup == nullptr; w = w->GetNext()) {
            if (w->GetTitle() != nullptr && std::string(w->GetTitle()) == Layouts::kTitle) popup = w;
        }
        ASSERT_NE(popup, nullptr);
        gate = test::PanesOf<CLCDPanePrmBlkFxChStripGate>(popup);
        enh = test::PanesOf<CLCDPanePrmBlkFxChStripEnh>(popup);
        ASSERT_EQ(gate.size(), 2u);
        ASSERT_EQ(enh.size(), 2u);
        if (gate[0]->GetSide() != 0) std::swap(gate[0], gate[1]);
        if (enh[0]->GetSide() != 0) std::swap(enh[0], enh[1]);
    }
    void PutAlgo(int unit, int index, int value) { Put(FxPrmAddress(unit, kAlgo, index), value); }
    void PutUnfolded(int unit, int index, int value) { Put(0x0d000002u | unit << 16 | index << 8, value); }
    void Link(int unit, bool on) { Put(FxLinkParamAddress(unit), on ? 1 : 0); }
    // A value past the descriptor's range, as an unchecked image can hold.
    void PutRaw(int unit, int index, int value)
    {
        test::PutUnchecked(0x0d000002u | unit << 16 | index << 8, value);
        Ticks(3);
    }
    // The parameter indexes the block's knobs edit, in build order.
    static std::vector<int> Knobs(CHMIPane* block)
    {
        std::vector<int> found;
        for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(block)) {
            auto* control = dynamic_cast<CPrmListener*>(dial->GetControl());
            found.push_back(control != nullptr ? static_cast<int>(control->GetAddress() >> 8 & 0xFF) : -1);
        }
        return found;
    }
    static std::vector<int> SideB(const std::vector<int>& knobs)
    {
        std::vector<int> b;
        for (int n : knobs) b.push_back(n + kB);
        return b;
    }

    Layouts layouts;
    CHMIWindow* popup = nullptr;
    std::vector<CLCDPanePrmBlkFxChStripGate*> gate;
    std::vector<CLCDPanePrmBlkFxChStripEnh*> enh;

};

// The same popup with the gate layouts the CH STRIP page file registers.
class ChStripGateLayoutsTest : public ChStripPanesTest {
protected:
    ChStripGateLayoutsTest() : ChStripPanesTest(false) {}
};

TEST_F(ChStripGateLayoutsTest, TheGateBlockShowsTheDynamicsKnobsOfItsSidesMode)
{
    OpenOn(0);
    // Threshold, ratio, knee, attack, release; threshold, range, attack, hold, release.
    const std::vector<int> expander{2, 3, 4, 6, 7};
    const std::vector<int> gateKnobs{2, 5, 6, 8, 7};
    struct Case {
        int modeA, modeB, link;
        const std::vector<int>* knobs[2];
        bool sideB[2];
    };
    const Case cases[] = {
        {0, 1, 0, {&expander, &gateKnobs}, {false, true}},
        {1, 0, 0, {&gateKnobs, &expander}, {false, true}},
        {2, 2, 0, {&gateKnobs, &gateKnobs}, {false, true}}, // ducking shows the gate's knobs
        {0, 1, 1, {&expander, &expander}, {false, false}},  // linked: side A's everywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modeA << c.modeB << c.link);
        Link(0, false);
        PutUnfolded(0, fx_chstrip::kGateModeIndex, c.modeA);
        PutUnfolded(0, fx_chstrip::kGateModeIndex + kB, c.modeB);
        Link(0, c.link != 0);
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side);
            EXPECT_EQ(Knobs(gate[side]), c.sideB[side] ? SideB(*c.knobs[side]) : *c.knobs[side]);
            // The threshold steps in gain steps, the others in normal ones; only
            // the attack's box reads the attack table.
            for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(gate[side])) {
                const int n = static_cast<int>(dynamic_cast<CPrmListener*>(dial->GetControl())->GetAddress() >> 8 & 0xFF) % kB;
                CHMIValueStepper& expected = n == 2 ? static_cast<CHMIValueStepper&>(UIValueSteppers().gain)
                                                    : UIValueSteppers().normal0;
                EXPECT_EQ(&dial->GetControl()->GetStepper(), &expected) << n;
            }
            EXPECT_EQ(test::PanesOf<CLCDPaneVBoxEditFxAtkTime>(gate[side]).size(), 1u);
            EXPECT_EQ(test::PanesOf<CLCDPaneVBoxEditFxWS>(gate[side]).size(), 5u);
        }
    }
}

TEST_F(ChStripGateLayoutsTest, TheAttackBoxReadsTheAttackTableAndTheLastKnobKeepsTheFocusOnARightMove)
{
    OpenOn(0);
    Link(0, false);
    PutUnfolded(0, fx_chstrip::kGateModeIndex, 1);
    struct Case {
        int raw;
        const char* text;
    };
    const auto boxes = test::PanesOf<CLCDPaneVBoxEditFxAtkTime>(gate[0]);
    ASSERT_EQ(boxes.size(), 1u);
    for (const Case c : {Case{0, "0.0ms"}, Case{60, "20.0ms"}, Case{124, "800ms"}}) {
        PutAlgo(0, 6, c.raw);
        char text[CLCDPaneValueBox::kTextSize] = {};
        boxes[0]->FormatValue(boxes[0]->GetShownValue(), text);
        EXPECT_STREQ(text, c.text);
    }
    // From the release knob, the last one, a right move stays.
    CLCDCrsDialSP* release = nullptr;
    for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(gate[0])) {
        if ((dynamic_cast<CPrmListener*>(dial->GetControl())->GetAddress() >> 8 & 0xFF) == 7) release = dial;
    }
    ASSERT_NE(release, nullptr);
    CHMICrsGroup* group = release->GetGroup();
    ASSERT_NE(group, nullptr);
    group->SetFocus(release);
    Ticks(2);
    Press(0x0003); // cursor right
    EXPECT_EQ(group->GetFocused(), release);
}

TEST_F(ChStripPanesTest, EachSideBuildsTheLayoutOfItsKey)
{
    OpenOn(0);
    struct Case {
        int gateA, gateB, selA, selB, link;
        int keys[4]; // gate A, gate B, enhancer A, enhancer B
        const std::vector<int>* knobs[4];
        bool sideB[4];
    };
    const Case cases[] = {
        {0, 1, 0, 1, 0, {1, 4, 1, 4}, {&kExpanderKnobs, &kGateKnobs, &kEnhancerKnobs, &kDeEsserKnobs}, {false, true, false, true}},
        {1, 0, 1, 0, 0, {3, 2, 3, 2}, {&kGateKnobs, &kExpanderKnobs, &kDeEsserKnobs, &kEnhancerKnobs}, {false, true, false, true}},
        {2, 2, 0, 0, 0, {5, 6, 1, 2}, {&kGateKnobs, &kGateKnobs, &kEnhancerKnobs, &kEnhancerKnobs}, {false, true, false, true}},
        // Linked: side B shows side A's layout whatever its own choice is.
        {0, 1, 1, 0, 1, {1, 1, 3, 3}, {&kExpanderKnobs, &kExpanderKnobs, &kDeEsserKnobs, &kDeEsserKnobs}, {false, false, false, false}},
        {2, 0, 0, 1, 1, {5, 5, 1, 1}, {&kGateKnobs, &kGateKnobs, &kEnhancerKnobs, &kEnhancerKnobs}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gateA << c.gateB << c.selA << c.selB << c.link);
        Link(0, false);
        PutUnfolded(0, fx_chstrip::kGateModeIndex, c.gateA);
        PutUnfolded(0, fx_chstrip::kGateModeIndex + kB, c.gateB);
        PutUnfolded(0, fx_chstrip::kEnhancerSelIndex, c.selA);
        PutUnfolded(0, fx_chstrip::kEnhancerSelIndex + kB, c.selB);
        Link(0, c.link != 0);
        CLCDPanePrmBlk* blocks[4] = {gate[0], gate[1], enh[0], enh[1]};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blocks[i]->GetStoredMode(), c.keys[i]);
            EXPECT_EQ(Knobs(blocks[i]), c.sideB[i] ? SideB(*c.knobs[i]) : *c.knobs[i]);
        }
    }
}

TEST_F(ChStripPanesTest, ARebuildHappensOnlyWhenTheKeyChanges)
{
    OpenOn(0);
    PutAlgo(0, fx_chstrip::kGateModeIndex, 1); // GATE
    ASSERT_EQ(gate[0]->GetStoredMode(), 3);
    // A mark on the built knob tells a rebuild apart.
    constexpr std::int16_t kMark = 777;
    CHMIPane* first = gate[0]->GetChildren().Head();
    ASSERT_NE(first, nullptr);
    first->SetId(kMark);

    // A parameter the block does not watch, and side B's mode: side A stays as built.
    PutAlgo(0, 5, 40);
    PutUnfolded(0, fx_chstrip::kGateModeIndex + kB, 2);
    ASSERT_NE(gate[0]->GetChildren().Head(), nullptr);
    EXPECT_EQ(gate[0]->GetChildren().Head()->GetId(), kMark);
    EXPECT_EQ(gate[1]->GetStoredMode(), 6);

    // GATE -> DUCKING: key 3 -> 5, the gate's knobs built again.
    PutAlgo(0, fx_chstrip::kGateModeIndex, 2);
    EXPECT_EQ(gate[0]->GetStoredMode(), 5);
    EXPECT_EQ(Knobs(gate[0]), kGateKnobs);
    ASSERT_NE(gate[0]->GetChildren().Head(), nullptr);
    EXPECT_NE(gate[0]->GetChildren().Head()->GetId(), kMark);

    // The link on and off again refolds side B: side A's layout, then its own.
    Link(0, true);
    EXPECT_EQ(gate[1]->GetStoredMode(), 5);
    EXPECT_EQ(Knobs(gate[1]), kGateKnobs);
    Link(0, false);
    EXPECT_EQ(gate[1]->GetStoredMode(), 6);
    EXPECT_EQ(Knobs(gate[1]), SideB(kGateKnobs));
}

TEST_F(ChStripPanesTest, AChoiceWithoutALayoutLeavesTheBlockEmpty)
{
    OpenOn(0);
    ASSERT_EQ(enh[0]->GetStoredMode(), 1);
    ASSERT_FALSE(Knobs(enh[0]).empty());
    PutRaw(0, fx_chstrip::kEnhancerSelIndex, 2);
    EXPECT_EQ(enh[0]->GetStoredMode(), 0);
    EXPECT_EQ(enh[0]->GetChildren().Head(), nullptr);
    PutRaw(0, fx_chstrip::kGateModeIndex, 3);
    EXPECT_EQ(gate[0]->GetStoredMode(), 0);
    EXPECT_EQ(gate[0]->GetChildren().Head(), nullptr);
    // A valid choice builds again.
    PutAlgo(0, fx_chstrip::kEnhancerSelIndex, 1);
    EXPECT_EQ(enh[0]->GetStoredMode(), 3);
    EXPECT_EQ(Knobs(enh[0]), kDeEsserKnobs);
}

TEST_F(ChStripPanesTest, AnotherUnitIsEvaluatedAtOnce)
{
    // Unit 1: side B on De-esser, linked; unit 0: both on Enhancer, unlinked.
    SetType(1, kType);
    PutUnfolded(1, fx_chstrip::kEnhancerSelIndex, 1);
    Link(1, true);
    OpenOn(0);
    ASSERT_EQ(enh[1]->GetStoredMode(), 2);
    ASSERT_EQ(enh[1]->GetLinkAddress(), FxLinkParamAddress(0));

    ASSERT_TRUE(GetTargetFxServer().Set(1, -1, false));
    Ticks(3);
    EXPECT_EQ(enh[1]->GetLinkAddress(), FxLinkParamAddress(1));
    EXPECT_TRUE(enh[1]->IsLinked());
    EXPECT_EQ(enh[0]->GetStoredMode(), 3);
    EXPECT_EQ(enh[1]->GetStoredMode(), 3);
    EXPECT_EQ(Knobs(enh[1]), kDeEsserKnobs);
    // The knobs built for unit 1 edit unit 1.
    for (CLCDCrsDialSP* dial : test::PanesOf<CLCDCrsDialSP>(enh[1])) {
        auto* control = dynamic_cast<CPrmListener*>(dial->GetControl());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetAddress() >> 16 & 0xFF, 1u);
    }
    // Unit 1's link off: side B follows its own choice again.
    Link(1, false);
    PutUnfolded(1, fx_chstrip::kEnhancerSelIndex + kB, 0);
    EXPECT_EQ(enh[1]->GetStoredMode(), 2);
    EXPECT_EQ(Knobs(enh[1]), SideB(kEnhancerKnobs));
}

} // namespace
