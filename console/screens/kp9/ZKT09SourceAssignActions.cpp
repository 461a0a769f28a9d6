/*
 * Holds the selected unit's whole-unit SOURCE ASSIGN actions. A version check gates the "MIX only"
 * option: a supported unit has its stored value flipped, and an older one gets the update message
 * instead. CLEAR ALL runs in two steps: ConfirmClearAll opens a confirm message, and its OK button
 * calls ExecuteClearAll, which closes the window and resets the unit's assignment section.
 */
#include "console/screens/kp9/ZKT09SourceAssignActions.h"

#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/screens/kp9/ZKT09SetupPopups.h"

bool IsZKT09MixOnlySupported()
{
    const SZKT09Unit unit = SelectedZKT09Unit();
    const std::optional<std::uint16_t> word = ZKT09VersionWord(unit.port, unit.unit, kp9::kSysVersionOffset);
    // A version word that cannot be read counts as no option. For example, 0x1002 gives false and
    // 0x1003 gives true.
    return word.has_value() && *word >= kp9::kMixOnlyVersion;
}

void ShowZKT09MixOnlyUpdateError(CHMIWindow* opener)
{
    CUIMsgWinReqError request("This function is not supported in this KP-9.", "Please update this KP-9.");
    (void)request.Open(opener);
}

bool ToggleZKT09MixOnly(CHMIWindow* opener)
{
    if (!IsZKT09MixOnlySupported()) {
        ShowZKT09MixOnlyUpdateError(opener);
        return false;
    }
    const SZKT09Unit unit = SelectedZKT09Unit();
    const prm::Address address = ZKT09OnUnit(kp9::kMixOnlyAssigned, unit.port, unit.unit);
    CPrmRW& store = GetCurZKT09PrmRW();
    // Any nonzero stored value counts as on and writes 0, while zero writes 1. The result is
    // SetClamped's answer.
    return store.SetClamped(address, store.Get(address) == 0 ? 1 : 0);
}

namespace kp9_assign {

bool ConfirmClearAll(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // Being static, the question text is built on the first confirm and reused on every later one.
    static CConfirmMsgCreater question("Clear", nullptr, false);
    CUIMsgWinReqConfirm request("This clears all Assignments.", question.Build());
    request.buttonLabel = "CLEAR";
    request.onOK = &ExecuteClearAll;
    return request.Open(ZKT09KeyOwner(commander));
}

bool ExecuteClearAll(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    (void)CloseWindowFKeyCallback(0, commander);
    (void)ResetSelectedZKT09Sections(zkt09::kSectionAssigns, false);
    return true;
}

} // namespace kp9_assign
