/*
 * Keeps the in-memory index block of handle slots, two bytes per entry and laid out per kind by
 * the kind table, and writes copies of it to the index area. Each handle is the page of the
 * entry's record in the entry area, and 0xFFFF marks an empty entry. The nested collector is
 * registered with the entry area, so that during a reclaim records only survive while some entry
 * points at them. A moved record's entry is re-pointed to the new page without writing the index,
 * and one index write follows all the moves.
 */
#include "console/library/CLibDataMemory.h"

#include <algorithm>
#include <cstring>

namespace {

// memcpy reads the two slot bytes in host order whatever the slot's alignment; StoreHandle writes
// them back the same way.
std::uint16_t LoadHandle(const std::uint8_t* slot) noexcept
{
    std::uint16_t h;
    std::memcpy(&h, slot, sizeof h);
    return h;
}

void StoreHandle(std::uint8_t* slot, std::uint16_t h) noexcept { std::memcpy(slot, &h, sizeof h); }

} // namespace

// ---- collector ------------------------------------------------------------------

bool CLibDataMemoryBase::CLibDataGC::ShouldMove(int page, const std::uint8_t* payload)
{
    // The kind is taken from the record's own header, and the record is kept only while an entry
    // of that kind still holds this page. A record no entry points at, or one without a payload,
    // is left behind.
    return payload != nullptr && m_store.FindHandle(payload[lib::kHeaderKind], page) >= 0;
}

bool CLibDataMemoryBase::CLibDataGC::OnMoved(int newPage, const std::uint8_t* newPayload, int oldPage)
{
    if (newPayload == nullptr) {
        return true;
    }
    const int kind = newPayload[lib::kHeaderKind];
    // The entry is found by its old page before being re-pointed, and the index is not written
    // here, because OnMovesDone writes it once for the whole reclaim.
    const int n = m_store.FindHandle(kind, oldPage);
    if (n >= 0) {
        (void)m_store.SetHandle(kind, n, static_cast<std::uint16_t>(newPage), false);
    }
    return true;
}

void CLibDataMemoryBase::CLibDataGC::OnMovesDone() { (void)m_store.WriteIndex(); }

// ---- CLibDataMemoryBase -----------------------------------------------------------

CLibDataMemoryBase::CLibDataMemoryBase(CFlashPageRecordStore& entries, CFlashRecordLog& index)
    : m_entries(entries), m_indexArea(index), m_collector(*this)
{
    // Every entry reads empty until the start-up formats the store.
    ClearIndex();
    // The destructor unregisters the collector, so the entry area is never left calling into a
    // destroyed store.
    m_entries.SetGarbageCollector(&m_collector);
}

CLibDataMemoryBase::~CLibDataMemoryBase() { m_entries.SetGarbageCollector(nullptr); }

int CLibDataMemoryBase::FindHandle(int kind, int handle)
{
    // 0xFFFF is the empty mark, so it and anything negative are never searched for; this keeps
    // FindHandle(kind, kNoHandle) from matching every empty entry.
    if (handle < 0 || handle >= lib::kNoHandle) {
        return -1;
    }
    // A linear scan that returns the lowest entry when two entries hold the same handle.
    for (int n = 0; n < Capacity(kind); ++n) {
        const std::uint8_t* slot = HandleSlot(kind, n);
        if (slot != nullptr && LoadHandle(slot) == handle) {
            return n;
        }
    }
    return -1;
}

std::uint16_t CLibDataMemoryBase::GetHandle(int kind, int n)
{
    const std::uint8_t* slot = HandleSlot(kind, n);
    return slot != nullptr ? LoadHandle(slot) : lib::kNoHandle;
}

