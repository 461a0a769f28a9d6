#include "console/screens/kp9/ZKT09GroupMix.h"

#include "console/hmi/CHMIFKeyManager.h"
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
