/*
 * Implements the MIDI handler family. The base ignores all messages and resets through each
 * channel's note counter. The NC handlers own one counter per channel, and NC16 fills all sixteen.
 * LMidiHandlerToSender rebuilds raw bytes from parsed packets for its sender. A counter's
 * all-notes-off calls the owner's OnNoteOff, so resetting a sending handler emits note-offs for
 * held keys.
 */
#include "framework/LMidiHandler.h"

#include "framework/LMidiSender.h"

#include <array>

// Goes through the virtual GetNoteCounter; the base's shared accept-all counter holds nothing, so
// nothing is sent.
void LMidiHandler::ResetChannel(int channel) { GetNoteCounter(channel).AllNotesOff(); }

void LMidiHandler::ResetAllChannels()
{
    for (int channel = 0; channel < 16; ++channel) {
        ResetChannel(channel);
    }
}

// Every channel of the base shares the single accept-all counter.
LMidiNoteCount& LMidiHandler::GetNoteCounter(int) { return SharedMidiNoteCountOK(); }
int32_t LMidiHandler::OnNoteOff(const LMidiPacketNoteOff&) { return 0; }
int32_t LMidiHandler::OnNoteOn(const LMidiPacketNoteOn&) { return 0; }
int32_t LMidiHandler::OnPolyPressure(const LMidiPacketPAF&) { return 0; }
int32_t LMidiHandler::OnControlChange(const LMidiPacketCCHG&) { return 0; }
int32_t LMidiHandler::OnProgramChange(const LMidiPacketPCHG&) { return 0; }
int32_t LMidiHandler::OnChannelPressure(const LMidiPacketCAF&) { return 0; }
int32_t LMidiHandler::OnPitchBend(const LMidiPacketBender&) { return 0; }
int32_t LMidiHandler::OnSysEx(LMidiPacketSysEx&) { return 0; }
int32_t LMidiHandler::OnRealtime(uint64_t, uint8_t) { return 0; }

LMidiHandlerNC::~LMidiHandlerNC()
{
    // Only this class's own operations run here: the held notes end through
    // the base's (ignoring) note-off.
    for (int channel = 0; channel < kChannels; ++channel) {
        // Each counter is freed here, while the handler it refers to is still an LMidiHandlerNC.
        if (auto& counter = m_counters[static_cast<size_t>(channel)]) {
            counter->AllNotesOff();
            counter.reset();
        }
    }
}

LMidiNoteCount& LMidiHandlerNC::GetNoteCounter(int channel)
{
    // An out-of-range or empty channel gets the shared refusing counter, so resetting it does
    // nothing.
    if (channel < 0 || channel >= kChannels || !m_counters[static_cast<size_t>(channel)]) {
        return SharedMidiNoteCountNG();
    }
    return *m_counters[static_cast<size_t>(channel)];
}

void LMidiHandlerNC::SetNoteCounter(int channel, std::unique_ptr<LMidiNoteCount> counter)
{
    if (channel < 0 || channel >= kChannels) {
        return;
    }
    // The reset runs through the old counter, so its held notes end before it is replaced; a
    // channel without one resets nothing.
    ResetChannel(channel);
    m_counters[static_cast<size_t>(channel)] = std::move(counter);
}

LMidiHandlerNC16::LMidiHandlerNC16()
{
    for (int channel = 0; channel < kChannels; ++channel) {
        // Each counter refers back to this handler and its own channel.
        SetNoteCounter(channel, std::make_unique<LMidiNoteCounter>(*this, channel));
    }
}

namespace {

bool SendBytes(LMidiSender& sender, const LMidiPacket& packet, std::initializer_list<uint8_t> bytes)
{
    return sender.SendShort(packet.GetTimeStamp(), std::data(bytes), static_cast<uint32_t>(bytes.size()));
}

} // namespace

int32_t LMidiHandlerToSender::OnNoteOff(const LMidiPacketNoteOff& packet)
{
    const uint8_t ch = packet.GetChannel();
    // A velocity with bit 7 set sends the note off as a note on with velocity 0. E.g. channel 2,
    // key 60 gives bytes 0x92, 60, 0.
    if ((packet.GetVelocity() & 0x80) != 0) {
        (void)SendBytes(GetSender(), packet, {static_cast<uint8_t>(0x90 | ch), packet.GetKey(), 0x00});
    } else {
        (void)SendBytes(GetSender(), packet, {static_cast<uint8_t>(0x80 | ch), packet.GetKey(), packet.GetVelocity()});
    }
    return 1;
}

int32_t LMidiHandlerToSender::OnNoteOn(const LMidiPacketNoteOn& packet)
{
    (void)SendBytes(GetSender(), packet,
                    {static_cast<uint8_t>(0x90 | packet.GetChannel()), packet.GetKey(), packet.GetVelocity()});
    return 1;
}

int32_t LMidiHandlerToSender::OnPolyPressure(const LMidiPacketPAF& packet)
{
    (void)SendBytes(GetSender(), packet,
                    {static_cast<uint8_t>(0xA0 | packet.GetChannel()), packet.GetKey(), packet.GetPressure()});
    return 1;
}

int32_t LMidiHandlerToSender::OnControlChange(const LMidiPacketCCHG& packet)
{
    (void)SendBytes(GetSender(), packet,
                    {static_cast<uint8_t>(0xB0 | packet.GetChannel()), packet.GetNumber(), packet.GetValue()});
    return 1;
}

int32_t LMidiHandlerToSender::OnProgramChange(const LMidiPacketPCHG& packet)
{
    // Bank selects go out as control changes 0 and 0x20 before the program change. With both banks
    // set, 3 + 3 + 2 = 8 bytes fill the array exactly.
    const auto cc = static_cast<uint8_t>(0xB0 | packet.GetChannel());
    std::array<uint8_t, 8> bytes{};
    uint32_t n = 0;
    if (packet.GetBankMSB() != kMidiValueNone) {
        bytes[n++] = cc;
        bytes[n++] = 0x00;
        bytes[n++] = packet.GetBankMSB();
    }
    if (packet.GetBankLSB() != kMidiValueNone) {
        bytes[n++] = cc;
        bytes[n++] = 0x20;
        bytes[n++] = packet.GetBankLSB();
    }
    bytes[n++] = static_cast<uint8_t>(0xC0 | packet.GetChannel());
    bytes[n++] = packet.GetProgram();
    (void)GetSender().SendShort(packet.GetTimeStamp(), bytes.data(), n);
    return 1;
}

int32_t LMidiHandlerToSender::OnChannelPressure(const LMidiPacketCAF& packet)
{
    (void)SendBytes(GetSender(), packet, {static_cast<uint8_t>(0xD0 | packet.GetChannel()), packet.GetPressure()});
    return 1;
}

int32_t LMidiHandlerToSender::OnPitchBend(const LMidiPacketBender& packet)
{
    // The signed bend is centred on 8192 and split into two 7-bit bytes, low byte first. E.g. 0
    // gives 8192, sent as 0x00 then 0x40; -8192 gives 0x00 0x00.
    const int v = packet.GetValue() + 8192;
    (void)SendBytes(GetSender(), packet,
                    {static_cast<uint8_t>(0xE0 | packet.GetChannel()), static_cast<uint8_t>(v & 0x7F),
                     static_cast<uint8_t>((v >> 7) & 0x7F)});
    return 1;
}

int32_t LMidiHandlerToSender::OnSysEx(LMidiPacketSysEx& packet)
{
    (void)GetSender().SendSysEx(packet);
    return 1;
}
