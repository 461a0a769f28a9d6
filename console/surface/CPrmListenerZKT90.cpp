#include "console/surface/CPrmListenerZKT90.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"

namespace {

CPrmRW* g_store = nullptr;
CPrmNotifier* g_notifier = nullptr;
ZKT90OfflineHandler g_offline = nullptr;

} // namespace

CPrmRW& GetZKT90PrmRW() noexcept { return g_store != nullptr ? *g_store : GetNullPrmRW(); }
CPrmNotifier* GetZKT90PrmNotifier() noexcept { return g_notifier; }

void SetZKT90PrmStore(CPrmRW* store, CPrmNotifier* notifier) noexcept
{
    g_store = store;
    g_notifier = notifier;
}

void SetZKT90OfflineHandler(ZKT90OfflineHandler handler) noexcept { g_offline = handler; }

CPrmListenerZKT90::CPrmListenerZKT90() noexcept { SetNotifier(GetZKT90PrmNotifier()); }

CPrmRW& CPrmListenerZKT90::GetStore() { return GetZKT90PrmRW(); }

void CZKT90PrmInfoManager::SetUnitOnline(int unit, bool on)
{
    CPrmRW& store = GetZKT90PrmRW();
    const prm::Address address = static_cast<prm::Address>(unit) << 28 | kUnitOn;
    const bool isOn = store.Get(address) == 1;
    if (isOn == on) {
        return;
    }
    (void)store.SetClamped(address, on ? 1 : 0);
    if (!on && g_offline != nullptr) {
        g_offline(unit);
    }
}
