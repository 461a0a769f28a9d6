#pragma once

// Steppers that move a value through an ascending table of values: the
// step index is the table index, lowest to highest usable index. With the
// raw-steps flag and Shift held a step moves the raw value by one unit
// instead, so fine values between the entries can be reached.

#include "console/hmi/CHMIValueStepper.h"

#include <algorithm>
#include <cstdint>
#include <span>

template <class T>
class CUIValueStepperTable : public CHMIValueStepper {
public:
    constexpr CUIValueStepperTable(std::span<const T> table, bool rawStepsWithShift, std::int32_t lowest,
                                   std::int32_t highest) noexcept
        : m_table(table),
          m_rawSteps(rawStepsWithShift),
          m_lowest(std::clamp<std::int32_t>(lowest, 0, LastIndex(table))),
          m_highest(std::clamp<std::int32_t>(highest, m_lowest, LastIndex(table)))
    {
    }

    // The index of the entry at or below the value (lowest below the first
    // usable entry, highest above the last).
    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override;
    // The entry at the index clamped into the usable indexes.
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override;
    // The usable indexes, whatever the raw range.
    [[nodiscard]] SRange32 RangeToIndex(const SRange32& range) override;
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;

    [[nodiscard]] std::span<const T> GetTable() const noexcept { return m_table; }
    [[nodiscard]] bool StepsRawWithShift() const noexcept { return m_rawSteps; }
    [[nodiscard]] std::int32_t GetLowest() const noexcept { return m_lowest; }
    [[nodiscard]] std::int32_t GetHighest() const noexcept { return m_highest; }

protected:
    // The table step itself, `fine` telling whether Shift is held.
    void TableStep(CHMIControl& control, std::int32_t step, bool fine);

private:
    // Usable indexes never lie outside the table (an empty table has index 0 only).
    [[nodiscard]] static constexpr std::int32_t LastIndex(std::span<const T> table) noexcept
    {
        return table.empty() ? 0 : static_cast<std::int32_t>(table.size()) - 1;
    }
    [[nodiscard]] std::int32_t Entry(std::int32_t index) const noexcept
    {
        return m_table.empty() ? 0 : m_table[static_cast<std::size_t>(index)];
    }

    std::span<const T> m_table;
    bool m_rawSteps;
    std::int32_t m_lowest;
    std::int32_t m_highest;
};

extern template class CUIValueStepperTable<short>;

// The usable indexes of a table between two values: the low index is that of
// the first entry at or above `low` (one less when that entry is above it and
// not the first); the high index that of the first entry at or above `high`.
// Both stop at the last entry.
[[nodiscard]] constexpr SRange32 FindTableBounds(std::span<const short> table, std::int32_t low,
                                                 std::int32_t high) noexcept
{
    const auto firstAtOrAbove = [table](std::int32_t value) {
        std::int32_t i = 0;
        const auto last = static_cast<std::int32_t>(table.size()) - 1;
        while (i < last && table[static_cast<std::size_t>(i)] < value) {
            ++i;
        }
        return i;
    };
    std::int32_t lo = firstAtOrAbove(low);
    if (lo > 0 && table[static_cast<std::size_t>(lo)] > low) {
        --lo;
    }
    return {lo, firstAtOrAbove(high)};
}

// A table stepper between two values whose fine steps turn coarse from a
// threshold on: with Shift held, a value at or above the threshold steps by
// 10 units and lands on multiples of 10 (and a step down stops at the
// threshold).
template <class T>
class CUIValueStepperTableValue;

template <>
class CUIValueStepperTableValue<short> : public CUIValueStepperTable<short> {
public:
    static constexpr std::int32_t kDefaultThreshold = 1000;

    constexpr CUIValueStepperTableValue(std::span<const short> table, SRange32 bounds,
                                        std::int32_t threshold = kDefaultThreshold) noexcept
        : CUIValueStepperTable<short>(table, true, bounds.min, bounds.max), m_threshold(threshold)
    {
    }
    // Bounds searched between the two values.
    CUIValueStepperTableValue(std::span<const short> table, std::int32_t low, std::int32_t high,
                              std::int32_t threshold = kDefaultThreshold) noexcept
        : CUIValueStepperTableValue(table, FindTableBounds(table, low, high), threshold)
    {
    }

    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
    [[nodiscard]] std::int32_t GetThreshold() const noexcept { return m_threshold; }

    // The step count with Shift held at the raw value.
    [[nodiscard]] std::int32_t FineStep(std::int32_t raw, std::int32_t step) const noexcept;

private:
    std::int32_t m_threshold;
};

// Fader levels through a level table (first entry minus infinity): with
// Shift held, a step down from the first finite level goes to minus infinity
// and a step up from minus infinity to the first finite level.
class CUIValueStepperLevelTbl : public CUIValueStepperTable<short> {
public:
    using CUIValueStepperTable<short>::CUIValueStepperTable;
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
};
