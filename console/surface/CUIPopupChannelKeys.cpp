/*
 * Decides whether a panel SEL or SOLO key pressed while a popup is open also closes that popup.
 * ClosePopupOnChannelKey looks up the key's group and strip index through the current key manager
 * and acts only while the preference kSelClosesPopup is non-zero. A SEL key on a strip holding an
 * ordinary channel closes the popup, selects the channel and reports the key as used. A SOLO key
 * may close the popup through CloseOnSoloKey but is always reported unused, so the solo still
 * happens.
 */
#include "console/surface/CUIPopupChannelKeys.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUISelectedCh.h"

namespace {

// Same values as CUIPanelLayer::kSelGroup and kSoloGroup, compared against the key manager's group
// of the pressed key.
constexpr int kSelGroup = 4;
constexpr int kSoloGroup = 5;
constexpr prm::Address kSelClosesPopup = 0x18000017;

// DCA and mute-group strips neither close the popup nor become the selected channel.
bool IsGroupKind(int kind) { return kind == CTargetCh::kDca || kind == CTargetCh::kMute; }

// A SOLO key of a strip whose solo is off closes the popup while the panel
// layer's own solo handler is current (and selecting with SOLO is on); the
// key still solos the channel.
void CloseOnSoloKey(CHMIWindow& popup, int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    // When another solo handler is current, that handler owns the SOLO keys and the popup stays
    // open.
    if (layer == nullptr || PanelHandlers().solo != &layer->AsSolo() ||
        GetUsrPrmRW().Get(CUIPanelLayer::kSelectWithSolo) == 0) {
        return;
    }
    CUIPanelChStrip* target = layer->GetStrip(strip);
    // Only a strip whose solo is off counts, since the key is about to switch solo on; un-soloing
    // a strip leaves the popup open.
    if (target == nullptr || !target->HasChannel() || IsGroupKind(target->GetKind()) ||
        target->GetSoloListener().Read() != 0) {
        return;
    }
    (void)popup.RequestClose();
}

} // namespace

bool ClosePopupOnChannelKey(CHMIWindow* popup, std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (popup == nullptr || keys == nullptr || GetUsrPrmRW().Get(kSelClosesPopup) == 0) {
        return false;
    }
    const int group = keys->GetKeyGroup(key);
    if (group == kSoloGroup) {
        CloseOnSoloKey(*popup, keys->GetKeyIndex(key));
        return false;
    }
    if (group != kSelGroup) {
        return false;
    }
    // The target comes from the model's layer table for the current layer and key index; a
    // negative kind means the strip holds no channel.
    const CTargetCh target = GetModelConfig().GetLayerTarget(GetCurrentPanelLayer(), keys->GetKeyIndex(key));
    const int kind = target.GetKind();
    if (kind < 0 || IsGroupKind(kind)) {
        return false;
    }
    (void)popup->RequestClose();
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        (void)selected->Set(kind, target.GetIndex());
    }
    return true;
}
