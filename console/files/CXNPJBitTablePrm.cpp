/*
 * Keeps a table of bits in a byte buffer, with a CDataBitMap laid over that same buffer. Single
 * bits go through the bit map. The bulk copies and the file read change the bytes directly, then
 * call Recount so the bit map catches up. A table of 0 bits has neither a buffer nor a bit map.
 */
#include "console/files/CXNPJBitTablePrm.h"

#include <algorithm>

// Only a table with bits gets a buffer and a bit map; with 0 bits both stay null, which every
// method below checks for or relies on.
CXNPJBitTablePrm::CXNPJBitTablePrm(CXNPJPrm* parent, std::uint16_t bitCount, const char* tag)
    : CXNPJPrm(parent, tag), m_bitCount(bitCount)
{
    if (bitCount > 0) {
        m_data = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(GetByteLength()));
        m_bitMap = std::make_unique<CDataBitMap>(bitCount, m_data.get());
    }
}

void CXNPJBitTablePrm::SetDefaults()
{
    if (m_bitMap != nullptr) {
        m_bitMap->ClearAll();
    }
}

void CXNPJBitTablePrm::SetBit(std::int32_t index, bool on)
{
    // Negative indexes and indexes at or past the count are ignored, so nothing outside the buffer
    // is touched.
    if (m_bitMap == nullptr || index < 0 || index >= m_bitCount) {
        return;
    }
    (void)(on ? m_bitMap->Set(index) : m_bitMap->Reset(index));
}

bool CXNPJBitTablePrm::TestBit(std::int32_t index) const
{
    return m_bitMap != nullptr && index >= 0 && index < m_bitCount && m_bitMap->Test(index);
}

void CXNPJBitTablePrm::SetBitsFrom(std::span<std::uint8_t* const> places)
{
    if (m_bitMap == nullptr) {
        return;
    }
    // Places past the table's bits are left unchanged. For example, i = 10 lands in byte 1 under
    // mask 0x04.
    const std::size_t n = std::min<std::size_t>(places.size(), m_bitCount);
    std::uint8_t* data = m_data.get();
    for (std::size_t i = 0; i < n; ++i) {
        const auto mask = static_cast<std::uint8_t>(1u << (i & 7));
        std::uint8_t& byte = data[i >> 3];
        byte = static_cast<std::uint8_t>(*places[i] != 0 ? byte | mask : byte & ~mask);
    }
    // The bytes were written behind the bit map, so it recounts from them.
    m_bitMap->Recount();
}

void CXNPJBitTablePrm::GetBitsInto(std::span<std::uint8_t* const> places) const
{
    // A table with no bit on answers every test with 0, as TestBit does.
    const bool none = m_bitMap == nullptr || m_bitMap->IsNoneSet();
    const std::size_t n = std::min<std::size_t>(places.size(), m_bitCount);
    const std::uint8_t* data = m_data.get();
    if (none) {
        for (std::size_t i = 0; i < n; ++i) {
            *places[i] = 0;
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        *places[i] = static_cast<std::uint8_t>((data[i >> 3] >> (i & 7)) & 1u);
    }
}

std::int32_t CXNPJBitTablePrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    std::uint16_t stored = 0;
    if (!chunk.ReadU16BE(stored)) {
        return chunk.GetResult();
    }
    // A file may hold more bits than this table; for example, stored 20 and own 12 gives bits 12,
    // so 2 bytes are read. When bits is above 0, the buffer exists.
    const std::int32_t bits = std::min(stored, m_bitCount);
    if (bits == 0) {
        return kReadDone;
    }
    const std::int32_t n = (bits + 7) / 8;
    if (chunk.ReadExact(m_data.get(), n) != n) {
        return chunk.GetResult();
    }
    m_bitMap->Recount();
    return kReadDone;
}

bool CXNPJBitTablePrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    const std::int32_t n = GetByteLength();
    // A table of 0 bits writes only its count, so its null buffer is never read.
    return chunk.WriteU16BE(m_bitCount) && (n == 0 || chunk.WriteExact(m_data.get(), n) == n);
}
