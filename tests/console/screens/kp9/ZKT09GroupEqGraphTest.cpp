// The group EQ graph on the LCD: its bands follow the selected unit's
// group parameters, shelves keep Q 0.1, an unchanged curve starts no
// redraw and a burst of changes is drawn once, 20 ticks after the first.

#include "console/screens/kp9/ZKT09GroupEq.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace test;

// Unit data lives on port 1, and the graph under test is bound to group 11, whose address the
// tests build with Param.
constexpr int kPort = 1;
constexpr int kGroup = 11;

// Port 1 reports units 3 and 5, unit 3 is selected, and a 200 by 100 popup holding one group EQ
// graph pane is opened. The 30 ticks let the first drawing finish, so each test starts with no
// redraw pending; the second test checks this first.
class ZKT09GroupEqGraphTest : public ZKT09ScreenFixture {
protected:
    ZKT09GroupEqGraphTest()
    {
        Report(kPort, {3, 5});
        // The check passes when the selection succeeds or when unit 3 is already the current unit,
        // so either way the tests start on unit 3.
        EXPECT_TRUE(Server().SetPortAndUnit(kPort, 3) || Server().GetUnit() == 3);
        Ticks(3);
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{200}, std::int16_t{100}, "GRAPH",
                               static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneEQGraphZKT09Grp>(std::int16_t{10}, std::int16_t{10}, std::int16_t{17}, std::int16_t{13},
                                       std::int8_t{kGroup});
        b.End().End();
        // The layout is a fixture member because the window is opened from its address and must
        // not outlive it.
        b.BuildInto(layout);
        window = OpenWindow(&layout, nullptr);
        Ticks(30);
    }

    // This dereferences the first pane without a check, so each test asserts the window first.
    [[nodiscard]] CLCDPaneEQGraphZKT09Grp& Graph()
    {
        return *PanesOf<CLCDPaneEQGraphZKT09Grp>(window).front();
    }
    // Group 11's parameter address, placed on port 1 and the given unit, is what PutUnit writes
    // for that unit.
    [[nodiscard]] prm::Address Param(int unit, int parameter)
    {
        return On(Server().MakeGroupPrmAddress(kGroup, parameter, 0), kPort, unit);
    }

    CHMILayout layout;
    CHMIWindow* window = nullptr;
};

// Raw gains are read as tenths of a dB: 60 gives 6.0, -35 gives -3.5 and 150 gives 15. MID FREQ is
// taken in Hz, so 2500 gives 2500. LO at 120 Hz, HI at 10000 Hz and MID Q 2 come from values this
// test never writes.
TEST_F(ZKT09GroupEqGraphTest, BandsFollowTheGroupsParameters)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ZKT09GroupEqAxis().GetCount(), 17);
    PutUnit(Param(3, kp9_eq::kLoGain), 60);
    PutUnit(Param(3, kp9_eq::kMidGain), -35);
    PutUnit(Param(3, kp9_eq::kMidFreq), 2500);
    PutUnit(Param(3, kp9_eq::kHiGain), 150);
    CLCDPaneEQGraphZKT09Grp& graph = Graph();
    const SEQBandPrm lo = graph.Curve(CLCDPaneEQGraph::kLo).GetPrm();
    const SEQBandPrm mid = graph.Curve(CLCDPaneEQGraph::kLoMid).GetPrm();
    const SEQBandPrm hi = graph.Curve(CLCDPaneEQGraph::kHi).GetPrm();
    EXPECT_EQ(lo.gain, CFix15::FromDouble(6.0));
    EXPECT_EQ(lo.freq, CFix15::FromInt(120));
    EXPECT_EQ(mid.gain, CFix15::FromDouble(-3.5));
    EXPECT_EQ(mid.freq, CFix15::FromInt(2500));
    EXPECT_EQ(mid.q, CFix15::FromInt(2));
    EXPECT_EQ(hi.gain, CFix15::FromInt(15));
    EXPECT_EQ(hi.freq, CFix15::FromInt(10000));
    // The shelves' unused Q is the clamped 0.
    EXPECT_EQ(lo.q.Raw(), SEQBandPrm::kQMinRaw);
    EXPECT_EQ(hi.q.Raw(), SEQBandPrm::kQMinRaw);
    // The MID band is computed with the PKG2 calculator, and the curve is drawn in the EQ curve
    // colour.
    EXPECT_EQ(graph.Curve(CLCDPaneEQGraph::kLoMid).GetCalc(), &GetEQGraphCalc(kEQCurvePKG2));
    EXPECT_EQ(graph.GetCurveColor(), kLCDColorEqCurve);
}

