/*
 * Keeps a monitor unit on port index 1 in step with a selected unit. The constructor binds the
 * manager to four system settings and builds one pair listener per address of the mirror list, all
 * bound through two shared offset cells, so a single SetPrmOffset on a cell moves the matching
 * half of every pair at once. While offline, OnTargetChanged and OnEngMonUnitChanged track the two
 * units, copy the whole list when either changes and then rebind the cells. After that, the pairs
 * copy single changes in both directions while CanPairCopy holds. While online, a target change
 * only writes the selected unit's key to a system setting.
 */
#include "console/kp9/CZKT09EngMonPrmManager.h"

#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/kp9/ZKT09Image.h"
#include "console/params/CPrmRW.h"
#include "console/params/CPrmSoloManager.h"

using namespace zkt09;

namespace {

constexpr std::uint32_t kSysWriteFlags = kPrmFlagClamp | kPrmFlagForward | kPrmFlagCheck;
constexpr int kPortB = 1;

// Any nonzero online state counts as online; every offline-only path below tests this first.
bool IsOnline() { return GetOnlineState() != 0; }

// Port and unit are narrowed to 8 bits each.
CZiraSplitDevID MakeUnit(int port, int unit)
{
    return CZiraSplitDevID(static_cast<std::uint8_t>(port), static_cast<std::uint8_t>(unit));
}

prm::Address CellOffset(const CZiraSplitDevID& unit) { return UnitOffset(unit.GetPort(), unit.GetId()); }

} // namespace

// ---- one pair ----------------------------------------------------------------------------------

CPrmListenerZKT09EngMon::CPrmListenerZKT09EngMon(CZKT09EngMonPrmManager& owner) noexcept
    : m_mirrored(static_cast<CPrmListener*>(this)), m_owner(owner)
{
}

// Both halves watch the same address, each through its own cell; the cell supplies the unit
// offset, so the shared cells decide which unit each half reads.
void CPrmListenerZKT09EngMon::BindPair(prm::Address address, SPrmOffset& monitorCell, SPrmOffset& mirroredCell)
{
    (void)Bind(address, &monitorCell);
    (void)m_mirrored.Bind(address, &mirroredCell);
}

// The monitor's new value is written through the mirrored half, whose cache is refreshed at once;
// Notify does the same in the other direction.
void CPrmListenerZKT09EngMon::OnValueChanged()
{
    if (!m_owner.CanPairCopy()) return;
    (void)m_mirrored.Write(GetCache());
    (void)m_mirrored.RefreshCache();
}

void CPrmListenerZKT09EngMon::Notify(CPrmListener& /*from*/)
{
    if (!m_owner.CanPairCopy()) return;
    (void)Write(m_mirrored.GetCache());
    (void)RefreshCache();
}

// When the monitor cell moves to another unit, the half re-attaches to the new address's notifier
// and reloads its cache without writing anything.
void CPrmListenerZKT09EngMon::OnOffsetChanged()
{
    AttachToNotifier(GetNotifier());
    (void)RefreshCache();
}

void CPrmListenerZKT09EngMon::CMirroredHalf::OnOffsetChanged()
{
    AttachToNotifier(GetNotifier());
    (void)RefreshCache();
}

// ---- the manager ---------------------------------------------------------------------------------

CZKT09EngMonPrmManager::CZKT09EngMonPrmManager(CTargetZKT09Server* server) : CTargetZKT09Listener(server)
{
    (void)BindAddress(kMonitorUnit);
    (void)m_monitorOnly.BindAddress(kMonitorOnly);
    (void)m_reevaluate.BindAddress(kReevaluate);
    (void)m_selectedUnit.BindAddress(kSelectedUnit);
    // Builds one pair per listed address: row.first, then steps of row.step, count times. For
    // example, first A, step 2 and count 3 give A, A+2 and A+4.
    for (const SMirrorRow& row : MirrorList()) {
        for (int i = 0; i < row.count; ++i) {
            auto pair = std::make_unique<CPrmListenerZKT09EngMon>(*this);
            pair->BindPair(row.first + row.step * static_cast<prm::Address>(i), m_monitorCell, m_mirroredCell);
            m_pairs.push_back(std::move(pair));
        }
    }
    // With a null server, m_mirrored keeps its default value.
    if (server != nullptr) m_mirrored = MakeUnit(server->GetPort(), server->GetUnit());
    m_monitor = MakeUnit(kPortB, GetCache());
    // These run after every pair is bound, so the offsets they set reach all pairs.
    OnTargetChanged();
    OnEngMonUnitChanged();
}

