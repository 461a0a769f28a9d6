/*
 * A data exchange links dialog items into an anchor and owns the items made by the binding
 * helpers. UpdateData walks the links to move values either way. The binding helpers create, keep,
 * attach and fill each item in that order.
 */
#include "framework/LFrameDlgDataXchg.h"

LFrameDlgDataXchg::~LFrameDlgDataXchg()
{
    // Items are unlinked before the owned ones are destroyed, so the anchor never points at freed
    // items.
    m_items.UnlinkAll();
    m_owned.clear();
}

// The base exchange finds nothing; subclasses search a window or a tab page.
platform::NativeControl* LFrameDlgDataXchg::FindView(int32_t, platform::ControlKind) { return nullptr; }

void LFrameDlgDataXchg::UpdateData(bool save)
{
    for (LDialogItem* item = m_items.First(); item != nullptr; item = m_items.Next()) {
        if (save) {
            item->FromControl();
        } else {
            item->ToControl();
        }
    }
}

LDialogItem& LFrameDlgDataXchg::Keep(std::unique_ptr<LDialogItem> item)
{
    // The raw pointer stays valid after the move, since moving a unique_ptr keeps the object where
    // it is.
    m_items.Join(item.get());
    m_owned.push_back(std::move(item));
    return *m_owned.back();
}

platform::NativeControl* LFrameDlgDataXchgTab::FindView(int32_t tag, platform::ControlKind wanted)
{
    return m_tabView != nullptr ? m_tabView->FindChild(tag, wanted) : nullptr;
}

namespace {

template <class Item>
Item& Bind(LFrameDlgDataXchg& exchange, int32_t tag, int32_t& value)
{
    // The cast holds because Keep returns the very item just made as Item.
    auto& item = static_cast<Item&>(exchange.Keep(std::make_unique<Item>(value)));
    item.Attach(exchange, tag);
    // Attach must come first so that the variable reaches the control. If no matching control
    // exists, the item stays kept but empty.
    item.ToControl();
    return item;
}

} // namespace

LDialogItemInt& BindInt(LFrameDlgDataXchg& exchange, int32_t tag, int32_t& value)
{
    return Bind<LDialogItemInt>(exchange, tag, value);
}

LDialogItemRadio& BindRadio(LFrameDlgDataXchg& exchange, int32_t tag, int32_t& value)
{
    return Bind<LDialogItemRadio>(exchange, tag, value);
}

LDialogItemSliderValue& BindSliderValue(LFrameDlgDataXchg& exchange, int32_t tag, int32_t& value)
{
    return Bind<LDialogItemSliderValue>(exchange, tag, value);
}

void SetControlText(LFrameDlgDataXchg& exchange, int32_t tag, const char* text)
{
    // The temporary item is not kept, and it is adopted as not created in code, so its destruction
    // leaves the control in place. It takes only the kinds the base item accepts.
    LDialogItem item;
    item.Attach(exchange, tag);
    item.SetStringValue(text);
}
