#pragma once

#include "platform/MidiBackEnd.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

class LMidiPacketSysEx;
class LMidiPort;

// Takes outgoing MIDI. The base is the null sender: it sends nothing and
// answers false.
class LMidiSender {
public:
    LMidiSender() = default;
    LMidiSender(const LMidiSender&) = delete;
    LMidiSender& operator=(const LMidiSender&) = delete;
    virtual ~LMidiSender() = default;

    virtual bool SendShort(uint64_t timeStamp, const uint8_t* bytes, uint32_t count);
    virtual bool SendSysEx(LMidiPacketSysEx& packet);
    // What the destination has not yet taken (none for the null sender).
    [[nodiscard]] virtual platform::MidiBacklog GetBacklog() { return {}; }
    // Whether the destination would take messages of so many bytes in all
    // whole, however many lists they leave in (a sender without a queue
    // takes anything).
    [[nodiscard]] virtual bool HasRoomFor(std::size_t /*bytes*/) { return true; }
};

// The null sender (one for the whole program).
[[nodiscard]] LMidiSender& NullMidiSender();

// Sends to one destination through its owning port, in packet lists built in
// its own buffer.
class LMidiSenderToDevice : public LMidiSender {
public:
    static constexpr uint32_t kDefaultBufferSize = 4096;
    static constexpr uint32_t kMinBufferSize = 256;
    // A confirmed send waits this long, plus the time the bytes need at MIDI
    // speed, before it gives up.
    static constexpr std::chrono::milliseconds kDefaultConfirmTimeout{2000};

    // Buffer size 0 takes the default; others are at least the minimum.
    LMidiSenderToDevice(LMidiPort& owner, uint32_t bufferSize);

    bool SendShort(uint64_t timeStamp, const uint8_t* bytes, uint32_t count) override;
    bool SendSysEx(LMidiPacketSysEx& packet) override;
    [[nodiscard]] virtual platform::MidiStatus SendList(std::span<const uint8_t> packetList);

    // The system-exclusive send with completion, to the destination.
    [[nodiscard]] platform::MidiStatus SendConfirmed(std::span<const uint8_t> bytes, std::function<void()> completion);
    [[nodiscard]] platform::MidiBacklog GetBacklog() override;
    [[nodiscard]] bool HasRoomFor(std::size_t bytes) override;

    void SetDestination(platform::MidiRef destination) noexcept { m_destination = destination; }
    [[nodiscard]] platform::MidiRef GetDestination() const noexcept { return m_destination; }
    [[nodiscard]] std::span<uint8_t> GetListBuffer() noexcept { return m_listBuffer; }
    void SetConfirmTimeout(std::chrono::milliseconds timeout) noexcept { m_confirmTimeout = timeout; }
    [[nodiscard]] std::chrono::milliseconds GetConfirmTimeout() const noexcept { return m_confirmTimeout; }

private:
    // The owner's back end, known once its port is made (on first use).
    [[nodiscard]] platform::MidiBackEnd* MadeBackEnd();

    LMidiPort& m_owner;
    platform::MidiRef m_destination = 0;
    std::vector<uint8_t> m_listBuffer;
    std::chrono::milliseconds m_confirmTimeout = kDefaultConfirmTimeout;
};
