#pragma once

// The user buttons' test world: the surface stores, a key manager whose
// host Shift key the test holds, LEDs that log every state shown, and a
// user-button manager over the current user's assignments.

#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUIKeyRoutes.h"
#include "console/surface/CUIUserBtnManager.h"
#include "console/surface/CUIUserBtnServices.h"
#include "SurfaceTestSupport.h"

#include <utility>
#include <vector>

namespace test {

class CUserBtnHost : public CUIHostModifiers {
public:
    [[nodiscard]] bool IsShiftDown() const override { return shift; }
    [[nodiscard]] bool IsControlDown() const override { return false; }
    bool shift = false;
};

// Every state shown, in order, and the last state of each LED.
class CLogLeds : public CRecLeds {
public:
    void ShowLedState(int index, int state) override
    {
        CRecLeds::ShowLedState(index, state);
        log.emplace_back(index, state);
    }
    [[nodiscard]] int Count(int led) const
    {
        int n = 0;
        for (const auto& [index, state] : log) n += index == led ? 1 : 0;
        return n;
    }
    std::vector<std::pair<int, int>> log;
};

class CUserBtnFixture : public CSurfaceFixture {
public:
    static constexpr int kFirstLed = CUIUserBtnHandler::kUserButtonLedBase;

    CUserBtnFixture()
    {
        keys.SetHostModifiers(&host);
        SetCurrentKeyManager(&keys);
        SetCurrentLEDManager(&leds);
    }
    ~CUserBtnFixture()
    {
        UserBtnServices() = {};
        SetCurrentLEDManager(nullptr);
        SetCurrentKeyManager(nullptr);
    }

    // Button i's assignment in the current user's record (applied at the
    // user notifier's next flush once the manager listens).
    void Assign(int button, int category, int item, int subItem = 0)
    {
        PutUser(CUIUserBtnManager::kCategoryAddress | static_cast<prm::Address>(button << 8), category);
        PutUser(CUIUserBtnManager::kItemAddress | static_cast<prm::Address>(button << 8), item);
        PutUser(CUIUserBtnManager::kSubItemAddress | static_cast<prm::Address>(button << 8), subItem);
    }
    // The host Shift key, told as the next key event would.
    void Shift(bool down)
    {
        host.shift = down;
        keys.SyncHostModifiers();
    }
    [[nodiscard]] int Led(int key) { return leds.states[kFirstLed + key]; }

    CUserBtnHost host;
    CUIKeyManager keys;
    CLogLeds leds;
};

} // namespace test
