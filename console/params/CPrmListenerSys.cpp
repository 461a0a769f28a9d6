/*
 * Points each listener variant at its own store and notifier: the constructors first build the
 * base listener with the scene notifier, then replace it, so none of them binds before the
 * replacement.
 */
#include "console/params/CPrmListenerSys.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"

CPrmListenerSys::CPrmListenerSys() noexcept { SetNotifier(GetSysPrmNotifier()); }

CPrmListenerSys::CPrmListenerSys(CPrmListener* handler) noexcept : CPrmListener(handler)
{
    SetNotifier(GetSysPrmNotifier());
}

CPrmListenerSys::CPrmListenerSys(CHMIPane* pane) noexcept : CPrmListener(pane) { SetNotifier(GetSysPrmNotifier()); }

CPrmRW& CPrmListenerSys::GetStore() { return GetSysPrmRW(); }

CPrmListenerSysSub::CPrmListenerSysSub(CPrmListener* handler) noexcept : CPrmListenerSub(handler)
{
    SetNotifier(GetSysPrmNotifier());
}

CPrmRW& CPrmListenerSysSub::GetStore() { return GetSysPrmRW(); }

CPrmListenerUser::CPrmListenerUser() noexcept { SetNotifier(GetUserPrmNotifier()); }

CPrmListenerUser::CPrmListenerUser(CHMIPane* pane) noexcept : CPrmListener(pane)
{
    SetNotifier(GetUserPrmNotifier());
}

CPrmRW& CPrmListenerUser::GetStore() { return GetUsrPrmRW(); }

void CPrmListenerUserEvery::AttachToNotifier(CPrmNotifier* notifier) { AttachToNotifierWide(notifier); }

bool CPrmListenerUserEvery::RefreshCache()
{
    (void)CPrmListenerUser::RefreshCache();
    // Always reporting a change makes every flush that reaches the wide anchor run OnValueChanged.
    return true;
}

CPrmListenerUserName::CPrmListenerUserName(CHMIPane* pane) : CPrmListenerUserEvery(pane)
{
    (void)Bind(kNameAddress, nullptr);
}

bool CPrmListenerUserName::RefreshCache()
{
    // The current user's store holds the name of whoever is logged in.
    std::array<char, kNameLength + 1> name{};
    CPrmRW& store = GetStore();
    for (int k = 0; k < kNameLength; ++k) {
        // Character k sits at kNameAddress with k in the second byte: k 3 reads kNameAddress |
        // 0x300. The ninth element is never written and stays 0, ending the text.
        name[static_cast<std::size_t>(k)] = static_cast<char>(store.Get(kNameAddress | static_cast<prm::Address>(k << 8)));
    }
    if (name == m_name) {
        return false;
    }
    m_name = name;
    return true;
}

CPrmListenerNet::CPrmListenerNet() noexcept { SetNotifier(GetNetPrmNotifier()); }

CPrmListenerNet::CPrmListenerNet(CHMIPane* pane) noexcept : CPrmListener(pane) { SetNotifier(GetNetPrmNotifier()); }

CPrmRW& CPrmListenerNet::GetStore() { return GetNetPrmRW(); }
