/*
 * Keeps name entries of one fixed size in a single zero-filled buffer and returns each entry by
 * index.
 */
#include "console/hmi/CUINameEditHistory.h"

// A negative length gives 1-byte entries and a negative count gives none.
CUINameEditHistory::CUINameEditHistory(int length, int count)
    : m_entrySize(static_cast<std::int16_t>(length < 0 ? 1 : length + 1)),
      m_count(static_cast<std::int16_t>(count < 0 ? 0 : count)),
      m_buffer(static_cast<std::size_t>(m_count + 1) * static_cast<std::size_t>(m_entrySize), '\0')
{
}

const char* CUINameEditHistory::GetEntry(int index) const noexcept
{
    if (index < 0 || index >= m_count) {
        return nullptr;
    }
    // Entry i starts at i × entry size; length 8 gives size 9, so entry 2 starts at byte 18.
    return m_buffer.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(m_entrySize);
}
