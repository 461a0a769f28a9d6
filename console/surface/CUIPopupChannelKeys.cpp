#include "console/surface/CUIPopupChannelKeys.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUISelectedCh.h"

namespace {

constexpr int kSelGroup = 4;
constexpr prm::Address kSelClosesPopup = 0x18000017;

} // namespace

bool ClosePopupOnChannelKey(CHMIWindow* popup, std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (popup == nullptr || keys == nullptr || keys->GetKeyGroup(key) != kSelGroup ||
        GetUsrPrmRW().Get(kSelClosesPopup) == 0) {
        return false;
    }
    const CTargetCh target = GetModelConfig().GetLayerTarget(GetCurrentPanelLayer(), keys->GetKeyIndex(key));
    const int kind = target.GetKind();
    if (kind < 0 || kind == CTargetCh::kDca || kind == CTargetCh::kMute) {
        return false;
    }
    (void)popup->RequestClose();
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        (void)selected->Set(kind, target.GetIndex());
    }
    return true;
}
