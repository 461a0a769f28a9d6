#pragma once

#include "platform/GtkWindowSystem.h"

#include <cstdlib>

namespace test {

// Opens the display once for the test binary. The toolkit is told to use core
// input events, because events that the tests make the display server send
// arrive as core events.
inline bool OpenDisplay()
{
    static const bool opened = [] {
        setenv("GDK_CORE_DEVICE_EVENTS", "1", 0);
        return platform::GtkWindowSystem::Initialise();
    }();
    return opened;
}

} // namespace test
