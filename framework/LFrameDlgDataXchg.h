#pragma once

#include "framework/LDialogItem.h"
#include "framework/LObjLinker.h"
#include "platform/WindowSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

// Moves values between a dialog's controls and variables through its items.
class LFrameDlgDataXchg {
public:
    LFrameDlgDataXchg() = default;
    virtual ~LFrameDlgDataXchg();
    LFrameDlgDataXchg(const LFrameDlgDataXchg&) = delete;
    LFrameDlgDataXchg& operator=(const LFrameDlgDataXchg&) = delete;

    // The control with the tag (of the wanted kind when a tag names two), or none.
    [[nodiscard]] virtual platform::NativeControl* FindView(int32_t tag, platform::ControlKind wanted);
    // save: controls to variables; else variables to controls.
    void UpdateData(bool save);

    [[nodiscard]] LObjAnchor<LDialogItem>& Items() noexcept { return m_items; }
    // Takes an item made by a binding helper: it lives as long as the exchange.
    LDialogItem& Keep(std::unique_ptr<LDialogItem> item);

private:
    LObjAnchor<LDialogItem> m_items;
    std::vector<std::unique_ptr<LDialogItem>> m_owned;
};

// The data exchange of one tab of a tab view: its items are bound separately.
class LFrameDlgDataXchgTab : public LFrameDlgDataXchg {
public:
    explicit LFrameDlgDataXchgTab(platform::NativeControl* tabView) : m_tabView(tabView) {}
    [[nodiscard]] platform::NativeControl* FindView(int32_t tag, platform::ControlKind wanted) override;

private:
    platform::NativeControl* m_tabView;
};

// Binding helpers: create an item, keep it in the exchange, attach it by tag
// and show the variable at once.
LDialogItemInt& BindInt(LFrameDlgDataXchg& exchange, int32_t tag, int32_t& value);
LDialogItemRadio& BindRadio(LFrameDlgDataXchg& exchange, int32_t tag, int32_t& value);
LDialogItemSliderValue& BindSliderValue(LFrameDlgDataXchg& exchange, int32_t tag, int32_t& value);
// Sets a control's text through a temporary item.
void SetControlText(LFrameDlgDataXchg& exchange, int32_t tag, const char* text);
