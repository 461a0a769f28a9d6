#pragma once

// The simulated console on the in-process virtual MIDI back end: a source
// and a destination named "KQ-52". What the application sends to the
// destination reaches the console on the sending thread; the console's
// messages arrive on the source.

#include "platform/MidiBackEndVirtual.h"
#include "tools/consolesim/SimulatedConsole.h"

namespace consolesim {

class VirtualConsoleEndpoint {
public:
    static constexpr const char* kName = "KQ-52";

    explicit VirtualConsoleEndpoint(platform::MidiBackEndVirtual& backEnd, SimSettings settings = {});
    // Removes both endpoints (the application hears of it).
    ~VirtualConsoleEndpoint();
    VirtualConsoleEndpoint(const VirtualConsoleEndpoint&) = delete;
    VirtualConsoleEndpoint& operator=(const VirtualConsoleEndpoint&) = delete;

    [[nodiscard]] SimulatedConsole& Console() noexcept { return m_console; }
    [[nodiscard]] platform::MidiRef Source() const noexcept { return m_source; }
    [[nodiscard]] platform::MidiRef Destination() const noexcept { return m_destination; }

private:
    platform::MidiBackEndVirtual& m_backEnd;
    SimulatedConsole m_console;
    platform::MidiRef m_source = 0;
    platform::MidiRef m_destination = 0;
};

} // namespace consolesim
