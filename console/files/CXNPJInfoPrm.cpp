/*
 * Holds the creator text, with its length, and a 4-byte record of two 16-bit words: version, then
 * revision. SetVersion and the getters copy the words in host order with memcpy. SwapRecord swaps
 * the two bytes of each word only when the host's order is reversed from big-endian.
 */
#include "console/files/CXNPJInfoPrm.h"

#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <cstring>

void CXNPJInfoPrm::SetDefaults()
{
    m_text.fill(' ');
    m_length = 0;
    m_record.fill(0);
}

void CXNPJInfoPrm::SwapRecord()
{
    if constexpr (big_endian::kHostReversed) {
        std::swap(m_record[0], m_record[1]);
        std::swap(m_record[2], m_record[3]);
    }
}

void CXNPJInfoPrm::SetText(const char* text, std::uint8_t length)
{
    // A null text gives length 0, so copy_n copies nothing from it.
    m_length = text != nullptr ? length : 0;
    std::copy_n(text, m_length, m_text.begin());
}

void CXNPJInfoPrm::SetVersion(std::uint16_t version, std::uint16_t revision) noexcept
{
    // Copies the bytes in host order; SwapRecord turns them around where the host differs from the
    // file.
    std::memcpy(m_record.data(), &version, 2);
    std::memcpy(m_record.data() + 2, &revision, 2);
}

std::uint16_t CXNPJInfoPrm::GetVersion() const noexcept
{
    std::uint16_t version = 0;
    std::memcpy(&version, m_record.data(), 2);
    return version;
}

std::uint16_t CXNPJInfoPrm::GetRevision() const noexcept
{
    std::uint16_t revision = 0;
    std::memcpy(&revision, m_record.data() + 2, 2);
    return revision;
}

std::int32_t CXNPJInfoPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    std::uint8_t length = 0;
    if (!chunk.ReadU8(length)) {
        return chunk.GetResult();
    }
    if (length > 0 && chunk.ReadExact(m_text.data(), length) != length) {
        return chunk.GetResult();
    }
    // The length is adopted only once its text has been read whole. A failed read keeps the
    // previous length.
    m_length = length;
    // What is left, up to the record's 4 bytes: the length byte is already
    // read, so a 2-byte record is taken whole and leaves the revision 0.
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(chunk.GetRemaining(), kVersionRecordSize));
    if (n > 0 && chunk.ReadExact(m_record.data(), n) != n) {
        return chunk.GetResult();
    }
    return kReadDone;
}

bool CXNPJInfoPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    // The full 4-byte record is always written, even when the file read had a shorter one.
    return chunk.WriteU8(m_length) && (m_length == 0 || chunk.WriteExact(m_text.data(), m_length) == m_length) &&
           chunk.WriteExact(m_record.data(), kVersionRecordSize) == kVersionRecordSize;
}
