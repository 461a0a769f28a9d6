#include "framework/LMidiSysExSendBuffer.h"

#include "framework/LDataStream.h"
#include "framework/LMidiSender.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

void Frame(LVariData& framed, LDataStream& body)
{
    framed.Reserve(body.GetSize() + 2);
    framed.AppendByte(0xF0);
    (void)framed.AppendStream(body);
    framed.AppendByte(0xF7);
}

} // namespace

LMidiSysExSendBuffer::LMidiSysExSendBuffer(LDataStream& body, uint64_t timeStamp) : m_timeStamp(timeStamp)
{
    Frame(m_framed, body);
}

bool LMidiSysExSendBuffer::Send(LMidiSenderToDevice& sender)
{
    platform::MidiPacketListWriter list(sender.GetListBuffer());
    const uint8_t* bytes = m_framed.GetBuffer();
    const uint32_t length = m_framed.GetLength();
    if (!sender.HasRoomFor(length)) {
        return false;
    }
    for (uint32_t at = 0; at < length; at += kChunkSize) {
        const std::span<const uint8_t> chunk(bytes + at, std::min(kChunkSize, length - at));
        if (list.Add(m_timeStamp, chunk)) {
            continue;
        }
        // The list is full: send it and start the next one with this chunk.
        if (sender.SendList(list.Bytes()) != platform::MidiStatus::kOk) {
            return false;
        }
        (void)list.Init();
        if (!list.Add(m_timeStamp, chunk)) {
            return false;
        }
    }
    return sender.SendList(list.Bytes()) == platform::MidiStatus::kOk;
}

struct LMidiSysExSendBufWithAck::Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool completed = false;
    LVariData bytes;
};

LMidiSysExSendBufWithAck::LMidiSysExSendBufWithAck(LDataStream& body, uint64_t timeStamp)
    : LMidiSysExSendBuffer(body, timeStamp), m_shared(std::make_shared<Shared>())
{
    m_shared->bytes = m_framed;
}

LMidiSysExSendBufWithAck::~LMidiSysExSendBufWithAck() = default;

bool LMidiSysExSendBufWithAck::Send(LMidiSenderToDevice& sender)
{
    // The completion keeps the state (and the bytes the system reads) alive
    // for as long as the back end holds it.
    std::shared_ptr<Shared> shared = m_shared;
    const std::span<const uint8_t> bytes(shared->bytes.GetBuffer(), shared->bytes.GetLength());
    const platform::MidiStatus status = sender.SendConfirmed(bytes, [shared] {
        std::lock_guard lock(shared->mutex);
        shared->completed = true;
        shared->done.notify_all();
    });
    if (status != platform::MidiStatus::kOk) {
        return false;
    }
    // At MIDI speed a byte takes 0.32 ms; give the whole message that long on
    // top of the fixed time-out. A time-out of 0 only looks whether it is done.
    auto timeout = sender.GetConfirmTimeout();
    if (timeout.count() > 0) {
        timeout += std::chrono::milliseconds(bytes.size() / 3);
    }
    std::unique_lock lock(shared->mutex);
    return shared->done.wait_for(lock, timeout, [&shared] { return shared->completed; });
}
