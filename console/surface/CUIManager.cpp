/*
 * Routes each panel key press and release to its first taker, and holds the installed key routes
 * and the global key handler list that other components fill. A press tries the current window
 * group first. Unless the lock window is set, it then tries the route that RouteByGroup picks for
 * its group, then the global handlers one by one, and last the ENTER fallback to the latched soft
 * key. A release tries only the window group, the user-key route and the global handlers. Strip
 * keys are handed to the HMI task instead of being handled inside the routing.
 */
#include "console/surface/CUIManager.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMITask.h"
#include "console/runtime/TaskMsgBase.h"
#include "console/surface/CUIGlobalKeyHandler.h"
#include "console/surface/CUIPanelChHandler.h"

#include <optional>

namespace {

constinit CObjAnchor<CUIGlobalKeyHandler> g_handlers;
constinit SUIKeyRoutes g_routes;

enum EKeyGroup : int {
    kGroupSoftKeys = 0,
    kGroupSel = 4,
    kGroupSolo = 5,
    kGroupMute = 6,
    kGroupAux = 7,
    kGroupMtx = 8,
    kGroupEqBand = 9,
    kGroupLayer = 11,
    kGroupUser = 14,
};

// Group and index are read as the key manager reads them, with the flag bits dropped: 1922 (ENTER)
// gives 1922 >> 7 = 15 and 1922 & 0x7F = 2, and SHIFT's 0x1000 falls outside the 0x1F mask.
int GroupOf(std::int32_t code) { return (code >> 7) & 0x1F; }
int IndexOf(std::int32_t code) { return code & 0x7F; }

bool PressSoftKey(int index)
{
    CHMIFKeyManager* fkeys = GetCurrentFKeyManager();
    // False when no soft-key manager exists or it declines the press.
    return fkeys != nullptr && fkeys->PressKey(index);
}

// The strip key reaches its handler through the HMI task; false when no
// handler route exists.
bool PostStripKey(int group, int strip)
{
    CUIStripKeyRoute* route = g_routes.strips;
    if (route == nullptr) {
        return false;
    }
    (void)RunCallForTask(GetHMITask(), [route, group, strip] { route->OnStripKeyDown(group, strip); });
    return true;
}

} // namespace

SUIKeyRoutes& UIKeyRoutes() noexcept { return g_routes; }

CObjAnchor<CUIGlobalKeyHandler>& GlobalKeyHandlers() noexcept { return g_handlers; }

// Init(true) on the anchor; the header says handlers that joined before the manager are kept.
CUIManager::CUIManager() { g_handlers.Init(true); }

CUIManager::~CUIManager() = default;

bool CUIManager::IsBusy() { return CHMIManager::IsBusy() || m_lockWindow != nullptr; }

void CUIManager::SetLockWindow(CHMIWindow* window)
{
    m_lockWindow = window;
    if (CHMIKeyManager* keys = GetCurrentKeyManager(); keys != nullptr) {
        // Passing the current flags as the old ones lets the key manager apply its lock rule at
        // once.
        keys->OnFlagsChanged(keys->GetModifiers());
    }
}

bool CUIManager::RouteKeyDown(std::int32_t code)
{
    // Windows see every key first, with its flag bits.
    if (CHMIWindowGroup* group = GetCurrentWindowGroup(); group != nullptr && group->KeyDown(code)) {
        return true;
    }
    const int group = GroupOf(code);
    const int index = IndexOf(code);
    // While locked, every key outside group 0 ends here as taken; a soft key goes on to the
    // soft-key manager.
    if (m_lockWindow != nullptr) {
        if (group != kGroupSoftKeys) {
            return true;
        }
        return PressSoftKey(index) || EnterFallback(code);
    }
    // An answer from the group route ends the routing; nullopt goes on to the global handlers.
    if (const std::optional<bool> ended = RouteByGroup(group, index, code)) {
        return *ended;
    }
    return ToGlobalHandlers(code, true) || EnterFallback(code);
}

std::optional<bool> CUIManager::RouteByGroup(int group, int index, std::int32_t code)
{
    switch (group) {
    case kGroupSoftKeys:
        // A soft key that the manager declines falls through to the global handlers.
        return PressSoftKey(index) ? std::optional<bool>(true) : std::nullopt;
    case kGroupSel:
    case kGroupSolo:
    case kGroupMute:
        // Nothing else sees a strip key.
        return PostStripKey(group, index);
    case kGroupAux:
        // AUX and MTX keys are passed to the send route and then still go on to the global
        // handlers.
        if (g_routes.sends != nullptr) {
            g_routes.sends->OnAuxKey(index);
        }
        return std::nullopt;
    case kGroupMtx:
        if (g_routes.sends != nullptr) {
            g_routes.sends->OnMtxKey(index);
        }
        return std::nullopt;
    case kGroupEqBand:
        // Nothing else sees a band key.
        if (g_routes.eqBands == nullptr) {
            return false;
        }
        g_routes.eqBands->OnBandKey(index);
        return true;
    case kGroupLayer:
        // A window that took the faders over (GEQ bands on the faders) reads the layer keys itself.
        if (CUIPanelFaderHandler* fader = GetCurrentPanelFaderHandler();
            fader != nullptr && fader->OnLayerKey(code)) {
            return true;
        }
        // Next comes the strip route's layer key; a layer key nobody takes goes on to the global
        // handlers.
        return g_routes.strips != nullptr && g_routes.strips->OnLayerKey(code) ? std::optional<bool>(true)
                                                                                : std::nullopt;
    case kGroupUser:
        return g_routes.userKeys != nullptr && g_routes.userKeys->OnUserKeyDown(index) ? std::optional<bool>(true)
                                                                                        : std::nullopt;
    default:
        return std::nullopt;
    }
}

bool CUIManager::ToGlobalHandlers(std::int32_t code, bool down)
{
    bool taken = false;
    // ForEach visits every handler, but once one takes the key the rest are skipped, so joining
    // order decides.
    g_handlers.ForEach([&taken, code, down](CUIGlobalKeyHandler& h) {
        if (!taken) {
            taken = down ? h.OnKeyDown(code) : h.OnKeyUp(code);
        }
    });
    return taken;
}

bool CUIManager::EnterFallback(std::int32_t code)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    CHMIFKeyManager* fkeys = GetCurrentFKeyManager();
    // The current key manager's IsEnterKey decides; the console's compares all 16 bits, so a
    // SHIFT+ENTER does not press the latched key.
    return keys != nullptr && fkeys != nullptr && keys->IsEnterKey(code) && fkeys->PressLatched();
}

bool CUIManager::RouteKeyUp(std::int32_t code)
{
    if (CHMIWindowGroup* group = GetCurrentWindowGroup(); group != nullptr && group->KeyUp(code)) {
        return true;
    }
    // Only a user key has a release route of its own; soft, strip and other group keys go straight
    // on to the global handlers on release.
    if (GroupOf(code) == kGroupUser && g_routes.userKeys != nullptr && g_routes.userKeys->OnUserKeyUp(IndexOf(code))) {
        return true;
    }
    return ToGlobalHandlers(code, false);
}
