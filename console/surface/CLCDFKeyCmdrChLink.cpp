#include "console/surface/CLCDFKeyCmdrChLink.h"

#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUISelectedCh.h"

#include <memory>

namespace {

const std::string kMainCLabel = "LINK to\rMAIN L/R";

} // namespace

CLCDFKeyCmdrChLink::CLCDFKeyCmdrChLink(CDataStream& stream) : CTargetChListener(GetSelectedCh())
{
    SetLabel(HMIReadRef<const char>(stream));
    auto control = std::make_unique<CUICtrlPrmTargetCh>(this, GetServer(), kLinkParam);
    control->AdoptLock(std::make_unique<CUICtrlLockSelCh>());
    SetControl(std::move(control));
}

const std::string& CLCDFKeyCmdrChLink::GetLabel() const
{
    const CTargetChServer* target = GetServer();
    return target != nullptr && target->GetKind() == CTargetCh::kMainC ? kMainCLabel : CLCDFKeyCmdrCtrl::GetLabel();
}

bool CLCDFKeyCmdrChLink::IsAvailable()
{
    const CTargetChServer* target = GetServer();
    switch (target != nullptr ? target->GetKind() : CTargetCh::kNone) {
    case CTargetCh::kCh:
    case CTargetCh::kAux:
    case CTargetCh::kMtx:
    case CTargetCh::kMainC:
        return true;
    default:
        return false;
    }
}
