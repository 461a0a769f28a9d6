#pragma once

// The framework's side of the lists a pane opens at a point: the owner of a
// drop-down hears the chosen index and the close; a pop-up menu item hears
// its own choice.

#include "framework/LVariData.h"
#include "platform/MyPopupListView.h"

#include <cstdint>

class LDropdownOwner : public platform::DropdownEvents {
public:
    void OnDropdownChosen(int index) override { OnDropdownSelect(index); }
    void OnDropdownClosed() override { OnDropdownClose(); }

    virtual void OnDropdownSelect(int32_t /*index*/) {}
    virtual void OnDropdownClose() {}
};

class LPopupMenuItem {
public:
    explicit LPopupMenuItem(const char* text) : m_text(text != nullptr ? text : "") {}
    virtual ~LPopupMenuItem() = default;
    LPopupMenuItem(const LPopupMenuItem&) = delete;
    LPopupMenuItem& operator=(const LPopupMenuItem&) = delete;

    [[nodiscard]] const LVariString& GetText() const noexcept { return m_text; }
    virtual void OnChosen() {}
    // The item's native entry in the menu, titled with the item's text; the
    // item outlives the menu.
    void AddTo(platform::MyPopupMenuView& menu);

private:
    LVariString m_text;
};
