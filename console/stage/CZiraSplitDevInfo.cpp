/*
 * Keeps a table of split-port units for each port and stores it in a shared memory record that
 * carries a tag at both ends. Each entry packs a 24-bit serial, a model code and a 16-bit position
 * into stored bytes, while the entry's id sits in a separate id list at the same index. AddUnit
 * loads the area once and adds or refreshes an entry at the front. SaveAndReindex then copies the
 * entries back under a write flag and rebuilds the position order that GetEntryByOrder reads.
 */
#include "console/stage/CZiraSplitDevInfo.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::array<std::uint8_t, 4> kTag{'D', 'E', 'V', 'I'};
// Two 16-bit words at these record offsets are zeroed on every reset.
constexpr std::size_t kWordOffsets[] = {4, 6};
constexpr std::size_t kFlagOffset = kZiraSplitDevAreaEntries; // the write flag after the entries

SZiraSplitDevInfoMemory Pack(const SZiraSplitDevInfo& entry) noexcept
{
    SZiraSplitDevInfoMemory stored;
    // The serial's low 24 bits go into bytes 0 to 2, most significant first; higher bits are
    // dropped.
    stored.bytes[0] = static_cast<std::uint8_t>(entry.serial >> 16);
    stored.bytes[1] = static_cast<std::uint8_t>(entry.serial >> 8);
    stored.bytes[2] = static_cast<std::uint8_t>(entry.serial);
    stored.bytes[3] = entry.model;
    // The position is copied in host byte order, unlike the serial.
    std::memcpy(&stored.bytes[4], &entry.position, sizeof entry.position);
    return stored;
}

SZiraSplitDevInfo Unpack(const SZiraSplitDevInfoMemory& stored, std::int16_t id) noexcept
{
    SZiraSplitDevInfo entry;
    entry.serial = static_cast<std::uint32_t>(stored.bytes[0]) << 16 | static_cast<std::uint32_t>(stored.bytes[1]) << 8 |
                   stored.bytes[2];
    entry.model = stored.bytes[3];
    std::memcpy(&entry.position, &stored.bytes[4], sizeof entry.position);
    entry.id = id;
    return entry;
}

constexpr std::uint32_t kSerialMask = 0xFFFFFF;

} // namespace

// ---- the memory record ----

std::uint8_t* CZiraSplitDevInfoMemory::PortArea(std::int32_t port) noexcept
{
    // Any port value other than 0 gets port B's area.
    return m_record.data() + (port == 0 ? kPortAOffset : kPortBOffset);
}

void CZiraSplitDevInfoMemory::ResetTables(std::uint32_t ports) noexcept
{
    for (const std::size_t offset : kWordOffsets) {
        m_record[offset] = 0;
        m_record[offset + 1] = 0;
    }
    for (const std::int32_t port : {0, 1}) {
        // Only ports whose bit is set get their entries filled with 0xFF and their write flag
        // cleared.
        if ((ports & (port == 0 ? kPortBitA : kPortBitB)) == 0) {
            continue;
        }
        std::uint8_t* area = PortArea(port);
        std::memset(area, 0xFF, kZiraSplitDevAreaEntries);
        area[kFlagOffset] = 0;
    }
    // The tags are rewritten only when both ports are reset.
    if ((ports & kBothPorts) == kBothPorts) {
        std::copy(kTag.begin(), kTag.end(), m_record.begin());
        std::copy(kTag.begin(), kTag.end(), m_record.begin() + kEndTagOffset);
    }
}

bool CZiraSplitDevInfoMemory::CheckRecord() noexcept
{
    // The record counts as kept only when both tags are present and port A's write flag is 0. Any
    // failure resets both ports and returns false.
    const bool kept = std::equal(kTag.begin(), kTag.end(), m_record.begin()) && PortArea(0)[kFlagOffset] == 0 &&
                      std::equal(kTag.begin(), kTag.end(), m_record.begin() + kEndTagOffset);
    if (!kept) {
        ResetTables(kBothPorts);
    }
    return kept;
}

