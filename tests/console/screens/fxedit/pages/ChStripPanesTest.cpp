// The CH STRIP x2 gate and enhancer blocks in a popup of their own over
// the screen, on a unit running CH STRIP x2: the layout key each side
// builds from its MODE or SEL and the A/B link, the rebuild only on a new
// key, the side-A layout on both sides while linked, and a new unit.

#include "tests/console/screens/fxedit/pages/ChStripTestLayouts.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "tests/console/screens/fxedit/FxEditTestSupport.h"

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
        CPrmRW& store = GetCurrentPrmRW();
        SPrmResolved resolved{};
        ASSERT_TRUE(store.Resolve(0x0d000002u | unit << 16 | index << 8, resolved));
        ASSERT_TRUE(store.SetResolved(resolved, value));
        store.OnChanged(resolved, value);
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
