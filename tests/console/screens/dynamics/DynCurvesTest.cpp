// The transfer curves as point lists, without a window.

#include "console/screens/dynamics/DynCurves.h"

#include "console/screens/channel/ChEditGraphs.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr int kW = 158;
constexpr int kH = 158;

SPoint16 At(double x, double y) { return MapGraphPoint(SRect16{0, 0, kW, kH}, x, y); }

std::pair<int, int> XY(SPoint16 p) { return {p.x, p.y}; }

} // namespace

TEST(DynCurves, AutoGainLiftsOnlyCurvesThatEndBelowMinusSixDb)
{
    struct SCase {
        std::int32_t threshold, ratio;
        bool autoGain;
        double lift;
    };
    const SCase cases[] = {
        {-80, 7, true, 0.0},                        // y1 = 0.9: nothing lifted
        {-400, 12, true, 0.875 - (1.0 / 6 + 5.0 / 6 * 0.0625)}, // 31.5 dB
        {-400, 12, false, 0.0},
        {-400, 13, true, 0.875 - 1.0 / 6}, // infinite ratio: flat above the threshold
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.threshold);
        const SCompCurveShape shape = ComputeCompCurve({c.threshold, c.ratio, 0, 0, c.autoGain ? 1 : 0});
        EXPECT_NEAR(CompAutoGainLift(shape), c.lift, 1e-9);
    }
    EXPECT_NEAR(CompAutoGainLift(ComputeCompCurve({-400, 12, 0, 0, 1})), 0.65625, 1e-9);
}

TEST(DynCurves, AHardKneeHasOneCornerAtTheThreshold)
{
    // Compressor: 1:1 lifted by the gain up to the threshold, then the ratio's slope.
    const SCompCurveShape comp = ComputeCompCurve({-240, 6, 0, 48, 0}); // -24 dB, 2:1, +4.8 dB
    const CurvePoints points = CompCurvePoints(comp, kW, kH);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(XY(points[0]), XY(At(0, 0.1)));
    EXPECT_EQ(XY(points[1]), XY(At(0.5, 0.6)));
    EXPECT_EQ(XY(points[2]), XY(At(1, 0.5 + 0.5 * 0.5 + 0.1)));

    // Limiter at -12 dB: the diagonal to (0.75, 0.75), then flat to the right edge.
    const CurvePoints lmt = LmtCurvePoints(0, ComputeLmtCurve({0, -120, 7, 0, 0, 0}), kW, kH);
    ASSERT_EQ(lmt.size(), 3u);
    EXPECT_EQ(XY(lmt[0]), XY(At(0, 0)));
    EXPECT_EQ(XY(lmt[1]), XY(At(0.75, 0.75)));
    EXPECT_EQ(XY(lmt[2]), XY(At(1, 0.75)));
    // The limiter's compressor type is the compressor curve; other types draw nothing.
    const SLmtCurveValues asComp{1, -240, 6, 0, 48, 0};
    EXPECT_EQ(LmtCurvePoints(1, ComputeLmtCurve(asComp), kW, kH).size(), points.size());
    EXPECT_TRUE(LmtCurvePoints(2, ComputeLmtCurve(asComp), kW, kH).empty());
}

TEST(DynCurves, AKneePointPastTheRightEdgeEndsTheWholeCurve)
{
    // Threshold 0 dB, knee 9: the knee starts 12 dB below the top and runs out of the graph.
    const SCompCurveShape comp = ComputeCompCurve({0, 7, 9, 0, 0});
    const CurvePoints points = CompCurvePoints(comp, kW, kH);
    const int n = static_cast<int>(2 * comp.k * kW);
    ASSERT_GT(points.size(), 2u);
    EXPECT_LT(static_cast<int>(points.size()), n + 1); // the loop stopped early, the last two lines are missing
    EXPECT_GT(points.back().x, kW - 1);
    EXPECT_LE(points[points.size() - 2].x, kW - 1);

    const CurvePoints lmt = LmtCurvePoints(0, ComputeLmtCurve({0, 0, 7, 9, 0, 0}), kW, kH);
    EXPECT_GT(lmt.back().x, kW - 1);
    EXPECT_LT(static_cast<int>(lmt.size()), n + 1);

    // A soft knee below the top: the knee's points, then both segments.
    const SCompCurveShape low = ComputeCompCurve({-240, 7, 9, 0, 0});
    const CurvePoints full = CompCurvePoints(low, kW, kH);
    EXPECT_EQ(static_cast<int>(full.size()), 1 + static_cast<int>(2 * low.k * kW) + 2);
    EXPECT_EQ(XY(full.back()), XY(At(1, low.t + (1 - low.t) * low.s)));
}

TEST(DynCurves, GateAndDuckingMoveTheSegmentBesideTheThreshold)
{
    // GATE at -48 dB with a range of -24 dB: the part below the threshold is lowered.
    SGateCurveShape gate = ComputeGateCurve({1, -480, 6, -240, 0});
    const CurvePoints g = GateCurvePoints(gate, kW, kH);
    ASSERT_EQ(g.size(), 4u);
    const SPoint16 c = At(0.5, 0.25);
    const SPoint16 e = At(0.5, 0.5);
    EXPECT_EQ(XY(g[0]), std::make_pair(static_cast<int>(At(0, 0).x), At(0, 0).y + (c.y - e.y)));
    EXPECT_EQ(XY(g[1]), XY(c));
    EXPECT_EQ(XY(g[2]), XY(e));
    EXPECT_EQ(XY(g[3]), XY(At(1, 1)));

    // DUCKING with range 0 is the plain diagonal.
    SGateCurveShape duck = ComputeGateCurve({2, -240, 6, 0, 0});
    for (const SPoint16 p : GateCurvePoints(duck, kW, kH)) {
        EXPECT_EQ(p.x + 1, kH - p.y) << p.x;
    }
    // The lowest range lies far below the graph, and still fits the point type.
    SGateCurveShape deep = ComputeGateCurve({1, -500, 6, -32768, 0});
    const CurvePoints d = GateCurvePoints(deep, kW, kH);
    EXPECT_GT(d[1].y, 10 * kH);
    SGateCurveShape other = ComputeGateCurve({3, -500, 6, 0, 0});
    EXPECT_TRUE(GateCurvePoints(other, kW, kH).empty());
}

TEST(DynCurves, TheExpandersClippedKneeStaysUntilTheNextRecalculation)
{
    SGateCurveShape shape = ComputeGateCurve({0, 0, 6, 0, 9});
    EXPECT_GT(shape.k, 0.0);
    const CurvePoints first = GateCurvePoints(shape, kW, kH);
    EXPECT_DOUBLE_EQ(shape.k, 0.0); // 1 - t with t = 1
    EXPECT_EQ(XY(first.front()), XY(At(1, 1)));
    EXPECT_EQ(XY(first.back()), XY(At(1 - 0.5, 0))); // 2:1 meets the bottom at t - t s
    const CurvePoints again = GateCurvePoints(shape, kW, kH);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(XY(again[i]), XY(first[i]));
    }
    EXPECT_GT(ComputeGateCurve({0, 0, 6, 0, 9}).k, 0.0);

    // The infinite ratio falls straight down at the threshold.
    SGateCurveShape wall = ComputeGateCurve({0, -480, 13, 0, 0});
    const CurvePoints w = GateCurvePoints(wall, kW, kH);
    EXPECT_EQ(w.back().x, At(0.5, 0).x);
}