CZiraSplitDevInfoMemory& GetZiraSplitDevInfoMemory() noexcept
{
    static CZiraSplitDevInfoMemory memory;
    return memory;
}

// ---- a port's table ----

bool CZiraSplitDevInfo::GetEntry(std::int32_t i, SZiraSplitDevInfo& out)
{
    // If either list lacks index i, the entry counts as missing.
    const SZiraSplitDevInfoMemory* stored = m_buf.Entries().At(i);
    const std::int16_t* id = m_buf.Ids().At(i);
    if (stored == nullptr || id == nullptr) {
        return false;
    }
    out = Unpack(*stored, *id);
    return true;
}

bool CZiraSplitDevInfo::SetEntry(std::int32_t i, const SZiraSplitDevInfo& entry)
{
    // Both lists are written even if the first write fails; the result is true only when both
    // succeed.
    const bool stored = m_buf.Entries().Set(i, Pack(entry));
    const bool id = m_buf.Ids().Set(i, entry.id);
    return stored && id;
}

bool CZiraSplitDevInfo::RemoveEntry(std::int32_t i)
{
    // Both lists are changed at the same index, so entries and ids stay paired.
    const bool stored = m_buf.Entries().Remove(i);
    const bool id = m_buf.Ids().Remove(i);
    return stored && id;
}

bool CZiraSplitDevInfo::InsertEntry(std::int32_t i, const SZiraSplitDevInfo& entry)
{
    const bool stored = m_buf.Entries().Insert(i, Pack(entry));
    const bool id = m_buf.Ids().Insert(i, entry.id);
    return stored && id;
}

std::int16_t CZiraSplitDevInfo::PositionAt(std::int32_t i)
{
    SZiraSplitDevInfo entry;
    // A missing entry reads as position -1, the same as an entry with no position.
    return GetEntry(i, entry) ? entry.position : std::int16_t{-1};
}

void CZiraSplitDevInfo::SetPositionAt(std::int32_t i, std::int16_t position)
{
    SZiraSplitDevInfo entry;
    if (GetEntry(i, entry)) {
        entry.position = position;
        (void)SetEntry(i, entry);
    }
}

std::int16_t CZiraSplitDevInfo::IdAt(std::int32_t i)
{
    const std::int16_t* id = m_buf.Ids().At(i);
    return id != nullptr ? *id : std::int16_t{-1};
}

std::int32_t CZiraSplitDevInfo::FindFreeIndex()
{
    const std::int32_t last = kZiraSplitDevCapacity - 1;
    // If the last index holds a position, no index is offered.
    if (PositionAt(last) >= 0) {
        return -1;
    }
    constexpr std::int32_t kMiddle = 64;
    // Only one half is searched: indexes 65 to the last if index 64 holds a position, otherwise 0
    // to 64. The first index without a position wins.
    const bool upper = PositionAt(kMiddle) >= 0;
    const std::int32_t from = upper ? kMiddle + 1 : 0;
    const std::int32_t to = upper ? last : kMiddle;
    for (std::int32_t i = from; i <= to; ++i) {
        if (PositionAt(i) < 0) {
            return i;
        }
    }
    return -1;
}

bool CZiraSplitDevInfo::GetEntryByOrder(std::int32_t n, SZiraSplitDevInfo& out)
{
    // A position outside the present units or the order index names nothing.
    if (n < 0 || n >= m_count || n >= static_cast<std::int32_t>(m_order.size())) {
        return false;
    }
    // m_order maps an order position to a table index.
    return GetEntry(m_order[static_cast<std::size_t>(n)], out);
}

void CZiraSplitDevInfo::Load(bool force)
{
    // A negative count means the area was never loaded; only then, or when forced, is it read
    // again.
    if (!force && m_count >= 0) {
        return;
    }
    m_count = 0;
    std::memcpy(m_buf.Entries().Data(), m_area, kZiraSplitDevAreaEntries);
    // The order stays empty until the next SaveAndReindex.
    m_order.fill(kNoOrder);
}

