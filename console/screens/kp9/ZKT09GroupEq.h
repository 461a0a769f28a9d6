#pragma once

// The group EQ's MID FREQ dial stepper: table steps over the group EQ
// frequencies (20 Hz to 20 kHz), and with the host's Shift held fine steps
// of 1 Hz below 1 kHz, 10 Hz from 1 kHz and 100 Hz from 10 kHz, an upward
// fine step first landing on the next multiple of its size.

#include "console/lcd/CUIValueStepperTable.h"

#include <cstdint>
#include <span>

namespace kp9_eq {
inline constexpr std::int32_t kFirstIndex = 20;
inline constexpr std::int32_t kLastIndex = 140;
inline constexpr std::int32_t kFineThreshold = 1000;
inline constexpr std::int32_t kCoarseThreshold = 10000;
} // namespace kp9_eq

// The 149 entries: indexes 0-19 hold 0-19, 20-140 the frequencies the dial
// steps through, 141-148 frequencies above its range.
[[nodiscard]] std::span<const short> ZKT09EqFreqTable() noexcept;

class CUIValueStepperZKT09EqFreq : public CUIValueStepperTable<short> {
public:
    CUIValueStepperZKT09EqFreq() noexcept;

    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
    // A fine step of `step` notches from `value`, in hertz.
    [[nodiscard]] static std::int32_t FineAmount(std::int32_t value, std::int32_t step) noexcept;
};

// The one stepper of every MID FREQ dial.
[[nodiscard]] CUIValueStepperZKT09EqFreq& ZKT09EqFreqStepper() noexcept;
