#pragma once

// The value steppers of encoders, panel faders and parameter controls. The
// encoder stepper is the identity (one step, one raw unit) and the default
// stepper of every parameter control; the level and frequency steppers
// build on it.

#include "console/hmi/CHMIValueStepper.h"

class CUIValueStepperEncoder : public CHMIValueStepper {
 public:
  constexpr CUIValueStepperEncoder() noexcept = default;
};

// The shared instance.
[[nodiscard]] CUIValueStepperEncoder& GetEncoderValueStepper() noexcept;