void CZiraSplitDevInfo::SaveAndReindex()
{
    // The flag is 1 only while the copy runs.
    m_area[kFlagOffset] = 1;
    std::memcpy(m_area, m_buf.Entries().Data(), kZiraSplitDevAreaEntries);
    m_area[kFlagOffset] = 0;

    std::array<std::int32_t, kZiraSplitDevCapacity> slots;
    slots.fill(-1);
    for (std::int32_t i = 0; i < kZiraSplitDevCapacity; ++i) {
        const std::int16_t position = PositionAt(i);
        // An entry needs an id and a position below the capacity to be placed; a later index with
        // the same position replaces an earlier one.
        if (IdAt(i) >= 0 && position >= 0 && position < kZiraSplitDevCapacity) {
            slots[static_cast<std::size_t>(position)] = i;
        }
    }
    m_order.fill(kNoOrder);
    std::size_t next = 0;
    // Compacts in position order: positions 5 and 2 at indexes 0 and 1 give an order of 1, then 0.
    for (const std::int32_t index : slots) {
        if (index >= 0) {
            m_order[next++] = static_cast<std::uint8_t>(index);
        }
    }
}

bool CZiraSplitDevInfo::RemoveKind(std::uint8_t model)
{
    bool removed = false;
    for (std::int32_t i = kZiraSplitDevCapacity - 1; i >= 0; --i) {
        SZiraSplitDevInfo entry;
        if (!GetEntry(i, entry) || entry.model != model) {
            continue;
        }
        for (std::int32_t k = 0; k < kZiraSplitDevCapacity; ++k) {
            // Every other position above the removed one moves down by one, closing the gap.
            if (const std::int16_t position = PositionAt(k); k != i && position > entry.position) {
                SetPositionAt(k, static_cast<std::int16_t>(position - 1));
            }
        }
        (void)RemoveEntry(i);
        // Only entries with an id were counted, so only they lower m_count.
        if (entry.id >= 0) {
            --m_count;
        }
        removed = true;
    }
    if (removed) {
        SaveAndReindex();
    }
    return removed;
}

bool CZiraSplitDevInfo::AddOrUpdate(SZiraSplitDevInfo entry)
{
    for (std::int32_t i = 0; i < kZiraSplitDevCapacity; ++i) {
        SZiraSplitDevInfo old;
        // Matches the new serial's low 24 bits, the part Pack keeps. The entry moves to the front
        // and keeps its old position.
        if (GetEntry(i, old) && old.serial == (entry.serial & kSerialMask)) {
            entry.position = old.position;
            (void)RemoveEntry(i);
            (void)InsertEntry(0, entry);
            // The caller counts the unit only when the old entry had no id.
            return old.id < 0;
        }
    }
    if (const std::int32_t free = FindFreeIndex(); free >= 0) {
        // A new serial takes the free index as its position.
        entry.position = static_cast<std::int16_t>(free);
    } else {
        // A full table drops its last entry; a present one no longer counts.
        const std::int32_t last = kZiraSplitDevCapacity - 1;
        const std::int16_t lastPosition = PositionAt(last);
        for (std::int32_t k = 0; k < last; ++k) {
            // Positions above the dropped entry's position close up, and the new entry takes the
            // last position.
            if (const std::int16_t position = PositionAt(k); position > lastPosition) {
                SetPositionAt(k, static_cast<std::int16_t>(position - 1));
            }
        }
        if (IdAt(last) >= 0) {
            --m_count;
        }
        entry.position = static_cast<std::int16_t>(last);
    }
    (void)InsertEntry(0, entry);
    return true;
}

void CZiraSplitDevInfo::AddUnit(const SZiraSplitDevInfo& entry)
{
    // Loads the area only on first use.
    Load(false);
    if (AddOrUpdate(entry)) {
        ++m_count;
    }
    // Saved and reindexed after every add, including a refresh of an existing serial.
    SaveAndReindex();
}
