#include "console/screens/rack/CUICtrlPrmRack.h"

#include <memory>

// ---- CUICtrlPrmSelGeq ---------------------------------------------------------------------------

CUICtrlPrmSelGeq::CUICtrlPrmSelGeq(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmS(stream, holder)
{
    (void)m_link.BindAddress(GetTargetGeqServer().GetPairLinkAddress());
    Store(GetPrmNumber(), 0);
    (void)Bind(ToGeqBlockAddress(m_address), nullptr);
    m_built = true;
}

CHMIControl* CUICtrlPrmSelGeq::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmSelGeq>(stream, holder).release();
}

void CUICtrlPrmSelGeq::Store(std::int32_t number, std::int32_t sub)
{
    SetPrm(number, sub);
    m_address = GeqParamAddress(GetTargetGeqServer().GetTarget(), number, sub);
}

void CUICtrlPrmSelGeq::BindPrm(std::int32_t number, std::int32_t sub)
{
    Store(number, sub);
    Rebind();
}

void CUICtrlPrmSelGeq::Rebind()
{
    if (m_built) {
        BindAndNotify(ToGeqBlockAddress(m_address), nullptr);
    }
}

void CUICtrlPrmSelGeq::SetAddress(prm::Address address)
{
    SetPrm(prm::ParamOf(address), prm::SubIndexOf(address));
    m_address = address;
    Rebind();
}

void CUICtrlPrmSelGeq::OnRackTargetChanged()
{
    (void)m_link.BindAddress(GetTargetGeqServer().GetPairLinkAddress());
    BindPrm(GetPrmNumber(), GetPrmSubIndex());
}

// ---- CUICtrlPrmSelUnit ---------------------------------------------------------------------------

CUICtrlPrmSelUnit::CUICtrlPrmSelUnit(CDataStream& stream, CHMICtrlHolder* holder, AddressFn address)
    : CUICtrlPrmS(stream, holder), m_address(address)
{
    CUICtrlPrmSelUnit::BindPrm(GetPrmNumber(), 0);
}

void CUICtrlPrmSelUnit::BindPrm(std::int32_t number, std::int32_t sub)
{
    SetPrm(number, sub);
    (void)Bind(m_address(number, sub), nullptr);
}

CUICtrlPrmSelExtIns::CUICtrlPrmSelExtIns(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmSelUnit(stream, holder, [](std::int32_t number, std::int32_t /*sub*/) {
          return ExtInsParamAddress(GetTargetExtInsServer().GetTarget(), number);
      })
{
}
