/*
 * Classes each byte as real time, status or data. A status byte sets the pending action and
 * channel, and data bytes complete a message for the handler of that channel. After a complete
 * message the action stays, which gives running status. System-exclusive bytes gather in a buffer
 * sized at construction and reach the system handler when the next status byte arrives. Every
 * public entry point takes the recursive mutex.
 */
#include "framework/LMidiParser.h"

#include "platform/MidiPacketList.h"

LMidiParser::LMidiParser(uint32_t sysExMaximum) : m_sysExMaximum(sysExMaximum)
{
    // Every entry starts on the built-in default handler, so no entry pointer is ever null.
    m_handlers.fill(&m_defaultHandler);
    // A maximum of 0 leaves no buffer. OnStatus then ignores F0, and the body bytes fall to kNone.
    if (sysExMaximum > 0) {
        m_sysEx = std::make_unique<LVariData>(sysExMaximum);
    }
}

LMidiParser::~LMidiParser() = default;

void LMidiParser::Parse(std::span<const uint8_t> packetList)
{
    std::lock_guard lock(m_mutex);
    platform::MidiPacketListReader reader(packetList);
    platform::MidiPacketView packet;
    while (reader.Next(packet)) {
        // Every byte takes its own packet's time stamp, while a system-exclusive body keeps the
        // stamp of the packet holding F0.
        m_timeStamp = packet.timeStamp;
        for (uint8_t b : packet.bytes) {
            ParseByte(b);
        }
    }
}

void LMidiParser::ParseBytes(uint64_t timeStamp, std::span<const uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    m_timeStamp = timeStamp;
    for (uint8_t b : bytes) {
        ParseByte(b);
    }
}

void LMidiParser::SetHandler(LMidiHandler* handler, int entry)
{
    std::lock_guard lock(m_mutex);
    if (handler == nullptr) {
        handler = &m_defaultHandler;
    }
    // Any negative entry gives the range 0..16, and 16 alone is the system entry. An entry of 17
    // or more returns with nothing changed.
    const int first = entry < 0 ? 0 : entry;
    const int last = entry < 0 ? kEntries - 1 : entry;
    if (first >= kEntries || last >= kEntries) {
        return;
    }
    for (int i = first; i <= last; ++i) {
        // The outgoing handler resets that entry before the new one takes over. A handler sitting
        // on several entries is reset once per entry.
        m_handlers[static_cast<size_t>(i)]->ResetChannel(i);
        m_handlers[static_cast<size_t>(i)] = handler;
    }
}

LMidiHandler* LMidiParser::GetHandler(int entry)
{
    std::lock_guard lock(m_mutex);
    // An out-of-range entry gives null, not the default handler.
    return entry >= 0 && entry < kEntries ? m_handlers[static_cast<size_t>(entry)] : nullptr;
}

void LMidiParser::ResetState()
{
    std::lock_guard lock(m_mutex);
    ResetRunning();
    // With no action pending, data bytes are dropped until a status byte comes.
    m_channel = 0;
}

void LMidiParser::ResetRunning() noexcept
{
    m_dataAction = DataAction::kNone;
    m_endAction = EndAction::kNone;
    m_hasFirstByte = false;
}

void LMidiParser::ParseByte(uint8_t b)
{
    // F8..FF is real time, 80..F7 is status (F7 included, so it ends a body) and 00..7F is data.
    if (b >= 0xF8) {
        // Real time may come anywhere, also inside a system-exclusive message.
        (void)m_handlers[kSystemEntry]->OnRealtime(m_timeStamp, b);
    } else if (b >= 0x80) {
        OnStatus(b);
    } else {
        OnData(b);
    }
}

