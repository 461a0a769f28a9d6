#pragma once

// The engineer's monitor: one KP-9 unit on port B (system parameter
// 0x1700003C) follows the selected unit. Offline, a fixed list of
// parameters is copied from the selected unit to the monitor when either
// changes, and afterwards each change of a listed parameter on one of the
// two is copied to the other. Online, the console is only told which unit
// is selected (0x1700003B) and keeps the monitor in step itself.

#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/params/CPrmListenerSys.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include <memory>
#include <vector>

class CZKT09EngMonPrmManager;

// One listed parameter on both units: this listener watches the monitor,
// the embedded one the selected unit. A copy refreshes the receiving half's
// cache, so that it does not come back.
class CPrmListenerZKT09EngMon : public CPrmListenerZKT09 {
public:
    explicit CPrmListenerZKT09EngMon(CZKT09EngMonPrmManager& owner) noexcept;

    void BindPair(prm::Address address, SPrmOffset& monitorCell, SPrmOffset& mirroredCell);
    // The monitor's value changed.
    void OnValueChanged() override;
    // The selected unit's value changed.
    void Notify(CPrmListener& from) override;
    // Re-bound to another unit: the cache follows, nothing is copied.
    void OnOffsetChanged() override;

    [[nodiscard]] CPrmListenerZKT09& Mirrored() noexcept { return m_mirrored; }

private:
    class CMirroredHalf : public CPrmListenerZKT09 {
    public:
        using CPrmListenerZKT09::CPrmListenerZKT09;
        void OnOffsetChanged() override;
    };

    CMirroredHalf m_mirrored;
    CZKT09EngMonPrmManager& m_owner;
};

class CZKT09EngMonPrmManager : public CTargetZKT09Listener, public CPrmListenerSys {
public:
    static constexpr prm::Address kMonitorOnly = 0x17000031;
    static constexpr prm::Address kReevaluate = 0x1700003A;
    static constexpr prm::Address kSelectedUnit = 0x1700003B;
    static constexpr prm::Address kMonitorUnit = 0x1700003C;

    explicit CZKT09EngMonPrmManager(CTargetZKT09Server* server);
    ~CZKT09EngMonPrmManager() override;

    // The selection changed.
    void OnTargetChanged() override;
    // 0x1700003C changed.
    void OnValueChanged() override { OnEngMonUnitChanged(); }
    void OnEngMonUnitChanged();
    // One of the three other system settings changed.
    void Notify(CPrmListener& from) override { OnSysPrmChanged(from); }
    void OnSysPrmChanged(CPrmListener& from);
    // The whole list from the selected unit to the monitor.
    void CopyToMonitor();
    // Whether the pairs copy now.
    [[nodiscard]] bool CanPairCopy();

    [[nodiscard]] int GetPairCount() const noexcept { return static_cast<int>(m_pairs.size()); }
    [[nodiscard]] const CZiraSplitDevID& GetMonitorUnit() const noexcept { return m_monitor; }
    [[nodiscard]] const CZiraSplitDevID& GetMirroredUnit() const noexcept { return m_mirrored; }

private:
    std::vector<std::unique_ptr<CPrmListenerZKT09EngMon>> m_pairs;
    SPrmOffset m_monitorCell;
    SPrmOffset m_mirroredCell;
    CZiraSplitDevID m_monitor;
    CZiraSplitDevID m_mirrored;
    CPrmListenerSys m_monitorOnly{this};
    CPrmListenerSys m_reevaluate{this};
    CPrmListenerSys m_selectedUnit{this};
};
