#include "framework/LDialogItem.h"

#include "framework/LFrameDlgDataXchg.h"
#include "framework/LFrameWnd.h"
#include "framework/LImageBank.h"
#include "framework/LVariData.h"

#include <cmath>

namespace {

platform::IntRect ToIntRect(const LRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

} // namespace

LDialogItem::~LDialogItem() { LDialogItem::Release(); }

void LDialogItem::Release()
{
    if (mControl != nullptr && mCreatedByCode) {
        mControl->RemoveFromParent();
    }
    mControl = nullptr;
    mCreatedByCode = false;
}

bool LDialogItem::Accepts(platform::ControlKind kind) const { return platform::IsActionControl(kind); }

void LDialogItem::Adopt(platform::NativeControl* control, bool createdByCode)
{
    Release();
    if (control == nullptr || !Accepts(control->Kind())) return;
    mControl = control;
    mCreatedByCode = createdByCode;
    OnAttached();
}

void LDialogItem::Attach(LFrameDlgDataXchg& exchange, int32_t tag) { Adopt(exchange.FindView(tag, WantedKind()), false); }

void LDialogItem::SetDoubleValue(int32_t value)
{
    if (mControl != nullptr) mControl->SetValue(value);
}

int32_t LDialogItem::GetDoubleValue() const
{
    return mControl != nullptr ? static_cast<int32_t>(std::trunc(mControl->GetValue())) : 0;
}

void LDialogItem::SetRange(int32_t minimum, int32_t maximum)
{
    if (mControl == nullptr) return;
    mControl->SetRange(minimum, maximum);
    if (mControl->Kind() == platform::ControlKind::kProgressBar) {
        mControl->SetIndeterminate(false);
    }
}

void LDialogItem::SetEnabled(bool enabled)
{
    if (mControl != nullptr) mControl->SetEnabled(enabled);
}

void LDialogItem::SetVisible(bool visible)
{
    if (mControl != nullptr) mControl->SetVisible(visible);
}

void LDialogItem::Redraw()
{
    if (mControl != nullptr) mControl->Redraw();
}

void LDialogItem::SetStringValue(const char* text)
{
    if (mControl != nullptr) mControl->SetText(text != nullptr ? text : "");
}

// ---- LDialogItemStatic ----

bool LDialogItemStatic::Accepts(platform::ControlKind kind) const
{
    return kind == platform::ControlKind::kLabel || kind == platform::ControlKind::kTextField ||
           kind == platform::ControlKind::kImageView;
}

void LDialogItemStatic::OnAttached()
{
    // An image view is kept in its own field; texts go to nobody then.
    if (mControl->Kind() == platform::ControlKind::kImageView) {
        mImageView = mControl;
    }
}

void LDialogItemStatic::GetText(LVariString& text) const
{
    text.AssignUTF8(mControl != nullptr ? mControl->GetText() : std::string());
}

void LDialogItemStatic::SetText(const char* text)
{
    if (mControl != nullptr && mControl != mImageView) mControl->SetText(text != nullptr ? text : "");
}

void LDialogItemStatic::SetImage(LImageData* image)
{
    if (mImageView == nullptr) return;
    if (image == nullptr) {
        mImageView->SetImage(platform::BitmapRef{});
        return;
    }
    LCGImage& pixels = image->GetImage();
    if (!pixels.HasPixels()) {
        mImageView->SetImage(platform::BitmapRef{});
        return;
    }
    mImageView->SetImage(platform::BitmapRef{pixels.Buffer(), pixels.GetWidth(), pixels.GetHeight(),
                                             static_cast<int>(pixels.RowBytes())});
}

void LDialogItemStatic::CreateLabel(const char* text, const LRect& rect, LFrameDialog& dialog)
{
    platform::NativeWindow* window = dialog.GetCocoaWindow();
    if (window == nullptr) return;
    Adopt(window->CreateControl(platform::ControlKind::kLabel, ToIntRect(rect), text != nullptr ? text : ""), true);
}

// ---- LDialogItemComboBox ----

int32_t LDialogItemComboBox::AddItem(const char* text)
{
    return mControl != nullptr ? mControl->AddItem(text != nullptr ? text : "") : -1;
}

void LDialogItemComboBox::RemoveItem(int32_t index)
{
    if (mControl != nullptr) mControl->RemoveItem(index);
}

int32_t LDialogItemComboBox::GetCount() const { return mControl != nullptr ? mControl->ItemCount() : 0; }

int32_t LDialogItemComboBox::GetSelection() const { return mControl != nullptr ? mControl->SelectedIndex() : -1; }

void LDialogItemComboBox::SetSelection(int32_t index)
{
    if (mControl != nullptr) mControl->SelectIndex(index);
}

void LDialogItemComboBox::CreatePopup(const LRect& rect, LFrameDialog& dialog)
{
    platform::NativeWindow* window = dialog.GetCocoaWindow();
    if (window == nullptr) return;
    Adopt(window->CreateControl(platform::ControlKind::kPopUpButton, ToIntRect(rect), ""), true);
}

// ---- the rest ----

int32_t LDialogItemTabView::GetSelection() const { return mControl != nullptr ? mControl->SelectedTab() : -1; }

platform::NativeControl* LDialogItemTabView::GetTabView(int32_t index) const
{
    return mControl != nullptr ? mControl->TabPage(index) : nullptr;
}

void LDialogItemProgress::OnAttached()
{
    mControl->SetValue(0);
    mControl->SetIndeterminate(true);
}

void LDialogItemSlider::OnAttached() { mControl->SetValue(0); }

void LDialogItemSliderValue::ToControl() { SetDoubleValue(mValue); }

void LDialogItemSliderValue::FromControl()
{
    if (mControl != nullptr) mValue = GetDoubleValue();
}

void LDialogItemInt::ToControl()
{
    if (mControl != nullptr) mControl->SetValue(mValue);
}

void LDialogItemInt::FromControl()
{
    if (mControl != nullptr) mValue = static_cast<int32_t>(mControl->GetValue());
}

void LDialogItemRadio::ToControl()
{
    if (mControl != nullptr) (void)mControl->SelectCellWithTag(mValue);
}

void LDialogItemRadio::FromControl()
{
    if (mControl != nullptr) mValue = mControl->SelectedCellTag();
}
