/*
 * Chooses and builds a MIDI back end from a name, and reads the monotonic clock used for the time
 * stamps of received packets.
 */
#include "platform/MidiBackEnd.h"

#include "platform/MidiBackEndAlsa.h"
#include "platform/MidiBackEndVirtual.h"

#include <chrono>

namespace platform {

MidiBackEndKind MidiBackEndKindFromName(std::string_view name) noexcept
{
    // The match is exact, so "Virtual" or " virtual" selects ALSA.
    return name == "virtual" ? MidiBackEndKind::kVirtual : MidiBackEndKind::kAlsa;
}

std::unique_ptr<MidiBackEnd> MakeMidiBackEnd(MidiBackEndKind kind, MidiLog log)
{
    if (kind == MidiBackEndKind::kVirtual) {
        return std::make_unique<MidiBackEndVirtual>();
    }
    // Only the ALSA back end is given the log; the virtual one is built without it.
    return std::make_unique<MidiBackEndAlsa>(std::move(log));
}

MidiTimeStamp MidiNow() noexcept
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    // 0 means "now" to a sender; a received packet never carries it.
    return ns > 0 ? static_cast<MidiTimeStamp>(ns) : 1;
}

} // namespace platform
