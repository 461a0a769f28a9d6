/*
 * Controls bound to KP-9 parameters: one at a fixed address read from the record, one on the
 * selected unit that is rebound when the selection changes, and one on the engineer's monitor unit
 * that is rebound when a watched parameter changes. All three read and write through
 * GetCurZKT09PrmRW and set the KP-9 notifier in their constructors, before the first binding. The
 * unit addresses come from ZKT09ControlAddress, which places the address on the unit and replaces
 * its sub-index field.
 */
#include "console/screens/kp9/ZKT09Controls.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/kp9/CZKT09Model.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Kit.h"

#include <memory>

namespace {

// Six bits starting at bit 7, that is bits 7 to 12.
constexpr prm::Address kSubMask = 0x3Fu << 7;

template <class T>
CHMIControl* MakeZKT09Control(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<T>(stream, holder).release();
}

} // namespace

prm::Address ZKT09ControlAddress(prm::Address address, int port, int unit, int sub) noexcept
{
    // Example: sub 5 puts 5 << 7 into the cleared field; sub 70 is masked to 6 first (70 & 0x3F =
    // 6).
    return (ZKT09OnUnit(address, port, unit) & ~kSubMask) | (static_cast<prm::Address>(sub & 0x3F) << 7);
}

// ---- a fixed address ------------------------------------------------------------------------

CUICtrlPrmZKT09::CUICtrlPrmZKT09(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrm(holder)
{
    SetNotifier(GetZKT09PrmNotifier());
    (void)BindAddress(HMIReadU32(stream));
}

CHMIControl* CUICtrlPrmZKT09::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return MakeZKT09Control<CUICtrlPrmZKT09>(stream, holder);
}

void CUICtrlPrmZKT09::WriteRecord(CHMILayoutBuilder& builder, prm::Address address) { builder.U32(address); }

CPrmRW& CUICtrlPrmZKT09::GetStore() { return GetCurZKT09PrmRW(); }

// ---- the selected unit ------------------------------------------------------------------------

CUICtrlPrmSelZKT09::CUICtrlPrmSelZKT09(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmS(stream, holder), CTargetZKT09Listener(GetTargetZKT09Server())
{
    SetNotifier(GetZKT09PrmNotifier());
    CUICtrlPrmSelZKT09::Rebind();
}

CHMIControl* CUICtrlPrmSelZKT09::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return MakeZKT09Control<CUICtrlPrmSelZKT09>(stream, holder);
}

void CUICtrlPrmSelZKT09::BindPrm(std::int32_t number, std::int32_t sub)
{
    SetPrm(number, sub);
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // A missing server counts as no selection, with port and unit both -1.
    const int port = server != nullptr ? server->GetPort() : -1;
    const int unit = server != nullptr ? server->GetUnit() : -1;
    // Without a selected unit nothing resolves: reads give 0 and writes are refused.
    if (port < 0 || unit < 0) {
        Unbind();
    } else {
        (void)BindAddress(ZKT09ControlAddress(static_cast<prm::Address>(number), port, unit, sub));
    }
}

void CUICtrlPrmSelZKT09::OnTargetChanged()
{
    Rebind();
    // The control is rebound before OnValueChanged, so the refresh reads the new unit's address.
    OnValueChanged();
}

CPrmRW& CUICtrlPrmSelZKT09::GetStore() { return GetCurZKT09PrmRW(); }

// ---- the engineer's monitor -------------------------------------------------------------------

CUICtrlPrmEngMonZKT09::CUICtrlPrmEngMonZKT09(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmS(stream, holder)
{
    SetNotifier(GetZKT09PrmNotifier());
    (void)m_watch.BindAddress(kp9::kEngMonUnit);
    // m_watch was bound to kp9::kEngMonUnit just above, so any change of the monitor unit's id
    // rebinds this control through CWatch::OnValueChanged.
    CUICtrlPrmEngMonZKT09::Rebind();
}

CHMIControl* CUICtrlPrmEngMonZKT09::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return MakeZKT09Control<CUICtrlPrmEngMonZKT09>(stream, holder);
}

void CUICtrlPrmEngMonZKT09::BindPrm(std::int32_t number, std::int32_t sub)
{
    SetPrm(number, sub);
    const std::int32_t unit = GetZKT09EngMonUnit();
    // A negative unit id means there is no monitor unit, so the control is unbound. Otherwise the
    // port is always port B.
    if (unit < 0) {
        Unbind();
    } else {
        (void)BindAddress(ZKT09ControlAddress(static_cast<prm::Address>(number), kp9::kPortB, unit, sub));
    }
}

void CUICtrlPrmEngMonZKT09::CWatch::OnValueChanged()
{
    // The control is rebound first, so the value refresh that follows uses the new unit.
    m_control.Rebind();
    m_control.OnValueChanged();
}

CPrmRW& CUICtrlPrmEngMonZKT09::GetStore() { return GetCurZKT09PrmRW(); }
