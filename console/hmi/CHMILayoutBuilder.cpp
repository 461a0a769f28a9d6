/*
 * Appends fields to the byte buffer lowest byte first; a signed value is written as its
 * two's-complement bit pattern, so S16(-2) adds 0xFE then 0xFF, and S32 reuses U32's loop, which
 * pushes bits 0-7, 8-15, 16-23 and 24-31 in that order.
 */
#include "console/hmi/CHMILayoutBuilder.h"

CHMILayoutBuilder& CHMILayoutBuilder::U8(std::uint8_t value)
{
    m_bytes.push_back(value);
    return *this;
}

CHMILayoutBuilder& CHMILayoutBuilder::S16(std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    m_bytes.push_back(static_cast<std::uint8_t>(bits));
    m_bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
    return *this;
}

CHMILayoutBuilder& CHMILayoutBuilder::S32(std::int32_t value)
{
    return U32(static_cast<std::uint32_t>(value));
}

CHMILayoutBuilder& CHMILayoutBuilder::U32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        m_bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return *this;
}
