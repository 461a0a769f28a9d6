/*
 * Connects a simulated console to a virtual MIDI back end. It adds a source and a destination,
 * passes the destination's bytes to the console, and injects the console's output at the source.
 */
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include "platform/MidiSocketEndpoint.h"

namespace consolesim {

VirtualConsoleEndpoint::VirtualConsoleEndpoint(platform::MidiBackEndVirtual& backEnd, SimSettings settings)
    : m_backEnd(backEnd),
      m_console([this](std::span<const std::uint8_t> bytes) { (void)m_backEnd.Inject(m_source, bytes); }, settings)
{
    m_source = m_backEnd.AddSource(platform::ConsoleEndpointDesc(0x4B5101));
    m_destination = m_backEnd.AddDestination(platform::ConsoleEndpointDesc(0x4B5102));
    m_backEnd.SetReceiver(m_destination, [this](std::span<const std::uint8_t> bytes) {
        m_console.Receive(bytes);
        return true;
    });
}

VirtualConsoleEndpoint::~VirtualConsoleEndpoint()
{
    // The receiver is cleared first, so the console gets no bytes while the endpoints are being
    // removed.
    m_backEnd.SetReceiver(m_destination, nullptr);
    (void)m_backEnd.RemoveEndpoint(m_source);
    (void)m_backEnd.RemoveEndpoint(m_destination);
}

} // namespace consolesim
