#include "console/surface/CUIFKeyCmdrSwitchAuxMtx.h"

#include "console/surface/CUISelectedCh.h"

CUIFKeyCmdrSwitchAuxMtx::CUIFKeyCmdrSwitchAuxMtx(CDataStream& stream)
    : CLCDFKeyCmdr(stream), CTargetChListener(GetSelectedCh())
{
}

void CUIFKeyCmdrSwitchAuxMtx::OnTargetChanged()
{
    const int key = GetAssignedKey();
    if (key < 0) {
        return;
    }
    // A key the commander no longer sits on belongs to another commander.
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr && keys->GetBuffer(0).At(key) == this) {
        keys->NotifySlot(key);
    }
}
