#pragma once

// Listeners bound to a store other than the current scene store: the system
// settings, the current user's settings and the network settings. Each only
// changes its notifier and its store; the user variants also differ in how
// they attach (the notifier-wide anchor) and refresh.

#include "console/params/CPrmListener.h"

#include <array>

class CPrmListenerSys : public CPrmListener {
public:
    CPrmListenerSys() noexcept;
    explicit CPrmListenerSys(CPrmListener* handler) noexcept;
    explicit CPrmListenerSys(CHMIPane* pane) noexcept;
    [[nodiscard]] CPrmRW& GetStore() override;
};

// Owned by another listener and notifying it after a change.
class CPrmListenerSysSub : public CPrmListenerSub {
public:
    explicit CPrmListenerSysSub(CPrmListener* handler) noexcept;
    [[nodiscard]] CPrmRW& GetStore() override;
};

class CPrmListenerUser : public CPrmListener {
public:
    CPrmListenerUser() noexcept;
    explicit CPrmListenerUser(CHMIPane* pane) noexcept;
    [[nodiscard]] CPrmRW& GetStore() override;
};

// Re-runs its change operation on every flush of the user notifier after
// any user parameter was marked (and after a whole record was loaded).
class CPrmListenerUserEvery : public CPrmListenerUser {
public:
    using CPrmListenerUser::CPrmListenerUser;
    void AttachToNotifier(CPrmNotifier* notifier) override;
    bool RefreshCache() override;
};

// The current user's name: eight characters of user parameter 0.
class CPrmListenerUserName : public CPrmListenerUserEvery {
public:
    static constexpr int kNameLength = 8;
    static constexpr prm::Address kNameAddress = 0x18000000;

    explicit CPrmListenerUserName(CHMIPane* pane = nullptr);
    // Copies the current user's name; a change only when it differs.
    bool RefreshCache() override;
    [[nodiscard]] const std::array<char, kNameLength + 1>& GetName() const noexcept { return m_name; }

private:
    std::array<char, kNameLength + 1> m_name{};
};

class CPrmListenerNet : public CPrmListener {
public:
    CPrmListenerNet() noexcept;
    explicit CPrmListenerNet(CHMIPane* pane) noexcept;
    [[nodiscard]] CPrmRW& GetStore() override;
};
