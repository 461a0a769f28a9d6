#include "app/devices/CEmuFlashMemory.h"

#include <cstring>

CEmuFlashMemory::CEmuFlashMemory()
    : m_data(std::make_unique_for_overwrite<uint8_t[]>(kSize))
{
    std::memset(m_data.get(), 0xFF, kSize);
}

bool CEmuFlashMemory::Contains(const uint8_t* p, size_t n) const noexcept
{
    const auto begin = reinterpret_cast<uintptr_t>(m_data.get());
    const auto at = reinterpret_cast<uintptr_t>(p);
    return p != nullptr && at >= begin && n <= kSize && at - begin <= kSize - n;
}
