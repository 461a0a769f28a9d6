#include "app/emu/CEmuHostModifiers.h"

#include "platform/WindowSystem.h"

// Reads the window system's current modifier flags at every query and tests one bit for Shift and
// another for Control.
bool CEmuHostModifiers::IsShiftDown() const
{
    return (platform::Windows().CurrentModifierFlags() & platform::kModifierShift) != 0;
}

bool CEmuHostModifiers::IsControlDown() const
{
    return (platform::Windows().CurrentModifierFlags() & platform::kModifierControl) != 0;
}
