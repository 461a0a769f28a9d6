// The PEQ band listener set: the parameters a band binds and the band
// record its values give the curves.

#include "console/screens/rack/CPrmListenersPeq.h"

#include "tests/console/surface/SurfaceTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PeqBandListenerTest : public testing::Test, public test::CSurfaceFixture {};

TEST(PeqBandRecordTest, ValuesBecomeGainFrequencyAndQInQ15Truncated)
{
    struct SCase {
        std::array<std::int32_t, 5> values; // on, type, gain, freq, Q
        double gainDb;
        int freqHz;
        double q;
    };
    const SCase cases[] = {
        {{1, 0, -150, 1000, 36}, -15.0, 1000, 0.36},
        {{0, 2, 150, 20000, 1600}, 15.0, 20000, 16.0},
        {{1, 4, 7, 20, 100}, 0.7, 20, 1.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.values[2]);
        const SPEQBandParams band = PeqBandRecord(c.values);
        EXPECT_EQ(band.on, c.values[0] != 0);
        EXPECT_EQ(band.type, c.values[1]);
        // Truncated toward zero: never more than one step from the exact value, never beyond it.
        EXPECT_LE(std::abs(band.gain.ToDouble()), std::abs(c.gainDb));
        EXPECT_NEAR(band.gain.ToDouble(), c.gainDb, 1.0 / 32768);
        EXPECT_EQ(band.freq.Raw(), c.freqHz * 32768);
        EXPECT_LE(band.q.ToDouble(), c.q);
        EXPECT_NEAR(band.q.ToDouble(), c.q, 1.0 / 32768);
    }
}

TEST_F(PeqBandListenerTest, ABandBindsItsFiveParametersAndRebindingLeavesTheOldBand)
{
    CPrmListenersPeqGeq set;
    set.SetUnit(1);
    CPrmListener owner;
    set.BindBand(0, &owner);
    for (int i = 0; i < CPrmListenersPeq::kCount; ++i) {
        EXPECT_EQ(set.Address(i), 0x0e010002u | static_cast<prm::Address>(2 + i) << 8);
    }
    set.BindBand(7, &owner);
    for (int i = 0; i < CPrmListenersPeq::kCount; ++i) {
        EXPECT_EQ(set.Address(i), 0x0e010002u | static_cast<prm::Address>(37 + i) << 8);
    }
}

} // namespace
