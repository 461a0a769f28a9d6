/*
 * Sends through the owning port. Short messages go in a packet list built in the sender's own
 * buffer, and system-exclusive ones go through a send buffer the packet creates. Confirmed sends
 * and room queries make the port first so the back end is known. The null sender is one static
 * base object.
 */
#include "framework/LMidiSender.h"

#include "framework/LMidiPacket.h"
#include "framework/LMidiPort.h"
#include "framework/LMidiSysExSendBuffer.h"

#include <algorithm>

bool LMidiSender::SendShort(uint64_t, const uint8_t*, uint32_t) { return false; }

bool LMidiSender::SendSysEx(LMidiPacketSysEx&) { return false; }

LMidiSender& NullMidiSender()
{
    static LMidiSender sender;
    return sender;
}

LMidiSenderToDevice::LMidiSenderToDevice(LMidiPort& owner, uint32_t bufferSize)
    : m_owner(owner), m_listBuffer(bufferSize == 0 ? kDefaultBufferSize : std::max(bufferSize, kMinBufferSize))
{
}

bool LMidiSenderToDevice::SendShort(uint64_t timeStamp, const uint8_t* bytes, uint32_t count)
{
    // Each call builds a fresh list, so every short message leaves in its own list.
    platform::MidiPacketListWriter writer(m_listBuffer);
    if (!writer.Add(timeStamp, {bytes, count})) {
        return false;
    }
    return SendList(writer.Bytes()) == platform::MidiStatus::kOk;
}

bool LMidiSenderToDevice::SendSysEx(LMidiPacketSysEx& packet)
{
    std::unique_ptr<LMidiSysExSendBuffer> buffer = packet.CreateSendBuffer();
    const bool sent = buffer->Send(*this);
    // Finish runs whether or not Send succeeded.
    buffer->Finish();
    return sent;
}

platform::MidiStatus LMidiSenderToDevice::SendList(std::span<const uint8_t> packetList)
{
    // The port is made on first use, and with it the back end is known.
    const platform::MidiRef port = m_owner.GetPortRef();
    platform::MidiBackEnd* backEnd = m_owner.GetBackEnd();
    // kNoClient stands both for no client and for a port that could not be made.
    if (backEnd == nullptr || port == 0) {
        return platform::MidiStatus::kNoClient;
    }
    return backEnd->Send(port, m_destination, packetList);
}

platform::MidiBackEnd* LMidiSenderToDevice::MadeBackEnd()
{
    (void)m_owner.GetPortRef();
    return m_owner.GetBackEnd();
}

platform::MidiStatus LMidiSenderToDevice::SendConfirmed(
    std::span<const uint8_t> bytes, std::function<void()> completion)
{
    platform::MidiBackEnd* backEnd = MadeBackEnd();
    if (backEnd == nullptr) {
        return platform::MidiStatus::kNoClient;
    }
    return backEnd->SendSysEx({m_destination, bytes, std::move(completion)});
}

bool LMidiSenderToDevice::HasRoomFor(std::size_t bytes)
{
    platform::MidiBackEnd* backEnd = MadeBackEnd();
    // Without a back end this answers true, as a sender without a queue does.
    return backEnd == nullptr || backEnd->HasRoomFor(m_destination, bytes);
}

platform::MidiBacklog LMidiSenderToDevice::GetBacklog()
{
    // Unlike the sends, this does not make the port, so before it exists the backlog is empty.
    platform::MidiBackEnd* backEnd = m_owner.GetBackEnd();
    return backEnd != nullptr ? backEnd->GetBacklog(m_destination) : platform::MidiBacklog{};
}
