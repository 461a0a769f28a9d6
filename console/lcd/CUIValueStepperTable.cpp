/*
 * Steps a control's raw value through an ascending table of entries, limited to the usable indexes
 * m_lowest..m_highest. Each Step override picks between raw-unit steps and index steps, then
 * reaches the control through TableStep, or through the same lock check, ClampToRaw and
 * StoreSteppedRaw sequence. ValueToIndex, IndexToValue and RangeToIndex map between raw values and
 * usable indexes. The overshoot handed to StoreSteppedRaw records how far a step went past the
 * table ends or the control's raw range.
 */
#include "console/lcd/CUIValueStepperTable.h"

#include "console/hmi/CHMIControl.h"
#include "console/lcd/CUIValueStepper.h"
#include "console/lcd/UILevelTables.h"

#include <algorithm>

namespace {

// The raw value clamped into the control's raw range, the excess added to
// the overshoot.
std::int32_t ClampToRaw(CHMIControl& control, std::int64_t raw, std::int32_t& overshoot)
{
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    control.GetRange(minimum, maximum);
    // std::max keeps the clamp's lower bound at or below its upper bound even when the control
    // reports an inverted range.
    const std::int64_t clamped = std::clamp<std::int64_t>(raw, minimum, std::max(minimum, maximum));
    // An overshoot already set by the table clamp is kept. Only a zero one takes the raw excess:
    // for range 0..100 and raw 130, the result is 100 and the overshoot 30.
    if (overshoot == 0) {
        overshoot = static_cast<std::int32_t>(raw - clamped);
    }
    return static_cast<std::int32_t>(clamped);
}

} // namespace

template <class T>
std::int32_t CUIValueStepperTable<T>::ValueToIndex(std::int32_t value)
{
    // Linear scan from the entry above m_lowest. With entries -800, -700, -600 at indexes 0..2,
    // the value -650 stops at i = 2 and answers 1. Any value below entry 1 answers m_lowest.
    for (std::int32_t i = m_lowest + 1; i <= m_highest; ++i) {
        if (value < Entry(i)) {
            return i - 1;
        }
    }
    return m_highest;
}

template <class T>
std::int32_t CUIValueStepperTable<T>::IndexToValue(std::int32_t index)
{
    // With an empty table both bounds are 0 and Entry answers 0.
    return Entry(std::clamp(index, m_lowest, m_highest));
}

template <class T>
SRange32 CUIValueStepperTable<T>::RangeToIndex(const SRange32& /*range*/)
{
    // The argument is ignored, so the index range never depends on the control's raw range.
    return {m_lowest, m_highest};
}

template <class T>
void CUIValueStepperTable<T>::Step(CHMIControl& control, std::int32_t step, std::int32_t /*extra*/)
{
    // The Shift state is read once per step and passed down as `fine`.
    TableStep(control, step, UIFineStepHeld());
}

template <class T>
void CUIValueStepperTable<T>::TableStep(CHMIControl& control, std::int32_t step, bool fine)
{
    // A locked control is reported and left unchanged.
    if (control.GetLock().CheckAndReport()) {
        return;
    }
    const std::int32_t raw = control.GetRaw();
    std::int32_t overshoot = 0;
    std::int64_t target = 0;
    // Raw-unit steps need both the flag and Shift; otherwise the step counts table indexes.
    if (m_rawSteps && fine) {
        target = static_cast<std::int64_t>(raw) + step;
    } else {
        // Example: entries -800 at 1 and -700 at 2, raw -750. The index is 1; a step down moves it
        // to 2, so 2 - 1 lands on -800 instead of skipping to index 0.
        std::int32_t index = ValueToIndex(raw);
        if (step < 0 && Entry(index) != raw) {
            // Between two entries: one step down lands on the entry below.
            ++index;
        }
        const std::int64_t wanted = static_cast<std::int64_t>(index) + step;
        const std::int64_t reached = std::clamp<std::int64_t>(wanted, m_lowest, m_highest);
        // Example: index 1, step -3, m_lowest 0 gives wanted -2, reached 0, overshoot -2.
        overshoot = static_cast<std::int32_t>(wanted - reached);
        target = Entry(static_cast<std::int32_t>(reached));
        if (step < 0 && target > raw) {
            // Below the lowest usable entry already: a step down never raises it.
            target = raw;
            overshoot = step;
        }
    }
    // A non-zero table overshoot passes through ClampToRaw unchanged.
    const std::int32_t clamped = ClampToRaw(control, target, overshoot);
    control.StoreSteppedRaw(clamped, overshoot);
}

// Explicit instantiation matching the header's extern template, so the template members are
// compiled only here.
template class CUIValueStepperTable<short>;

// ---- CUIValueStepperTableValue<short> ----------------------------------------------

std::int32_t CUIValueStepperTableValue<short>::FineStep(std::int32_t raw, std::int32_t step) const noexcept
{
    // Above the threshold a step down moves 10 units per count but stops at the threshold. With
    // threshold 1000 and raw 1005, step -1 answers -5, landing on 1000.
    if (step < 0 && raw > m_threshold) {
        const std::int64_t coarse = static_cast<std::int64_t>(step) * 10;
        return raw + coarse < m_threshold ? m_threshold - raw : static_cast<std::int32_t>(coarse);
    }
    // The remainder is kept non-negative for negative raw values. Raw 1234 with step 1 answers 6,
    // landing on 1240.
    if (step > 0 && raw >= m_threshold) {
        // A step of 0 (a wheel movement under one notch) changes nothing.
        const std::int32_t rest = ((raw % 10) + 10) % 10;
        return step * 10 - rest;
    }
    // Below the threshold, and for a step down from exactly the threshold, a count is one raw
    // unit.
    return step;
}

void CUIValueStepperTableValue<short>::Step(CHMIControl& control, std::int32_t step, std::int32_t /*extra*/)
{
    const bool fine = UIFineStepHeld();
    if (fine) {
        // The constructor always sets the raw-steps flag, so with Shift held TableStep adds this
        // count directly to the raw value.
        step = FineStep(control.GetRaw(), step);
    }
    TableStep(control, step, fine);
}

// ---- CUIValueStepperLevelTbl ------------------------------------------------------

void CUIValueStepperLevelTbl::Step(CHMIControl& control, std::int32_t step, std::int32_t /*extra*/)
{
    const bool fine = UIFineStepHeld();
    if (fine) {
        const std::int32_t raw = control.GetRaw();
        // The fine step down would leave the finite levels, for example raw -900 with step -10.
        const bool downToOff = step < 0 && raw >= ui::kLevelFirstFinite && raw + step < ui::kLevelFirstFinite;
        // Any raw below the first finite level counts as off, so a step up goes to -905 whatever
        // its size.
        const bool upFromOff = step > 0 && raw < ui::kLevelFirstFinite;
        if (downToOff || upFromOff) {
            // This path bypasses TableStep, so the lock is checked here too.
            if (control.GetLock().CheckAndReport()) {
                return;
            }
            std::int32_t overshoot = 0;
            const std::int32_t target = downToOff ? ui::kLevelMinusInfinity : ui::kLevelFirstFinite;
            const std::int32_t clamped = ClampToRaw(control, target, overshoot);
            control.StoreSteppedRaw(clamped, overshoot);
            return;
        }
    }
    // All other steps, and these two cases without Shift, go through the table.
    TableStep(control, step, fine);
}
