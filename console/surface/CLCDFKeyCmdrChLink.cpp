/*
 * The public constructor delegates to the protected one, which reads the label and listens to the
 * selected channel. It then makes a control bound to the link parameter of the server's current
 * kind, gives that control the selected-channel lock, and adopts it as one the key must rebind
 * itself. Each change of target or kind goes through FollowTarget, which rebinds that control and
 * rebuilds the keys.
 */
#include "console/surface/CLCDFKeyCmdrChLink.h"

#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUISelectedCh.h"

#include <memory>

namespace {

// The carriage return splits the label into the two lines "LINK to" and "MAIN L/R".
const std::string kMainCLabel = "LINK to\rMAIN L/R";

// A null server counts as kNone, which is unavailable and selects the strip-link parameter.
int KindOf(const CTargetChServer* target) { return target != nullptr ? target->GetKind() : CTargetCh::kNone; }

} // namespace

CLCDFKeyCmdrChLink::CLCDFKeyCmdrChLink(CDataStream& stream) : CLCDFKeyCmdrChLink(stream, GetSelectedCh())
{
    CTargetChServer* server = GetSelectedCh();
    // The kind is read only here. Later changes reach the control through FollowTarget.
    auto control = std::make_unique<CUICtrlPrmTargetCh>(this, server, LinkParamOf(KindOf(server)));
    control->AdoptLock(std::make_unique<CUICtrlLockSelCh>());
    AdoptLinkControl(std::move(control), false);
}

CLCDFKeyCmdrChLink::CLCDFKeyCmdrChLink(CDataStream& stream, CTargetChServer* server) : CTargetChListener(server)
{
    SetLabel(HMIReadRef<const char>(stream));
}

void CLCDFKeyCmdrChLink::AdoptLinkControl(std::unique_ptr<CUICtrlPrmTargetCh> control, bool followsServer)
{
    // The raw pointer is kept before ownership moves into SetControl.
    m_control = control.get();
    m_controlFollows = followsServer;
    SetControl(std::move(control));
}

int CLCDFKeyCmdrChLink::LinkParamOf(int kind) noexcept
{
    // MAIN C links to MAIN L/R through its follow switch.
    return kind == CTargetCh::kMainC ? prm::kGroupFollow : prm::kStripLink;
}

const std::string& CLCDFKeyCmdrChLink::GetLabel() const
{
    // Returns a reference to a file-level string, so the reference outlives the call.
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
    // A control that follows the server by itself is not rebound, but the keys are still rebuilt.
    if (m_control != nullptr && !m_controlFollows) {
        m_control->BindParam(LinkParamOf(KindOf(GetServer())));
    }
    RebuildKeysIfAssigned();
}
