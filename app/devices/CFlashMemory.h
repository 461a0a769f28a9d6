#pragma once

// Accessor for the emulated flash: raw programming and erasing, and the
// record format that the flash stores share (flash_record), its fields in
// little-endian host order.

#include "app/devices/CEmuFlashMemory.h"
#include "console/params/CFlashDevice.h"

#include <cstddef>
#include <cstdint>

// Where a store's block lies.
struct CFlashBlockInfo {
    int firstBlock = 0;        // as configured; negative counts from the end
    int index = -1;            // absolute block index, -1 before mounting
    uint8_t* address = nullptr;
    size_t size = CEmuFlashMemory::kBlockSize;
};

class CFlashMemory : public CFlashBlockDevice {
public:
    static constexpr uint8_t kFlagsWritten = 0xFE;
    static constexpr uint8_t kFlagValid = 0x80;
    static constexpr uint8_t kFlagCurrent = 0x10;
    static constexpr uint8_t kFlagsDemote = 0xEE;   // AND mask: no longer current
    static constexpr uint8_t kFlagsErasing = 0x7E;  // AND mask: about to be erased
    static constexpr uint8_t kStatusLive = 0xFE;
    static constexpr uint8_t kStatusDead = 0xF6;
    static constexpr uint16_t kNoLength = flash_record::kNoLength;
    static constexpr size_t kHeaderSize = flash_record::kHeaderSize;
    static constexpr size_t kTrailerSize = 4;

    explicit CFlashMemory(CEmuFlashMemory& flash) noexcept : m_flash(flash) {}

    [[nodiscard]] int GetBlockCount() const override { return CEmuFlashMemory::kBlockCount; }
    [[nodiscard]] uint8_t* GetBlockAddress(int n) const override;
    [[nodiscard]] bool Program(const void* source, uint8_t* destination, size_t n) override;
    [[nodiscard]] bool Erase(uint8_t* address, size_t n) override;

    // Programs a record of n payload bytes at an erased position; false
    // when the padded payload is longer than a record keeps.
    [[nodiscard]] bool WriteRecord(uint8_t* position, const void* data, size_t n);
    // True when programming data over the record's payload gives data exactly.
    [[nodiscard]] static bool CanOverwriteInPlace(const uint8_t* record, const void* data, size_t n);

    [[nodiscard]] static size_t Padded(size_t n) noexcept { return flash_record::Padded(n); }
    [[nodiscard]] static uint16_t RecordLength(const uint8_t* record) noexcept;
    // Valid: written flags with bit 7, a status, a length and the trailer at it.
    // blockEnd bounds the trailer test so a bad length never reads past the block.
    [[nodiscard]] static bool IsValid(const uint8_t* record, const uint8_t* blockEnd) noexcept;
    [[nodiscard]] static bool IsLive(const uint8_t* record, const uint8_t* blockEnd) noexcept;
    [[nodiscard]] static bool IsErased(const uint8_t* p, size_t n) noexcept;

    [[nodiscard]] CEmuFlashMemory& Device() const noexcept { return m_flash; }

private:
    CEmuFlashMemory& m_flash;
};
