#include "console/runtime/CDataStreamBuffer.h"

#include <algorithm>
#include <cstring>

CDataStreamBuffer::CDataStreamBuffer(void* data, std::uint32_t size) noexcept
    : m_data(static_cast<std::uint8_t*>(data)), m_capacity(data != nullptr ? size : 0)
{
}

CDataStreamBuffer::CDataStreamBuffer(std::uint32_t growthUnit) noexcept
    : m_growthUnit(growthUnit > 0 ? growthUnit : 1)
{
}

CDataStreamBuffer::~CDataStreamBuffer() = default;

bool CDataStreamBuffer::OpenRead()
{
    // A stream that already holds data is read where it stands.
    if (m_data != nullptr) {
        return false;
    }
    m_position = 0;
    return true;
}

void CDataStreamBuffer::Close()
{
    if (m_owned != nullptr) {
        m_owned.reset();
        m_data = nullptr;
        m_capacity = 0;
    }
    m_length = 0;
    m_position = 0;
    m_mark = 0;
}

std::uint32_t CDataStreamBuffer::GetSize()
{
    return m_owned != nullptr ? m_length : m_capacity;
}

std::int32_t CDataStreamBuffer::Read(void* buffer, std::int32_t n)
{
    if (m_data == nullptr) {
        return -1;
    }
    if (n <= 0) {
        return 0;
    }
    const std::uint32_t size = GetSize();
    const std::uint32_t room = size > m_position ? size - m_position : 0;
    const std::uint32_t count = std::min(static_cast<std::uint32_t>(n), room);
    if (count > 0) {
        std::memcpy(buffer, m_data + m_position, count);
        m_position += count;
    }
    return static_cast<std::int32_t>(count);
}

bool CDataStreamBuffer::SeekTo(std::uint32_t position)
{
    if (position > GetSize()) {
        return false;
    }
    m_position = position;
    return true;
}

bool CDataStreamBuffer::Skip(std::int32_t delta)
{
    // Unsigned arithmetic: a step before the start becomes a huge position
    // and fails.
    return SeekTo(m_position + static_cast<std::uint32_t>(delta));
}

std::int64_t CDataStreamBuffer::GetRemaining()
{
    return std::int64_t{GetSize()} - m_position;
}

void CDataStreamBuffer::SeekToMark()
{
    (void)SeekTo(m_mark);
}

void CDataStreamBuffer::SetMark()
{
    m_mark = m_position;
}

bool CDataStreamBuffer::BeginWrite()
{
    m_length = 0;
    m_position = 0;
    if (m_data == nullptr) {
        m_owned = std::make_unique<std::uint8_t[]>(m_growthUnit);
        m_data = m_owned.get();
        m_capacity = m_growthUnit;
    }
    return true;
}

std::int32_t CDataStreamBuffer::Write(const void* buffer, std::int32_t n)
{
    if (m_data == nullptr) {
        return -2;
    }
    if (n <= 0) {
        return 0;
    }
    std::uint32_t count = static_cast<std::uint32_t>(n);
    if (m_owned != nullptr) {
        const std::uint64_t end = std::uint64_t{m_position} + count;
        const std::uint64_t needed = (end + m_growthUnit - 1) / m_growthUnit * m_growthUnit;
        if (needed > UINT32_MAX) {
            return 0;
        }
        if (m_capacity < needed) {
            // At least doubled, so that a large body written in small pieces
            // is copied over a few times, not once per unit. The new block
            // exists before the old one goes, so nothing is lost. Only the
            // written bytes are copied over; the rest is written before it is read.
            const std::uint64_t doubled = std::uint64_t{m_capacity} * 2;
            const std::uint64_t size = doubled > needed && doubled <= UINT32_MAX ? doubled : needed;
            auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
            std::memcpy(grown.get(), m_data, m_length);
            m_owned = std::move(grown);
            m_data = m_owned.get();
            m_capacity = static_cast<std::uint32_t>(size);
        }
    } else {
        const std::uint32_t room = m_capacity > m_position ? m_capacity - m_position : 0;
        count = std::min(count, room);
    }
    if (count > 0) {
        std::memcpy(m_data + m_position, buffer, count);
        m_position += count;
    }
    m_length = std::max(m_length, m_position);
    return static_cast<std::int32_t>(count);
}
