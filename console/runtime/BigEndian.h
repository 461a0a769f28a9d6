#pragma once

// Big-endian numbers in byte buffers: the byte order of chunk headers, the
// project and library files, the KP-9 images and the parameter images the
// console keeps for files. Values are put together from their bytes, so
// these give the same answer on any host.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace big_endian {

// Whether a value stored in host order has its bytes the other way round
// from the file's: code that turns a record around in place (instead of
// reading it through this header) asks this, or asserts it.
inline constexpr bool kHostReversed = std::endian::native == std::endian::little;

// An unsigned value of 1 to 4 bytes.
[[nodiscard]] constexpr std::uint32_t Load(const std::uint8_t* bytes, int width) noexcept
{
    // The usual widths are put together at once (one load and a byte swap
    // where the host has them); the files' records read thousands of them.
    switch (width) {
    case 1: return bytes[0];
    case 2: return std::uint32_t{bytes[0]} << 8 | bytes[1];
    case 4:
        return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
    default: break;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// A value of 1 to 4 bytes whose top bit is its sign.
[[nodiscard]] constexpr std::int32_t LoadSigned(const std::uint8_t* bytes, int width) noexcept
{
    const std::uint32_t value = Load(bytes, width);
    if (width >= 4) {
        return static_cast<std::int32_t>(value);
    }
    const std::uint32_t sign = std::uint32_t{1} << (8 * width - 1);
    return static_cast<std::int32_t>(value ^ sign) - static_cast<std::int32_t>(sign);
}

// Either of the two, as a record's field says.
[[nodiscard]] constexpr std::int32_t LoadValue(const std::uint8_t* bytes, int width, bool isSigned) noexcept
{
    return isSigned ? LoadSigned(bytes, width) : static_cast<std::int32_t>(Load(bytes, width));
}

// The low `width` bytes of the value, the highest first.
constexpr void Store(std::uint8_t* bytes, int width, std::uint32_t value) noexcept
{
    // At run time the usual widths are one byte swap and one store: the
    // byte-by-byte form below is not always turned into that, and the files'
    // headers and records write thousands of them.
    if (!std::is_constant_evaluated() && kHostReversed && (width == 2 || width == 4)) {
        if (width == 2) {
            const auto swapped = static_cast<std::uint16_t>(__builtin_bswap16(static_cast<std::uint16_t>(value)));
            std::memcpy(bytes, &swapped, 2);
        } else {
            const std::uint32_t swapped = __builtin_bswap32(value);
            std::memcpy(bytes, &swapped, 4);
        }
        return;
    }
    switch (width) {
    case 1: bytes[0] = static_cast<std::uint8_t>(value); return;
    case 2:
        bytes[0] = static_cast<std::uint8_t>(value >> 8);
        bytes[1] = static_cast<std::uint8_t>(value);
        return;
    case 4:
        bytes[0] = static_cast<std::uint8_t>(value >> 24);
        bytes[1] = static_cast<std::uint8_t>(value >> 16);
        bytes[2] = static_cast<std::uint8_t>(value >> 8);
        bytes[3] = static_cast<std::uint8_t>(value);
        return;
    default: break;
    }
    for (int i = width - 1; i >= 0; --i) {
        bytes[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

[[nodiscard]] constexpr std::uint16_t Load16(const std::uint8_t* bytes) noexcept
{
    return static_cast<std::uint16_t>(Load(bytes, 2));
}

[[nodiscard]] constexpr std::uint32_t Load32(const std::uint8_t* bytes) noexcept { return Load(bytes, 4); }

constexpr void Store16(std::uint8_t* bytes, std::uint16_t value) noexcept { Store(bytes, 2, value); }

constexpr void Store32(std::uint8_t* bytes, std::uint32_t value) noexcept { Store(bytes, 4, value); }

} // namespace big_endian
