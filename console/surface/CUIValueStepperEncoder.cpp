/*
 * Maps control raw values to step indices and back for encoders, faders, remote level codes and
 * frequencies, and hands out one shared stepper of each kind. The level steppers look values up in
 * an ascending level table through TableIndexOf and TableValue. The 8-bit variant reuses the fader
 * table at every fourth entry, and the frequency stepper fills its own log-spaced table when it is
 * constructed. Step moves a control's raw value in raw units and snaps the lowest step to the
 * control's minimum.
 */
#include "console/surface/CUIValueStepperEncoder.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICtrlLock.h"
#include "console/lcd/UILevelTables.h"
#include "console/surface/UIFaderLevelTable.h"

#include <algorithm>
#include <cmath>

namespace {

// constinit makes the encoder stepper constant-initialized, so it exists before any dynamic
// initialization runs; the other steppers are built on their getter's first call.
constinit CUIValueStepperEncoder g_encoderStepper;

constexpr std::int32_t kTableTop = static_cast<std::int32_t>(ui::kFaderLevelCount) - 1;

} // namespace

// ---- CUIValueStepperLevel ---------------------------------------------------------

std::int32_t CUIValueStepperLevel::TableIndexOf(std::int32_t value) const
{
    // A linear scan that expects the table in ascending order; it starts at 1, so any value below
    // entry 1 lands on index 0.
    for (std::int32_t i = 1; i <= m_highest; ++i) {
        if (TableValue(i) > value) {
            return i - 1;
        }
    }
    return m_highest;
}

std::int32_t CUIValueStepperLevel::TableValue(std::int32_t index) const
{
    // Out-of-range indices are clamped to the table's ends, so they are never read past them.
    return m_table[static_cast<std::size_t>(std::clamp(index, m_lowest, m_highest))];
}

std::int32_t CUIValueStepperLevel::ValueToIndex(std::int32_t value) { return TableIndexOf(value); }

std::int32_t CUIValueStepperLevel::IndexToValue(std::int32_t index) { return TableValue(index); }

SRange32 CUIValueStepperLevel::RangeToIndex(const SRange32& range)
{
    // The full fader range is answered with the table's own ends, without looking up -32768 and
    // 100.
    if (range.min == kLevelMin && range.max == kLevelMax) {
        return {m_lowest, m_highest};
    }
    return {ValueToIndex(range.min), ValueToIndex(range.max)};
}

// One raw unit per step: from minus infinity the first step lands just on
// the first finite level, and a step into the lowest step is minus infinity.
void CUIValueStepperLevel::Step(CHMIControl& control, std::int32_t step, std::int32_t /*extra*/)
{
    if (control.GetLock().CheckAndReport()) {
        return;
    }
    std::int32_t lowStep = 0;
    std::int32_t highStep = 0;
    control.GetStepRange(lowStep, highStep);
    std::int32_t rawMin = 0;
    std::int32_t rawMax = 0;
    control.GetRange(rawMin, rawMax);
    const std::int32_t raw = control.GetRaw();
    // When the raw value sits on the lowest step, stepping starts one unit below the value of step
    // 1, so a step of +1 lands exactly on step 1's value.
    const std::int32_t start = ValueToIndex(raw) == lowStep ? IndexToValue(1) - 1 : raw;
    std::int32_t next = std::clamp(start + step, rawMin, rawMax);
    // Any result that falls back into the lowest step is forced to rawMin: from step 1's value V,
    // a step of -1 gives V - 1, which maps to the lowest step and becomes rawMin.
    if (ValueToIndex(next) == lowStep) {
        next = rawMin;
    }
    control.StoreSteppedRaw(next, 0);
}

CUIValueStepperLevel10::CUIValueStepperLevel10() noexcept
    : CUIValueStepperLevel(ui::FaderLevelTable(), 0, kTableTop)
{
}

// Each 8-bit step covers four table entries, so table index 41 gives step 10.
std::int32_t CUIValueStepperLevel8::ValueToIndex(std::int32_t value) { return TableIndexOf(value) / 4; }

std::int32_t CUIValueStepperLevel8::IndexToValue(std::int32_t index)
{
    // Step n reads entry 4n, so step 10 gives entry 40; the top step reads the table's last entry
    // and not entry 1020.
    return TableValue(index >= kTopStep ? kTableTop : 4 * index);
}

SRange32 CUIValueStepperLevel8::RangeToIndex(const SRange32& /*range*/) { return {0, kTopStep}; }

CUIValueStepperLevel7::CUIValueStepperLevel7() noexcept
    : CUIValueStepperLevel(ui::Level7Table(), 0, static_cast<std::int32_t>(ui::kLevel7Count) - 1)
{
}

// ---- CUIValueStepperFreq8 ---------------------------------------------------------

CUIValueStepperFreq8::CUIValueStepperFreq8() noexcept
{
    // Entry 0 is fixed at 20; the cast below also truncates entry 1 to 20.
    m_table[0] = 20;
    for (std::int32_t i = 1; i < kStepCount; ++i) {
        // The exponent runs from -254/255 at i = 1 up to 0 at i = 255, so entries climb to 20000
        // by a constant ratio; i = 128 gives 20000 x 1000^(-127/255), truncated to 641.
        const double exponent = static_cast<double>(i - (kStepCount - 1)) / (kStepCount - 1);
        m_table[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(20000.0 * std::pow(1000.0, exponent));
    }
}

std::int32_t CUIValueStepperFreq8::ValueToIndex(std::int32_t value)
{
    for (std::int32_t i = 1; i < kStepCount; ++i) {
        // The first entry above the value ends the scan; a value at or above the last entry maps
        // to 255.
        if (value < m_table[static_cast<std::size_t>(i)]) {
            return i - 1;
        }
    }
    return kStepCount - 1;
}

std::int32_t CUIValueStepperFreq8::IndexToValue(std::int32_t index)
{
    return m_table[static_cast<std::size_t>(std::clamp(index, 0, kStepCount - 1))];
}

SRange32 CUIValueStepperFreq8::RangeToIndex(const SRange32& range)
{
    return {ValueToIndex(range.min), ValueToIndex(range.max)};
}

// ---- the shared instances -----------------------------------------------------------

CUIValueStepperEncoder& GetEncoderValueStepper() noexcept { return g_encoderStepper; }

CUIValueStepperLevel10& GetLevel10ValueStepper() noexcept
{
    static CUIValueStepperLevel10 stepper;
    return stepper;
}

CUIValueStepperLevel8& GetLevel8ValueStepper() noexcept
{
    static CUIValueStepperLevel8 stepper;
    return stepper;
}

CUIValueStepperLevel7& GetLevel7ValueStepper() noexcept
{
    static CUIValueStepperLevel7 stepper;
    return stepper;
}

CUIValueStepperFreq8& GetFreq8ValueStepper() noexcept
{
    static CUIValueStepperFreq8 stepper;
    return stepper;
}
