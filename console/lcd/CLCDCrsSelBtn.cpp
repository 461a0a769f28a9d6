/*
 * Builds select-button panes and the ALL and CLR keys that switch a whole select-button group. The
 * keys read only a position and take their control from an empty record; Press finds the enclosing
 * CLCDPaneSelBtnGroup and calls its SwitchOn or SwitchOff, which members handle through their own
 * SwitchOn/SwitchOff, forwarding to Select and Deselect. The base member works on its control's
 * index range: on means the value is not the low end, Select goes to the high end and Deselect to
 * the low end. The value and reversed kinds override the image index, Press, Select and Deselect,
 * so group switching follows their own sense of on.
 */
#include "console/lcd/CLCDCrsSelBtn.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDButtonPictures.h"

namespace {

constexpr int kOnTextColor = 15;
constexpr int kOffTextColor = 10;
constexpr SPoint16 kCaptionPen{19, 3};

// The record the keys build their pane and control from: empty, so the
// position is 0 and the control has no storage and the range 0..0.
CHMIStream& EmptyRecord(CHMIStream&& stream)
{
    // Returning the rvalue argument as an lvalue lets a temporary stream bind to the base
    // constructor's reference; the temporary lives only until that base initialiser's full
    // expression ends.
    return stream;
}

} // namespace

// ---- ALL and CLR ----------------------------------------------------------------------

CLCDCrsSelBtnCtrl::CLCDCrsSelBtnCtrl(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsVImgBtn(EmptyRecord(CHMIStream({})), parent, &LCDSelKeyImage(), 1)
{
    // Two signed 16-bit values, x then y, read from the real record, not the empty one the base
    // was built from.
    const std::int16_t x = HMIReadS16(stream);
    const std::int16_t y = HMIReadS16(stream);
    MoveTo(x, y);
}

void CLCDCrsSelBtnCtrl::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
{
    builder.Point(x, y);
}

void CLCDCrsSelBtnCtrl::DrawSelf(CHMIGraphPort& port)
{
    DrawImage(port);
    const char* caption = GetTitle();
    const int width = caption != nullptr ? port.StringWidth(caption) : 0;
    // Centres the caption on the key: for width 40 and a caption 17 wide, x = 20 - 9 = 11; with no
    // caption x = 20. The baseline is 5.
    port.MoveTo(Width() / 2 - (width + 1) / 2, 5);
    // Keys are always drawn in the on colour.
    port.SetPenColor(kOnTextColor);
    port.SetTransparentBack();
    DrawCaption(port);
}

CLCDCrsSelBtnALL::CLCDCrsSelBtnALL(CDataStream& stream, CHMIPane* parent, std::int32_t groupValue,
                                   const char* caption)
    : CLCDCrsSelBtnCtrl(stream, parent), m_groupValue(groupValue)
{
    SetTitle(caption);
}

bool CLCDCrsSelBtnALL::Press()
{
    // The search starts at the parent; outside any group there is nothing to switch, so the press
    // is refused.
    CLCDPaneSelBtnGroup* group = CLCDPaneSelBtnGroup::FindAbove(GetParent());
    if (group == nullptr) {
        return false;
    }
    // Any non-zero group value acts as ALL; CLR is built with 0.
    if (m_groupValue != 0) {
        group->SwitchOn();
    } else {
        group->SwitchOff();
    }
    return true;
}

CLCDCrsSelBtnAllRev::CLCDCrsSelBtnAllRev(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnALL(stream, parent, 1, nullptr)
{
    // The base gets 1 and no caption as placeholders; the record's byte and caption replace them,
    // so a byte of 0 makes this key act as CLR.
    SetGroupValue(HMIReadS8(stream));
    SetTitle(HMIReadRef<const char>(stream));
}

void CLCDCrsSelBtnAllRev::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t value,
                                      const char* caption)
{
    CLCDCrsSelBtnCtrl::WriteRecord(builder, x, y);
    builder.S8(value).Str(caption);
}

// ---- CLCDCrsSelBtnBase ------------------------------------------------------------------

CLCDCrsSelBtnBase::CLCDCrsSelBtnBase(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image, int frames)
    : CLCDCrsVImgBtn(stream, parent, image, frames), CLCDSelBtnCtrl(this)
{
    // Cleared here; blue kinds with a caption set it from their record afterwards.
    SetTitle(nullptr);
}

int CLCDCrsSelBtnBase::GetImageIndex()
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    GetIndexRange(lo, hi);
    // With range 0..1, value 0 is off and 1 on; with 0..3, values 1, 2 and 3 are all on.
    return GetValueIndex() != lo ? 1 : 0;
}

