#pragma once

// The console's NOR flash, emulated in memory for one run: 128 blocks of
// 128 KiB, all ones when built. Nothing is saved; every start finds it empty.
// A block costs memory only from its first programming on: until then it
// reads its ones from pages it shares with every other such block. The flash
// knows which blocks were programmed since their erase, so scans need not
// read the blank ones.

#include "platform/FilledMemory.h"

#include <bitset>
#include <cstddef>
#include <cstdint>

class CEmuFlashMemory {
public:
    static constexpr int kBlockCount = 128;
    static constexpr size_t kBlockSize = 131072;
    static constexpr size_t kSize = kBlockSize * kBlockCount;
    static constexpr uint8_t kErased = 0xFF;

    CEmuFlashMemory();
    CEmuFlashMemory(const CEmuFlashMemory&) = delete;
    CEmuFlashMemory& operator=(const CEmuFlashMemory&) = delete;
    ~CEmuFlashMemory() = default;

    [[nodiscard]] uint8_t* Data() const noexcept { return m_memory.Data(); }
    [[nodiscard]] bool Contains(const uint8_t* p, size_t n) const noexcept;
    // Clears the bits of n bytes at destination that are clear in source, as
    // flash programming does; false (and nothing written) outside the flash.
    [[nodiscard]] bool Program(uint8_t* destination, const uint8_t* source, size_t n) noexcept;
    // Sets count whole blocks from first back to all ones.
    void EraseBlocks(size_t first, size_t count) noexcept;
    // True when the block was not programmed since it was erased: it reads all ones.
    [[nodiscard]] bool IsBlockBlank(int block) const noexcept;

private:
    platform::FilledMemory m_memory;
    std::bitset<kBlockCount> m_programmed;
    std::bitset<kBlockCount> m_materialised;
};
