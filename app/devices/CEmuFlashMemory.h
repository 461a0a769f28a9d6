#pragma once

// The console's NOR flash, emulated in memory for one run: 128 blocks of
// 128 KiB, all ones when built. Nothing is saved; every start finds it empty.

#include <cstddef>
#include <cstdint>
#include <memory>

class CEmuFlashMemory {
public:
    static constexpr int kBlockCount = 128;
    static constexpr size_t kBlockSize = 131072;
    static constexpr size_t kSize = kBlockSize * kBlockCount;

    CEmuFlashMemory();
    CEmuFlashMemory(const CEmuFlashMemory&) = delete;
    CEmuFlashMemory& operator=(const CEmuFlashMemory&) = delete;
    ~CEmuFlashMemory() = default;

    [[nodiscard]] uint8_t* Data() const noexcept { return m_data.get(); }
    [[nodiscard]] bool Contains(const uint8_t* p, size_t n) const noexcept;

private:
    std::unique_ptr<uint8_t[]> m_data;
};
