#pragma once

// A target channel that other objects follow. CTargetChServer broadcasts
// changes of its strip to CTargetChListener objects and keeps offset cells,
// so that listeners bound relative to it read the new strip's parameters at
// once when it moves: the own strip, the lead and partner of a stereo pair,
// the cells that follow the link, the patched input port, the group cells,
// the role cells of the gate and limiter modes and the sub-index cell of
// the system flags. The selected channel and the selected send bus are
// servers; so are strips and screen objects.

#include "console/params/CPrmListener.h"
#include "console/params/CTargetCh.h"
#include "console/params/CTargetChTable.h"
#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>
#include <span>

class CTargetChServer;

// Follows one server; registers at construction, leaves at destruction.
class CTargetChListener : public CObjLinker<CTargetChListener> {
public:
    explicit CTargetChListener(CTargetChServer* server) noexcept;
    CTargetChListener(const CTargetChListener&) = delete;
    CTargetChListener& operator=(const CTargetChListener&) = delete;
    virtual ~CTargetChListener();

    virtual void OnTargetKindChanged() {}
    virtual void OnTargetChanged() {}
    virtual void OnTargetLinkChanged() {}
    virtual void OnTargetPortChanged() {}

    [[nodiscard]] CTargetChServer* GetServer() const noexcept { return m_server; }
    // Leaves the old server and follows another (or none).
    void Follow(CTargetChServer* server) noexcept;

private:
    friend class CTargetChServer;
    CTargetChServer* m_server = nullptr;
};

// Role cells that follow a mode parameter of the server's strip: a mode
// selects which parameter each cell stands for.
class CPrmOffsetsTargetChRoles : public CPrmListener {
public:
    static constexpr int kMaxCells = 6;

    CPrmOffsetsTargetChRoles(CTargetChServer& server, int modeParam, int cells,
                             std::span<const prm::SRoleRow> table) noexcept;

    // Follows the mode parameter of the server's strip; recomputes the cells.
    void Rebind();
    // Every cell cleared, the mode unbound.
    void ClearAll();
    // Cells follow the mode's role parameters; an unknown mode clears them.
    void Recompute();
    void OnValueChanged() override;

    [[nodiscard]] SPrmOffset& GetCell(int n) noexcept { return m_cells[static_cast<std::size_t>(n)]; }
    [[nodiscard]] int GetCellCount() const noexcept { return m_count; }

private:
    CTargetChServer& m_server;
    int m_modeParam;
    int m_count;
    std::span<const prm::SRoleRow> m_table;
    std::array<SPrmOffset, kMaxCells> m_cells;
};

// Gate roles: mode parameter 17, five cells.
class CPrmOffsetsTargetChGate : public CPrmOffsetsTargetChRoles {
public:
    explicit CPrmOffsetsTargetChGate(CTargetChServer& server) noexcept;
};

// Limiter roles: mode parameter 62, six cells.
class CPrmOffsetsTargetChLmt : public CPrmOffsetsTargetChRoles {
public:
    explicit CPrmOffsetsTargetChLmt(CTargetChServer& server) noexcept;
};

class CTargetChServer : public CTargetCh, public CPrmListener {
public:
    // The offset cells of the strip sections.
    enum class ECell { kOwn, kLead, kPartner, kLinked, kOutputLink, kInputPort, kMuteGroup, kDcaGroup };
    static constexpr int kCellCount = 8;

    // keepListeners: listeners that registered before the server was set up stay.
    explicit CTargetChServer(bool keepListeners = false);
    // Listeners still following it follow nothing afterwards.
    ~CTargetChServer() override;

    // ---- the CTargetCh part ----
    void OnKindChanged() override;
    // RebindOffsets, then every listener's OnTargetChanged.
    void OnChanged() override;
    [[nodiscard]] bool IsStereoLinked() const override { return m_linked; }
    // Points every cell at the current strip.
    virtual void RebindOffsets();
    // The cell a parameter of the strip is relative to.
    [[nodiscard]] virtual SPrmOffset& GetSectionCell(int param);

    // ---- the listener part (the stereo link) ----
    // The link changed: RebindOffsets, then every OnTargetLinkChanged.
    void OnValueChanged() override;
    // From the patch or port listener: the port is refreshed and told.
    void Notify(CPrmListener& from) override;

    // The offset-relative address of a parameter of whatever strip the
    // server holds (gate and limiter role codes go to their role cells).
    [[nodiscard]] SPrmOfstAddr GetSectionPrmRef(int param, int sub = 0);
    // The strip's system flag (lead's while linked), relative to the sub-index cell.
    [[nodiscard]] SPrmOfstAddr GetSysFlagRef();
    // The kind byte of the patched input port (preamp parameter sets).
    [[nodiscard]] std::int32_t GetInputBoardType() const noexcept { return m_portKind; }
    [[nodiscard]] std::int32_t GetPatchedPort() const noexcept { return m_port; }

    [[nodiscard]] SPrmOffset& GetCell(ECell cell) noexcept { return m_cells[static_cast<std::size_t>(cell)]; }
    [[nodiscard]] SPrmOffset& GetSubIndexCell() noexcept { return m_subIndexCell; }
    [[nodiscard]] CPrmOffsetsTargetChGate& GetGateOffsets() noexcept { return m_gate; }
    [[nodiscard]] CPrmOffsetsTargetChLmt& GetLimiterOffsets() noexcept { return m_limiter; }
    [[nodiscard]] CObjAnchor<CTargetChListener>& GetListeners() noexcept { return m_listeners; }

    // Every listener in joining order; a listener may leave during the walk.
    template <class Fn>
    void ForEachListener(Fn&& fn)
    {
        m_listeners.ForEach(fn);
    }

private:
    void SetCell(ECell cell, prm::Address base);
    void ClearCells();
    // Forgets the patched port; true when one was set.
    bool ForgetPort();
    // Re-reads the patch and the port kind; true when either changed.
    bool RefreshPort();
    void TellPortChanged();

    CObjAnchor<CTargetChListener> m_listeners;
    CPrmListener m_patch;
    CPrmListener m_portKindListener;
    std::int32_t m_port = -1;
    std::int32_t m_portKind = 0;
    std::array<SPrmOffset, kCellCount> m_cells;
    CPrmOffsetsTargetChGate m_gate;
    CPrmOffsetsTargetChLmt m_limiter;
    SPrmOffset m_subIndexCell;
    bool m_linked = false;
};
