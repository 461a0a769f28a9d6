/*
 * Builds the typed packets and clamps each channel, key, value and bend into its MIDI range, so a
 * handler never sees an out-of-range number. A system-exclusive packet wraps its body in a reader
 * stream, and its own type picks a plain send buffer or one that waits for acknowledgement.
 */
#include "framework/LMidiPacket.h"

#include "framework/LMidiSysExSendBuffer.h"
#include "framework/LVariData.h"

#include <algorithm>

LMidiPacket::LMidiPacket(uint64_t timeStamp, int channel) noexcept
    : m_timeStamp(timeStamp), m_channel(static_cast<uint8_t>(std::clamp(channel, 0, 15)))
{
}

uint8_t LMidiPacketPrm::Clamp7(int value) noexcept { return static_cast<uint8_t>(std::clamp(value, 0, 127)); }

uint8_t LMidiPacketPrm::Clamp7OrNone(int value) noexcept
{
    // Any negative value becomes none (255), and values above 127 are capped, so 200 gives 127.
    return value < 0 ? kMidiValueNone : static_cast<uint8_t>(std::min(value, 127));
}

LMidiPacketPrmBender::LMidiPacketPrmBender(int value) noexcept
    : m_value(static_cast<int16_t>(std::clamp(value, -8192, 8191)))
{
}

LMidiPacketNoteOn::LMidiPacketNoteOn(uint64_t timeStamp, int channel, int key, int velocity) noexcept
    : LMidiPacketNote(timeStamp, channel, key, velocity)
{
    // The base has already made the velocity 0..127 or none. This raises 0 to 1 and lowers none
    // (255) to 127.
    m_velocity = static_cast<uint8_t>(std::clamp<int>(m_velocity, 1, 127));
}

LMidiPacketSysEx::LMidiPacketSysEx(const LVariData& body, uint64_t timeStamp)
    : LMidiPacket(timeStamp, 0), m_stream(std::make_unique<LDataStreamVariData>(body))
{
}

LMidiPacketSysEx::LMidiPacketSysEx(const void* bytes, uint32_t length, uint64_t timeStamp)
    : LMidiPacket(timeStamp, 0), m_stream(std::make_unique<LDataStreamTable>(bytes, length))
{
}

LMidiPacketSysEx::~LMidiPacketSysEx() = default;

std::unique_ptr<LMidiSysExSendBuffer> LMidiPacketSysEx::CreateSendBuffer()
{
    return std::make_unique<LMidiSysExSendBuffer>(*m_stream, GetTimeStamp());
}

bool LMidiPacketSysEx::CopyBody(LVariData& out) { return out.AppendStream(*m_stream); }

// The wait-for-confirmation packet picks the acknowledging buffer, so
// LMidiSenderToDevice::SendSysEx waits without testing the packet type.
std::unique_ptr<LMidiSysExSendBuffer> LMidiPacketSysExWaitTx::CreateSendBuffer()
{
    return std::make_unique<LMidiSysExSendBufWithAck>(GetStream(), GetTimeStamp());
}
