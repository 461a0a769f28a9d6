#pragma once

// The identifier encodings by which project records name a signal source or
// destination. Every identifier is a few bytes (kind first); "none" is kind
// 255 with zero bytes. Encoding takes the console's number, decoding gives
// it back or the "invalid" answer of its kind.

#include <array>
#include <cstdint>

namespace project {

using PortId = std::array<std::uint8_t, 4>;
using ShortId = std::array<std::uint8_t, 2>;

inline constexpr std::uint8_t kIdNone = 255;

// Signal sources 0 to 159; decoding answers -1 when invalid.
[[nodiscard]] PortId EncodePortId(std::int32_t source) noexcept;
[[nodiscard]] std::int32_t DecodePortId(const std::uint8_t* id) noexcept;
// Sources 0 to 55; decoding answers -1 when invalid.
[[nodiscard]] ShortId EncodeShortId(std::int32_t source) noexcept;
[[nodiscard]] std::int32_t DecodeShortId(const std::uint8_t* id) noexcept;
// Patch values 0 to 103; decoding answers 255 when invalid.
[[nodiscard]] PortId EncodePatchId(std::int32_t value) noexcept;
[[nodiscard]] std::int32_t DecodePatchId(const std::uint8_t* id) noexcept;
// Insert destinations 0 to 91; decoding answers 255 when invalid.
[[nodiscard]] PortId EncodeInsertId(std::int32_t value) noexcept;
[[nodiscard]] std::int32_t DecodeInsertId(const std::uint8_t* id) noexcept;

} // namespace project
