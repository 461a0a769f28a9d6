#pragma once

// The building blocks of the system-exclusive address maps: a section is a
// run list laid out from a base offset, optionally repeated in groups; a
// run is consecutive codes, consecutive sub-indices of one code, nibble
// pairs or reserved bytes. Lookups go both ways over the same rows.

#include "console/link/SysExWire.h"

#include <cstdint>
#include <span>

namespace sysex {

// Short names of the wire types for the map rows.
namespace rowtype {
inline constexpr int S7 = kWireSigned7;
inline constexpr int S14 = kWireSigned14;
inline constexpr int U3 = kWireUnsigned3;
inline constexpr int U5 = kWireUnsigned5;
inline constexpr int LV = kWireLevel14;
inline constexpr int B9 = kWireByteOrNone;
} // namespace rowtype

enum class ERunKind : std::uint8_t { kCodes, kSubs, kNibbles, kReserved };

struct SMapRun {
    std::uint16_t offset;  // first byte of the run
    ERunKind kind;
    std::int16_t code;     // first code (kCodes) or the code (kSubs, kNibbles)
    std::uint8_t count;    // codes, sub-indices, nibble pairs or reserved bytes
    std::uint8_t sub;      // first sub-index (kSubs, kNibbles)
    std::uint8_t size;     // bytes per entry
    std::uint8_t type;     // wire value type

    [[nodiscard]] constexpr int Bytes() const noexcept
    {
        return kind == ERunKind::kReserved ? count : kind == ERunKind::kNibbles ? 2 * count : count * size;
    }
    [[nodiscard]] constexpr int End() const noexcept { return offset + Bytes(); }
};

// A code run: codes first to last, each size bytes of wire type type.
[[nodiscard]] constexpr SMapRun Codes(int offset, int first, int last, int size = 1, int type = 1) noexcept
{
    return {static_cast<std::uint16_t>(offset), ERunKind::kCodes, static_cast<std::int16_t>(first),
            static_cast<std::uint8_t>(last - first + 1), 0, static_cast<std::uint8_t>(size),
            static_cast<std::uint8_t>(type)};
}
[[nodiscard]] constexpr SMapRun Code(int offset, int code, int size = 1, int type = 1) noexcept
{
    return Codes(offset, code, code, size, type);
}
[[nodiscard]] constexpr SMapRun Subs(int offset, int code, int first, int last, int size = 1, int type = 1) noexcept
{
    return {static_cast<std::uint16_t>(offset), ERunKind::kSubs, static_cast<std::int16_t>(code),
            static_cast<std::uint8_t>(last - first + 1), static_cast<std::uint8_t>(first),
            static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(type)};
}
[[nodiscard]] constexpr SMapRun Nibbles(int offset, int code, int first, int last) noexcept
{
    return {static_cast<std::uint16_t>(offset), ERunKind::kNibbles, static_cast<std::int16_t>(code),
            static_cast<std::uint8_t>(last - first + 1), static_cast<std::uint8_t>(first), 1, 6};
}
[[nodiscard]] constexpr SMapRun Reserved(int first, int last) noexcept
{
    return {static_cast<std::uint16_t>(first), ERunKind::kReserved, -1, static_cast<std::uint8_t>(last - first + 1),
            0, 1, 0};
}

// Which id field chooses between sections that hold the same codes.
enum class ESectionKey : std::uint8_t { kAny, kIndex0, kIndex1, kPortA, kPortB };

struct SMapSection {
    std::span<const SMapRun> runs;
    std::uint8_t groups = 1;
    std::uint8_t stride = 0;  // bytes between groups (grouped sections)
    ESectionKey key = ESectionKey::kAny;

    [[nodiscard]] constexpr int Base() const noexcept { return runs.front().offset; }
    [[nodiscard]] constexpr int Length() const noexcept
    {
        return groups > 1 ? groups * stride : runs.back().End() - runs.front().offset;
    }
};

// True when every run starts where the previous ends (checked at compile time).
[[nodiscard]] constexpr bool RunsAreContiguous(std::span<const SMapRun> runs) noexcept
{
    for (std::size_t i = 1; i < runs.size(); ++i) {
        if (runs[i].offset != runs[i - 1].End()) return false;
    }
    return !runs.empty();
}

// One entry of a map answer: the parameter's code and sub-index (code -1:
// filler), its size on the wire (or the bytes a filler skips) and its type.
struct SMapEntry {
    std::int32_t code = -1;
    std::int32_t sub = 0;
    std::int32_t size = 0;
    std::int32_t type = 0;
};

// The entry at a byte offset of a section (size 0 when the offset is outside).
// group receives the group number of a grouped section.
[[nodiscard]] SMapEntry EntryAtOffset(const SMapSection& section, int offset, int& group) noexcept;
// The byte offset of (code, sub) in the section, -1 when it has none; a
// grouped section is searched with sub-index 0 and sub selects the group.
// entry receives the size and type (a nibble pair answers both bytes).
[[nodiscard]] int OffsetOfCode(const SMapSection& section, int code, int sub, SMapEntry& entry) noexcept;

} // namespace sysex
