#pragma once

// The values of one EQ band as the curves use them: frequency in Hz, gain in
// dB and Q, all CFix15; the setters clamp into the ranges the curves handle.

#include "console/runtime/CFix15.h"

struct SEQBandPrm {
    static constexpr std::int32_t kFreqMinRaw = 20 * 32768;
    static constexpr std::int32_t kFreqMaxRaw = 20000 * 32768;
    static constexpr std::int32_t kGainMinRaw = -20 * 32768;
    static constexpr std::int32_t kGainMaxRaw = 20 * 32768;
    static constexpr std::int32_t kQMinRaw = 3276; // 0.1, truncated
    static constexpr std::int32_t kQMaxRaw = 20 * 32768;

    CFix15 freq = CFix15::FromInt(20);
    CFix15 gain = CFix15::FromInt(0);
    CFix15 q = CFix15::FromInt(2);

    void SetFreq(CFix15 hz) noexcept { freq = Clamp(hz, kFreqMinRaw, kFreqMaxRaw); }
    void SetGain(CFix15 db) noexcept { gain = Clamp(db, kGainMinRaw, kGainMaxRaw); }
    void SetQ(CFix15 value) noexcept { q = Clamp(value, kQMinRaw, kQMaxRaw); }

    friend bool operator==(const SEQBandPrm&, const SEQBandPrm&) = default;

private:
    static constexpr CFix15 Clamp(CFix15 v, std::int32_t lo, std::int32_t hi) noexcept
    {
        if (v.Raw() < lo) {
            return CFix15::FromRaw(lo);
        }
        if (v.Raw() > hi) {
            return CFix15::FromRaw(hi);
        }
        return v;
    }
};
