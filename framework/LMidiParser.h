#pragma once

#include "framework/LMidiHandler.h"
#include "framework/LVariData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

// Turns incoming MIDI bytes into typed packets for its handlers (entries 0 to
// 15 for the channels, 16 for system messages), with running status and
// system-exclusive assembly up to a maximum body length. State carries over
// from packet to packet. Parsing and handler changes are serialised, so the
// input thread may parse while the main thread swaps handlers.
class LMidiParser {
public:
    static constexpr int kSystemEntry = 16;
    static constexpr int kEntries = 17;

    explicit LMidiParser(uint32_t sysExMaximum);
    LMidiParser(const LMidiParser&) = delete;
    LMidiParser& operator=(const LMidiParser&) = delete;
    virtual ~LMidiParser();

    // A packet list in the shared format; a damaged list is parsed up to the
    // damage.
    virtual void Parse(std::span<const uint8_t> packetList);
    // The bytes of one packet.
    void ParseBytes(uint64_t timeStamp, std::span<const uint8_t> bytes);

    // Entry -1 sets every entry; the replaced handler's channel is reset
    // first. None puts the default handler back.
    void SetHandler(LMidiHandler* handler, int entry);
    [[nodiscard]] LMidiHandler* GetHandler(int entry);
    // Forgets a message in progress (a new source starts clean).
    void ResetState();

    [[nodiscard]] uint32_t GetSysExMaximum() const noexcept { return m_sysExMaximum; }

private:
    enum class DataAction { kNone, kNoteOff, kNoteOn, kPolyPressure, kControlChange, kProgramChange,
                            kChannelPressure, kPitchBend, kSysExAppend };
    enum class EndAction { kNone, kSysExDeliver };

    void ParseByte(uint8_t b);
    void OnStatus(uint8_t b);
    void OnData(uint8_t b);
    void ResetRunning() noexcept;

    std::recursive_mutex m_mutex;
    LMidiHandler m_defaultHandler;
    uint64_t m_timeStamp = 0;
    uint8_t m_channel = 0;
    uint8_t m_firstByte = 0;
    bool m_hasFirstByte = false;
    std::array<LMidiHandler*, kEntries> m_handlers{};
    DataAction m_dataAction = DataAction::kNone;
    EndAction m_endAction = EndAction::kNone;
    uint64_t m_sysExTimeStamp = 0;
    std::unique_ptr<LVariData> m_sysEx;
    uint32_t m_sysExMaximum;
};
