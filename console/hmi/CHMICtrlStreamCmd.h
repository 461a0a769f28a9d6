#pragma once

// Command words that tune the build's current control: its lock, stepper,
// change callback, default and id. When there is no current control the
// fields are still read and nothing else happens.

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>

class CHMILayoutBuilder;

// A lock factory named in a stream (no arguments; null: no lock).
using HMICtrlLockFactory = CHMICtrlLock* (*)();

// The current control's lock (not owned).
struct SetCtrlLockCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMICtrlLock* lock);
};

// Makes a lock, which reads its own fields; the control owns and uses it.
struct MakeCtrlLockCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    // The lock's own fields follow.
    static void WriteRecord(CHMILayoutBuilder& builder, HMICtrlLockFactory factory);
};

struct SetCtrlChangedCallbackCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMIControl::ChangeCallback callback);
};

struct SetCtrlStepperCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, CHMIValueStepper* stepper);
};

// The current control's default; it has one from now on.
struct SetCtrlDefaultCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int32_t value);
};

struct SetCtrlIdCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t id);
};
