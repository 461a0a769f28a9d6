/*
 * Keeps the installed HR-90 store, notifier, remote store and off-line handler in file-level
 * pointers with fallbacks when unset, and switches units over them.
 */
#include "console/surface/CPrmListenerZKT90.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"

namespace {

CPrmRW* g_store = nullptr;
CPrmNotifier* g_notifier = nullptr;
CPrmRW* g_remote = nullptr;
ZKT90OfflineHandler g_offline = nullptr;

} // namespace

CPrmRW& GetZKT90PrmRW() noexcept { return g_store != nullptr ? *g_store : GetNullPrmRW(); }
CPrmNotifier* GetZKT90PrmNotifier() noexcept { return g_notifier; }

CPrmRW& GetZKT90RemotePrmRW() noexcept { return g_remote != nullptr ? *g_remote : GetZKT90PrmRW(); }

void SetZKT90PrmStore(CPrmRW* store, CPrmNotifier* notifier, CPrmRW* remote) noexcept
{
    g_store = store;
    g_notifier = notifier;
    g_remote = remote;
}

void SetZKT90OfflineHandler(ZKT90OfflineHandler handler) noexcept { g_offline = handler; }

CPrmListenerZKT90::CPrmListenerZKT90() noexcept { SetNotifier(GetZKT90PrmNotifier()); }

CPrmRW& CPrmListenerZKT90::GetStore() { return GetZKT90PrmRW(); }

bool CZKT90PrmInfoManager::IsUnitOnline(int unit)
{
    // The unit goes in the top four bits: unit 2 reads address 0x2C000000.
    return GetZKT90PrmRW().Get(static_cast<prm::Address>(unit) << 28 | kUnitOn) == 1;
}

void CZKT90PrmInfoManager::SetUnitOnline(int unit, bool on)
{
    // The check reads the current store but the write goes through the remote store. The handler
    // runs only after an on-to-off write.
    if (IsUnitOnline(unit) == on) {
        return;
    }
    (void)GetZKT90RemotePrmRW().SetClamped(static_cast<prm::Address>(unit) << 28 | kUnitOn, on ? 1 : 0);
    if (!on && g_offline != nullptr) {
        g_offline(unit);
    }
}
