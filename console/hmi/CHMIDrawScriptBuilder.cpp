/*
 * Appends raw fields to the script bytes little-endian, low byte first, the order the interpreter
 * reads them: S16(-2) writes FE FF and U32(0x01020304) writes 04 03 02 01.
 */
#include "console/hmi/CHMIDrawScriptBuilder.h"

CHMIDrawScriptBuilder& CHMIDrawScriptBuilder::U8(std::uint8_t value)
{
    m_bytes.push_back(value);
    return *this;
}

CHMIDrawScriptBuilder& CHMIDrawScriptBuilder::S16(std::int16_t value)
{
    const auto v = static_cast<std::uint16_t>(value);
    m_bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
}

CHMIDrawScriptBuilder& CHMIDrawScriptBuilder::U32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    return *this;
}
