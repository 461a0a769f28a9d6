/*
 * The server holds the selected strip, as a CTargetCh, and turns it into offset cells. These are
 * the own, lead, partner, linked, output-link, group and input-port base addresses that parameter
 * references combine with relative addresses. Each change of target, and each change of the bound
 * link parameter, runs RebindOffsets and then notifies the following listeners. Gate and limiter
 * role cells read the strip's mode parameter and remap their cells through the section cells. A
 * patch listener and a port-kind listener track the input port of CH strips.
 */
#include "console/params/CTargetChServer.h"

#include "console/params/PrmNumbers.h"

#include <algorithm>

namespace {

constexpr int kGateCells = 5;
constexpr int kLimiterCells = 6;
constexpr prm::Address kInPortBlock = 0x01000000;
constexpr prm::Address kInPatchBlock = 0x03000000;

bool Contains(std::span<const int> list, int value)
{
    // A linear search over the span.
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The strip kinds whose cells follow a strip (not a group).
bool IsStripKind(int kind)
{
    return kind == CTargetCh::kCh || kind == CTargetCh::kAux || kind == CTargetCh::kMain ||
           kind == CTargetCh::kMtx || kind == CTargetCh::kMainC;
}

} // namespace

// ---- CTargetChListener ----------------------------------------------------------------

CTargetChListener::CTargetChListener(CTargetChServer* server) noexcept { Follow(server); }

CTargetChListener::~CTargetChListener() { Follow(nullptr); }

// The listener leaves the old server's list before joining the new one. Following the same server
// again does nothing, so it is never appended twice.
void CTargetChListener::Follow(CTargetChServer* server) noexcept
{
    if (m_server == server) {
        return;
    }
    if (m_server != nullptr) {
        m_server->GetListeners().Remove(this);
    }
    m_server = server;
    if (m_server != nullptr) {
        m_server->GetListeners().Append(this);
    }
}

// ---- role cells ---------------------------------------------------------------------------

CPrmOffsetsTargetChRoles::CPrmOffsetsTargetChRoles(CTargetChServer& server, int modeParam, int cells,
                                                   std::span<const prm::SRoleRow> table) noexcept
    : m_server(server), m_modeParam(modeParam), m_count(std::min(cells, kMaxCells)), m_table(table)
{
}

void CPrmOffsetsTargetChRoles::Rebind()
{
    // The mode parameter is reached through the server's section cells, so it follows the strip
    // and its link state.
    const SPrmOfstAddr ref = m_server.GetSectionPrmRef(m_modeParam);
    (void)Bind(ref.base, ref.cell);
    Recompute();
}

void CPrmOffsetsTargetChRoles::ClearAll()
{
    // Unbinding comes first, so no value change can refill the cells after they are cleared.
    Unbind();
    for (int n = 0; n < m_count; ++n) {
        ClearPrmOffset(GetCell(n));
    }
}

void CPrmOffsetsTargetChRoles::Recompute()
{
    const prm::SRoleRow* row = nullptr;
    if (GetOfstAddr().IsValid()) {
        const std::int32_t mode = GetCache();
        // The scan does not stop at a match, so the last row with the mode wins. An unbound
        // listener leaves row null and clears every cell.
        for (const prm::SRoleRow& r : m_table) {
            if (r.mode == mode) {
                row = &r;
            }
        }
    }
    for (int n = 0; n < m_count; ++n) {
        const int param = row != nullptr ? row->params[n] : -1;
        // For a negative parameter the reference is just the cell itself, which is cleared on the
        // next line.
        SPrmOffset& section = param >= 0 ? m_server.GetSectionCell(param) : GetCell(n);
        if (param < 0 || section.valid == 0) {
            ClearPrmOffset(GetCell(n));
            continue;
        }
        // A role cell holds the role parameter added to the section cell's offset.
        SetPrmOffset(GetCell(n), static_cast<std::int32_t>(static_cast<prm::Address>(param) +
                                                           static_cast<prm::Address>(section.offset)));
    }
}

void CPrmOffsetsTargetChRoles::OnValueChanged()
{
    // The base handling runs before Recompute reads the new mode.
    CPrmListener::OnValueChanged();
    Recompute();
}

CPrmOffsetsTargetChGate::CPrmOffsetsTargetChGate(CTargetChServer& server) noexcept
    : CPrmOffsetsTargetChRoles(server, prm::kGateType, kGateCells, prm::GateRoleTable())
{
}

CPrmOffsetsTargetChLmt::CPrmOffsetsTargetChLmt(CTargetChServer& server) noexcept
    : CPrmOffsetsTargetChRoles(server, prm::kDynamicsType, kLimiterCells, prm::LimiterRoleTable())
{
}

// ---- CTargetChServer ---------------------------------------------------------------------

CTargetChServer::CTargetChServer(bool keepListeners)
    : m_patch(static_cast<CPrmListener*>(this)), m_portKindListener(static_cast<CPrmListener*>(this)), m_gate(*this),
      m_limiter(*this)
{
    m_listeners.Init(keepListeners);
}

CTargetChServer::~CTargetChServer()
{
    // Each Follow(nullptr) removes that listener from the list, so the loop ends once the list is
    // empty.
    while (CTargetChListener* l = m_listeners.Head()) {
        l->Follow(nullptr);
    }
    // Role listeners follow the section cells: unbind them before the cells go.
    m_gate.ClearAll();
    m_limiter.ClearAll();
}

void CTargetChServer::OnKindChanged()
{
    m_listeners.ForEach([](CTargetChListener& l) { l.OnTargetKindChanged(); });
}

void CTargetChServer::OnChanged()
{
    // The cells are rebound before listeners hear of the change, so they read the new addresses.
    RebindOffsets();
    m_listeners.ForEach([](CTargetChListener& l) { l.OnTargetChanged(); });
}

void CTargetChServer::OnValueChanged()
{
    CPrmListener::OnValueChanged();
    // The server's own binding is the strip-link parameter, so a link toggle moves the linked
    // cells before listeners are told.
    RebindOffsets();
    m_listeners.ForEach([](CTargetChListener& l) { l.OnTargetLinkChanged(); });
}

void CTargetChServer::Notify(CPrmListener& /*from*/)
{
    (void)RefreshPort();
    TellPortChanged();
}

void CTargetChServer::TellPortChanged()
{
    m_listeners.ForEach([](CTargetChListener& l) { l.OnTargetPortChanged(); });
}

void CTargetChServer::SetCell(ECell cell, prm::Address base)
{
    SetPrmOffset(GetCell(cell), static_cast<std::int32_t>(base));
}

void CTargetChServer::ClearCells()
{
    for (SPrmOffset& cell : m_cells) {
        ClearPrmOffset(cell);
    }
}

bool CTargetChServer::ForgetPort()
{
    // Returns whether a port was set, so callers notify only on a real loss.
    const bool wasSet = m_port >= 0;
    m_port = -1;
    m_portKind = 0;
    m_patch.Unbind();
    m_portKindListener.Unbind();
    ClearPrmOffset(GetCell(ECell::kInputPort));
    return wasSet;
}

bool CTargetChServer::RefreshPort()
{
    const std::int32_t oldPort = m_port;
    const std::int32_t oldKind = m_portKind;
    const std::int32_t patched = m_patch.GetCache();
    if (patched < 0) {
        m_port = -1;
        m_portKind = 0;
        ClearPrmOffset(GetCell(ECell::kInputPort));
        m_portKindListener.Unbind();
    } else {
        m_port = patched;
        // The patched port becomes the element of the input-port block; port 12 gives 0x010C0000.
        const prm::Address port = kInPortBlock | (static_cast<prm::Address>(patched & 0xFF) << 16);
        SetCell(ECell::kInputPort, port);
        (void)m_portKindListener.BindAddress(port);
        m_portKind = m_portKindListener.GetCache();
    }
    // True when the port or its kind differs from the previous values.
    return m_port != oldPort || m_portKind != oldKind;
}

void CTargetChServer::RebindOffsets()
{
    const int kind = GetKind();
    const int index = GetIndex();
    const prm::Address own = MakePrmAddress(index, 0, 0);
    m_linked = false;
    if (IsStripKind(kind)) {
        // For example, CH 5 gives own 5, lead 4 and partner 5. The linked cell points at 4 when
        // the pair is linked and at 5 otherwise, and output kinds always use 4 for the output
        // link.
        const int lead = index & ~1;
        (void)Bind(MakePrmAddress(lead, prm::kStripLink, 0), nullptr);
        m_linked = kind == kMain || GetCache() != 0;
        SetCell(ECell::kOwn, own);
        SetCell(ECell::kLead, MakePrmAddress(lead, 0, 0));
        SetCell(ECell::kPartner, MakePrmAddress(lead + 1, 0, 0));
        SetCell(ECell::kLinked, m_linked ? MakePrmAddress(lead, 0, 0) : own);
        SetCell(ECell::kOutputLink, IsOutputKind() ? MakePrmAddress(lead, 0, 0) : own);
        ClearPrmOffset(GetCell(ECell::kMuteGroup));
        ClearPrmOffset(GetCell(ECell::kDcaGroup));
        // Role cells are rebound only after the section cells are set, because Recompute reads
        // them.
        m_gate.Rebind();
        m_limiter.Rebind();
        if (kind == kCh) {
            (void)m_patch.BindAddress(kInPatchBlock | (static_cast<prm::Address>(index & 0xFF) << 16));
            if (RefreshPort()) {
                TellPortChanged();
            }
        } else if (ForgetPort()) {
            TellPortChanged();
        }
    } else {
        // Group targets drop the link binding and the port, clear every cell, then set only their
        // own group cell.
        Unbind();
        const bool hadPort = ForgetPort();
        ClearCells();
        if (kind == kMute) {
            SetCell(ECell::kMuteGroup, own);
        } else if (kind == kDca) {
            SetCell(ECell::kDcaGroup, own);
        }
        m_gate.ClearAll();
        m_limiter.ClearAll();
        if (hadPort) {
            TellPortChanged();
        }
    }
    // An unlinked odd strip gets 256, one step of the byte above the parameter byte, and all other
    // cases get 0. GetSysFlagRef pairs this cell with the even sub-index.
    SetPrmOffset(m_subIndexCell, m_linked ? 0 : (index & 1) * 256);
}

SPrmOffset& CTargetChServer::GetSectionCell(int param)
{
    // For group targets every parameter resolves through the group cell.
    if (GetKind() == kDca) {
        return GetCell(ECell::kDcaGroup);
    }
    if (GetKind() == kMute) {
        return GetCell(ECell::kMuteGroup);
    }
    if (param == prm::kStripLink) {
        return GetCell(ECell::kLead);
    }
    if (param == prm::kStripPan) {
        return GetCell(ECell::kOutputLink);
    }
    // Parameters outside the per-side list follow the linked cell, so a linked pair shares them;
    // per-side parameters stay on the strip's own cell.
    if (!Contains(prm::PerSideParams(), param)) {
        return GetCell(ECell::kLinked);
    }
    return GetCell(ECell::kOwn);
}

SPrmOfstAddr CTargetChServer::GetSectionPrmRef(int param, int sub)
{
    const auto gateCodes = prm::GateRoleCodes();
    for (std::size_t n = 0; n < gateCodes.size(); ++n) {
        if (gateCodes[n] == param) {
            // Role parameters get base 0 because the role cell already holds the full address.
            return SPrmOfstAddr{0, &m_gate.GetCell(static_cast<int>(n))};
        }
    }
    const auto lmtCodes = prm::LimiterRoleCodes();
    for (std::size_t n = 0; n < lmtCodes.size(); ++n) {
        if (lmtCodes[n] == param) {
            return SPrmOfstAddr{0, &m_limiter.GetCell(static_cast<int>(n))};
        }
    }
    // The relative part only: the cell carries block and element.
    const prm::Address base = prm::MakeAddress(0, 0, sub, param);
    return SPrmOfstAddr{base, &GetSectionCell(param)};
}

SPrmOfstAddr CTargetChServer::GetSysFlagRef()
{
    const auto params = prm::SysFlagParams();
    const int kind = GetKind();
    // A kind outside the flag table, including none, gets no address and no cell.
    if (kind < 0 || kind >= static_cast<int>(params.size())) {
        return SPrmOfstAddr{prm::kNoAddress, nullptr};
    }
    const prm::Address base =
        prm::MakeAddress(prm::kBlockSys, 0, GetIndex() & ~1, params[static_cast<std::size_t>(kind)]);
    return SPrmOfstAddr{base, &m_subIndexCell};
}
