#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Time stamp of a MIDI packet: nanoseconds of the monotonic clock; 0 means "now".
using MidiTimeStamp = std::uint64_t;

// The packet-list byte format shared by the framework and the back ends: a
// 32-bit packet count, then the packets back to back, each a 64-bit time
// stamp, a 16-bit byte count and the bytes (native byte order, no padding).
inline constexpr std::size_t kMidiPacketListHeaderSize = 4;
inline constexpr std::size_t kMidiPacketHeaderSize = 10;

struct MidiPacketView {
    MidiTimeStamp timeStamp = 0;
    std::span<const std::uint8_t> bytes;
};

// Builds a packet list in a caller-owned buffer. Packets are never merged.
class MidiPacketListWriter {
public:
    explicit MidiPacketListWriter(std::span<std::uint8_t> buffer) noexcept;

    // Empties the list (count 0); false when the buffer cannot hold a header.
    bool Init() noexcept;
    // Appends one packet; false (nothing written) when it does not fit or
    // holds more than 65535 bytes.
    [[nodiscard]] bool Add(MidiTimeStamp timeStamp, std::span<const std::uint8_t> bytes) noexcept;

    [[nodiscard]] std::uint32_t Count() const noexcept { return m_count; }
    // The list written so far (header included).
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const noexcept { return m_buffer.first(m_used); }

private:
    std::span<std::uint8_t> m_buffer;
    std::size_t m_used = 0;
    std::uint32_t m_count = 0;
};

// Walks a packet list. A list whose count or lengths overrun its bytes stops
// at the first damaged packet and reports it through Damaged().
class MidiPacketListReader {
public:
    explicit MidiPacketListReader(std::span<const std::uint8_t> list) noexcept;

    // The next packet; false at the end or at damage.
    [[nodiscard]] bool Next(MidiPacketView& packet) noexcept;
    [[nodiscard]] bool Damaged() const noexcept { return m_damaged; }
    [[nodiscard]] std::uint32_t Count() const noexcept { return m_count; }

private:
    std::span<const std::uint8_t> m_list;
    std::size_t m_pos = 0;
    std::uint32_t m_count = 0;
    std::uint32_t m_index = 0;
    bool m_damaged = false;
};

// The MIDI bytes a list carries, its packets' bytes without the headers (up
// to the first damaged packet): what a destination receives of it.
[[nodiscard]] std::size_t MidiPacketListDataSize(std::span<const std::uint8_t> list) noexcept;

} // namespace platform
