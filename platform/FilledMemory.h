#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// A block of memory that reads as one fill byte until it is written, made of
// equal parts. A page never written costs no memory of its own: every part
// maps the same pages of the fill, and a page gets a private copy only when
// written. Where the system cannot map so, the memory is allocated and
// filled at once.
class FilledMemory {
public:
    FilledMemory(size_t partSize, size_t partCount, uint8_t fill);
    FilledMemory(const FilledMemory&) = delete;
    FilledMemory& operator=(const FilledMemory&) = delete;
    ~FilledMemory();

    [[nodiscard]] uint8_t* Data() const noexcept { return m_data; }
    [[nodiscard]] size_t Size() const noexcept { return m_partSize * m_partCount; }
    [[nodiscard]] size_t PartSize() const noexcept { return m_partSize; }
    // True when unwritten pages cost nothing (the mapping was possible).
    [[nodiscard]] bool IsMapped() const noexcept { return m_mapped; }

    // Gives a part memory of its own at once, filled, before many writes to
    // it: one step instead of a fault and copy at the first write of each
    // page. Its contents must still be the fill. Out of range does nothing.
    void Materialise(size_t part) noexcept;

private:
    [[nodiscard]] bool Map() noexcept;

    size_t m_partSize;
    size_t m_partCount;
    uint8_t m_fill;
    bool m_mapped = false;
    uint8_t* m_data = nullptr;
    std::unique_ptr<uint8_t[]> m_heap;
};

} // namespace platform
