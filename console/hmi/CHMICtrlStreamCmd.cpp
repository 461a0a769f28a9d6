/*
 * Implements the stream commands that tune the control the build made last. Each Create reads its
 * fields, applies them only when the stream has not failed and the build context has a current
 * control, and returns null so no pane is made. Each WriteRecord writes the same fields in the
 * same order.
 */
#include "console/hmi/CHMICtrlStreamCmd.h"

#include "console/hmi/CHMILayoutBuilder.h"

#include <memory>

namespace {

CHMIControl* CurrentControl(const CHMIPaneStream& stream)
{
    // A failed stream yields no control, so values read after a failure are not applied.
    return stream.IsFailure() ? nullptr : HMIBuildContext().control;
}

} // namespace

CHMIPane* SetCtrlLockCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The reference is read before the control check, so the stream moves past the command whether
    // or not it is applied.
    CHMICtrlLock* lock = HMIReadRef<CHMICtrlLock>(stream);
    if (CHMIControl* control = CurrentControl(stream); control != nullptr) {
        control->SetLock(lock);
    }
    return nullptr;
}

void SetCtrlLockCmd::WriteRecord(CHMILayoutBuilder& builder, CHMICtrlLock* lock)
{
    builder.Ref(lock);
}

CHMIPane* MakeCtrlLockCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const auto factory = HMIReadFnRef<HMICtrlLockFactory>(stream);
    // With no factory, or a factory that returns null, the command ends here, and the lock's own
    // fields are not read.
    if (factory == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CHMICtrlLock> lock(factory());
    if (lock == nullptr) {
        return nullptr;
    }
    // The lock reads its fields before the control check. When there is no control, the unique_ptr
    // deletes the lock on return.
    lock->ReadFromStream(stream);
    if (CHMIControl* control = CurrentControl(stream); control != nullptr) {
        // The control takes ownership; the pointer is empty afterwards.
        control->AdoptLock(std::move(lock));
    }
    return nullptr;
}

void MakeCtrlLockCmd::WriteRecord(CHMILayoutBuilder& builder, HMICtrlLockFactory factory)
{
    builder.Fn(factory);
}

CHMIPane* SetCtrlChangedCallbackCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const auto callback = HMIReadFnRef<CHMIControl::ChangeCallback>(stream);
    if (CHMIControl* control = CurrentControl(stream); control != nullptr) {
        control->SetChangeCallback(callback);
    }
    return nullptr;
}

void SetCtrlChangedCallbackCmd::WriteRecord(CHMILayoutBuilder& builder, CHMIControl::ChangeCallback callback)
{
    builder.Fn(callback);
}

CHMIPane* SetCtrlStepperCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    CHMIValueStepper* stepper = HMIReadRef<CHMIValueStepper>(stream);
    if (CHMIControl* control = CurrentControl(stream); control != nullptr) {
        control->SetStepper(stepper);
    }
    return nullptr;
}

void SetCtrlStepperCmd::WriteRecord(CHMILayoutBuilder& builder, CHMIValueStepper* stepper)
{
    builder.Ref(stepper);
}

CHMIPane* SetCtrlDefaultCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int32_t value = HMIReadS32(stream);
    if (CHMIControl* control = CurrentControl(stream); control != nullptr) {
        control->SetDefault(value);
    }
    return nullptr;
}

void SetCtrlDefaultCmd::WriteRecord(CHMILayoutBuilder& builder, std::int32_t value)
{
    builder.S32(value);
}

CHMIPane* SetCtrlIdCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t id = HMIReadS16(stream);
    if (CHMIControl* control = CurrentControl(stream); control != nullptr) {
        control->SetId(id);
    }
    return nullptr;
}

void SetCtrlIdCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t id)
{
    builder.S16(id);
}
