#pragma once

// How a control's raw values map to the step indexes that keys, encoders and
// the mouse move through. The default stepper is the identity: index and raw
// value are the same.

#include "console/hmi/CHMIGeometry.h"

#include <cstdint>

class CHMIControl;

class CHMIValueStepper {
public:
    constexpr CHMIValueStepper() noexcept = default;
    CHMIValueStepper(const CHMIValueStepper&) = delete;
    CHMIValueStepper& operator=(const CHMIValueStepper&) = delete;
    virtual ~CHMIValueStepper() = default;

    [[nodiscard]] virtual std::int32_t ValueToIndex(std::int32_t value) { return value; }
    [[nodiscard]] virtual std::int32_t IndexToValue(std::int32_t index) { return index; }
    // Both ends of a raw range through ValueToIndex.
    [[nodiscard]] virtual SRange32 RangeToIndex(const SRange32& range)
    {
        return {ValueToIndex(range.min), ValueToIndex(range.max)};
    }
    // Sets the control to its current index + step; extra is for steppers
    // that scale by it (encoders), ignored here.
    virtual void Step(CHMIControl& control, std::int32_t step, std::int32_t extra);
};

// The identity stepper every control starts with.
[[nodiscard]] CHMIValueStepper& GetIdentityValueStepper() noexcept;
