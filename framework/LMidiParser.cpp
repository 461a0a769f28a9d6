#include "framework/LMidiParser.h"

#include "platform/MidiPacketList.h"

LMidiParser::LMidiParser(uint32_t sysExMaximum) : mSysExMaximum(sysExMaximum)
{
    mHandlers.fill(&mDefaultHandler);
    if (sysExMaximum > 0) {
        mSysEx = std::make_unique<LVariData>(sysExMaximum);
    }
}

LMidiParser::~LMidiParser() = default;

void LMidiParser::Parse(std::span<const uint8_t> packetList)
{
    std::lock_guard lock(mMutex);
    platform::MidiPacketListReader reader(packetList);
    platform::MidiPacketView packet;
    while (reader.Next(packet)) {
        mTimeStamp = packet.timeStamp;
        for (uint8_t b : packet.bytes) {
            ParseByte(b);
        }
    }
}

void LMidiParser::ParseBytes(uint64_t timeStamp, std::span<const uint8_t> bytes)
{
    std::lock_guard lock(mMutex);
    mTimeStamp = timeStamp;
    for (uint8_t b : bytes) {
        ParseByte(b);
    }
}

void LMidiParser::SetHandler(LMidiHandler* handler, int entry)
{
    std::lock_guard lock(mMutex);
    if (handler == nullptr) {
        handler = &mDefaultHandler;
    }
    const int first = entry < 0 ? 0 : entry;
    const int last = entry < 0 ? kEntries - 1 : entry;
    if (first >= kEntries || last >= kEntries) {
        return;
    }
    for (int i = first; i <= last; ++i) {
        mHandlers[static_cast<size_t>(i)]->ResetChannel(i);
        mHandlers[static_cast<size_t>(i)] = handler;
    }
}

LMidiHandler* LMidiParser::GetHandler(int entry)
{
    std::lock_guard lock(mMutex);
    return entry >= 0 && entry < kEntries ? mHandlers[static_cast<size_t>(entry)] : nullptr;
}

void LMidiParser::ResetState()
{
    std::lock_guard lock(mMutex);
    ResetRunning();
    mChannel = 0;
}

void LMidiParser::ResetRunning() noexcept
{
    mDataAction = DataAction::kNone;
    mEndAction = EndAction::kNone;
    mHasFirstByte = false;
}

void LMidiParser::ParseByte(uint8_t b)
{
    if (b >= 0xF8) {
        // Real time may come anywhere, also inside a system-exclusive message.
        (void)mHandlers[kSystemEntry]->OnRealtime(mTimeStamp, b);
    } else if (b >= 0x80) {
        OnStatus(b);
    } else {
        OnData(b);
    }
}

void LMidiParser::OnStatus(uint8_t b)
{
    // Any status byte ends a system-exclusive message in progress.
    if (mEndAction == EndAction::kSysExDeliver) {
        // The packet reads the buffer in place: a handler copies what it keeps.
        LMidiPacketSysEx packet(*mSysEx, mSysExTimeStamp);
        packet.SetCutOff(b != 0xF7);
        (void)mHandlers[kSystemEntry]->OnSysEx(packet);
    }
    ResetRunning();
    mChannel = b & 0x0F;
    // Channel status 0x80 to 0xE0 by its high nibble; system status sets none.
    static constexpr DataAction kChannelActions[] = {
        DataAction::kNoteOff,       DataAction::kNoteOn,          DataAction::kPolyPressure, DataAction::kControlChange,
        DataAction::kProgramChange, DataAction::kChannelPressure, DataAction::kPitchBend,
    };
    if (b < 0xF0) {
        mDataAction = kChannelActions[(b >> 4) - 8];
        return;
    }
    if (b == 0xF0 && mSysEx) {
        mSysExTimeStamp = mTimeStamp;
        mDataAction = DataAction::kSysExAppend;
        mEndAction = EndAction::kSysExDeliver;
        mSysEx->Clear();
    }
}

void LMidiParser::OnData(uint8_t b)
{
    LMidiHandler& h = *mHandlers[mChannel];
    // Two-byte messages keep their first data byte until the second comes.
    const bool twoBytes = mDataAction == DataAction::kNoteOff || mDataAction == DataAction::kNoteOn ||
                          mDataAction == DataAction::kPolyPressure || mDataAction == DataAction::kControlChange ||
                          mDataAction == DataAction::kPitchBend;
    if (twoBytes) {
        if (!mHasFirstByte) {
            mFirstByte = b;
            mHasFirstByte = true;
            return;
        }
        mHasFirstByte = false;
    }
    switch (mDataAction) {
    case DataAction::kNone:
        break;
    case DataAction::kNoteOff:
        if (h.GetNoteCounter(mChannel).NoteOff(mFirstByte)) {
            (void)h.OnNoteOff(LMidiPacketNoteOff(mTimeStamp, mChannel, mFirstByte, b));
        }
        break;
    case DataAction::kNoteOn:
        if (b == 0) {
            // Velocity 0 is a note off without a velocity of its own.
            if (h.GetNoteCounter(mChannel).NoteOff(mFirstByte)) {
                (void)h.OnNoteOff(LMidiPacketNoteOff(mTimeStamp, mChannel, mFirstByte, -1));
            }
        } else if (h.GetNoteCounter(mChannel).NoteOn(mFirstByte)) {
            (void)h.OnNoteOn(LMidiPacketNoteOn(mTimeStamp, mChannel, mFirstByte, b));
        }
        break;
    case DataAction::kPolyPressure:
        (void)h.OnPolyPressure(LMidiPacketPAF(mTimeStamp, mChannel, mFirstByte, b));
        break;
    case DataAction::kControlChange:
        (void)h.OnControlChange(LMidiPacketCCHG(mTimeStamp, mChannel, mFirstByte, b));
        break;
    case DataAction::kPitchBend:
        (void)h.OnPitchBend(LMidiPacketBender(mTimeStamp, mChannel, mFirstByte + 128 * b - 8192));
        break;
    case DataAction::kProgramChange:
        (void)h.OnProgramChange(LMidiPacketPCHG(mTimeStamp, mChannel, b, -1, -1));
        break;
    case DataAction::kChannelPressure:
        (void)h.OnChannelPressure(LMidiPacketCAF(mTimeStamp, mChannel, b));
        break;
    case DataAction::kSysExAppend:
        if (mSysEx->GetLength() < mSysExMaximum) {
            mSysEx->AppendByte(b);
        } else {
            // Too long: abandoned, and the rest is ignored up to the next status.
            ResetRunning();
        }
        break;
    }
}
