#pragma once

// Calibration of one fader as kept in the flash configuration record: the
// readings at the law points -inf, -20 dB, 0 dB and +10 dB (host order).

#include <array>
#include <cstdint>

struct SFaderCal {
    std::array<int16_t, 4> b{};
};
static_assert(sizeof(SFaderCal) == 8);

inline constexpr int kFaderCalCount = 17;

// The four law points as 10-bit fader positions (8-bit law positions x 4).
inline constexpr SFaderCal FaderCalDefaults{{0, 408, 776, 1020}};

inline void SetFaderCalDefaults(SFaderCal& record) noexcept
{
    record = FaderCalDefaults;
}

// Receiver of the calibration records, so the configuration record can hand
// them on without knowing who builds the tables.
class CFaderCalTarget {
public:
    virtual ~CFaderCalTarget() = default;
    // records: kFaderCalCount entries, or null to rebuild from the current ones.
    virtual void SetCalibration(const SFaderCal* records, bool immediately) = 0;
};
