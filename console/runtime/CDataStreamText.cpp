/*
 * Reads a null-terminated text as a stream of its characters without the terminator, with a
 * position that SeekTo keeps between 0 and the text length.
 */
#include "console/runtime/CDataStreamText.h"

#include <algorithm>
#include <cstring>

CDataStreamText::CDataStreamText(const char* text) noexcept
    : m_text(text != nullptr ? text : ""), m_size(static_cast<std::uint32_t>(std::strlen(m_text)))
{
}

std::int32_t CDataStreamText::Read(void* buffer, std::int32_t n)
{
    if (buffer == nullptr || n <= 0) {
        return 0;
    }
    // SeekTo keeps the position at or below the size, so this difference cannot wrap.
    const std::uint32_t count = std::min(static_cast<std::uint32_t>(n), m_size - m_position);
    std::memcpy(buffer, m_text + m_position, count);
    m_position += count;
    return static_cast<std::int32_t>(count);
}

bool CDataStreamText::SeekTo(std::uint32_t position)
{
    if (position > m_size) {
        return false;
    }
    m_position = position;
    return true;
}
