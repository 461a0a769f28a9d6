/*
 * Adjusts an encoder's step count, then passes it with the same control and extra to
 * CHMIValueStepper::Step, which keeps the range handling. Whether Shift is held picks the coarse
 * or fine step, and each stepper adds its own scaling, detents or snap. The only shared state is
 * the strips-per-layer function pointer.
 */
#include "console/lcd/CUIValueStepper.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmNumbers.h"

#include <cstdlib>

namespace {

constexpr int kDefaultStripsPerLayer = 16;

StripsPerLayerFn g_stripsPerLayer = nullptr;

// Rounds toward minus infinity to a multiple of unit (unit > 0), for
// negative values too.
constexpr std::int32_t FloorToMultiple(std::int32_t value, std::int32_t unit) noexcept
{
    // C++ % keeps the dividend's sign, so a negative rest needs one more unit down: -25 with unit
    // 10 gives -30, 25 gives 20, -30 stays.
    const std::int32_t rest = value % unit;
    return rest < 0 ? value - rest - unit : value - rest;
}

} // namespace

bool UIFineStepHeld()
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    return keys != nullptr && keys->IsHostShiftDown();
}

// ---- CUIValueStepperNormal --------------------------------------------------------

void CUIValueStepperNormal::Step(CHMIControl& control, std::int32_t step, std::int32_t extra)
{
    const bool fine = UIFineStepHeld();
    if ((m_mode == 1 && fine) || (m_mode == 2 && !fine)) {
        step *= 10;
    }
    CHMIValueStepper::Step(control, step, extra);
}

// ---- CUIValueStepperAccele --------------------------------------------------------

void CUIValueStepperAccele::Step(CHMIControl& control, std::int32_t step, std::int32_t extra)
{
    if (UIFineStepHeld()) {
        // Taken in 64 bits so the lowest int32 has an absolute value. For 250 with divisor 1 the
        // decade reaches 1000 and the scale is 100; 5 gives scale 1, so the step is x10.
        const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(control.GetValueIndex()));
        std::int64_t decade = 10;
        while (decade <= magnitude) {
            decade *= 10;
        }
        const std::int64_t scale = decade / (10 * static_cast<std::int64_t>(m_divisor));
        step *= scale > 1 ? static_cast<std::int32_t>(scale) : 10;
    }
    CHMIValueStepper::Step(control, step, extra);
}

// ---- CUIValueStepperPan -----------------------------------------------------------

std::int32_t CUIValueStepperPan::ScaleStep(std::int32_t value, std::int32_t step, bool fine) const noexcept
{
    if (fine) {
        return step;
    }
    std::int32_t s = step * 5;
    if (!m_detents) {
        return s;
    }
    // Each detent cuts the coarse step to land on its point: 62 going up gets 2 to reach 64, 2
    // gets 2 to reach 4, and 125 going down gets -1 to reach 124.
    if (s > 0) {
        if (value < kCentre && value + s > kCentre) {
            s = kCentre - value;
        }
        if (value <= 3 && value + s > 4) {
            s = 4 - value;
        }
    } else if (s < 0) {
        if (value > kCentre && value + s < kCentre) {
            s = kCentre - value;
        } else if (value > 124 && value + s <= 123) {
            s = 124 - value;
        }
    }
    return s;
}

void CUIValueStepperPan::Step(CHMIControl& control, std::int32_t step, std::int32_t extra)
{
    CHMIValueStepper::Step(control, ScaleStep(control.GetValueIndex(), step, UIFineStepHeld()), extra);
}

// ---- CUIValueStepperGain ----------------------------------------------------------

std::int32_t CUIValueStepperGain::CoarseStep(std::int32_t value, std::int32_t step, std::int32_t unit) const noexcept
{
    // For value 23 (2.3 dB) and step +1, below is 20 and the result is 7, reaching 30; step -1
    // gives -3. The step's size is ignored, so +3 also stops at 30.
    if (m_snap && step != 0 && value % unit != 0) {
        // The snap is the whole step: to the next multiple in its direction.
        const std::int32_t below = FloorToMultiple(value, unit);
        return (step > 0 ? below + unit : below) - value;
    }
    return step * unit;
}

void CUIValueStepperGain::Step(CHMIControl& control, std::int32_t step, std::int32_t extra)
{
    if (!UIFineStepHeld()) {
        step = CoarseStep(control.GetValueIndex(), step, 10);
    }
    CHMIValueStepper::Step(control, step, extra);
}

void CUIValueStepperGainGeq::Step(CHMIControl& control, std::int32_t step, std::int32_t extra)
{
    // Half-dB mode snaps to multiples of 5. Otherwise the gain stepper makes its own Shift test.
    if (GetSysPrmValue(prm::kSysHalfDbSteps) != 0 && !UIFineStepHeld()) {
        CHMIValueStepper::Step(control, CoarseStep(control.GetValueIndex(), step, 5), extra);
        return;
    }
    CUIValueStepperGain::Step(control, step, extra);
}

// ---- CUIValueStepperUserLayer -----------------------------------------------------

std::int32_t CUIValueStepperUserLayer::ValueToIndex(std::int32_t value)
{
    // With 16 strips, offset 35 maps to index 2, and index 2 maps back to 32, so steps land on
    // layer starts.
    return value / GetStripsPerLayer();
}

std::int32_t CUIValueStepperUserLayer::IndexToValue(std::int32_t index)
{
    return index * GetStripsPerLayer();
}

void SetStripsPerLayerSource(StripsPerLayerFn source) noexcept
{
    g_stripsPerLayer = source;
}

int GetStripsPerLayer()
{
    const int strips = g_stripsPerLayer != nullptr ? g_stripsPerLayer() : kDefaultStripsPerLayer;
    // A source answering 0 or less falls back to 16, which also keeps ValueToIndex from dividing
    // by zero.
    return strips > 0 ? strips : kDefaultStripsPerLayer;
}
