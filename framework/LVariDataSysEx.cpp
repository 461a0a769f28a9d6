/*
 * Appends protocol fields to the growable buffer as 7-bit bytes and closes checksummed sections:
 * MarkChecksumStart records an offset, the Put methods append after it, and AppendChecksum sums
 * from that offset to the end, then consumes the mark.
 */
#include "framework/LVariDataSysEx.h"

void LVariDataSysEx::MarkChecksumStart(int32_t position) noexcept
{
    // A negative position records the current length, so the checksum covers only bytes appended
    // after this call.
    m_checksumStart = position < 0 ? static_cast<int32_t>(GetLength()) : position;
}

void LVariDataSysEx::Put7x2(uint32_t value)
{
    AppendByte(static_cast<uint8_t>((value >> 8) & 0x7F));
    AppendByte(static_cast<uint8_t>(value & 0x7F));
}

void LVariDataSysEx::Put7x3(uint32_t value)
{
    AppendByte(static_cast<uint8_t>((value >> 16) & 0x7F));
    Put7x2(value);
}

void LVariDataSysEx::Put7x4(uint32_t value)
{
    AppendByte(static_cast<uint8_t>((value >> 24) & 0x7F));
    Put7x3(value);
}

void LVariDataSysEx::Put14(uint32_t value)
{
    AppendByte(static_cast<uint8_t>((value >> 7) & 0x7F));
    AppendByte(static_cast<uint8_t>(value & 0x7F));
}

void LVariDataSysEx::Put28(uint32_t value)
{
    AppendByte(static_cast<uint8_t>((value >> 21) & 0x7F));
    AppendByte(static_cast<uint8_t>((value >> 14) & 0x7F));
    Put14(value);
}

void LVariDataSysEx::AppendChecksum()
{
    const uint32_t length = GetLength();
    if (m_checksumStart < 0 || static_cast<uint32_t>(m_checksumStart) >= length) {
        return;
    }
    uint32_t sum = 0;
    const uint8_t* bytes = GetBuffer();
    for (uint32_t i = static_cast<uint32_t>(m_checksumStart); i < length; ++i) {
        sum += bytes[i];
    }
    m_checksumStart = -1;
    // The appended byte brings the section's sum to zero in its low 7 bits: bytes 10 20 sum to
    // 0x30, giving 0x50.
    AppendByte(static_cast<uint8_t>((0u - sum) & 0x7F));
}
