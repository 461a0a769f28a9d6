#include "platform/MidiPacketList.h"

#include <cstring>

namespace platform {

MidiPacketListWriter::MidiPacketListWriter(std::span<std::uint8_t> buffer) noexcept : mBuffer(buffer)
{
    (void)Init();
}

bool MidiPacketListWriter::Init() noexcept
{
    mCount = 0;
    mUsed = 0;
    if (mBuffer.size() < kMidiPacketListHeaderSize) {
        return false;
    }
    std::memcpy(mBuffer.data(), &mCount, sizeof mCount);
    mUsed = kMidiPacketListHeaderSize;
    return true;
}

bool MidiPacketListWriter::Add(MidiTimeStamp timeStamp, std::span<const std::uint8_t> bytes) noexcept
{
    if (mUsed < kMidiPacketListHeaderSize || bytes.size() > 0xFFFF
        || mBuffer.size() - mUsed < kMidiPacketHeaderSize + bytes.size()) {
        return false;
    }
    const auto length = static_cast<std::uint16_t>(bytes.size());
    std::uint8_t* p = mBuffer.data() + mUsed;
    std::memcpy(p, &timeStamp, sizeof timeStamp);
    std::memcpy(p + 8, &length, sizeof length);
    if (!bytes.empty()) {
        std::memcpy(p + kMidiPacketHeaderSize, bytes.data(), bytes.size());
    }
    mUsed += kMidiPacketHeaderSize + bytes.size();
    ++mCount;
    std::memcpy(mBuffer.data(), &mCount, sizeof mCount);
    return true;
}

MidiPacketListReader::MidiPacketListReader(std::span<const std::uint8_t> list) noexcept : mList(list)
{
    if (list.size() < kMidiPacketListHeaderSize) {
        mDamaged = true;
        return;
    }
    std::memcpy(&mCount, list.data(), sizeof mCount);
    mPos = kMidiPacketListHeaderSize;
}

bool MidiPacketListReader::Next(MidiPacketView& packet) noexcept
{
    if (mDamaged || mIndex >= mCount) {
        return false;
    }
    if (mList.size() - mPos < kMidiPacketHeaderSize) {
        mDamaged = true;
        return false;
    }
    const std::uint8_t* p = mList.data() + mPos;
    std::uint16_t length = 0;
    std::memcpy(&packet.timeStamp, p, sizeof packet.timeStamp);
    std::memcpy(&length, p + 8, sizeof length);
    if (mList.size() - mPos - kMidiPacketHeaderSize < length) {
        mDamaged = true;
        return false;
    }
    packet.bytes = mList.subspan(mPos + kMidiPacketHeaderSize, length);
    mPos += kMidiPacketHeaderSize + length;
    ++mIndex;
    return true;
}

} // namespace platform