bool CLCDCrsSelBtnBase::Press()
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    GetIndexRange(lo, hi);
    // Anything below the high end jumps to it, the high end drops to the low end: range 0..3,
    // value 2 goes to 3, value 3 goes to 0.
    SetValueTo(GetValueIndex() != hi ? hi : lo);
    return true;
}

void CLCDCrsSelBtnBase::DrawSelf(CHMIGraphPort& port)
{
    DrawImage(port);
    port.MoveTo(kCaptionPen.x, kCaptionPen.y);
    port.SetPenColor(IsOn() ? kOnTextColor : kOffTextColor);
    port.SetTransparentBack();
    DrawCaption(port);
}

void CLCDCrsSelBtnBase::Select()
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    GetIndexRange(lo, hi);
    // A group's ALL reaches here and lights the button by moving to the high end.
    SetValueTo(hi);
}

void CLCDCrsSelBtnBase::Deselect()
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    GetIndexRange(lo, hi);
    // A group's CLR reaches here and turns the button off at the low end.
    SetValueTo(lo);
}

// ---- blue select buttons ----------------------------------------------------------------

CLCDCrsSelBtnBlue::CLCDCrsSelBtnBlue(CDataStream& stream, CHMIPane* parent, SNoCaption)
    : CLCDCrsSelBtnBase(stream, parent, &LCDSelectStripImage(), lcd_button::kSelectFrames)
{
}

CLCDCrsSelBtnBlue::CLCDCrsSelBtnBlue(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnBlue(stream, parent, SNoCaption{})
{
    SetTitle(HMIReadRef<const char>(stream));
}

void CLCDCrsSelBtnBlue::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                    const SHMICtrlRecord& control, const char* caption)
{
    control.Write(builder, x, y);
    builder.Str(caption);
}

// m_a is declared before m_b, so A is read before B whatever the initialiser order says;
// WriteRecord emits them in that order after the caption.
CLCDCrsSelBtnValue::CLCDCrsSelBtnValue(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnBlue(stream, parent), m_a(HMIReadS8(stream)), m_b(HMIReadS8(stream))
{
}

void CLCDCrsSelBtnValue::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                     const SHMICtrlRecord& control, const char* caption, std::int8_t a, std::int8_t b)
{
    CLCDCrsSelBtnBlue::WriteRecord(builder, x, y, control, caption);
    builder.S8(a).S8(b);
}

int CLCDCrsSelBtnValue::GetImageIndex()
{
    return GetValueIndex() == m_a ? 1 : 0;
}

bool CLCDCrsSelBtnValue::Press()
{
    // With A = 2 and B = 0, value 2 goes to 0, while 0 or any other value goes to 2.
    SetValueTo(GetValueIndex() == m_a ? m_b : m_a);
    return true;
}

CLCDCrsSelBtnChName::CLCDCrsSelBtnChName(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnBlue(stream, parent, SNoCaption{})
{
    // The channel kind and index follow the holder's fields directly; this record has no caption.
    m_channel.Load(stream);
}

void CLCDCrsSelBtnChName::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                      const SHMICtrlRecord& control, std::int8_t kind, std::int8_t index)
{
    control.Write(builder, x, y);
    CLCDChBtnName::WriteChannel(builder, kind, index);
}

CLCDCrsSelBtnChNameBox::CLCDCrsSelBtnChNameBox(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnBlue(stream, parent)
{
    // The channel fields come after the caption read by the blue constructor.
    m_channel.Load(stream);
}

void CLCDCrsSelBtnChNameBox::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         const SHMICtrlRecord& control, const char* caption, std::int8_t kind,
                                         std::int8_t index)
{
    CLCDCrsSelBtnBlue::WriteRecord(builder, x, y, control, caption);
    CLCDChBtnName::WriteChannel(builder, kind, index);
}

int CLCDCrsSelBtnBlueRev::GetImageIndex()
{
    // Inverts the base test, so the button is lit at the low end: range 0..1, value 0 gives 1.
    return CLCDCrsSelBtnBlue::GetImageIndex() == 0 ? 1 : 0;
}

void CLCDCrsSelBtnBlueRev::Select()
{
    // Select goes to the low end, which is this kind's on state, so a group's ALL lights it too.
    CLCDCrsSelBtnBlue::Deselect();
}

void CLCDCrsSelBtnBlueRev::Deselect()
{
    CLCDCrsSelBtnBlue::Select();
}