void LMidiParser::OnStatus(uint8_t b)
{
    // Any status byte ends a system-exclusive message in progress.
    if (m_endAction == EndAction::kSysExDeliver) {
        // The packet reads the buffer in place: a handler copies what it keeps.
        LMidiPacketSysEx packet(*m_sysEx, m_sysExTimeStamp);
        (void)m_handlers[kSystemEntry]->OnSysEx(packet);
    }
    // Resetting after delivery also drops a half-received two-byte message, and the new status
    // then decides what follows.
    ResetRunning();
    // System status stores its low nibble too (F0 gives 0). No system data action uses the channel
    // handler.
    m_channel = b & 0x0F;
    // Channel status 0x80 to 0xE0 by its high nibble; system status sets none.
    static constexpr DataAction kChannelActions[] = {
        DataAction::kNoteOff,       DataAction::kNoteOn,          DataAction::kPolyPressure, DataAction::kControlChange,
        DataAction::kProgramChange, DataAction::kChannelPressure, DataAction::kPitchBend,
    };
    if (b < 0xF0) {
        // For 0x93, (9 - 8) = 1 gives kNoteOn, and for 0xE5, 6 gives kPitchBend.
        m_dataAction = kChannelActions[(b >> 4) - 8];
        return;
    }
    // Other system status bytes, and F0 without a buffer, leave kNone, so their data bytes are
    // dropped.
    if (b == 0xF0 && m_sysEx) {
        m_sysExTimeStamp = m_timeStamp;
        m_dataAction = DataAction::kSysExAppend;
        m_endAction = EndAction::kSysExDeliver;
        m_sysEx->Clear();
    }
}

void LMidiParser::OnData(uint8_t b)
{
    LMidiHandler& h = *m_handlers[m_channel];
    // Two-byte messages keep their first data byte until the second comes.
    const bool twoBytes = m_dataAction == DataAction::kNoteOff || m_dataAction == DataAction::kNoteOn ||
                          m_dataAction == DataAction::kPolyPressure || m_dataAction == DataAction::kControlChange ||
                          m_dataAction == DataAction::kPitchBend;
    if (twoBytes) {
        if (!m_hasFirstByte) {
            m_firstByte = b;
            m_hasFirstByte = true;
            return;
        }
        // Clearing makes the next data byte a new first byte, so 90 3C 64 3E 64 gives two
        // note-ons.
        m_hasFirstByte = false;
    }
    switch (m_dataAction) {
    case DataAction::kNone:
        break;
    case DataAction::kNoteOff:
        // The handler hears the note-off only when the channel's note counter returns true.
        if (h.GetNoteCounter(m_channel).NoteOff(m_firstByte)) {
            (void)h.OnNoteOff(LMidiPacketNoteOff(m_timeStamp, m_channel, m_firstByte, b));
        }
        break;
    case DataAction::kNoteOn:
        // Passing -1 makes the packet's velocity none (255).
        if (b == 0) {
            // Velocity 0 is a note off without a velocity of its own.
            if (h.GetNoteCounter(m_channel).NoteOff(m_firstByte)) {
                (void)h.OnNoteOff(LMidiPacketNoteOff(m_timeStamp, m_channel, m_firstByte, -1));
            }
        } else if (h.GetNoteCounter(m_channel).NoteOn(m_firstByte)) {
            (void)h.OnNoteOn(LMidiPacketNoteOn(m_timeStamp, m_channel, m_firstByte, b));
        }
        break;
    case DataAction::kPolyPressure:
        (void)h.OnPolyPressure(LMidiPacketPAF(m_timeStamp, m_channel, m_firstByte, b));
        break;
    case DataAction::kControlChange:
        (void)h.OnControlChange(LMidiPacketCCHG(m_timeStamp, m_channel, m_firstByte, b));
        break;
    // The low seven bits come first, then the high ones. So 00 40 gives 0, 7F 7F gives 8191 and 00
    // 00 gives -8192.
    case DataAction::kPitchBend:
        (void)h.OnPitchBend(LMidiPacketBender(m_timeStamp, m_channel, m_firstByte + 128 * b - 8192));
        break;
    // Bank MSB and LSB are none, since a program change byte carries no bank.
    case DataAction::kProgramChange:
        (void)h.OnProgramChange(LMidiPacketPCHG(m_timeStamp, m_channel, b, -1, -1));
        break;
    case DataAction::kChannelPressure:
        (void)h.OnChannelPressure(LMidiPacketCAF(m_timeStamp, m_channel, b));
        break;
    case DataAction::kSysExAppend:
        // The limit counts body bytes only, so a maximum of 512 keeps 512 bytes. The 513th byte
        // resets the end action, and nothing is delivered.
        if (m_sysEx->GetLength() < m_sysExMaximum) {
            m_sysEx->AppendByte(b);
        } else {
            // Too long: abandoned, and the rest is ignored up to the next status.
            ResetRunning();
        }
        break;
    }
}
