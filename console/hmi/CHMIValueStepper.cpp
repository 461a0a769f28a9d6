/*
 * Provides the shared identity stepper and the default Step, which adds the step to the control's
 * current index and sets the result.
 */
#include "console/hmi/CHMIValueStepper.h"

#include "console/hmi/CHMIControl.h"

namespace {

constinit CHMIValueStepper g_identityStepper;

} // namespace

CHMIValueStepper& GetIdentityValueStepper() noexcept
{
    return g_identityStepper;
}

void CHMIValueStepper::Step(CHMIControl& control, std::int32_t step, std::int32_t /*extra*/)
{
    // With the identity stepper, index 4 and step -1 set 3.
    std::int32_t index = control.GetValueIndex() + step;
    control.SetValue(index);
}
