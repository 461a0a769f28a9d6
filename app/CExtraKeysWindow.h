#pragma once

#include "common/CurrentInstance.h"
#include "framework/LWindow.h"

#include <cstdint>

class LPaneRoot;

// A small window beside the main one with the console keys its panel has no
// room for: SYSTEM, the user-defined keys and the EQ band keys. Its keys
// press and release like the panel's and show the same LEDs; the keyboard
// goes to the console from it as from the main window, and the menu's
// shortcuts work in it. It opens without taking the focus. At most one is
// open; it closes itself with its close box or with the main window.
class CExtraKeysWindow : public LWindow {
public:
    static constexpr int32_t kWidth = 718;
    static constexpr int32_t kHeight = 50;
    // The gap between the main window's bottom edge and this window (less
    // when the screen is too short for it).
    static constexpr int32_t kGapBelowMain = 36;

    // Opens the window, or closes it when it is open.
    static void Toggle();
    // The open window; none when it is closed.
    [[nodiscard]] static CExtraKeysWindow* Find() noexcept;

    std::unique_ptr<LPaneRoot> CreateRootPane(const LRect& rect) override;

private:
    // Under the main window (its child) when there is one.
    explicit CExtraKeysWindow(LWindow* parent);
    ~CExtraKeysWindow() override;
    void Open();

    common::CurrentInstance<CExtraKeysWindow> m_current{this};
};
