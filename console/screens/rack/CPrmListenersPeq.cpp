/*
 * Binds the five listeners of one PEQ band of a GEQ unit to their parameters, and turns the five
 * values read from them into the band record that the EQ curves draw.
 */
#include "console/screens/rack/CPrmListenersPeq.h"

#include "console/lcd/SEQBandPrm.h"
#include "console/params/CTargetRack.h"
#include "console/params/PrmNumbers.h"

namespace {

// Band b's five members use sub-indexes 5b + 2 to 5b + 6 of the unit's algorithm parameter.
constexpr int kFirstBandSub = 2;

// value / divisor in Q15, truncated toward zero.
[[nodiscard]] CFix15 Ratio(std::int32_t value, std::int32_t divisor)
{
    // The product is taken in 64 bits so it cannot overflow before the division. For example, a
    // gain of 35 with divisor 10 gives 3.5 in Q15.
    const std::int64_t raw = static_cast<std::int64_t>(value) * CFix15::kOne / divisor;
    return CFix15::FromRaw(static_cast<std::int32_t>(raw));
}

} // namespace

void CPrmListenersPeqGeq::BindBand(int band, CPrmListener* owner)
{
    // Every member reports to the same owner, so a change to any of the five parameters reaches
    // the owner.
    for (int i = 0; i < kCount; ++i) {
        Member(i).SetOwner(owner);
        (void)Member(i).BindAddress(GeqParamAddress(m_unit, prm::kUnitAlgo, band * kCount + kFirstBandSub + i));
    }
}

SPEQBandParams PeqBandRecord(const std::array<std::int32_t, CPrmListenersPeq::kCount>& values)
{
    SEQBandPrm band;
    band.SetGain(Ratio(values[CPrmListenersPeq::kGain], 10));
    band.SetFreq(Ratio(values[CPrmListenersPeq::kFreq], 1));
    band.SetQ(Ratio(values[CPrmListenersPeq::kQ], 100));
    SPEQBandParams record;
    // Any nonzero value counts as on.
    record.on = values[CPrmListenersPeq::kOn] != 0;
    record.type = values[CPrmListenersPeq::kType];
    record.gain = band.gain;
    record.freq = band.freq;
    record.q = band.q;
    return record;
}

void ReadBand(CPrmListenersPeq& set, SPEQBandParams& record)
{
    std::array<std::int32_t, CPrmListenersPeq::kCount> values{};
    for (int i = 0; i < CPrmListenersPeq::kCount; ++i) {
        values[static_cast<std::size_t>(i)] = set.Value(i);
    }
    record = PeqBandRecord(values);
}
