/*
 * Connects the framework's MIDI ports to the console receiver. The handler passes incoming
 * polyphonic pressure and system-exclusive bodies to the receiver. The output port sends bodies,
 * optionally waiting until they have left, and stops the meters before a channel reset.
 */
#include "app/link/CMidiPortKQ64.h"

#include "app/link/CVariDataSysExKQ64.h"
#include "console/link/CConsoleSysExReceiver.h"

#include <array>

namespace {

constexpr std::int32_t kMeterRequest = 0x10100000;
constexpr std::size_t kMeterRequestBytes = 64;

} // namespace

int32_t CMidiHandlerKQ64::OnPolyPressure(const LMidiPacketPAF& packet)
{
    // 0xA0 with the channel in its low nibble rebuilds the polyphonic pressure status byte the
    // packet arrived with.
    m_receiver.OnPolyPressure(0xA0 | packet.GetChannel(), packet.GetKey(), packet.GetPressure());
    return 1;
}

int32_t CMidiHandlerKQ64::OnSysEx(LMidiPacketSysEx& packet)
{
    LVariData body;
    // A body that cannot be copied is reported unhandled (0) and not passed on.
    if (!packet.CopyBody(body)) return 0;
    m_receiver.OnSysEx({body.GetBuffer(), body.GetLength()});
    return 1;
}

bool CMidiPortOutputKQ64::SendBody(const LVariData& body, bool wait)
{
    if (!IsOpen()) return false;
    if (wait) {
        CMidiPacketSysExWithReply packet(body);
        return GetSender().SendSysEx(packet);
    }
    LMidiPacketSysEx packet(body);
    return GetSender().SendSysEx(packet);
}

void CMidiPortOutputKQ64::ResetAllChannels()
{
    if (IsOpen()) {
        CVariDataSysExKQ64PUT1 body(m_receiver.GetDeviceByte(), kMeterRequest);
        const std::array<std::uint8_t, kMeterRequestBytes> zeros{};
        body.Append(zeros.data(), static_cast<uint32_t>(zeros.size()));
        body.AppendChecksum();
        (void)SendBody(body, true);
    }
    LMidiPortOutput::ResetAllChannels();
}
