/*
 * Implements panes that show a value control and turn mouse input into value changes. Buttons keep
 * a pressed flag that Press, Track, Release and Cancel update, and they run optional press and
 * release actions. They draw from an image at an offset that GetImage picks by state index; image
 * buttons take that offset from a six-entry cell table laid out from the image size. Toggles flip
 * their control between 0 and 1. Sliders keep the knob rect last drawn and turn the pointer's
 * movement from a grab point into a value within the control's range.
 */
#include "framework/LPaneValueCtrl.h"

#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "framework/LPaneScript.h"

// ---- LPaneValueCtrl ----

LPaneValueCtrl::LPaneValueCtrl(LPane* parent, const LRect& rect) : LPane(parent, rect), LValueCtrlOwner(this) {}

LPaneValueCtrl::LPaneValueCtrl(LDataStreamPane& stream, LPane* parent)
    : LPane(stream, parent), LValueCtrlOwner(this)
{
    // The LPane base has already read the pane's own fields, so the control's factory reference
    // and fields are read right after them.
    ReadCtrl(stream);
}

void LPaneValueCtrl::OnCtrlValueChanged(int32_t value)
{
    // The call is qualified so the owner's base handling runs. An unqualified call would reach
    // this class's OnValueChanged override, which calls straight back into this method.
    LValueCtrlOwner::OnValueChanged(value);
    OnCtrlDisplay();
}

void LPaneValueCtrl::OnCtrlValueSet() { OnCtrlDisplay(); }

void LPaneValueCtrl::OnCtrlDisplay() { Refresh(); }

LValueCtrl* LPaneValueCtrl::FindValueCtrl(int32_t id) const
{
    if (LValueCtrl* own = GetOwnedCtrl(); own != nullptr && own->GetId() == id) return own;
    return LPane::FindValueCtrl(id);
}

bool LPaneValueCtrl::SetCtrlValue(int32_t id, int32_t value)
{
    // The base call sits on the left of the ||, so short-circuiting never skips it, even after the
    // own control has matched.
    bool matched = false;
    if (LValueCtrl* own = GetOwnedCtrl(); own != nullptr && own->GetId() == id) {
        own->Assign(value);
        matched = true;
    }
    // The children are asked in any case.
    return LPane::SetCtrlValue(id, value) || matched;
}

// ---- LPaneButton ----

LPaneButton::LPaneButton(LPane* parent, const LRect& rect) : LPaneValueCtrl(parent, rect), LMouseHandler(this) {}

LPaneButton::LPaneButton(LDataStreamPane& stream, LPane* parent)
    : LPaneValueCtrl(stream, parent), LMouseHandler(this)
{
}

void LPaneButton::OnDraw(LGraphPort& port)
{
    // The offset starts at the base offset, and GetImage adds the cell for the state. For a
    // pressed LPaneImgBtn on a 32×64 strip with no base offset, cell 1 gives an offset of {0, 32}.
    LPoint offset = m_imageOffset;
    LImageData* image = GetImage(offset);
    if (image == nullptr) return;
    const LRect local = GetLocalRect();
    port.DrawImageRect(image->GetImage(), local.Moved(offset.x, offset.y), local);
}

bool LPaneButton::MouseDownTest(LPoint local) { return HitTestLocal(local); }

void LPaneButton::Press(LPoint local)
{
    if (!HitTestLocal(local)) return;
    m_pressed = true;
    OnPressed();
    Refresh();
}

void LPaneButton::Track(LPoint local)
{
    const bool hit = HitTestLocal(local);
    // Dragging off the button unpresses it and dragging back presses it again; it is refreshed
    // only when that flips.
    if (hit != m_pressed) {
        m_pressed = hit;
        Refresh();
    }
}

void LPaneButton::Release(LPoint)
{
    // Only a release with the pointer still over the button runs the release action. The flag is
    // cleared first, so the action sees the button up.
    if (m_pressed) {
        m_pressed = false;
        OnReleased();
    }
    Refresh();
}

void LPaneButton::Cancel()
{
    m_pressed = false;
    Refresh();
}

void LPaneButton::CaptureEnded() { GetCurrentCtrl().OnOwnerHook(); }

void LPaneButton::OnPressed()
{
    if (m_onPress) m_onPress(*this, m_userWord);
}

