/*
 * Grows the project byte buffer and lets the save stream write into it. Reserve reallocates and
 * copies the held bytes, Append grows to the exact end, and the save stream's Grow doubles the
 * room and then lends the new memory to the base stream.
 */
#include "app/devices/CDataStreamProject.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

bool CProjectBytes::Reserve(std::uint32_t n)
{
    if (n <= m_capacity) return true;
    // Without exceptions a refusal returns false and leaves the old bytes, length and room as they
    // were.
    std::unique_ptr<std::uint8_t[]> grown(new (std::nothrow) std::uint8_t[n]);
    if (grown == nullptr) return false;
    if (m_length > 0) std::memcpy(grown.get(), m_data.get(), m_length);
    m_data = std::move(grown);
    m_capacity = n;
    return true;
}

bool CProjectBytes::Append(std::span<const std::uint8_t> bytes)
{
    // The sum is taken in 64 bits so that a length of 0xFFFFFFF0 plus 32 bytes is refused rather
    // than wrapped.
    const std::uint64_t end = std::uint64_t{m_length} + bytes.size();
    if (end > std::numeric_limits<std::uint32_t>::max() || !Reserve(static_cast<std::uint32_t>(end))) return false;
    if (!bytes.empty()) std::memcpy(m_data.get() + m_length, bytes.data(), bytes.size());
    m_length = static_cast<std::uint32_t>(end);
    return true;
}

CDataStreamProjectSave::CDataStreamProjectSave(CProjectBytes& buffer) noexcept : m_buffer(buffer)
{
    LendForWriting(m_buffer.GetBuffer(), m_buffer.GetCapacity(), m_buffer.m_length);
}

bool CDataStreamProjectSave::Grow(std::uint32_t end)
{
    const std::uint64_t doubled = std::uint64_t{m_buffer.GetCapacity()} * 2;
    const auto room = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::max<std::uint64_t>(doubled, end), std::numeric_limits<std::uint32_t>::max()));
    // Capacity 1000 and end 1500 ask for 2000. If that is refused, exactly 1500 is tried.
    if (!m_buffer.Reserve(room) && !m_buffer.Reserve(end)) return false;
    // Reserve may have moved the bytes, so the stream is lent the new address.
    LendForWriting(m_buffer.GetBuffer(), m_buffer.GetCapacity(), m_buffer.m_length);
    return true;
}
