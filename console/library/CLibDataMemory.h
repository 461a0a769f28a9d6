#pragma once

// The flash library store: one index block (4,308 bytes, in memory, the
// authority) that maps the entries of 12 kinds to records of the flash entry
// area, where each entry is an 8-byte header and a chunked body. Copies of
// the index block go to the index area; they are never read back, since the
// store is formatted at every start.

#include "console/params/CFlashDevice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Header values handed to a write.
class CLibStat {
public:
    CLibStat() noexcept = default;
    CLibStat(std::uint32_t packedDate, bool lock, bool writeIndexBlock = true) noexcept
        : date(packedDate), locked(lock ? 1 : 0), writeIndex(writeIndexBlock ? 1 : 0)
    {
    }
    virtual ~CLibStat() = default;
    CLibStat(const CLibStat&) = default;
    CLibStat& operator=(const CLibStat&) = default;

    std::uint32_t date = 0;      // packed date word, host order
    std::uint8_t locked = 0;     // store the entry locked
    std::uint8_t writeIndex = 1; // write the index block when the handle changes
};

// One row of the entry kinds: capacity and the place of its handle table.
struct SLibKind {
    int capacity;
    int offset;
};

namespace lib {

inline constexpr int kKindCount = 12;
inline constexpr std::size_t kIndexSize = 4308;
inline constexpr std::uint16_t kNoHandle = 0xFFFF;
inline constexpr std::size_t kHeaderSize = 8;
// The longest stored form (entry header and body) an entry keeps: its record
// holds the header padded as a prefix, then the body, in one flash record.
inline constexpr std::size_t kMaxStoredForm =
    flash_record::kMaxPayload - (flash_record::Padded(kHeaderSize) - kHeaderSize);
inline constexpr char kIndexMark[4] = {'L', 'I', 'B', ' '};
inline constexpr std::size_t kIndexEndMark = kIndexSize - 4;

// Entry header bytes.
enum : std::size_t {
    kHeaderKind = 0,
    kHeaderFiller = 1,
    kHeaderLockA = 2,
    kHeaderLockB = 3,
    kHeaderDate = 4,
};

[[nodiscard]] std::span<const SLibKind, kKindCount> LibKindTable() noexcept;

} // namespace lib

class CLibDataMemoryBase {
public:
    // The collector of the entry area: a record is kept while an entry holds
    // its handle; moved records take their entries' handles along; the index
    // block is written once after a reclaim moved anything.
    class CLibDataGC : public CFlashPageRecordStore::CGarbageCollector {
    public:
        explicit CLibDataGC(CLibDataMemoryBase& store) noexcept : m_store(store) {}
        [[nodiscard]] bool ShouldMove(int page, const std::uint8_t* payload) override;
        [[nodiscard]] bool OnMoved(int newPage, const std::uint8_t* newPayload, int oldPage) override;
        void OnMovesDone() override;

    private:
        CLibDataMemoryBase& m_store;
    };

    CLibDataMemoryBase(CFlashPageRecordStore& entries, CFlashRecordLog& index);
    virtual ~CLibDataMemoryBase();
    CLibDataMemoryBase(const CLibDataMemoryBase&) = delete;
    CLibDataMemoryBase& operator=(const CLibDataMemoryBase&) = delete;

    [[nodiscard]] virtual int KindCount() const noexcept = 0;
    [[nodiscard]] virtual int Capacity(int kind) const noexcept = 0;
    // The place of handle n of a kind in the index block, or null.
    [[nodiscard]] virtual std::uint8_t* HandleSlot(int kind, int n) noexcept = 0;
    // The handle slots of a kind when they lie in a row, entry 0 first (2
    // bytes each); empty when they do not, and each is then asked for alone.
    [[nodiscard]] virtual std::span<const std::uint8_t> HandleRow(int /*kind*/) const noexcept { return {}; }

    // The first entry of kind holding handle (0xFFFF is never found), or -1.
    [[nodiscard]] int FindHandle(int kind, int handle);
    // Handle n of kind, 0xFFFF for an empty entry or none.
    [[nodiscard]] std::uint16_t GetHandle(int kind, int n);
    // The first entry of kind from n on that holds a handle, or the kind's
    // capacity when none does.
    [[nodiscard]] int NextHandled(int kind, int n);
    // False without a slot; a slot that holds handle already writes nothing.
    [[nodiscard]] bool SetHandle(int kind, int n, std::uint16_t handle, bool writeIndex);
    // "LIB " at both ends, every handle 0xFFFF, written to the index area.
    [[nodiscard]] bool BuildEmptyIndex();
    // Erases the entry area, builds the empty index and erases the index
    // area; true when both erases succeeded.
    [[nodiscard]] bool Format();
    // Writes the index block to the index area.
    [[nodiscard]] bool WriteIndex();

    [[nodiscard]] CFlashPageRecordStore& Entries() noexcept { return m_entries; }
    [[nodiscard]] std::span<const std::uint8_t, lib::kIndexSize> IndexBlock() const noexcept { return m_index; }

protected:
    [[nodiscard]] std::uint8_t* IndexData() noexcept { return m_index.data(); }

private:
    void ClearIndex() noexcept;

    std::array<std::uint8_t, lib::kIndexSize> m_index{};
    CFlashPageRecordStore& m_entries;
    CFlashRecordLog& m_indexArea;
    CLibDataGC m_collector;
};

// The store of this console: 12 kinds with their capacities.
class CLibDataMemory : public CLibDataMemoryBase {
public:
    using CLibDataMemoryBase::CLibDataMemoryBase;

    [[nodiscard]] int KindCount() const noexcept override { return lib::kKindCount; }
    [[nodiscard]] int Capacity(int kind) const noexcept override;
    [[nodiscard]] std::uint8_t* HandleSlot(int kind, int n) noexcept override;
    [[nodiscard]] std::span<const std::uint8_t> HandleRow(int kind) const noexcept override;
};