void LPaneButton::OnReleased()
{
    if (m_onRelease) m_onRelease(*this, m_userWord);
}

bool LPaneButton::HitTestLocal(LPoint local) const { return GetLocalRect().Contains(local); }

LImageData* LPaneButton::GetImage(LPoint&) { return nullptr; }

// ---- LPaneImgBtn ----

LPaneImgBtn::LPaneImgBtn(LDataStreamPane& stream, LPane* parent) : LPaneButton(stream, parent)
{
    m_image.Bind(LDrawServices::Get().Images(), stream.ReadI32());
}

LPaneImgBtn::LPaneImgBtn(LPane* parent, const LRect& rect, int32_t imageNumber) : LPaneButton(parent, rect)
{
    m_image.Bind(LDrawServices::Get().Images(), imageNumber);
}

LSize LPaneImgBtn::ImageSize()
{
    LImageData* entry = GetImageRef().Get();
    return entry != nullptr ? entry->GetImage().GetSize() : LSize{};
}

void LPaneImgBtn::ReadProperties(LDataStreamPane& stream)
{
    // Every cell goes back to {0, 0} before LayoutCells fills the cells its layout uses, so any
    // cell it leaves out shows the top of the image.
    for (auto& cell : m_cells) cell = {};
    LayoutCells();
    LPane::ReadProperties(stream);
}

void LPaneImgBtn::LayoutCells()
{
    const LSize size = ImageSize();
    // The strip holds two equal cells. A 32×64 image gives a natural size of 32×32 and puts cell 1
    // at {0, 32}.
    SetNaturalSize({size.width, size.height / 2});
    m_cells[1] = {0, size.height / 2};
}

LImageData* LPaneImgBtn::GetImage(LPoint& offset)
{
    const uint8_t index = GetStateIndex();
    m_lastState = index;
    // An index past the six cells leaves the offset as it came in.
    if (index < 6) {
        offset = {offset.x + m_cells[index].x, offset.y + m_cells[index].y};
    }
    return m_image.Get();
}

// ---- LPaneImgBtn2s ----

uint8_t LPaneImgBtn2s::GetStateIndex() const
{
    const bool on = GetValue(0) != 0;
    // Four-state gives 0 off, 1 off pressed, 2 on and 3 on pressed. Two-state ignores the pressed
    // flag and uses cell 2 for on.
    if (m_fourState) return static_cast<uint8_t>((IsPressed() ? 1 : 0) + (on ? 2 : 0));
    return on ? 2 : 0;
}

void LPaneImgBtn2s::OnPressed()
{
    // Toggling before the base call lets the press action see the new value.
    if (!m_toggleOnRelease) Toggle();
    LPaneButton::OnPressed();
}

void LPaneImgBtn2s::OnReleased()
{
    // This is reached only when Release found the button still pressed, so dragging off before the
    // release toggles nothing.
    if (m_toggleOnRelease) Toggle();
    LPaneButton::OnReleased();
}

void LPaneImgBtn2s::Toggle() { (void)SetValue(GetValue(0) == 0 ? 1 : 0); }

// ---- LPaneImgBtn2sV ----

LPaneImgBtn2sV::LPaneImgBtn2sV(LDataStreamPane& stream, LPane* parent) : LPaneImgBtn2s(stream, parent)
{
    SetToggleOnRelease(true);
    SetFourState(true);
}

LPaneImgBtn2sV::LPaneImgBtn2sV(LPane* parent, const LRect& rect, int32_t imageNumber)
    : LPaneImgBtn2s(parent, rect, imageNumber)
{
    SetToggleOnRelease(true);
    SetFourState(true);
}

void LPaneImgBtn2sV::LayoutCells()
{
    const LSize size = ImageSize();
    int32_t height = 0;
    if (IsFourState()) {
        // A 64-high strip in four-state gives cells at 0, 16, 32 and 48 and a natural height of
        // 16. In two-state, both on states share the lower half at 32, and cell 1 is not set here.
        height = size.height / 4;
        SetCell(1, {0, height});
        SetCell(2, {0, 2 * height});
        SetCell(3, {0, 3 * height});
    } else {
        height = size.height / 2;
        SetCell(2, {0, height});
        SetCell(3, {0, height});
    }
    SetImageOffset({0, 0});
    SetNaturalSize({size.width, height});
}

// ---- LPaneSlider ----

