/*
 * Adapts a port's split-unit list to KP-9 units and keeps the selection valid. A unit is accepted
 * into the list only once it is marked synchronised. That happens at once when it is added, or
 * when its synchroniser gets the first image. A rebuild fixes up the selected unit and sends the
 * list over the link. CTargetZKT09List gives the rows seen for one port, hiding on port B the unit
 * named by kEngMonUnit and shifting row numbers around it.
 */
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"

#include "console/kp9/CTargetZKT09.h"
#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/params/CPrmRW.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

namespace {
constexpr int kPortB = 1;
} // namespace

CZiraSplitUnitInfoZKT09::CZiraSplitUnitInfoZKT09(CZiraSplitDevInfoManager& manager, CTargetZKT09Server& server,
                                                 CPeriodicalService* service)
    : CZiraSplitUnitInfo(manager, kKind), m_server(server), m_sync(*this, service)
{
}

// Any manager port other than 0 maps to 1.
int CZiraSplitUnitInfoZKT09::GetPort() const noexcept { return GetManager().GetPort() == 0 ? 0 : 1; }

void CZiraSplitUnitInfoZKT09::OnUnitAdded(const SZiraSplitDevInfo& entry, bool waitForImage)
{
    // A unit that need not deliver an image is marked synchronised and listed straight away.
    if (!waitForImage) {
        MarkSynchronized(entry.id);
        return;
    }
    if (CZKT09PrmSynchronizer* synchronizer = GetSynchronizer(entry.id)) synchronizer->StartSync();
}

void CZiraSplitUnitInfoZKT09::OnUnitRemoved(int unit, bool resetSynchronizer)
{
    // If the selected unit leaves, the selection moves to the next unit, or to the previous one
    // when it was last.
    if (m_server.GetPort() == GetPort() && m_server.GetUnit() == unit) {
        const int next = NextId(unit);
        (void)m_server.SetUnit(next >= 0 ? next : PrevId(unit));
    }
    (void)m_synchronized.Reset(unit);
    Rebuild(true);
    if (resetSynchronizer) {
        if (CZKT09PrmSynchronizer* synchronizer = GetSynchronizer(unit)) synchronizer->Reset();
    }
}

void CZiraSplitUnitInfoZKT09::ReplaceUnits(std::span<const SZiraSplitDevInfo> received)
{
    // Suppresses the per-rebuild list sends while the base class replaces the whole list.
    m_replacing = true;
    CZiraSplitUnitInfo::ReplaceUnits(received);
    m_replacing = false;
}

void CZiraSplitUnitInfoZKT09::Rebuild(bool sendList)
{
    if (m_server.GetPort() == GetPort()) {
        // Read before the rebuild: the selection resets to the first unit if it was unlisted
        // before or is unlisted afterwards.
        const bool wasListed = IndexOfId(m_server.GetUnit()) >= 0;
        CZiraSplitUnitInfo::Rebuild(sendList);
        if (!wasListed || IndexOfId(m_server.GetUnit()) < 0) (void)m_server.SetUnit(GetIdAt(0));
    } else {
        // The other port keeps the selection; this port's first unit is
        // what moving the selection here shows.
        CZiraSplitUnitInfo::Rebuild(sendList);
        (void)m_server.SetUnit(GetIdAt(0));
    }
    if (sendList && !m_replacing) {
        if (CZKT09LinkSends* sends = GetZKT09LinkSends()) sends->SendUnitList(GetPort());
    }
}

bool CZiraSplitUnitInfoZKT09::Accepts(const SZiraSplitDevInfo& entry) const
{
    // Units stay out of the list until they are synchronised.
    return CZiraSplitUnitInfo::Accepts(entry) && m_synchronized.Test(entry.id);
}

// ---- a port's listed units ----------------------------------------------------------------------

CZiraSplitUnitInfoZKT09* CTargetZKT09List::List() const
{
    CZKT09Model* model = GetZKT09Model();
    return model != nullptr ? model->Port(m_port) : nullptr;
}

int CTargetZKT09List::HiddenIndex() const
{
    if (m_port != kPortB) return -1;
    const std::int32_t monitor = GetSysPrmRW().Get(kEngMonUnit);
    const CZiraSplitUnitInfoZKT09* list = List();
    return monitor >= 0 && list != nullptr ? list->IndexOfId(monitor) : -1;
}

int CTargetZKT09List::GetCount() const
{
    const CZiraSplitUnitInfoZKT09* list = List();
    if (list == nullptr) return 0;
    return list->GetCount() - (HiddenIndex() >= 0 ? 1 : 0);
}

int CTargetZKT09List::GetUnitAt(int row) const
{
    const CZiraSplitUnitInfoZKT09* list = List();
    if (list == nullptr || row < 0) return -1;
    const int hidden = HiddenIndex();
    // Rows at or past the hidden entry skip it: with index 2 hidden, row 2 reads index 3.
    return list->GetIdAt(hidden >= 0 && row >= hidden ? row + 1 : row);
}

int CTargetZKT09List::GetRowOf(int unit) const
{
    const CZiraSplitUnitInfoZKT09* list = List();
    if (list == nullptr) return -1;
    const int index = list->IndexOfId(unit);
    const int hidden = HiddenIndex();
    if (index < 0 || index == hidden) return -1;
    // With index 1 hidden, the unit at index 4 is row 3, while the unit at index 0 stays row 0.
    return hidden >= 0 && hidden < index ? index - 1 : index;
}

int CTargetZKT09List::GetRowOfTarget(const CTargetZKT09& target) const
{
    return CTargetZKT09List(target.GetPort()).GetRowOf(target.GetUnit());
}

int CTargetZKT09List::GetNextUnit(int unit) const
{
    const int row = GetRowOf(unit);
    return row >= 0 ? GetUnitAt(row + 1) : -1;
}

int CTargetZKT09List::GetPrevUnit(int unit) const
{
    const int row = GetRowOf(unit);
    // Row 0 has no previous unit, so -1.
    return row > 0 ? GetUnitAt(row - 1) : -1;
}

bool CTargetZKT09List::MoveUnit(int row, int unit)
{
    CZiraSplitUnitInfoZKT09* list = List();
    if (list == nullptr) return false;
    const int hidden = HiddenIndex();
    const int from = list->IndexOfId(unit);
    if (from < 0 || from == hidden) return false;
    // The target row is mapped past the hidden entry to a list index, as in GetUnitAt.
    list->Move(from, hidden >= 0 && row >= hidden ? row + 1 : row);
    return true;
}
