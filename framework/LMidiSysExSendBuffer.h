#pragma once

#include "framework/LVariData.h"

#include <cstdint>
#include <memory>

class LDataStream;
class LMidiSenderToDevice;

// A framed system-exclusive message on its way out: F0, the body, F7. Sent in
// packets of at most 32 bytes, as many packet lists as the sender's buffer
// needs; a message the destination cannot take whole is refused before its
// first list, so no part of it ever arrives alone. The buffer is used once.
class LMidiSysExSendBuffer {
public:
    static constexpr uint32_t kChunkSize = 32;

    LMidiSysExSendBuffer(LDataStream& body, uint64_t timeStamp);
    LMidiSysExSendBuffer(const LMidiSysExSendBuffer&) = delete;
    LMidiSysExSendBuffer& operator=(const LMidiSysExSendBuffer&) = delete;
    virtual ~LMidiSysExSendBuffer() = default;

    // The end of the buffer's use (its owner frees it).
    virtual void Finish() {}
    // True when every list was taken.
    [[nodiscard]] virtual bool Send(LMidiSenderToDevice& sender);

    [[nodiscard]] const LVariData& GetFramed() const noexcept { return m_framed; }
    [[nodiscard]] uint64_t GetTimeStamp() const noexcept { return m_timeStamp; }

protected:
    LVariData m_framed;
    uint64_t m_timeStamp;
};

// The message sent as one piece through the system-exclusive send; the sender
// waits until the completion has run, at most the sender's time-out. What the
// completion touches lives in a state it shares, so a completion that comes
// after the wait gave up finds it intact.
class LMidiSysExSendBufWithAck : public LMidiSysExSendBuffer {
public:
    LMidiSysExSendBufWithAck(LDataStream& body, uint64_t timeStamp);
    ~LMidiSysExSendBufWithAck() override;

    // True when the message has left within the time-out; false when the
    // send was refused or timed out.
    [[nodiscard]] bool Send(LMidiSenderToDevice& sender) override;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
