#pragma once

// The KP-9 units of one ZIRA port as the personal-mixer screens see them:
// the port's split-unit list of kind 5, listing a unit once it is known to
// be synchronised, keeping the selected unit valid as the list changes,
// and the view of a port's list that hides the engineer's monitor unit.

#include "console/kp9/CZKT09PrmSync.h"
#include "console/params/SPrmDesc.h"
#include "console/runtime/CDataBitMap.h"
#include "console/stage/CZiraSplitUnitInfo.h"

#include <cstdint>

class CTargetZKT09;
class CTargetZKT09Server;

class CZiraSplitUnitInfoZKT09 : public CZiraSplitUnitInfo {
public:
    static constexpr std::uint8_t kKind = 5;

    CZiraSplitUnitInfoZKT09(CZiraSplitDevInfoManager& manager, CTargetZKT09Server& server, CPeriodicalService* service);

    // A KP-9 unit was entered or updated in the port's table; with the flag
    // it must first deliver its image.
    void OnUnitAdded(const SZiraSplitDevInfo& entry, bool waitForImage) override;
    void OnUnitReported(const SZiraSplitDevInfo& entry, bool waitForImage) { OnUnitAdded(entry, waitForImage); }
    // The unit left the table: the selection moves off it, the list is rebuilt.
    void OnUnitRemoved(int unit, bool resetSynchronizer) override;
    // The console's list: units that left it leave the selection, and the
    // list is not sent back to the console.
    void ReplaceUnits(std::span<const SZiraSplitDevInfo> received) override;
    // Refills the list; keeps the selection on a listed unit; with the flag
    // the port's KP-9 order goes to the console.
    void Rebuild(bool sendList) override;
    [[nodiscard]] bool Accepts(const SZiraSplitDevInfo& entry) const override;

    [[nodiscard]] int GetPort() const noexcept;
    [[nodiscard]] CZKT09PrmSynchronizer* GetSynchronizer(int unit) const noexcept { return m_sync.GetSynchronizer(unit); }
    [[nodiscard]] bool IsSynchronized(int unit) const { return m_synchronized.Test(unit); }
    void MarkSynchronized(int unit) { (void)m_synchronized.Set(unit); }

private:
    CTargetZKT09Server& m_server;
    CZKT09PrmSyncManager m_sync;
    CDataBitMap m_synchronized{128, nullptr};
    bool m_replacing = false;  // a list from the console is being applied
};

// A port's listed units; on port B without the engineer's monitor unit
// (system parameter 0x1700003C, read every time).
class CTargetZKT09List {
public:
    static constexpr prm::Address kEngMonUnit = 0x1700003C;

    explicit CTargetZKT09List(int port) noexcept : m_port(static_cast<std::int8_t>(port)) {}
    virtual ~CTargetZKT09List() = default;

    [[nodiscard]] int GetCount() const;
    [[nodiscard]] int GetUnitAt(int row) const;
    [[nodiscard]] int GetRowOf(int unit) const;
    [[nodiscard]] int GetRowOfTarget(const CTargetZKT09& target) const;
    [[nodiscard]] int GetNextUnit(int unit) const;
    [[nodiscard]] int GetPrevUnit(int unit) const;
    // The unit's entry to the row; the monitor unit is refused.
    bool MoveUnit(int row, int unit);

private:
    // The list's index of the hidden monitor unit; -1 when none is hidden.
    [[nodiscard]] int HiddenIndex() const;
    [[nodiscard]] CZiraSplitUnitInfoZKT09* List() const;

    std::int8_t m_port;
};