// Neither unit has had a write, so unit 5's group EQ matches unit 3's and switching to it leaves
// the curve unchanged.
TEST_F(ZKT09GroupEqGraphTest, AnotherUnitWithTheSameEqStartsNoRedraw)
{
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Graph().IsRedrawCounting());
    ASSERT_TRUE(Server().SetPortAndUnit(kPort, 5));
    Ticks(1);
    EXPECT_FALSE(Graph().IsRedrawCounting());
    // A unit whose MID FREQ differs does.
    PutUnit(Param(3, kp9_eq::kMidFreq), 400);
    // Unit 3 is written while unit 5 is selected, and 30 ticks pass, so any redraw counting seen
    // after switching back comes from the switch to a different curve.
    Ticks(30);
    ASSERT_TRUE(Server().SetPortAndUnit(kPort, 3));
    Ticks(1);
    EXPECT_TRUE(Graph().IsRedrawCounting());
}

TEST_F(ZKT09GroupEqGraphTest, ABurstWithinTwentyTicksIsDrawnOnce)
{
    ASSERT_NE(window, nullptr);
    // SetClamped writes through the current unit's parameter store. With unit 3 selected, the
    // graph sees the change one tick later.
    ASSERT_TRUE(GetCurZKT09PrmRW().SetClamped(Param(3, kp9_eq::kMidFreq), 1250));
    Ticks(1);
    ASSERT_TRUE(Graph().IsRedrawCounting());
    Ticks(9);
    EXPECT_TRUE(Graph().IsRedrawCounting());
    ASSERT_TRUE(GetCurZKT09PrmRW().SetClamped(Param(3, kp9_eq::kMidFreq), 1330));
    Ticks(1);
    // The second change does not restart the wait: the curve is drawn 20 ticks after the first.
    EXPECT_TRUE(Graph().IsRedrawCounting());
    // Ticks run 1 + 9 after the first change, then 1 + 11 after the second, 22 in all. That is
    // past the 20-tick wait from the first change, but short of 20 ticks from the second at tick
    // 10.
    Ticks(11);
    EXPECT_FALSE(Graph().IsRedrawCounting());
    // Only one redraw happens, and it shows the latest value, 1330, not the 1250 pending when the
    // wait began.
    EXPECT_EQ(Graph().Curve(CLCDPaneEQGraph::kLoMid).GetPrm().freq, CFix15::FromInt(1330));
}

} // namespace

namespace {

using namespace test;

// EDIT EQ is a global shared by every group mix screen. It is set to 1 before the graph is built
// and put back to 0 afterwards so that other tests start in the mix view.
class ZKT09GroupEqCursorTest : public ZKT09ScreenFixture {
protected:
    ZKT09GroupEqCursorTest()
    {
        ZKT09GroupMixEqEdit() = 1;
        Report(1, {3});
        EXPECT_TRUE(Server().SetPortAndUnit(1, 3) || Server().GetUnit() == 3);
        (void)Server().SetGroup(0);
        Ticks(3);
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{200}, std::int16_t{100}, "GRAPH",
                               static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDCrsEQGraphZKT09Grp>(std::int16_t{10}, std::int16_t{10}, std::int16_t{17}, std::int16_t{13},
                                      std::int8_t{11});
        b.End().End();
        b.BuildInto(layout);
        window = OpenWindow(&layout, nullptr);
        Ticks(30);
    }
    ~ZKT09GroupEqCursorTest() override { ZKT09GroupMixEqEdit() = 0; }

    CHMILayout layout;
    CHMIWindow* window = nullptr;
};

// The cursor pane is built at 17 by 13 but measures 19 by 15, one pixel more on each side. The
// first focusable pane takes focus and selects its group. ENTER flips EDIT EQ between 1 and 0.
TEST_F(ZKT09GroupEqCursorTest, FocusSelectsTheGroupAndEnterSwitchesTheView)
{
    ASSERT_NE(window, nullptr);
    auto* graph = PanesOf<CLCDCrsEQGraphZKT09Grp>(window).front();
    EXPECT_EQ(graph->Width(), 19);
    EXPECT_EQ(graph->Height(), 15);
    EXPECT_EQ(graph->GetHighlightState(), CHMICursor::kFocused);
    EXPECT_EQ(Server().GetGroup(), 11);
    Press(kHostEnter);
    EXPECT_EQ(ZKT09GroupMixEqEdit(), 0);
    Press(kHostEnter);
    EXPECT_EQ(ZKT09GroupMixEqEdit(), 1);
    // The outline is black, the curve's inside drawn apart from it.
    const SPoint16 at = graph->GetAbsOrigin();
    // Columns 0 and 18 of row 7 are the left and right edges of the 19-pixel pane, and both must
    // be colour 0.
    EXPECT_TRUE(LcdPixelIs(at.x, at.y + 7, 0));
    EXPECT_TRUE(LcdPixelIs(at.x + 18, at.y + 7, 0));
}

} // namespace
