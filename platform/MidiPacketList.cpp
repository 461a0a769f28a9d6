/*
 * Writes and reads the packet-list byte format. The writer appends packets into a caller-owned
 * buffer and rewrites the count header after every packet, so the bytes written so far always form
 * a whole list. The reader checks each packet header and length against the bytes left and, at the
 * first overrun, latches damage and stops.
 */
#include "platform/MidiPacketList.h"

#include <cstring>

namespace platform {

// The result of Init is dropped: with a buffer shorter than the header, m_used stays 0 and Add
// refuses every packet.
MidiPacketListWriter::MidiPacketListWriter(std::span<std::uint8_t> buffer) noexcept : m_buffer(buffer)
{
    (void)Init();
}

bool MidiPacketListWriter::Init() noexcept
{
    m_count = 0;
    m_used = 0;
    if (m_buffer.size() < kMidiPacketListHeaderSize) {
        return false;
    }
    // A count of 0 goes in at once, so even an empty list is a valid list.
    std::memcpy(m_buffer.data(), &m_count, sizeof m_count);
    m_used = kMidiPacketListHeaderSize;
    return true;
}

bool MidiPacketListWriter::Add(MidiTimeStamp timeStamp, std::span<const std::uint8_t> bytes) noexcept
{
    // A value of m_used below the header size means Init failed. The room is tested by
    // subtraction, which cannot wrap because m_used never exceeds the buffer size. For example, a
    // 20-byte buffer with 4 used has 16 left, so a 7-byte packet, needing 17, is refused.
    if (m_used < kMidiPacketListHeaderSize || bytes.size() > 0xFFFF
        || m_buffer.size() - m_used < kMidiPacketHeaderSize + bytes.size()) {
        return false;
    }
    const auto length = static_cast<std::uint16_t>(bytes.size());
    std::uint8_t* p = m_buffer.data() + m_used;
    std::memcpy(p, &timeStamp, sizeof timeStamp);
    // The length follows the 8 bytes of the time stamp.
    std::memcpy(p + 8, &length, sizeof length);
    if (!bytes.empty()) {
        std::memcpy(p + kMidiPacketHeaderSize, bytes.data(), bytes.size());
    }
    m_used += kMidiPacketHeaderSize + bytes.size();
    ++m_count;
    std::memcpy(m_buffer.data(), &m_count, sizeof m_count);
    return true;
}

MidiPacketListReader::MidiPacketListReader(std::span<const std::uint8_t> list) noexcept : m_list(list)
{
    // A list too short for its count is damaged from the start, with the count left at 0.
    if (list.size() < kMidiPacketListHeaderSize) {
        m_damaged = true;
        return;
    }
    std::memcpy(&m_count, list.data(), sizeof m_count);
    m_pos = kMidiPacketListHeaderSize;
}

bool MidiPacketListReader::Next(MidiPacketView& packet) noexcept
{
    if (m_damaged || m_index >= m_count) {
        return false;
    }
    // m_pos never passes the list's size, so these subtractions cannot wrap.
    if (m_list.size() - m_pos < kMidiPacketHeaderSize) {
        m_damaged = true;
        return false;
    }
    const std::uint8_t* p = m_list.data() + m_pos;
    std::uint16_t length = 0;
    std::memcpy(&packet.timeStamp, p, sizeof packet.timeStamp);
    std::memcpy(&length, p + 8, sizeof length);
    if (m_list.size() - m_pos - kMidiPacketHeaderSize < length) {
        m_damaged = true;
        return false;
    }
    // The view points into the list's own storage and stays valid only while that storage does.
    packet.bytes = m_list.subspan(m_pos + kMidiPacketHeaderSize, length);
    m_pos += kMidiPacketHeaderSize + length;
    ++m_index;
    return true;
}

std::size_t MidiPacketListDataSize(std::span<const std::uint8_t> list) noexcept
{
    std::size_t size = 0;
    MidiPacketListReader reader(list);
    MidiPacketView packet;
    while (reader.Next(packet)) {
        size += packet.bytes.size();
    }
    return size;
}

} // namespace platform