LPaneSlider::LPaneSlider(LPane* parent, const LRect& rect) : LPaneValueCtrl(parent, rect), LMouseHandler(this) {}

LPaneSlider::LPaneSlider(LDataStreamPane& stream, LPane* parent)
    : LPaneValueCtrl(stream, parent), LMouseHandler(this)
{
}

void LPaneSlider::OnDraw(LGraphPort& port)
{
    DrawTrack(port);
    // This is called before m_knobRect is updated, so it receives the knob rect of the previous
    // draw.
    DrawBeforeKnob(port, m_knobRect);
    const int32_t value = GetValue(0);
    m_knobRect = GetKnobRect(value);
    DrawKnob(port, m_knobRect, value);
}

void LPaneSlider::OnCtrlDisplay()
{
    // m_knobRect still holds the knob as last drawn, so both its old place and its new one are
    // passed on. m_knobRect itself changes only in OnDraw.
    DrawRect(m_knobRect, true);
    DrawRect(GetKnobRect(GetValue(0)), false);
}

void LPaneSlider::DrawTrack(LGraphPort&) {}
void LPaneSlider::DrawBeforeKnob(LGraphPort&, const LRect&) {}
void LPaneSlider::DrawKnob(LGraphPort&, const LRect&, int32_t) {}

LRect LPaneSlider::GetKnobRect(int32_t) const { return GetLocalRect(); }

void LPaneSlider::CaptureEnded() { GetCurrentCtrl().OnOwnerHook(); }

bool LPaneSlider::MouseDownTest(LPoint) { return true; }

void LPaneSlider::Press(LPoint local)
{
    m_valueAtPress = GetValue(0);
    m_grab = local;
    // HitKnob rewrites m_grab. When it reports a jump, the value is set at once; otherwise nothing
    // changes until the first drag.
    if (HitKnob(m_grab)) {
        DragTo(local);
    }
}

void LPaneSlider::DragTo(LPoint local) { (void)SetValue(ValueForOffset(local.x - m_grab.x, local.y - m_grab.y)); }

bool LPaneSlider::HitKnob(LPoint&) { return false; }

int32_t LPaneSlider::ValueForOffset(int32_t, int32_t) const { return 0; }

void LPaneSlider::GetCtrlRange(int32_t& minimum, int32_t& maximum) const { GetCurrentCtrl().GetRange(minimum, maximum); }

// ---- LPaneSliderV ----

LRect LPaneSliderV::GetKnobRect(int32_t value) const
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    GetCtrlRange(minimum, maximum);
    const int64_t travel = GetTravel();
    int64_t offset = 0;
    // Equal bounds put the knob at offset 0 and avoid a division by zero. The 64-bit products keep
    // travel times span from overflowing.
    if (maximum != minimum) {
        const int64_t span = static_cast<int64_t>(maximum) - minimum;
        // For example, a height of 100 and a knob of 20 give a travel of 80. With range 0..10 and
        // value 5, the knob top is 80*(10-5)/10 = 40, and value 10 puts it at 0.
        offset = IsInverted() ? travel * (static_cast<int64_t>(value) - minimum) / span
                              : travel * (static_cast<int64_t>(maximum) - value) / span;
    }
    const LRect local = GetLocalRect();
    const auto top = static_cast<int32_t>(offset);
    return {local.left, top, local.right, top + GetKnobHeight()};
}

bool LPaneSliderV::HitKnob(LPoint& grab)
{
    grab.x = 0;
    const LRect knob = GetStoredKnobRect();
    if (knob.Contains(grab)) {
        // This keeps the pointer's distance below the knob top, so dragging moves the knob without
        // a jump.
        grab.y -= knob.top;
        return false;  // held where it was grabbed
    }
    grab.y = GetKnobHalf();
    return true;  // the knob's centre jumps to the pointer
}

int32_t LPaneSliderV::ValueForOffset(int32_t, int32_t dy) const
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    GetCtrlRange(minimum, maximum);
    const int64_t travel = GetTravel();
    if (travel == 0) return minimum;
    // dy is the knob top, so this reverses GetKnobRect: travel 80, range 0..10 and dy 40 give a =
    // 40 and a value of 40*10/80 = 5.
    const int64_t a = IsInverted() ? dy : travel - dy;
    return static_cast<int32_t>(minimum + a * (static_cast<int64_t>(maximum) - minimum) / travel);
}
