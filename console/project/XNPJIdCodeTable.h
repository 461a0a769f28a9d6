#pragma once

// The number ranges of the identifier encodings.

#include <cstdint>
#include <span>

namespace project {

// A run of numbers first..last written as (kind, group, base + index from
// 0); a decoded index is valid from base for decodeCount places.
struct SIdRange {
    std::int16_t first;
    std::int16_t last;
    std::uint8_t kind;
    std::uint8_t group;
    std::uint8_t base;
    std::uint8_t decodeCount;
};

[[nodiscard]] std::span<const SIdRange> PortIdRanges() noexcept;
// Short identifiers have no group byte: (kind, index); group is 0.
[[nodiscard]] std::span<const SIdRange> ShortIdRanges() noexcept;
[[nodiscard]] std::span<const SIdRange> PatchIdRanges() noexcept;
[[nodiscard]] std::span<const SIdRange> InsertIdRanges() noexcept;

} // namespace project
