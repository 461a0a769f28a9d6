/*
 * Keeps fixed-size name entries in one flat zeroed buffer, indexed by entry number times entry
 * size. Add copies a new name into entry 0 and then shifts entries down by one, so the name
 * becomes entry 1. The shift overwrites either the duplicate or the oldest entry.
 */
#include "console/lcd/CUINameEditHistory.h"

#include <cstring>

// A negative length gives one-byte entries that hold only the terminator, and a negative count
// gives no remembered entries.
CUINameEditHistory::CUINameEditHistory(int length, int count)
    : m_entrySize(static_cast<std::int16_t>(length < 0 ? 1 : length + 1)),
      m_count(static_cast<std::int16_t>(count < 0 ? 0 : count)),
      m_buffer(static_cast<std::size_t>(m_count + 1) * static_cast<std::size_t>(m_entrySize), '\0')
{
}

const char* CUINameEditHistory::GetEntry(int index) const noexcept
{
    // Index m_count is valid because the buffer holds count + 1 entries.
    if (index < 0 || index > m_count) {
        return nullptr;
    }
    return m_buffer.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(m_entrySize);
}

char* CUINameEditHistory::Entry(int index) noexcept
{
    // Unchecked. Only Add calls it, with indices from 0 to m_count.
    return m_buffer.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(m_entrySize);
}

void CUINameEditHistory::Add(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    const auto size = static_cast<std::size_t>(m_entrySize);
    std::strncpy(Entry(0), name, size - 1);
    // strncpy leaves no terminator when it cuts the name, so the last byte is set explicitly.
    Entry(0)[size - 1] = '\0';
    // The equal entry is overwritten by the move, else the oldest one.
    int last = m_count;
    // The last slot is not searched, but a match there gives last == m_count anyway. Example with
    // count 3 holding A, B, C: adding B finds slot 2, and the shift yields B, A, C.
    for (int i = 1; i < m_count; ++i) {
        if (std::strcmp(Entry(i), Entry(0)) == 0) {
            last = i;
            break;
        }
    }
    // Copies from the bottom up so each entry moves before it is overwritten. Entry 0 keeps its
    // copy of the name.
    for (int i = last; i >= 1; --i) {
        std::memcpy(Entry(i), Entry(i - 1), size);
    }
}
