/*
 * Converts unit records between the 12-byte big-endian wire layout and SZiraSplitDevInfo, and
 * keeps one kind's present units as a filtered copy of the port's table in display order. Rebuild
 * walks the table by order, keeps the accepted units at the front, clears the rest of the buffer
 * and tells the HMI task that the port changed. ReplaceUnits and Move rewrite the table the same
 * way: remove every unit of the kind, post one add per unit in the wanted order, then rebuild.
 * Lookups by id search only the first m_count entries.
 */
#include "console/stage/CZiraSplitUnitInfo.h"

#include "console/lcd/CHMITask.h"
#include "console/runtime/BigEndian.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include <algorithm>
#include <vector>

SZiraSplitDevInfo ZiraSplitDevFromWire(std::span<const std::uint8_t, kZiraSplitDevWireSize> wire) noexcept
{
    SZiraSplitDevInfo entry;
    // Layout: serial in bytes 0-3, id in 4-5, position in 6-7, model in 8; bytes 9-11 are ignored
    // and padding keeps its zero default.
    entry.serial = big_endian::Load32(wire.data());
    entry.id = static_cast<std::int16_t>(big_endian::Load16(wire.data() + 4));
    entry.position = static_cast<std::int16_t>(big_endian::Load16(wire.data() + 6));
    entry.model = wire[8];
    return entry;
}

void ZiraSplitDevToWire(const SZiraSplitDevInfo& entry, std::span<std::uint8_t, kZiraSplitDevWireSize> wire) noexcept
{
    big_endian::Store32(wire.data(), entry.serial);
    big_endian::Store16(wire.data() + 4, static_cast<std::uint16_t>(entry.id));
    big_endian::Store16(wire.data() + 6, static_cast<std::uint16_t>(entry.position));
    wire[8] = entry.model;
    wire[9] = wire[10] = wire[11] = 0;
}

// The list has room for every entry of the table, 128.
CZiraSplitUnitInfo::CZiraSplitUnitInfo(CZiraSplitDevInfoManager& manager, std::uint8_t kind)
    : m_manager(manager), m_list(manager.GetTable().GetCapacity()), m_kind(kind)
{
}

// The base list ignores both notices; derived lists override them.
void CZiraSplitUnitInfo::OnUnitAdded(const SZiraSplitDevInfo& /*entry*/, bool /*flag*/) {}

void CZiraSplitUnitInfo::OnUnitRemoved(int /*unit*/, bool /*flag*/) {}

void CZiraSplitUnitInfo::Refresh() { Rebuild(true); }

void CZiraSplitUnitInfo::Rebuild(bool /*full*/)
{
    CZiraSplitDevInfo& table = m_manager.GetTable();
    // m_count advances only when an accepted unit is stored, so listed units stay packed at the
    // front; a table count of -1 runs no rounds.
    m_count = 0;
    for (std::int32_t n = 0; n < table.GetCount(); ++n) {
        SZiraSplitDevInfo entry;
        if (table.GetEntryByOrder(n, entry) && Accepts(entry) && m_list.Set(m_count, entry)) {
            ++m_count;
        }
    }
    // Entries past the last unit are cleared so that they read as id -1, which NextId relies on.
    for (std::int32_t n = m_count; n < m_list.Capacity(); ++n) {
        (void)m_list.Clear(n);
    }
    if (CHMITask* task = GetHMITask(); task != nullptr) {
        task->PostZiraPortChanged(m_manager.GetPort());
    }
}

bool CZiraSplitUnitInfo::Accepts(const SZiraSplitDevInfo& entry) const { return entry.model == m_kind; }

void CZiraSplitUnitInfo::ReplaceUnits(std::span<const SZiraSplitDevInfo> received)
{
    std::vector<SZiraSplitDevInfo> entries;
    for (const SZiraSplitDevInfo& raw : received) {
        // Each received struct still holds the raw wire bytes, so it is read back as bytes and
        // decoded.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&raw);
        entries.push_back(
            ZiraSplitDevFromWire(std::span<const std::uint8_t, kZiraSplitDevWireSize>(bytes, kZiraSplitDevWireSize)));
    }
    // Listed units that are not received leave first, one by one, while the
    // list still shows their neighbours.
    std::vector<std::int32_t> left;
    // The leavers are gathered before any notice goes out: listed ids 1, 2, 3 with received 2, 3
    // give OnUnitRemoved(1, true) only.
    for (std::int32_t n = 0; n < m_count; ++n) {
        const std::int32_t id = GetIdAt(n);
        if (std::none_of(entries.begin(), entries.end(), [id](const SZiraSplitDevInfo& e) { return e.id == id; })) {
            left.push_back(id);
        }
    }
    for (const std::int32_t unit : left) {
        OnUnitRemoved(unit, true);
    }
    (void)m_manager.GetTable().RemoveKind(m_kind);
    for (const SZiraSplitDevInfo& entry : entries) {
        CZiraSplitDevInfoManager::PostAddUnit(m_manager, entry, false);
    }
    Rebuild(false);
}

void CZiraSplitUnitInfo::Move(std::int32_t from, std::int32_t to)
{
    // Both stay on units of the list: a place past the last would re-add a cleared entry.
    if (m_count <= 0) {
        return;
    }
    // Out-of-range places are pulled onto the list: with 3 units, Move(5, -1) becomes Move(2, 0).
    from = std::clamp(from, 0, m_count - 1);
    to = std::clamp(to, 0, m_count - 1);
    if (from == to) {
        return;
    }
    // From units A, B, C, moving 0 to 2 gives B, C, A, and the table is rewritten in that order.
    std::vector<SZiraSplitDevInfo> order(m_list.Data(), m_list.Data() + m_count);
    const SZiraSplitDevInfo moved = order[static_cast<std::size_t>(from)];
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, moved);
    (void)m_manager.GetTable().RemoveKind(m_kind);
    for (const SZiraSplitDevInfo& entry : order) {
        CZiraSplitDevInfoManager::PostAddUnit(m_manager, entry, false);
    }
    Rebuild(true);
}

const SZiraSplitDevInfo* CZiraSplitUnitInfo::AtId(std::int32_t id) const noexcept
{
    const std::int32_t n = IndexOfId(id);
    return n >= 0 ? m_list.At(n) : nullptr;
}

std::int32_t CZiraSplitUnitInfo::GetIdAt(std::int32_t n) const noexcept
{
    // Places at or past m_count give -1 without reading the buffer.
    const SZiraSplitDevInfo* entry = n < m_count ? m_list.At(n) : nullptr;
    return entry != nullptr ? entry->id : -1;
}

std::int32_t CZiraSplitUnitInfo::IndexOfId(std::int32_t id) const noexcept
{
    for (std::int32_t n = 0; n < m_count; ++n) {
        if (const SZiraSplitDevInfo* entry = m_list.At(n); entry != nullptr && entry->id == id) {
            return n;
        }
    }
    return -1;
}

std::int32_t CZiraSplitUnitInfo::PrevId(std::int32_t id) const noexcept
{
    const std::int32_t n = IndexOfId(id);
    // The first unit, or an id not listed, has no previous one: -1.
    return n > 0 ? GetIdAt(n - 1) : -1;
}

std::int32_t CZiraSplitUnitInfo::NextId(std::int32_t id) const noexcept
{
    const std::int32_t n = IndexOfId(id);
    if (n < 0) {
        return -1;
    }
    // Read from the buffer: after the last unit lies a cleared entry (id -1).
    const SZiraSplitDevInfo* next = m_list.At(n + 1);
    return next != nullptr ? next->id : -1;
}
