#pragma once

// A list of the present units of one kind on one ZIRA port, in display
// order. The personal-mixer list (kind 5) derives from it and hears of every
// KP-9 unit added.

#include "console/stage/CZiraSplitDevInfo.h"

#include <cstdint>
#include <span>

class CZiraSplitDevInfoManager;

class CZiraSplitUnitInfo {
public:
    CZiraSplitUnitInfo(CZiraSplitDevInfoManager& manager, std::uint8_t kind);
    CZiraSplitUnitInfo(const CZiraSplitUnitInfo&) = delete;
    CZiraSplitUnitInfo& operator=(const CZiraSplitUnitInfo&) = delete;
    virtual ~CZiraSplitUnitInfo() = default;

    // A unit of this list's kind was added to the port's table (flag: start its synchroniser).
    virtual void OnUnitAdded(const SZiraSplitDevInfo& entry, bool flag);
    // A listed unit leaves the port's table; called while the list still
    // holds it (flag: reset its synchroniser).
    virtual void OnUnitRemoved(int unit, bool flag);
    // Rebuild(true).
    virtual void Refresh();
    // The list from the table's present units in order, then the port's listeners are told.
    virtual void Rebuild(bool full);
    [[nodiscard]] virtual bool Accepts(const SZiraSplitDevInfo& entry) const;

    // The port's units of this kind become the received ones (big-endian
    // 12-byte records); each listed unit that is not among them hears
    // OnUnitRemoved.
    virtual void ReplaceUnits(std::span<const SZiraSplitDevInfo> received);
    // The unit at from moves to to (both within the list); the table is rewritten in the new order.
    void Move(std::int32_t from, std::int32_t to);

    [[nodiscard]] CZiraSplitDevInfoManager& GetManager() const noexcept { return m_manager; }
    [[nodiscard]] std::uint8_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] std::int32_t GetCapacity() const noexcept { return m_list.Capacity(); }
    [[nodiscard]] const SZiraSplitDevInfo* At(std::int32_t n) const noexcept { return m_list.At(n); }
    [[nodiscard]] const SZiraSplitDevInfo* AtId(std::int32_t id) const noexcept;
    [[nodiscard]] std::int32_t GetIdAt(std::int32_t n) const noexcept;
    [[nodiscard]] std::int32_t IndexOfId(std::int32_t id) const noexcept;
    [[nodiscard]] std::int32_t PrevId(std::int32_t id) const noexcept;
    [[nodiscard]] std::int32_t NextId(std::int32_t id) const noexcept;

protected:
    CZiraSplitDevInfoManager& m_manager;
    CDataBufZiraSplitDevInfo m_list;
    std::uint8_t m_kind;
    std::int32_t m_count = 0;
};

// A received 12-byte big-endian unit record in the machine's order.
[[nodiscard]] SZiraSplitDevInfo ZiraSplitDevFromWire(std::span<const std::uint8_t, kZiraSplitDevWireSize> wire) noexcept;
// The record as the unit-list message carries it (padding zero).
void ZiraSplitDevToWire(const SZiraSplitDevInfo& entry, std::span<std::uint8_t, kZiraSplitDevWireSize> wire) noexcept;
