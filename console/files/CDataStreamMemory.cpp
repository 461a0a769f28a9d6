/*
 * Gives the memory stream its general calls on top of the inline paths the chunks use. Read clamps
 * a request to what the end leaves, Write asks Grow before Put, and both seeks become a Move
 * bounded by the end. The lend calls choose the bytes and the field that holds the end.
 */
#include "console/files/CDataStreamMemory.h"

#include <algorithm>
#include <limits>

namespace {
// The mark every memory stream answers as its nest kind.
constexpr char kMemoryNest = 'M';
} // namespace

const void* CDataStreamMemory::MemoryKind() noexcept
{
    // Only the address matters: it is unique, so chunks compare nest kinds by pointer.
    return &kMemoryNest;
}

void CDataStreamMemory::LendForReading(const void* bytes, std::uint32_t size) noexcept
{
    m_in = static_cast<const std::uint8_t*>(bytes);
    m_ownEnd = bytes != nullptr ? size : 0;
    m_end = &m_ownEnd;
}

void CDataStreamMemory::LendForWriting(std::uint8_t* bytes, std::uint32_t room, std::uint32_t& end) noexcept
{
    m_out = bytes;
    m_room = bytes != nullptr ? room : 0;
    m_end = &end;
}

std::int32_t CDataStreamMemory::Read(void* buffer, std::int32_t n)
{
    if (m_in == nullptr || n <= 0) {
        return 0;
    }
    // End 10, position 7, n 5: the count is 3.
    const std::uint32_t count = std::min(static_cast<std::uint32_t>(n), *m_end - m_position);
    (void)Take(buffer, count);
    return static_cast<std::int32_t>(count);
}

std::int32_t CDataStreamMemory::Write(const void* buffer, std::int32_t n)
{
    if (n <= 0 || buffer == nullptr) {
        return 0;
    }
    const std::uint64_t end = std::uint64_t{m_position} + static_cast<std::uint64_t>(n);
    if (end > std::numeric_limits<std::uint32_t>::max()) {
        return 0;
    }
    if (end > m_room && !Grow(static_cast<std::uint32_t>(end))) {
        return 0;
    }
    return Put(buffer, static_cast<std::uint32_t>(n)) ? n : 0;
}

bool CDataStreamMemory::SeekTo(std::uint32_t position)
{
    // Position 10 and SeekTo(4) give Move(-6).
    return Move(std::int64_t{position} - m_position);
}

bool CDataStreamMemory::Skip(std::int32_t delta)
{
    return Move(delta);
}
