#pragma once

// The history of names typed into a name-entry field: `count` entries of
// `length` characters each, newest first; an entry whose first byte is 0 is
// empty.

#include <cstdint>
#include <vector>

class CUINameEditHistory {
public:
    // Keeps length + 1 and count; a buffer of (count + 1) x (length + 1)
    // bytes with every entry empty.
    CUINameEditHistory(int length, int count);

    [[nodiscard]] std::int16_t GetEntrySize() const noexcept { return m_entrySize; }
    [[nodiscard]] std::int16_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] const char* GetEntry(int index) const noexcept;
    [[nodiscard]] std::size_t GetBufferSize() const noexcept { return m_buffer.size(); }

private:
    std::int16_t m_entrySize;
    std::int16_t m_count;
    std::vector<char> m_buffer;
};
