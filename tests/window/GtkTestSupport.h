#pragma once

#include "platform/GtkWindowSystem.h"

#include <chrono>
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

// Processes events until the condition holds or a deadline of seconds has
// passed; answers the condition. A loaded machine only takes longer.
template <class Condition>
bool ProcessEventsUntil(Condition done, std::chrono::milliseconds deadline = std::chrono::seconds(5))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return done();
        }
        platform::GtkWindowSystem::ProcessEvents(20);
    }
    return true;
}

} // namespace test