int CLibDataMemoryBase::NextHandled(int kind, int n)
{
    const int capacity = Capacity(kind);
    // Scanned in place where the slots lie in a row: an index of hundreds
    // of empty slots is walked on every save.
    if (const std::span<const std::uint8_t> row = HandleRow(kind); row.size() >= 2 * static_cast<std::size_t>(capacity)) {
        // A negative start is treated as 0, and a start at or past the capacity answers the
        // capacity at once.
        for (n = std::max(n, 0); n < capacity; ++n) {
            if (LoadHandle(row.data() + 2 * static_cast<std::size_t>(n)) != lib::kNoHandle) {
                return n;
            }
        }
        return capacity;
    }
    for (n = std::max(n, 0); n < capacity; ++n) {
        const std::uint8_t* slot = HandleSlot(kind, n);
        if (slot != nullptr && LoadHandle(slot) != lib::kNoHandle) {
            return n;
        }
    }
    return capacity;
}

bool CLibDataMemoryBase::SetHandle(int kind, int n, std::uint16_t handle, bool writeIndex)
{
    std::uint8_t* slot = HandleSlot(kind, n);
    if (slot == nullptr) {
        return false;
    }
    // An unchanged handle returns before anything is stored, so no index copy is appended for it.
    if (LoadHandle(slot) == handle) {
        return true;
    }
    StoreHandle(slot, handle);
    // With writeIndex false the change lives only in the in-memory block until a later WriteIndex.
    return writeIndex ? WriteIndex() : true;
}

bool CLibDataMemoryBase::WriteIndex() { return m_indexArea.AppendRecord(m_index.data(), m_index.size()); }

void CLibDataMemoryBase::ClearIndex() noexcept
{
    // Filling with 0xFF makes every handle slot read 0xFFFF, that is empty. The marks are then
    // written at byte 0 and at byte 4304 (4308 − 4).
    std::fill(m_index.begin(), m_index.end(), std::uint8_t{0xFF});
    std::memcpy(m_index.data(), lib::kIndexMark, sizeof lib::kIndexMark);
    std::memcpy(m_index.data() + lib::kIndexEndMark, lib::kIndexMark, sizeof lib::kIndexMark);
}

bool CLibDataMemoryBase::BuildEmptyIndex()
{
    ClearIndex();
    return WriteIndex();
}

bool CLibDataMemoryBase::Format()
{
    if (!m_entries.Format()) {
        return false;
    }
    (void)BuildEmptyIndex();
    return m_indexArea.FormatLog();
}

// ---- CLibDataMemory ---------------------------------------------------------------

int CLibDataMemory::Capacity(int kind) const noexcept
{
    // An unknown kind has capacity 0, so HandleSlot, FindHandle and NextHandled find nothing for
    // it.
    if (kind < 0 || kind >= lib::kKindCount) {
        return 0;
    }
    return lib::LibKindTable()[static_cast<std::size_t>(kind)].capacity;
}

std::uint8_t* CLibDataMemory::HandleSlot(int kind, int n) noexcept
{
    if (n < 0 || n >= Capacity(kind)) {
        return nullptr;
    }
    const SLibKind& k = lib::LibKindTable()[static_cast<std::size_t>(kind)];
    // Handles are 2 bytes each from the kind's offset: with offset 40, entry 3 lies at bytes 46–47
    // of the block.
    return IndexData() + k.offset + 2 * n;
}

std::span<const std::uint8_t> CLibDataMemory::HandleRow(int kind) const noexcept
{
    if (kind < 0 || kind >= lib::kKindCount) {
        return {};
    }
    const SLibKind& k = lib::LibKindTable()[static_cast<std::size_t>(kind)];
    const std::size_t size = 2 * static_cast<std::size_t>(k.capacity);
    // A table row whose handles would run past the 4308-byte block gives an empty row, which sends
    // NextHandled to the per-slot path.
    if (k.offset < 0 || static_cast<std::size_t>(k.offset) + size > lib::kIndexSize) {
        return {};
    }
    return IndexBlock().subspan(static_cast<std::size_t>(k.offset), size);
}
