/*
 * Implements the flash accessor: block numbers become addresses, programming passes straight
 * through, erases widen to whole blocks, and records are built, checked and compared. A record
 * keeps a flags byte, a status byte and a little-endian 16-bit length in its first four header
 * bytes, then the padded payload, then the four trailer bytes at record plus length, so the length
 * counts header and payload but not the trailer.
 */
#include "app/devices/CFlashMemory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Closes a complete record, so a record torn before its trailer was programmed fails IsValid.
constexpr uint8_t kTrailer[4] = {'D', 'A', 'T', 'A'};
}

uint8_t* CFlashMemory::GetBlockAddress(int n) const
{
    if (n < 0 || n >= CEmuFlashMemory::kBlockCount) {
        return nullptr;
    }
    return m_flash.Data() + static_cast<size_t>(n) * CEmuFlashMemory::kBlockSize;
}

bool CFlashMemory::Program(const void* source, uint8_t* destination, size_t n)
{
    return m_flash.Program(destination, static_cast<const uint8_t*>(source), n);
}

bool CFlashMemory::Erase(uint8_t* address, size_t n)
{
    if (n == 0 || !m_flash.Contains(address, n)) {
        return false;
    }
    const size_t offset = static_cast<size_t>(address - m_flash.Data());
    const size_t first = offset / CEmuFlashMemory::kBlockSize;
    // The erase widens to every block the range touches: two bytes that start one byte before a
    // block boundary erase both blocks.
    const size_t last = (offset + n - 1) / CEmuFlashMemory::kBlockSize;
    m_flash.EraseBlocks(first, last - first + 1);
    return true;
}

bool CFlashMemory::WriteRecord(uint8_t* position, const void* data, size_t n)
{
    const size_t padded = Padded(n);
    if (padded > flash_record::kMaxPayload || (n > 0 && data == nullptr)) {
        return false;
    }
    // Bytes not set below stay 0xFF, the erased value, so any header bytes past the fourth and the
    // padding after the payload are left unprogrammed.
    std::vector<uint8_t> image(kHeaderSize + padded + kTrailerSize, 0xFF);
    const auto length = static_cast<uint16_t>(padded + kHeaderSize);
    image[0] = kFlagsWritten;
    image[1] = kStatusLive;
    image[2] = static_cast<uint8_t>(length & 0xFF);
    image[3] = static_cast<uint8_t>(length >> 8);
    if (n > 0) {
        std::memcpy(image.data() + kHeaderSize, data, n);
    }
    std::memcpy(image.data() + length, kTrailer, kTrailerSize);
    return Program(image.data(), position, image.size());
}

bool CFlashMemory::CanOverwriteInPlace(const uint8_t* record, const void* data, size_t n)
{
    if (record == nullptr || (n > 0 && data == nullptr)) {
        return false;
    }
    const size_t padded = Padded(n);
    if (RecordLength(record) != padded + kHeaderSize) {
        return false;
    }
    const uint8_t* old = record + kHeaderSize;
    const auto* src = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < padded; ++i) {
        const uint8_t wanted = i < n ? src[i] : uint8_t{0xFF};
        // Checked as if programming can only clear bits. Old 0x0F with wanted 0x1F gives 0x1F &
        // 0xF0 = 0x10, a bit that would have to rise, so the answer is false; padding bytes must
        // still read 0xFF.
        if ((wanted & ~old[i] & 0xFF) != 0) {
            return false;
        }
    }
    return true;
}

uint16_t CFlashMemory::RecordLength(const uint8_t* record) noexcept
{
    return static_cast<uint16_t>(record[2] | (record[3] << 8));
}

bool CFlashMemory::IsValid(const uint8_t* record, const uint8_t* blockEnd) noexcept
{
    // Makes sure a header and a trailer fit before the block end ahead of any byte read.
    if (record == nullptr || record + kHeaderSize + kTrailerSize > blockEnd) {
        return false;
    }
    const uint8_t flags = record[0];
    const uint16_t length = RecordLength(record);
    if (flags == 0xFF || (flags & kFlagValid) == 0 || record[1] == 0xFF || length == kNoLength ||
        length < kHeaderSize) {
        return false;
    }
    if (static_cast<size_t>(blockEnd - record) < size_t{length} + kTrailerSize) {
        return false;
    }
    return std::memcmp(record + length, kTrailer, kTrailerSize) == 0;
}

bool CFlashMemory::IsLive(const uint8_t* record, const uint8_t* blockEnd) noexcept
{
    return IsValid(record, blockEnd) && record[1] != kStatusDead;
}

bool CFlashMemory::IsErased(const uint8_t* p, size_t n) noexcept
{
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0xFF; });
}
