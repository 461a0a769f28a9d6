/*
 * Implements both sides of the toolkit's command words: each Create reads its fields with the
 * HMIRead helpers and then, through Target, applies them to one entry of the build context, while
 * the matching WriteRecord emits the same fields in the same order through CHMILayoutBuilder, so
 * the two must stay in step field by field. Most commands read all their fields before looking at
 * their target, so a command with no current object still moves the stream past its record and the
 * next element word is found in the right place. Every Create answers null, so a command never
 * adds a pane to the level being built.
 */
#include "console/hmi/CHMIStreamCmd.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICtrlLock.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"

#include <array>
#include <memory>

namespace {

// The build-context entry a command tunes, or null when the command's fields
// could not be read: a damaged command changes nothing.
template <class T>
T* Target(const CHMIPaneStream& stream, T* entry) noexcept
{
    // IsFailure is checked after the command's reads, so a short read or a bad reference recorded
    // by any HMIRead helper turns the command into a no-op; the failure result stays on the stream
    // for the build to see.
    return stream.IsFailure() ? nullptr : entry;
}

} // namespace

// ---- panes ----------------------------------------------------------------------------

CHMIPane* SetPaneIdCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The id is read before the context lookup so its two bytes are consumed even when no pane is
    // current.
    const std::int16_t id = HMIReadS16(stream);
    if (CHMIPane* pane = Target(stream, HMIBuildContext().pane); pane != nullptr) {
        pane->SetId(id);
    }
    return nullptr;
}

void SetPaneIdCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t id)
{
    builder.S16(id);
}

CHMIPane* SetPaneSizeCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t width = HMIReadS16(stream);
    const std::int16_t height = HMIReadS16(stream);
    if (CHMIPane* pane = Target(stream, HMIBuildContext().pane); pane != nullptr) {
        // Example: a rect with left 10 and top 20, given width 50 and height -1, gets right 60 and
        // keeps its bottom; the sum is cast back to 16 bits, so a left plus width beyond 32767
        // wraps.
        SRect16 rect = pane->GetRect();
        // Zero is accepted and collapses that dimension, giving right equal to left.
        if (width >= 0) {
            rect.right = static_cast<std::int16_t>(rect.left + width);
        }
        if (height >= 0) {
            rect.bottom = static_cast<std::int16_t>(rect.top + height);
        }
        pane->SetRect(rect);
    }
    return nullptr;
}

void SetPaneSizeCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t width, std::int16_t height)
{
    builder.S16(width).S16(height);
}

CHMIPane* CallFunctionCmd::Create(CHMIPaneStream& stream, CHMIPane* parent)
{
    // The word is resolved through the reference registry; a word naming no function of this type
    // answers null and records a bad reference, and the IsFailure test also catches a short read
    // of the word itself.
    const HMIStreamFunction function = HMIReadFnRef<HMIStreamFunction>(stream);
    if (function != nullptr && !stream.IsFailure()) {
        // The function gets the same stream and may read further fields; it must consume exactly
        // what the layout placed after its reference, or the next element word is misread.
        function(stream, parent);
    }
    return nullptr;
}

void CallFunctionCmd::WriteRecord(CHMILayoutBuilder& builder, HMIStreamFunction function)
{
    builder.Fn(function);
}

// ---- controls -------------------------------------------------------------------------

