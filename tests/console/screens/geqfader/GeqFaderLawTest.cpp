// The fader law of the GEQ bands on the console faders: two linear halves
// around the pivot 127, the toolkit's rounding, and the half-decibel snap
// that truncates toward zero.

#include "console/screens/geqfader/CLCDWinPopupGeqFader.h"
#include "console/screens/geqfader/GeqOnFader.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a fader position with its gain; SCOPED_TRACE tags any failure with the position
// so the failing case can be seen.
TEST(GeqFaderLawTest, PositionsMapOntoTheGainRangeAroundThePivot)
{
    struct Case {
        int position;
        int gain;
    };
    // The cases fit a lower half of 127 steps and an upper half of 128. Position 64 gives -150 +
    // 64*150/127 = -74.4, rounded to -74. Position 191 lies 64 steps above the pivot and gives
    // 64*150/128 = 75.
    const Case cases[] = {{127, 0}, {0, -150}, {255, 150}, {64, -74}, {126, -1}, {128, 1}, {191, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(GeqFaderToGain(c.position, -150, 150), c.gain);
    }
}

TEST(GeqFaderLawTest, GainsMapBackOntoTheFaderScale)
{
    struct Case {
        int gain;
        int position;
    };
    // The inverse rounds to the nearest position: -75 is half the lower range, 127*0.5 = 63.5,
    // which gives 64, and -1 gives 127 - 127/150 = 126.15, which gives 126.
    const Case cases[] = {{0, 127}, {-150, 0}, {150, 255}, {-75, 64}, {75, 191}, {-1, 126}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        EXPECT_EQ(GeqGainToFader(c.gain, -150, 150), c.position);
    }
}

TEST(GeqFaderLawTest, EqualSpansMapByOffsetAndTheSnapTruncatesTowardZero)
{
    EXPECT_EQ(MapValueRounded(10, 5, 15, 100, 110), 105);
    // A source range of a single value, 3 to 3, yields the start of the target range instead of
    // dividing by a zero span.
    EXPECT_EQ(MapValueRounded(3, 3, 3, 7, 9), 7);
    // Each gain truncates toward zero to a multiple of 5, so -74 becomes -70 and both 3 and -3
    // become 0.
    const int cases[][2] = {{-74, -70}, {7, 5}, {-7, -5}, {-3, 0}, {3, 0}, {150, 150}, {-150, -150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(SnapHalfDb(c[0]), c[1]);
    }
}

TEST(GeqFaderLawTest, RangesAndLabels)
{
    EXPECT_EQ(GeqOnFaderRangeStart(0), 0);
    EXPECT_EQ(GeqOnFaderRangeStart(1), 0);
    EXPECT_EQ(GeqOnFaderRangeStart(2), 8);
    EXPECT_EQ(GeqOnFaderRangeStart(3), 15);
    EXPECT_STREQ(GeqBandLabel(8), "125");
    EXPECT_STREQ(GeqBandLabel(17), "1k");
    EXPECT_STREQ(GeqBandLabel(23), "4k");
    EXPECT_STREQ(GeqBandLabel(30), "20k");
    // Labels exist only for bands 0 through 30; an index outside that range gives null.
    EXPECT_EQ(GeqBandLabel(31), nullptr);
    EXPECT_EQ(GeqBandLabel(-1), nullptr);
}

} // namespace
