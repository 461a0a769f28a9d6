#pragma once

// How a control's raw values map onto the step indexes that keys, encoders
// and the mouse move through. The default stepper has no state and is the
// identity. (Stepping a control itself is the controls' business.)

#include "console/hmi/CHMIGeometry.h"

#include <cstdint>

class CHMIValueStepper {
public:
    CHMIValueStepper() = default;
    CHMIValueStepper(const CHMIValueStepper&) = delete;
    CHMIValueStepper& operator=(const CHMIValueStepper&) = delete;
    virtual ~CHMIValueStepper() = default;

    [[nodiscard]] virtual std::int32_t ValueToIndex(std::int32_t value) { return value; }
    [[nodiscard]] virtual std::int32_t IndexToValue(std::int32_t index) { return index; }
    [[nodiscard]] virtual SRange32 RangeToIndex(const SRange32& range)
    {
        return {ValueToIndex(range.min), ValueToIndex(range.max)};
    }
};
