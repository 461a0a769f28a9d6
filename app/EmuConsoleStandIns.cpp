/*
 * Turns console link values into signed numbers by sign-extending their low 7, 14 or 28 bits,
 * chosen by type; type 9 maps 127 to -1, and other types pass through unchanged.
 */
#include "app/EmuConsoleStandIns.h"

namespace {

std::int32_t SignExtend(std::int32_t value, int bits)
{
    const std::uint32_t mask = (std::uint32_t{1} << bits) - 1;
    const std::uint32_t v = static_cast<std::uint32_t>(value) & mask;
    const std::uint32_t sign = std::uint32_t{1} << (bits - 1);
    // Flipping the sign bit and then subtracting it gives the two's-complement value; with 7 bits,
    // 127 becomes 63 - 64 = -1, while 63 becomes 127 - 64 = 63.
    return static_cast<std::int32_t>(v ^ sign) - static_cast<std::int32_t>(sign);
}

} // namespace

std::int32_t CEmuLinkStandIn::DecodeConsoleValue(std::int32_t value, std::int32_t type) const
{
    switch (type) {
    case 0: return SignExtend(value, 7);
    case 2: return SignExtend(value, 14);
    case 4: return SignExtend(value, 28);
    case 9: return value == 127 ? -1 : value;
    default: return value;
    }
}
