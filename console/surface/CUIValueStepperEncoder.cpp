#include "console/surface/CUIValueStepperEncoder.h"

namespace {

constinit CUIValueStepperEncoder g_encoderStepper;

}  // namespace

CUIValueStepperEncoder& GetEncoderValueStepper() noexcept { return g_encoderStepper; }
