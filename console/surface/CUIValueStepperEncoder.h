#pragma once

// The value steppers of encoders, panel faders and parameter controls. The
// encoder stepper is the identity (one step, one raw unit) and the default
// stepper of every parameter control; the level and frequency steppers
// build on it.

#include "console/hmi/CHMIValueStepper.h"

#include <array>
#include <cstdint>
#include <span>

class CUIValueStepperEncoder : public CHMIValueStepper {
public:
    constexpr CUIValueStepperEncoder() noexcept = default;
};

// A level law over a table: a step is a table index, a raw value a level
// in 0.1 dB. Keys and encoders move the raw value by 0.1 dB per step; the
// lowest step is minus infinity.
class CUIValueStepperLevel : public CUIValueStepperEncoder {
public:
    // The fader level range: minus infinity to +10.0 dB.
    static constexpr std::int32_t kLevelMin = -32768;
    static constexpr std::int32_t kLevelMax = 100;

    constexpr CUIValueStepperLevel(
        std::span<const std::int16_t> table, std::int32_t lowest, std::int32_t highest) noexcept
        : m_table(table), m_lowest(lowest), m_highest(highest)
    {}

    // The step below the first level above the value; the top step when none is.
    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override;
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override;
    // The whole table for the fader level range, otherwise both ends mapped.
    [[nodiscard]] SRange32 RangeToIndex(const SRange32& range) override;
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;

    [[nodiscard]] std::int32_t GetLowest() const noexcept { return m_lowest; }
    [[nodiscard]] std::int32_t GetHighest() const noexcept { return m_highest; }

protected:
    [[nodiscard]] std::int32_t TableIndexOf(std::int32_t value) const;
    [[nodiscard]] std::int32_t TableValue(std::int32_t index) const;

private:
    std::span<const std::int16_t> m_table;
    std::int32_t m_lowest;
    std::int32_t m_highest;
};

// The 10-bit fader law (1024 steps).
class CUIValueStepperLevel10 : public CUIValueStepperLevel {
public:
    CUIValueStepperLevel10() noexcept;
};

// The same law in 256 steps: the panel faders' positions.
class CUIValueStepperLevel8 : public CUIValueStepperLevel10 {
public:
    static constexpr std::int32_t kTopStep = 255;

    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override;
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override;
    [[nodiscard]] SRange32 RangeToIndex(const SRange32& range) override;
};

// The 7-bit law of the remote level codes (128 steps).
class CUIValueStepperLevel7 : public CUIValueStepperLevel {
public:
    CUIValueStepperLevel7() noexcept;
};

// 256 frequencies from 20 Hz to 20 kHz, evenly spaced on a log scale.
class CUIValueStepperFreq8 : public CUIValueStepperEncoder {
public:
    static constexpr std::int32_t kStepCount = 256;

    CUIValueStepperFreq8() noexcept;
    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override;
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override;
    [[nodiscard]] SRange32 RangeToIndex(const SRange32& range) override;

private:
    std::array<std::int16_t, kStepCount> m_table{};
};

// The shared instances.
[[nodiscard]] CUIValueStepperEncoder& GetEncoderValueStepper() noexcept;
[[nodiscard]] CUIValueStepperLevel10& GetLevel10ValueStepper() noexcept;
[[nodiscard]] CUIValueStepperLevel8& GetLevel8ValueStepper() noexcept;
[[nodiscard]] CUIValueStepperLevel7& GetLevel7ValueStepper() noexcept;
[[nodiscard]] CUIValueStepperFreq8& GetFreq8ValueStepper() noexcept;
