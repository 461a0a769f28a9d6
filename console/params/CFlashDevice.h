#pragma once

// What the console-side data holders need of the console's flash. The
// emulated flash of the application implements these; the console code only
// sees the interfaces, so it does not depend on the application shell.

#include <cstddef>
#include <cstdint>

// The record both kinds of flash store keep: flags (1), status (1), a 16-bit
// length, the payload padded with 0xFF to a multiple of four, the trailer
// "DATA". The length counts the padded payload and this header, so it is also
// the offset of the trailer; all ones means never written.
namespace flash_record {

inline constexpr std::size_t kHeaderSize = 4;
inline constexpr std::size_t kAlignment = 4;
inline constexpr std::uint16_t kNoLength = 0xFFFF;

[[nodiscard]] constexpr std::size_t Padded(std::size_t n) noexcept
{
    return (n + kAlignment - 1) / kAlignment * kAlignment;
}

// The longest payload a record keeps: the largest length below "never
// written" that a padded payload gives, less the header.
inline constexpr std::size_t kMaxPayload = (kNoLength - 1) / kAlignment * kAlignment - kHeaderSize;

} // namespace flash_record

// Raw NOR flash: writes can only clear bits, erases work on whole blocks.
class CFlashBlockDevice {
public:
    virtual ~CFlashBlockDevice() = default;

    [[nodiscard]] virtual int GetBlockCount() const = 0;
    // Start of block n, or null for a block outside the device.
    [[nodiscard]] virtual uint8_t* GetBlockAddress(int n) const = 0;
    // ANDs n bytes of source into flash at destination.
    [[nodiscard]] virtual bool Program(const void* source, uint8_t* destination, size_t n) = 0;
    // Sets every whole block touched by [address, address + n) back to 0xFF.
    [[nodiscard]] virtual bool Erase(uint8_t* address, size_t n) = 0;
};

// A record log in flash whose latest record is the stored value.
class CFlashRecordLog {
public:
    virtual ~CFlashRecordLog() = default;

    [[nodiscard]] virtual bool FormatLog() = 0;
    [[nodiscard]] virtual bool AppendRecord(const void* data, size_t n) = 0;
    // Payload of the latest live record (and its length), or null.
    [[nodiscard]] virtual const uint8_t* GetLatestPayload(size_t& length) const = 0;
};

// A store of records on 128-byte flash pages (the library entry area). A
// record's handle is the page on which it begins; a record is a prefix and
// data, each padded with 0xFF to a multiple of 4. Handles are 16-bit for
// their holders, so no record begins on page 0xFFFF (their "none").
class CFlashPageRecordStore {
public:
    static constexpr int kNoPage = 0xFFFF;

    // The store's owner decides which records survive a reclaim.
    class CGarbageCollector {
    public:
        virtual ~CGarbageCollector() = default;
        // Whether the record on page (its data) is still referenced.
        [[nodiscard]] virtual bool ShouldMove(int page, const uint8_t* payload) = 0;
        // A referenced record was copied to newPage.
        [[nodiscard]] virtual bool OnMoved(int newPage, const uint8_t* newPayload, int oldPage) = 0;
        // Once after a reclaim that moved anything.
        virtual void OnMovesDone() = 0;
    };

    virtual ~CFlashPageRecordStore() = default;

    // Erases every block of the store; false when an erase failed.
    [[nodiscard]] virtual bool Format() = 0;
    // A new record at the write head: its page, or negative when no space.
    [[nodiscard]] virtual int AppendComposed(const void* data, size_t n, const void* prefix, size_t prefixLength) = 0;
    // New contents for a record: in place when the padded length is the same
    // and only bits are cleared (same page), else a new record; the old one
    // is not freed. Negative on failure.
    [[nodiscard]] virtual int RewritePage(int page, const void* data, size_t n, const void* prefix,
                                          size_t prefixLength) = 0;
    // The same rule for n bytes at an offset of the record's data.
    [[nodiscard]] virtual int UpdatePage(int page, const void* data, size_t n, size_t offset) = 0;
    // A new record of the given prefix and the old record's data after it.
    [[nodiscard]] virtual int RewritePrefix(int page, const void* prefix, size_t prefixLength) = 0;
    // The record's data (prefix and padded data) and its length; null when
    // the page holds no live record.
    [[nodiscard]] virtual const uint8_t* GetPagePayload(int page, size_t& length) const = 0;
    // Marks the record freed; false when the page holds no live record.
    [[nodiscard]] virtual bool DeletePage(int page) = 0;
    // Makes room ahead of the write head when it runs short, asking the
    // collector; false when a copy or erase failed.
    [[nodiscard]] virtual bool CollectGarbage() = 0;
    virtual void SetGarbageCollector(CGarbageCollector* collector) = 0;
};
