#pragma once

// The history of names typed into a name-entry field: entry 0 is a work
// slot, entries 1 to `count` the remembered names of up to `length`
// characters, newest first; an entry whose first byte is 0 is empty.

#include <cstdint>
#include <vector>

class CUINameEditHistory {
public:
    // Keeps length + 1 and count; a buffer of (count + 1) x (length + 1)
    // bytes with every entry empty.
    CUINameEditHistory(int length, int count);

    [[nodiscard]] std::int16_t GetEntrySize() const noexcept { return m_entrySize; }
    [[nodiscard]] std::int16_t GetCount() const noexcept { return m_count; }
    // Entry 0 (the work slot) to count; null outside.
    [[nodiscard]] const char* GetEntry(int index) const noexcept;
    [[nodiscard]] std::size_t GetBufferSize() const noexcept { return m_buffer.size(); }

    // Remembers a name as the newest entry (cut to the entry length); an
    // earlier equal entry is dropped, else the oldest one. Empty names are
    // ignored.
    void Add(const char* name);

private:
    [[nodiscard]] char* Entry(int index) noexcept;

    std::int16_t m_entrySize;
    std::int16_t m_count;
    std::vector<char> m_buffer;
};
