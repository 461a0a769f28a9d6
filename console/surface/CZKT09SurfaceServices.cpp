/*
 * Adapts the personal-mixer model, the KP-9 target server and port B's unit list to the interfaces
 * read by the engineer's monitor and the user buttons. Each method looks the server or model up at
 * the call and answers -1 or false when there is none. CZKT09SurfaceServices owns one of each
 * adapter and installs them in its constructor. Its destructor removes each one only while it is
 * still the installed one.
 */
#include "console/surface/CZKT09SurfaceServices.h"

#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/kp9/ZKT09Image.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

namespace {

constexpr std::uint32_t kDeviceIdMask = 0xFFFFFF;

} // namespace

// ---- port B's units ------------------------------------------------------------------------

int CEngMonZiraUnitList::GetCount() const { return m_portB.GetUnitList().GetCount(); }

// A negative index answers -1 without asking the list.
int CEngMonZiraUnitList::GetIdAt(int n) const { return n >= 0 ? m_portB.GetUnitList().GetIdAt(n) : -1; }

int CEngMonZiraUnitList::IndexOfId(int unit) const { return m_portB.GetUnitList().IndexOfId(unit); }

int CEngMonZiraUnitList::NextId(int unit) const { return m_portB.GetUnitList().NextId(unit); }

int CEngMonZiraUnitList::PrevId(int unit) const { return m_portB.GetUnitList().PrevId(unit); }

bool CEngMonZiraUnitList::GetDeviceId(int unit, std::uint32_t& id) const
{
    const SZiraSplitDevInfo* entry = m_portB.GetUnitList().AtId(unit);
    if (entry == nullptr) return false;
    // Keeps the low 24 bits of the serial, e.g. 0x12ABCDEF gives 0xABCDEF.
    id = entry->serial & kDeviceIdMask;
    return true;
}

// ---- the personal mixers -----------------------------------------------------------------------

int CEngMonZKT09Mixers::GetSelectedPort() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr ? server->GetPort() : -1;
}

int CEngMonZKT09Mixers::GetSelectedUnit() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr ? server->GetUnit() : -1;
}

void CEngMonZKT09Mixers::SelectUnit(int unit)
{
    // Does nothing without a server; the answer of SetUnit is dropped.
    if (CTargetZKT09Server* server = GetTargetZKT09Server()) (void)server->SetUnit(unit);
}

int CEngMonZKT09Mixers::GetImageVersion(int port, int unit) const
{
    CZKT09Model* model = GetZKT09Model();
    const std::uint8_t* image = model != nullptr ? model->Current().GetUnitImage(port, unit) : nullptr;
    // -1 when no model runs or the unit has no image.
    return image != nullptr ? ReadZKT09SystemVersion(image) : -1;
}

// ---- the user buttons' KP-9 selection ------------------------------------------------------------

std::int32_t CUIUserBtnZKT09Server::GetSelectedPort()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr ? server->GetPort() : -1;
}

std::int32_t CUIUserBtnZKT09Server::GetSelectedUnitRow()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // The row comes from a list built for the server's own port.
    return server != nullptr ? CTargetZKT09List(server->GetPort()).GetRowOfTarget(*server) : -1;
}

bool CUIUserBtnZKT09Server::Select(std::int32_t port, std::int32_t unit)
{
    CTargetZKT09Server* server = GetTargetZKT09Server();
    if (server == nullptr) return false;
    const int oldPort = server->GetPort();
    const int oldUnit = server->GetUnit();
    (void)server->SetPortAndUnit(port, unit);
    // True only when the selection really moved, so selecting the current port and unit answers
    // false; SetPortAndUnit's own answer is ignored.
    return server->GetPort() != oldPort || server->GetUnit() != oldUnit;
}

std::int32_t CUIUserBtnZKT09Server::GetUnitAt(std::int32_t port, std::int32_t row)
{
    return CTargetZKT09List(port).GetUnitAt(row);
}

// ---- installation ----------------------------------------------------------------------------------

CZKT09SurfaceServices::CZKT09SurfaceServices(CZiraSplitDevInfoManager* portB)
    : m_portB(portB != nullptr ? *portB : GetZiraSplitDevManager(1))
{
    // The three slots are filled in this order and emptied in reverse by the destructor.
    SetEngMonUnitList(&m_portB);
    SetEngMonPersonalMixers(&m_mixers);
    UserBtnServices().zkt09 = &m_targets;
}

CZKT09SurfaceServices::~CZKT09SurfaceServices()
{
    // Each slot is cleared only while it still holds this object's view, so a view installed later
    // stays.
    if (UserBtnServices().zkt09 == &m_targets) UserBtnServices().zkt09 = nullptr;
    if (GetEngMonPersonalMixers() == &m_mixers) SetEngMonPersonalMixers(nullptr);
    if (GetEngMonUnitList() == &m_portB) SetEngMonUnitList(nullptr);
}
