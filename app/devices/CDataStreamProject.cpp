#include "app/devices/CDataStreamProject.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

bool CProjectBytes::Reserve(std::uint32_t n)
{
    if (n <= m_capacity) return true;
    std::unique_ptr<std::uint8_t[]> grown(new (std::nothrow) std::uint8_t[n]);
    if (grown == nullptr) return false;
    if (m_length > 0) std::memcpy(grown.get(), m_data.get(), m_length);
    m_data = std::move(grown);
    m_capacity = n;
    return true;
}

bool CProjectBytes::Append(std::span<const std::uint8_t> bytes)
{
    const std::uint64_t end = std::uint64_t{m_length} + bytes.size();
    if (end > std::numeric_limits<std::uint32_t>::max() || !Reserve(static_cast<std::uint32_t>(end))) return false;
    if (!bytes.empty()) std::memcpy(m_data.get() + m_length, bytes.data(), bytes.size());
    m_length = static_cast<std::uint32_t>(end);
    return true;
}

bool CDataStreamProjectSave::SeekTo(std::uint32_t position)
{
    if (position > m_buffer.GetLength()) return false;
    m_position = position;
    return true;
}

bool CDataStreamProjectSave::Skip(std::int32_t delta)
{
    const std::int64_t target = static_cast<std::int64_t>(m_position) + delta;
    if (target < 0 || target > std::numeric_limits<std::uint32_t>::max()) return false;
    return SeekTo(static_cast<std::uint32_t>(target));
}

std::int32_t CDataStreamProjectSave::Write(const void* buffer, std::int32_t n)
{
    if (n <= 0 || buffer == nullptr) return 0;
    const std::uint64_t end = std::uint64_t{m_position} + static_cast<std::uint64_t>(n);
    if (end > std::numeric_limits<std::uint32_t>::max()) return 0;
    const auto endPosition = static_cast<std::uint32_t>(end);
    // The buffer grows by doubling, so that a file of many small chunks is
    // not copied again for every one of them.
    if (endPosition > m_buffer.GetCapacity()) {
        const std::uint64_t doubled = std::uint64_t{m_buffer.GetCapacity()} * 2;
        const auto room = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::max<std::uint64_t>(doubled, endPosition), std::numeric_limits<std::uint32_t>::max()));
        if (!m_buffer.Reserve(room) && !m_buffer.Reserve(endPosition)) return 0;
    }
    std::memcpy(m_buffer.GetBuffer() + m_position, buffer, static_cast<std::size_t>(n));
    m_position = endPosition;
    if (m_buffer.GetLength() < m_position) m_buffer.SetLength(m_position);
    if (m_writtenEnd < m_position) m_writtenEnd = m_position;
    return n;
}
