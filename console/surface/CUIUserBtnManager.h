#pragma once

// The user-button manager: turns the current user's sixteen assignments
// (category, item, sub-item at user parameters 0x10-0x12, element = button)
// into sixteen handlers by walking the compiled-in function tree, routes the
// user keys to the handler of the shown bank, and releases held buttons
// when the bank changes. Any change of a user parameter rebuilds all
// sixteen handlers, once per flush of the user notifier.

#include "common/CurrentInstance.h"
#include "console/params/CPrmListenerSys.h"
#include "console/runtime/CDataTree.h"
#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUIKeyRoutes.h"
#include "console/surface/CUIUserBtnHandler.h"

#include <array>
#include <cstdint>
#include <memory>

class CUIUserBtnManager : public CPrmListenerUserEvery, public CUIShiftKeyListener, public CUIUserKeyRoute {
public:
    static constexpr int kButtonCount = CUIUserBtnHandler::kButtonCount;
    static constexpr prm::Address kCategoryAddress = 0x18000010;
    static constexpr prm::Address kItemAddress = 0x18000011;
    static constexpr prm::Address kSubItemAddress = 0x18000012;

    // No tree and no handlers yet; becomes the user-key route and the manager
    // the handlers ask about held buttons.
    CUIUserBtnManager() noexcept;
    ~CUIUserBtnManager() override;

    // The HMI task's start: the tree (once), the handlers, then the listener
    // on button 0's category in the current user store.
    void Init();
    // Every handler anew from the current user store, in button order.
    void Rebuild();
    // The HMI task's end: every handler deleted, and the listener leaves
    // the user notifier until the next Init.
    void DeleteHandlers();
    // The handler of an assignment; NONE when the tree names none.
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandler(int category, int item, int subItem);

    // The user key of an index: button = index, + 8 while the host Shift
    // key is held. False for a button without a handler.
    bool OnButtonDown(int index);
    bool OnButtonUp(int index);
    // The bank changed: held buttons are released in button order, every
    // LED refreshed, the held set cleared.
    void OnShiftChanged() override;
    // A user parameter changed.
    void OnValueChanged() override { Rebuild(); }
    // Every handler's LED refreshed.
    void RefreshLeds();

    bool OnUserKeyDown(int index) override { return OnButtonDown(index); }
    bool OnUserKeyUp(int index) override { return OnButtonUp(index); }

    [[nodiscard]] CUIUserBtnHandler* GetHandler(int button) const noexcept;
    [[nodiscard]] bool IsHeld(int button) const noexcept;
    [[nodiscard]] std::uint32_t GetHeldSet() const noexcept { return m_held; }
    [[nodiscard]] const CDataTree* GetTree() const noexcept { return m_tree.get(); }

private:
    [[nodiscard]] int ButtonOfIndex(int index) const;

    std::array<std::unique_ptr<CUIUserBtnHandler>, kButtonCount> m_handlers;
    std::unique_ptr<CDataTree> m_tree;
    std::uint32_t m_held = 0;
    // Last: it is current (GetUserBtnManager()) only while the rest of it exists.
    common::CurrentInstance<CUIUserBtnManager> m_current{this};
};

// The manager while it lives, else null.
[[nodiscard]] CUIUserBtnManager* GetUserBtnManager() noexcept;
// Whether the button is held (false without a manager).
[[nodiscard]] bool IsUserButtonHeld(int button) noexcept;
