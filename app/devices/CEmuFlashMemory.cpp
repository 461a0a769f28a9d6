#include "app/devices/CEmuFlashMemory.h"

#include <cstring>

CEmuFlashMemory::CEmuFlashMemory() : m_memory(kBlockSize, kBlockCount, kErased) {}

bool CEmuFlashMemory::Contains(const uint8_t* p, size_t n) const noexcept
{
    const auto begin = reinterpret_cast<uintptr_t>(Data());
    const auto at = reinterpret_cast<uintptr_t>(p);
    return p != nullptr && at >= begin && n <= kSize && at - begin <= kSize - n;
}

bool CEmuFlashMemory::Program(uint8_t* destination, const uint8_t* source, size_t n) noexcept
{
    if (n == 0) {
        return true;
    }
    if (source == nullptr || !Contains(destination, n)) {
        return false;
    }
    const size_t offset = static_cast<size_t>(destination - Data());
    for (size_t block = offset / kBlockSize; block <= (offset + n - 1) / kBlockSize; ++block) {
        // A block is written many times once begun: it gets its own memory
        // when first programmed, while it still reads all ones.
        if (!m_materialised.test(block)) {
            m_memory.Materialise(block);
            m_materialised.set(block);
        }
        m_programmed.set(block);
    }
    for (size_t i = 0; i < n; ++i) {
        destination[i] &= source[i];
    }
    return true;
}

void CEmuFlashMemory::EraseBlocks(size_t first, size_t count) noexcept
{
    if (first >= kBlockCount || count > kBlockCount - first) {
        return;
    }
    // A blank block already reads all ones; a programmed one keeps its pages
    // (writing ones is cheaper than faulting them in again on its next use).
    for (size_t block = first; block < first + count; ++block) {
        if (m_programmed.test(block)) {
            std::memset(Data() + block * kBlockSize, kErased, kBlockSize);
            m_programmed.reset(block);
        }
    }
}

bool CEmuFlashMemory::IsBlockBlank(int block) const noexcept
{
    return block >= 0 && block < kBlockCount && !m_programmed.test(static_cast<size_t>(block));
}
