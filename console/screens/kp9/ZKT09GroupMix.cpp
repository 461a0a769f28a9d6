/*
 * Resets the group-mix part of the selected unit once a confirmation popup is answered. It copies
 * the unit's image, resets the group sections in the copy and writes the mix part back through the
 * current KP-9 store. The view block picks its mode from the shared GROUP MIX view variable. The
 * SOLO button selects its group on the server when it gains focus, taking the group from its
 * control's address.
 */
#include "console/screens/kp9/ZKT09GroupMix.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/screens/kp9/ZKT09GroupEq.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"

#include <array>

namespace {

// The question closes once the answer is handled, whether the unit had a slot or not.
bool OnResetConfirmed(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    // The reset result is ignored here.
    if (const CTargetZKT09Server* unit = GetTargetZKT09Server(); unit != nullptr) {
        (void)ResetZKT09GroupMix(unit->GetPort(), unit->GetUnit());
    }
    return CloseWindowFKeyCallback(argument, commander);
}

} // namespace

bool ResetZKT09GroupMix(int port, int unit)
{
    CZKT09Model* model = GetZKT09Model();
    if (model == nullptr) return false;
    // If copying the image fails, nothing is written and false is returned.
    std::array<std::uint8_t, zkt09::kImageSize> image{};
    CCurZKT09PrmRW& store = model->Current();
    if (!store.CopyUnitImage(port, unit, image.data())) return false;
    (void)ResetZKT09Sections(image.data(), zkt09::kSectionGroups);
    return store.SetMixPart(port, unit, image.data());
}

bool ZKT09GroupMixResetKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CConfirmMsgCreater question("Reset", nullptr, false);
    CUIMsgWinReqConfirm request("This resets Group Mix (Group Names not changed)", question.Build());
    request.buttonLabel = "RESET";
    request.onOK = &OnResetConfirmed;
    (void)request.Open(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
    return true;
}

// ---- the view block --------------------------------------------------------------------------

CLCDPanePrmBlkGrpMix::CLCDPanePrmBlkGrpMix(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout)
{
    // Binds the shared view variable so that changes to it reach this block.
    BindVariable(&ZKT09GroupMixEqEdit());
}

// The EQ view (1) gives mode 2; any other value gives mode 1.
std::int32_t CLCDPanePrmBlkGrpMix::GetMode() { return ZKT09GroupMixEqEdit() == 1 ? 2 : 1; }

void CLCDPanePrmBlkGrpMix::OnEqEditChanged()
{
    Refresh();
    // EDIT EQ shows the view it switched to.
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) keys->RequestRebuild();
}

// ---- the SOLO button -------------------------------------------------------------------------

int CLCDCrsVImgBtnZKT09Grp::GetGroup()
{
    auto* control = dynamic_cast<CHMICtrlPrm*>(GetControl());
    if (control == nullptr) return -1;
    // The group is bits 13-18 of the control's address; without a parameter control the result is
    // -1.
    return static_cast<int>((control->GetListener().GetAddress() >> 13) & 0x3F);
}

void CLCDCrsVImgBtnZKT09Grp::OnStateChanged()
{
    if (GetHighlightState() == kFocused) {
        CTargetZKT09Server* unit = GetTargetZKT09Server();
        // Only a focused button with a group of 0 or more selects it; the base state handling runs
        // in every case.
        if (const int group = GetGroup(); unit != nullptr && group >= 0) (void)unit->SetGroup(group);
    }
    CLCDCrsVImgBtn2S::OnStateChanged();
}
