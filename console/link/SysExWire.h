#pragma once

// The console protocol's wire rules: 28-bit linear addresses packed into
// four 7-bit bytes, values as big-endian runs of 7-bit groups converted by
// their wire value type, and the 7-bit checksum.

#include <cstdint>
#include <span>

namespace sysex {

inline constexpr std::uint8_t kManufacturer = 0x7D;
inline constexpr std::uint8_t kCmdPut1 = 0x12;
inline constexpr std::uint8_t kCmdGet1 = 0x11;
inline constexpr std::uint8_t kModelConsole = 0x24;
inline constexpr std::uint8_t kModelUnit = 0x38;
inline constexpr std::uint8_t kDefaultDevice = 0x10;
// Header (7D dd 00 00 mm), command and address: data starts here.
inline constexpr int kDataOffset = 10;
// A data set: header, command, address and the checksum around its data.
inline constexpr int kMinPut1Length = 11;

// Wire value types.
enum EWireType : std::int32_t {
    kWireSigned7 = 0,
    kWireUnsigned = 1,
    kWireSigned14 = 2,
    kWireUnsigned3 = 3,
    kWireSigned28 = 4,
    kWireUnsigned5 = 5,
    kWireHighNibble = 6,
    kWireLowNibble = 7,
    kWireLevel14 = 8,
    kWireByteOrNone = 9,
    // Not on the wire as one type: a high-nibble byte followed by its
    // low-nibble byte, both of one parameter, sent and taken together.
    kWireNibblePair = 16,
};

inline constexpr std::int32_t kMinusInfinity = -32768;
inline constexpr std::int32_t kLowestLevel = -905;

// Linear 28-bit number <-> four 7-bit bytes in one word (byte 0 highest).
[[nodiscard]] constexpr std::int32_t PackSysExAddress(std::int32_t linear) noexcept
{
    return ((linear << 3) & 0x7F000000) | ((linear << 2) & 0x7F0000) | ((linear << 1) & 0x7F00) | (linear & 0x7F);
}
[[nodiscard]] constexpr std::int32_t UnpackSysExAddress(std::int32_t packed) noexcept
{
    return ((packed >> 3) & 0xFE00000) | ((packed >> 2) & 0x1FC000) | ((packed >> 1) & 0x3F80) | (packed & 0x7F);
}
// Console linear address parts.
[[nodiscard]] constexpr std::int32_t ConsoleLinear(int area, int instance, int offset) noexcept
{
    return (area & 0x7F) << 21 | (instance & 0x7F) << 14 | (offset & 0x3FFF);
}

[[nodiscard]] std::int32_t EncodeWireValue(std::int32_t value, std::int32_t type) noexcept;
[[nodiscard]] std::int32_t DecodeWireValue(std::int32_t number, std::int32_t type) noexcept;

// (0 - sum of the bytes) & 0x7F.
[[nodiscard]] std::uint8_t SysExChecksum(std::span<const std::uint8_t> bytes) noexcept;

// n bytes as one big-endian number of 7-bit groups (n at most 4).
[[nodiscard]] std::int32_t ReadWireNumber(const std::uint8_t* data, int n) noexcept;
// The low 7 bits of n 7-bit groups of the number, most significant first.
void WriteWireNumber(std::int32_t number, int n, std::uint8_t* out) noexcept;

} // namespace sysex
