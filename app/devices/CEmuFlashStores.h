#pragma once

// The emulated flash and the stores that live in it, built once by the
// start-up: the library entries (page store, blocks 32-95), the library
// index (variable store, blocks 122-123) and the system and user parameters
// (variable store, blocks 124-125). Block 126 holds the configuration record.

#include "app/devices/CEmuFlashMemory.h"
#include "app/devices/CFlashDataMemory.h"

class CEmuFlashStores {
public:
    static constexpr int kLibraryFirstBlock = 32;
    static constexpr size_t kLibrarySize = size_t{8} << 20;
    static constexpr int kLibraryIndexFirstBlock = -6;
    static constexpr int kSysUserFirstBlock = -4;
    static constexpr int kVariBlocks = 2;

    CEmuFlashStores()
        : m_library(m_flash, kLibraryFirstBlock, kLibrarySize),
          m_libraryIndex(m_flash, kLibraryIndexFirstBlock, kVariBlocks),
          m_sysUser(m_flash, kSysUserFirstBlock, kVariBlocks)
    {
    }

    [[nodiscard]] CEmuFlashMemory& Flash() noexcept { return m_flash; }
    [[nodiscard]] CFlashPageDataMemory& Library() noexcept { return m_library; }
    [[nodiscard]] CFlashVariDataMemory& LibraryIndex() noexcept { return m_libraryIndex; }
    [[nodiscard]] CFlashVariDataMemory& SysUser() noexcept { return m_sysUser; }

private:
    CEmuFlashMemory m_flash;
    CFlashPageDataMemory m_library;
    CFlashVariDataMemory m_libraryIndex;
    CFlashVariDataMemory m_sysUser;
};