// The pairs go before the cells they are bound through.
CZKT09EngMonPrmManager::~CZKT09EngMonPrmManager() { m_pairs.clear(); }

// A null server leaves everything as it is.
void CZKT09EngMonPrmManager::OnTargetChanged()
{
    CTargetZKT09Server* server = GetServer();
    if (server == nullptr) return;
    const CZiraSplitDevID candidate = MakeUnit(server->GetPort(), server->GetUnit());
    if (IsOnline()) {
        // If the system RW is not a CPrmFlagRW, nothing is written online.
        if (auto* sys = dynamic_cast<CPrmFlagRW*>(&GetSysPrmRW())) {
            (void)SetPrmWithFlags(*sys, kSelectedUnit, candidate.GetKey(), kSysWriteFlags);
        }
        return;
    }
    // An unchanged selection does nothing; otherwise the whole list is copied with m_mirrored
    // already updated, and only then is the cell rebound.
    if (candidate.Equals(m_mirrored)) return;
    m_mirrored = candidate;
    if (m_mirrored.IsValid()) {
        CopyToMonitor();
        SetPrmOffset(m_mirroredCell, static_cast<std::int32_t>(CellOffset(m_mirrored)));
    } else {
        // Bound to A-0; the pair conditions keep such pairs from copying.
        SetPrmOffset(m_mirroredCell, 0);
    }
}

void CZKT09EngMonPrmManager::OnEngMonUnitChanged()
{
    if (IsOnline()) return;
    // The value of the monitor-unit setting is taken as a unit id on port index 1.
    const CZiraSplitDevID candidate = MakeUnit(kPortB, Read());
    if (candidate.Equals(m_monitor)) return;
    m_monitor = candidate;
    if (m_monitor.IsValid()) {
        CopyToMonitor();
        SetPrmOffset(m_monitorCell, static_cast<std::int32_t>(CellOffset(m_monitor)));
    } else {
        SetPrmOffset(m_monitorCell, 0);
    }
}

void CZKT09EngMonPrmManager::OnSysPrmChanged(CPrmListener& from)
{
    if (IsOnline()) return;
    // Of the other settings, only a nonzero reevaluate value re-runs the target check; all other
    // changes are ignored.
    if (&from == &m_reevaluate && m_reevaluate.GetCache() != 0) OnTargetChanged();
}

void CZKT09EngMonPrmManager::CopyToMonitor()
{
    CZKT09Model* model = GetZKT09Model();
    // The list is copied only when both units are valid, share a port and are both synchronized in
    // the model's unit list for that port.
    if (model == nullptr || !m_monitor.IsValid() || !m_mirrored.IsValid()) return;
    if (m_monitor.GetPort() != m_mirrored.GetPort()) return;
    const CZiraSplitUnitInfoZKT09* list = model->Port(m_monitor.GetPort());
    if (list == nullptr || !list->IsSynchronized(m_monitor.GetId()) || !list->IsSynchronized(m_mirrored.GetId())) {
        return;
    }
    (void)model->Current().CopyMirrorList(m_monitor.GetPort(), m_monitor.GetId(), m_mirrored.GetPort(),
                                          m_mirrored.GetId());
    // The copy is this manager's own: the monitor halves take it without copying back.
    for (const auto& pair : m_pairs) (void)pair->RefreshCache();
}

bool CZKT09EngMonPrmManager::CanPairCopy()
{
    // Pairs copy only while offline, with a non-negative monitor-unit setting and a valid selected
    // unit on port index 1.
    return !IsOnline() && GetSysPrmRW().Get(kMonitorUnit) >= 0 && m_mirrored.IsValid() &&
           m_mirrored.GetPort() == kPortB;
}