CHMIPane* SetCtrlLockCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // A 0 word reads as null, and that null is passed on to SetLock as it is.
    CHMICtrlLock* lock = HMIReadRef<CHMICtrlLock>(stream);
    if (CHMIControl* control = Target(stream, HMIBuildContext().control); control != nullptr) {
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
    if (factory == nullptr || stream.IsFailure()) {
        return nullptr;
    }
    // The unique_ptr owns the new lock until AdoptLock takes it, so the lock is deleted when no
    // control is current or when reading its own fields fails.
    std::unique_ptr<CHMICtrlLock> lock(factory());
    if (lock == nullptr) {
        return nullptr;
    }
    // The lock's fields follow the factory word directly in the record, so they are read here,
    // before the context is checked.
    lock->ReadFromStream(stream);
    if (CHMIControl* control = Target(stream, HMIBuildContext().control); control != nullptr) {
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
    if (CHMIControl* control = Target(stream, HMIBuildContext().control); control != nullptr) {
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
    if (CHMIControl* control = Target(stream, HMIBuildContext().control); control != nullptr) {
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
    // The default is a full four-byte signed field, unlike the 16-bit ids.
    const std::int32_t value = HMIReadS32(stream);
    if (CHMIControl* control = Target(stream, HMIBuildContext().control); control != nullptr) {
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
    if (CHMIControl* control = Target(stream, HMIBuildContext().control); control != nullptr) {
        control->SetId(id);
    }
    return nullptr;
}

void SetCtrlIdCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t id)
{
    builder.S16(id);
}

// ---- windows --------------------------------------------------------------------------

CHMIPane* SetWindowEventCallbackCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const auto callback = HMIReadFnRef<CHMIWindow::EventCallback>(stream);
    if (CHMIWindow* window = Target(stream, HMIBuildContext().window); window != nullptr) {
        window->SetEventCallback(callback);
    }
    return nullptr;
}

void SetWindowEventCallbackCmd::WriteRecord(CHMILayoutBuilder& builder, CHMIWindow::EventCallback callback)
{
    builder.Fn(callback);
}

CHMIPane* SetWindowKeyCallbackCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const auto callback = HMIReadFnRef<CHMIWindow::KeyCallback>(stream);
    if (CHMIWindow* window = Target(stream, HMIBuildContext().window); window != nullptr) {
        window->SetKeyDownCallback(callback);
    }
    return nullptr;
}

void SetWindowKeyCallbackCmd::WriteRecord(CHMILayoutBuilder& builder, CHMIWindow::KeyCallback callback)
{
    builder.Fn(callback);
}

CHMIPane* SetWindowFocusMemoryCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    SHMICrsMemory* memory = HMIReadRef<SHMICrsMemory>(stream);
    // Unlike the other commands, a null memory (a 0 word) leaves the window's focus memory as it
    // was instead of passing null on.
    if (CHMIWindow* window = Target(stream, HMIBuildContext().window); window != nullptr && memory != nullptr) {
        window->SetFocusMemory(memory);
    }
    return nullptr;
}

void SetWindowFocusMemoryCmd::WriteRecord(CHMILayoutBuilder& builder, SHMICrsMemory* memory)
{
    builder.Ref(memory);
}

CHMIPane* SetWindowLedCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t led = HMIReadS16(stream);
    if (CHMIWindow* window = Target(stream, HMIBuildContext().window); window != nullptr) {
        // Any negative value is stored as -1, so -5 and -1 both mean no LED.
        window->SetLed(led < 0 ? static_cast<std::int16_t>(-1) : led);
    }
    return nullptr;
}

void SetWindowLedCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t led)
{
    builder.S16(led);
}

// ---- cursors --------------------------------------------------------------------------

CHMIPane* SetCursorFlagsCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t flags = HMIReadS16(stream);
    if (CHMICursor* cursor = Target(stream, HMIBuildContext().cursor); cursor != nullptr) {
        cursor->AddRefreshFlags(flags);
    }
    return nullptr;
}

void SetCursorFlagsCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t flags)
{
    builder.S16(flags);
}

CHMIPane* SetCursorNeighboursCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The first byte either has bit 7 (kAllFour) set, which asks for four ids, or is taken as a
    // single direction.
    const std::uint8_t n = HMIReadU8(stream);
    std::array<std::int16_t, 4> ids{};
    // Example: byte 0x80 reads four S16 ids (eight bytes) and byte 2 reads one id for direction 2;
    // a byte such as 0x83 also reads four ids and its low bits are ignored.
    const int count = (n & kAllFour) != 0 ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        ids[static_cast<std::size_t>(i)] = HMIReadS16(stream);
    }
    // All ids are read before the target is checked, so the record is consumed even when no cursor
    // is current.
    CHMICursor* cursor = Target(stream, HMIBuildContext().cursor);
    if (cursor == nullptr) {
        return nullptr;
    }
    if (count == 4) {
        for (int direction = 0; direction < 4; ++direction) {
            cursor->SetNeighbour(direction, ids[static_cast<std::size_t>(direction)]);
        }
    } else {
        cursor->SetNeighbour(n, ids[0]); // a direction above 3 changes nothing
    }
    return nullptr;
}

void SetCursorNeighboursCmd::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t direction, std::int16_t id)
{
    builder.U8(direction).S16(id);
}

void SetCursorNeighboursCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t up, std::int16_t down,
                                         std::int16_t left, std::int16_t right)
{
    // The ids are written in the order up, down, left, right, which Create applies as directions 0
    // to 3.
    builder.U8(kAllFour).S16(up).S16(down).S16(left).S16(right);
}

// ---- soft keys ------------------------------------------------------------------------

CHMIPane* LatchFKeyCmdrCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The command has no fields, so its record is the element word alone.
    if (CHMIFKeyCmdr* commander = Target(stream, HMIBuildContext().fkeyCommander); commander != nullptr) {
        commander->SetLatched(true);
    }
    return nullptr;
}

// Writes nothing because Create reads no fields.
void LatchFKeyCmdrCmd::WriteRecord(CHMILayoutBuilder& /*builder*/) {}
