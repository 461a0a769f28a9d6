#pragma once

// The toolkit's own command words: each reads its fields and tunes the
// object of the build context it names (pane, control, cursor, window or
// F-key commander); when that entry is none, or the fields could not be
// read, the fields are still consumed and nothing else happens. Each
// returns no pane.

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIWindow.h"

#include <cstdint>

class CHMILayoutBuilder;
struct SHMICrsMemory;

// A function a stream calls in the middle of a build; it may read fields.
using HMIStreamFunction = void (*)(CHMIPaneStream& stream, CHMIPane* parent);
// A lock factory named in a stream (no arguments; null: no lock).
using HMICtrlLockFactory = CHMICtrlLock* (*)();

// Current pane's id.
struct SetPaneIdCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t id);
};

// Current pane's size; a negative value keeps that dimension.
struct SetPaneSizeCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t width, std::int16_t height);
};

// Calls a function with (stream, parent).
struct CallFunctionCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, HMIStreamFunction function);
};

// The current control's lock (not owned).
struct SetCtrlLockCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMICtrlLock* lock);
};

// Makes a lock, which reads its own fields; the control owns and uses it
// (deleting the lock it owned before).
struct MakeCtrlLockCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    // The lock's own fields follow.
    static void WriteRecord(CHMILayoutBuilder& builder, HMICtrlLockFactory factory);
};

// The current control's change callback.
struct SetCtrlChangedCallbackCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMIControl::ChangeCallback callback);
};

// The current control's value stepper.
struct SetCtrlStepperCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMIValueStepper* stepper);
};

// The current control's default; it has one from now on.
struct SetCtrlDefaultCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int32_t value);
};

// The current control's id.
struct SetCtrlIdCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t id);
};

// Current window's event callback.
struct SetWindowEventCallbackCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMIWindow::EventCallback callback);
};

// Current window's key-down callback.
struct SetWindowKeyCallbackCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMIWindow::KeyCallback callback);
};

// Current window's cursor group keeps its focus memory in the given record,
// so the focus survives closing and reopening the window.
struct SetWindowFocusMemoryCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, SHMICrsMemory* memory);
};

// Current window's LED (negative: none).
struct SetWindowLedCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t led);
};

// ORed into the current cursor's refresh flags.
struct SetCursorFlagsCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t flags);
};

// The current cursor's neighbour ids (-1 nearest, -2 none): a direction
// byte 0 to 3 with one id, or bit 7 set with four ids (up, down, left, right).
struct SetCursorNeighboursCmd {
    static constexpr std::uint8_t kAllFour = 0x80;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t direction, std::int16_t id);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t up, std::int16_t down, std::int16_t left,
                            std::int16_t right);
};

// Sets the latched flag of the current F-key commander.
struct LatchFKeyCmdrCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder);
};
