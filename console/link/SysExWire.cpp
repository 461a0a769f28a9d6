/*
 * Converts parameter values to and from the numbers carried in 7-bit wire bytes, and computes the
 * data checksum. EncodeWireValue and DecodeWireValue are paired by wire type. WriteWireNumber and
 * ReadWireNumber then move the number into and out of n bytes, most significant group first.
 */
#include "console/link/SysExWire.h"

#include <algorithm>

namespace sysex {

namespace {

std::int32_t SignExtend(std::int32_t number, int bits) noexcept
{
    const std::uint32_t mask = (std::uint32_t{1} << bits) - 1;
    const std::uint32_t sign = std::uint32_t{1} << (bits - 1);
    const std::uint32_t v = static_cast<std::uint32_t>(number) & mask;
    // Example with 7 bits: 0x7F gives v 127, then 127 xor 64 is 63, and 63 minus 64 is -1. 0x40
    // gives 0 minus 64, which is -64.
    return static_cast<std::int32_t>(v ^ sign) - static_cast<std::int32_t>(sign);
}

std::int32_t ClampBits(std::int32_t value, int bits) noexcept
{
    const std::int32_t high = (std::int32_t{1} << (bits - 1)) - 1;
    // Saturates to the signed range, then keeps the two's-complement low bits. With 7 bits, -1
    // becomes 0x7F and 100 is clamped to 63.
    return std::clamp(value, -high - 1, high) & ((std::int32_t{1} << bits) - 1);
}

} // namespace

std::int32_t EncodeWireValue(std::int32_t value, std::int32_t type) noexcept
{
    switch (type) {
    case kWireSigned7: return ClampBits(value, 7);
    case kWireSigned14:
    case kWireLevel14: return ClampBits(value, 14);
    case kWireSigned28: return ClampBits(value, 28);
    case kWireHighNibble: return (value >> 4) & 0xF;
    case kWireLowNibble: return value & 0xF;
    case kWireByteOrNone: return value & 0x7F;
    // The high nibble moves to bits 7 to 10, so a 2-byte WriteWireNumber puts it in the first
    // byte. For example, 0xAB becomes 0x50B.
    case kWireNibblePair: return ((value >> 4) & 0xF) << 7 | (value & 0xF);
    default: return value;
    }
}

std::int32_t DecodeWireValue(std::int32_t number, std::int32_t type) noexcept
{
    switch (type) {
    case kWireSigned7: return SignExtend(number, 7);
    case kWireSigned14: return SignExtend(number, 14);
    case kWireSigned28: return SignExtend(number, 28);
    case kWireLevel14: {
        const std::int32_t level = SignExtend(number, 14);
        // Levels below kLowestLevel read as minus infinity.
        return level < kLowestLevel ? kMinusInfinity : level;
    }
    // The byte 0x7F stands for no value and decodes to -1.
    case kWireByteOrNone: return number == 0x7F ? -1 : number;
    case kWireNibblePair: return ((number >> 7) & 0xF) << 4 | (number & 0xF);
    default: return number;
    }
}

std::uint8_t SysExChecksum(std::span<const std::uint8_t> bytes) noexcept
{
    std::uint32_t sum = 0;
    for (const std::uint8_t b : bytes) sum += b;
    // The chosen value makes the sum of the bytes plus the checksum a multiple of 128.
    return static_cast<std::uint8_t>((0u - sum) & 0x7Fu);
}

std::int32_t ReadWireNumber(const std::uint8_t* data, int n) noexcept
{
    std::uint32_t number = 0;
    // Bit 7 of each byte is ignored; with n at most 4 the result fits in 28 bits.
    for (int i = 0; i < n; ++i) number = number << 7 | (data[i] & 0x7Fu);
    return static_cast<std::int32_t>(number);
}

void WriteWireNumber(std::int32_t number, int n, std::uint8_t* out) noexcept
{
    const auto v = static_cast<std::uint32_t>(number);
    // Bits above 7 times n of the number are dropped.
    for (int i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((v >> (7 * (n - 1 - i))) & 0x7Fu);
}

} // namespace sysex
