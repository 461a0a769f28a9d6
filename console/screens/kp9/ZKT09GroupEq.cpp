#include "console/screens/kp9/ZKT09GroupEq.h"

#include "console/hmi/CHMIControl.h"
#include "console/lcd/CUIValueStepper.h"

CUIValueStepperZKT09EqFreq::CUIValueStepperZKT09EqFreq() noexcept
    : CUIValueStepperTable<short>(ZKT09EqFreqTable(), true, kp9_eq::kFirstIndex, kp9_eq::kLastIndex)
{
}

std::int32_t CUIValueStepperZKT09EqFreq::FineAmount(std::int32_t value, std::int32_t step) noexcept
{
    using kp9_eq::kCoarseThreshold;
    using kp9_eq::kFineThreshold;
    if (step >= 0) {
        // Up: to the next multiple of the step size first.
        if (value >= kCoarseThreshold) return step * 100 - value % 100;
        if (value >= kFineThreshold) return step * 10 - value % 10;
        return step;
    }
    // Down: no snapping, but never past the threshold below in one go.
    if (value > kCoarseThreshold) {
        return value + step * 100 <= kCoarseThreshold - 1 ? kCoarseThreshold - value : step * 100;
    }
    if (value > kFineThreshold) {
        return value + step * 10 < kFineThreshold ? kFineThreshold - value : step * 10;
    }
    return step;
}

void CUIValueStepperZKT09EqFreq::Step(CHMIControl& control, std::int32_t step, std::int32_t /*extra*/)
{
    const bool fine = StepsRawWithShift() && UIFineStepHeld();
    TableStep(control, fine ? FineAmount(control.GetRaw(), step) : step, fine);
}

CUIValueStepperZKT09EqFreq& ZKT09EqFreqStepper() noexcept
{
    static CUIValueStepperZKT09EqFreq stepper;
    return stepper;
}
