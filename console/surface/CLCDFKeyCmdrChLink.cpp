#include "console/surface/CLCDFKeyCmdrChLink.h"

#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUISelectedCh.h"

#include <memory>

namespace {

const std::string kMainCLabel = "LINK to\rMAIN L/R";

int KindOf(const CTargetChServer* target) { return target != nullptr ? target->GetKind() : CTargetCh::kNone; }

} // namespace

CLCDFKeyCmdrChLink::CLCDFKeyCmdrChLink(CDataStream& stream)
    : CLCDFKeyCmdrChLink(stream, GetSelectedCh(), std::make_unique<CUICtrlLockSelCh>())
{
}

CLCDFKeyCmdrChLink::CLCDFKeyCmdrChLink(CDataStream& stream, CTargetChServer* server,
                                       std::unique_ptr<CHMICtrlLock> lock)
    : CTargetChListener(server)
{
    SetLabel(HMIReadRef<const char>(stream));
    auto control = std::make_unique<CUICtrlPrmTargetCh>(this, server, LinkParamOf(KindOf(server)));
    control->AdoptLock(std::move(lock));
    m_control = control.get();
    SetControl(std::move(control));
}

int CLCDFKeyCmdrChLink::LinkParamOf(int kind) noexcept
{
    return kind == CTargetCh::kMainC ? kMainCLinkParam : kLinkParam;
}

const std::string& CLCDFKeyCmdrChLink::GetLabel() const
{
    return KindOf(GetServer()) == CTargetCh::kMainC ? kMainCLabel : CLCDFKeyCmdrCtrl::GetLabel();
}

bool CLCDFKeyCmdrChLink::IsAvailable()
{
    switch (KindOf(GetServer())) {
    case CTargetCh::kCh:
    case CTargetCh::kAux:
    case CTargetCh::kMtx:
    case CTargetCh::kMainC:
        return true;
    default:
        return false;
    }
}

void CLCDFKeyCmdrChLink::FollowTarget()
{
    m_control->BindParam(LinkParamOf(KindOf(GetServer())));
    RebuildKeysIfAssigned();
}
