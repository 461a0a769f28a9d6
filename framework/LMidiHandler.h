#pragma once

#include "framework/LMidiNoteCount.h"
#include "framework/LMidiPacket.h"

#include <array>
#include <cstdint>
#include <memory>

class LMidiSender;

// Receiver of parsed MIDI, one per channel plus one for system messages. The
// base ignores everything (answers 0).
class LMidiHandler {
public:
    LMidiHandler() = default;
    LMidiHandler(const LMidiHandler&) = delete;
    LMidiHandler& operator=(const LMidiHandler&) = delete;
    virtual ~LMidiHandler() = default;

    virtual void Reset() {}
    virtual void ResetChannel(int channel);
    virtual void ResetAllChannels();
    [[nodiscard]] virtual LMidiNoteCount& GetNoteCounter(int channel);
    virtual int32_t OnNoteOff(const LMidiPacketNoteOff& packet);
    virtual int32_t OnNoteOn(const LMidiPacketNoteOn& packet);
    virtual int32_t OnPolyPressure(const LMidiPacketPAF& packet);
    virtual int32_t OnControlChange(const LMidiPacketCCHG& packet);
    virtual int32_t OnProgramChange(const LMidiPacketPCHG& packet);
    virtual int32_t OnChannelPressure(const LMidiPacketCAF& packet);
    virtual int32_t OnPitchBend(const LMidiPacketBender& packet);
    virtual int32_t OnSysEx(LMidiPacketSysEx& packet);
    virtual int32_t OnRealtime(uint64_t timeStamp, uint8_t byte);
};

// A handler with a note counter per channel; a channel without one refuses
// notes.
class LMidiHandlerNC : public LMidiHandler {
public:
    static constexpr int kChannels = 16;

    LMidiHandlerNC() = default;
    ~LMidiHandlerNC() override;

    LMidiNoteCount& GetNoteCounter(int channel) override;
    // Replaces (or with none, drops) a channel's counter; the channel is reset
    // first, so its held notes end.
    void SetNoteCounter(int channel, std::unique_ptr<LMidiNoteCount> counter);

private:
    std::array<std::unique_ptr<LMidiNoteCount>, kChannels> m_counters;
};

// A handler with a counter on every channel.
class LMidiHandlerNC16 : public LMidiHandlerNC {
public:
    LMidiHandlerNC16();
};

// A handler that sends what it is handed through its sender (real-time bytes
// excepted); every operation answers 1, whatever the send did.
class LMidiHandlerToSender : public LMidiHandler {
public:
    [[nodiscard]] virtual LMidiSender& GetSender() = 0;

    int32_t OnNoteOff(const LMidiPacketNoteOff& packet) override;
    int32_t OnNoteOn(const LMidiPacketNoteOn& packet) override;
    int32_t OnPolyPressure(const LMidiPacketPAF& packet) override;
    int32_t OnControlChange(const LMidiPacketCCHG& packet) override;
    int32_t OnProgramChange(const LMidiPacketPCHG& packet) override;
    int32_t OnChannelPressure(const LMidiPacketCAF& packet) override;
    int32_t OnPitchBend(const LMidiPacketBender& packet) override;
    int32_t OnSysEx(LMidiPacketSysEx& packet) override;
};
