/*
 * Dialog items wrap one native control, either found by tag through a data exchange or created in
 * code inside a dialog's window. Adopt is the single entry point: it releases the old control,
 * keeps the new one only when Accepts allows its kind, and then runs the OnAttached hook.
 * Subclasses narrow the accepted kind and the kind asked for by tag, and some reset the control
 * when it is attached. Every operation does nothing, or returns a neutral value such as 0, -1 or
 * null, while no control is held. The bound-variable items move an int32_t between a referenced
 * variable and the control in ToControl and FromControl.
 */
#include "framework/LDialogItem.h"

#include "framework/LFrameDlgDataXchg.h"
#include "framework/LFrameWnd.h"
#include "framework/LImageBank.h"
#include "framework/LVariData.h"

#include <cmath>

namespace {

// Turns the framework rect into the platform's origin-and-size rect, using the rect's own Width
// and Height.
platform::IntRect ToIntRect(const LRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

} // namespace

// The call is qualified and runs in the destructor, so the base Release runs even for subclasses
// and a control created in code is taken out of its window.
LDialogItem::~LDialogItem() { LDialogItem::Release(); }

void LDialogItem::Release()
{
    // Only controls the item created itself are removed; a control found by tag belongs to the
    // dialog and stays in place.
    if (m_control != nullptr && m_createdByCode) {
        m_control->RemoveFromParent();
    }
    m_control = nullptr;
    m_createdByCode = false;
}

// The base item takes any control that platform::IsActionControl counts as an action control.
bool LDialogItem::Accepts(platform::ControlKind kind) const { return platform::IsActionControl(kind); }

void LDialogItem::Adopt(platform::NativeControl* control, bool createdByCode)
{
    // Releasing first means the previous control is let go even when the new one is null or
    // rejected, which leaves the item empty.
    Release();
    if (control == nullptr || !Accepts(control->Kind())) return;
    m_control = control;
    m_createdByCode = createdByCode;
    // The hook runs only once m_control is set, so overrides may use it without a null check.
    OnAttached();
}

// Controls found by tag are adopted as not created in code. WantedKind settles which control is
// meant when two share the tag.
void LDialogItem::Attach(LFrameDlgDataXchg& exchange, int32_t tag) { Adopt(exchange.FindView(tag, WantedKind()), false); }

void LDialogItem::SetDoubleValue(int32_t value)
{
    if (m_control != nullptr) m_control->SetValue(value);
}

int32_t LDialogItem::GetDoubleValue() const
{
    // Truncation is toward zero: 2.7 gives 2 and -2.7 gives -2. An empty item reports 0.
    return m_control != nullptr ? static_cast<int32_t>(std::trunc(m_control->GetValue())) : 0;
}

void LDialogItem::SetRange(int32_t minimum, int32_t maximum)
{
    if (m_control == nullptr) return;
    m_control->SetRange(minimum, maximum);
    // A progress bar that is given a range becomes determinate, undoing the indeterminate state
    // set when it was attached.
    if (m_control->Kind() == platform::ControlKind::kProgressBar) {
        m_control->SetIndeterminate(false);
    }
}

void LDialogItem::SetEnabled(bool enabled)
{
    if (m_control != nullptr) m_control->SetEnabled(enabled);
}

void LDialogItem::SetVisible(bool visible)
{
    if (m_control != nullptr) m_control->SetVisible(visible);
}

void LDialogItem::Redraw()
{
    if (m_control != nullptr) m_control->Redraw();
}

void LDialogItem::SetStringValue(const char* text)
{
    if (m_control != nullptr) m_control->SetText(text != nullptr ? text : "");
}

// ---- LDialogItemStatic ----

bool LDialogItemStatic::Accepts(platform::ControlKind kind) const
{
    // Labels, text fields and image views are all accepted, but only an image view also fills
    // m_imageView.
    return kind == platform::ControlKind::kLabel || kind == platform::ControlKind::kTextField ||
           kind == platform::ControlKind::kImageView;
}

void LDialogItemStatic::OnAttached()
{
    // An image view is kept in its own field; texts go to nobody then.
    if (m_control->Kind() == platform::ControlKind::kImageView) {
        // The image view stays in m_control as well; SetText compares against m_imageView so that
        // it skips it.
        m_imageView = m_control;
    }
}

void LDialogItemStatic::GetText(LVariString& text) const
{
    // An empty item yields the empty string.
    text.AssignUTF8(m_control != nullptr ? m_control->GetText() : std::string());
}

void LDialogItemStatic::SetText(const char* text)
{
    if (m_control != nullptr && m_control != m_imageView) m_control->SetText(text != nullptr ? text : "");
}

void LDialogItemStatic::SetImage(LImageData* image)
{
    // Without an attached image view the call does nothing, whatever image is passed.
    if (m_imageView == nullptr) return;
    if (image == nullptr) {
        m_imageView->SetImage(platform::BitmapRef{});
        return;
    }
    LCGImage& pixels = image->GetImage();
    // An image without pixels clears the view, the same as passing none.
    if (!pixels.HasPixels()) {
        m_imageView->SetImage(platform::BitmapRef{});
        return;
    }
    // The view is given the pixel buffer with its width, height and bytes per row, narrowed to
    // int.
    m_imageView->SetImage(platform::BitmapRef{pixels.Buffer(), pixels.GetWidth(), pixels.GetHeight(),
                                             static_cast<int>(pixels.RowBytes())});
}

void LDialogItemStatic::CreateLabel(const char* text, const LRect& rect, LFrameDialog& dialog)
{
    platform::NativeWindow* window = dialog.GetCocoaWindow();
    if (window == nullptr) return;
    // The new label is adopted as created in code, so Release later removes it. Nothing is made
    // while the dialog has no native window.
    Adopt(window->CreateControl(platform::ControlKind::kLabel, ToIntRect(rect), text != nullptr ? text : ""), true);
}

// ---- LDialogItemComboBox ----

int32_t LDialogItemComboBox::AddItem(const char* text)
{
    // Returns -1 with no control; otherwise it returns whatever index the control reports for the
    // new item.
    return m_control != nullptr ? m_control->AddItem(text != nullptr ? text : "") : -1;
}

void LDialogItemComboBox::RemoveItem(int32_t index)
{
    if (m_control != nullptr) m_control->RemoveItem(index);
}

int32_t LDialogItemComboBox::GetCount() const { return m_control != nullptr ? m_control->ItemCount() : 0; }

int32_t LDialogItemComboBox::GetSelection() const { return m_control != nullptr ? m_control->SelectedIndex() : -1; }

void LDialogItemComboBox::SetSelection(int32_t index)
{
    if (m_control != nullptr) m_control->SelectIndex(index);
}

void LDialogItemComboBox::CreatePopup(const LRect& rect, LFrameDialog& dialog)
{
    platform::NativeWindow* window = dialog.GetCocoaWindow();
    if (window == nullptr) return;
    // The popup starts with an empty title and is adopted as created in code.
    Adopt(window->CreateControl(platform::ControlKind::kPopUpButton, ToIntRect(rect), ""), true);
}

// ---- the rest ----

int32_t LDialogItemTabView::GetSelection() const { return m_control != nullptr ? m_control->SelectedTab() : -1; }

platform::NativeControl* LDialogItemTabView::GetTabView(int32_t index) const
{
    // The returned page is the view an LFrameDlgDataXchgTab searches for its tags.
    return m_control != nullptr ? m_control->TabPage(index) : nullptr;
}

void LDialogItemProgress::OnAttached()
{
    // A progress bar starts at 0 and stays indeterminate until SetRange gives it a range.
    m_control->SetValue(0);
    m_control->SetIndeterminate(true);
}

// The slider is reset to 0 on attach. A binding helper then calls ToControl, which shows the
// variable.
void LDialogItemSlider::OnAttached() { m_control->SetValue(0); }

void LDialogItemSliderValue::ToControl() { SetDoubleValue(m_value); }

void LDialogItemSliderValue::FromControl()
{
    // The variable is unchanged when no control is held. Otherwise it takes the truncated value
    // from GetDoubleValue.
    if (m_control != nullptr) m_value = GetDoubleValue();
}

void LDialogItemInt::ToControl()
{
    if (m_control != nullptr) m_control->SetValue(m_value);
}

void LDialogItemInt::FromControl()
{
    // The value is converted by a plain cast, not through GetDoubleValue.
    if (m_control != nullptr) m_value = static_cast<int32_t>(m_control->GetValue());
}

void LDialogItemRadio::ToControl()
{
    // The variable is pushed as a cell tag, and whether a cell with that tag was selected is not
    // checked.
    if (m_control != nullptr) (void)m_control->SelectCellWithTag(m_value);
}

void LDialogItemRadio::FromControl()
{
    if (m_control != nullptr) m_value = m_control->SelectedCellTag();
}
