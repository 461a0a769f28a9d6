/*
 * Builds radio-button panes from layout records and writes matching records for the layout
 * builder, each WriteRecord emitting fields in the order its stream constructor reads them.
 * CLCDCrsRadioBmp keeps the button's own value: it shows the on frame while the shared control
 * holds that value and sets the control to it on Press. The blue kinds draw a strip image, then a
 * caption whose pen colour follows IsOn. The channel kinds add a channel kind and index loaded by
 * CLCDChBtnName, and the out-link kind pairs that channel with the next index of the same kind.
 */
#include "console/lcd/CLCDCrsRadio.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDButtonPictures.h"
#include "console/lcd/CUITargetChDraw.h"

namespace {

// Caption pen colours for the on and off states; the out-link button's second line uses them too.
constexpr int kOnTextColor = 15;
constexpr int kOffTextColor = 10;
// Caption pen start in the pane's own coordinates; DrawSelf moves there before drawing the
// caption.
constexpr SPoint16 kCaptionPos{19, 3};

} // namespace

// ---- CLCDCrsRadioBmp ----------------------------------------------------------------

CLCDCrsRadioBmp::CLCDCrsRadioBmp(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image, int frames)
    : CLCDCrsVImgBtn(stream, parent, image, frames)
{
}

CLCDCrsRadioBmp::CLCDCrsRadioBmp(CDataStream& stream, CHMIPane* parent) : CLCDCrsVImgBtn(stream, parent)
{
    // The image reference and then the own-value byte follow the holder's fields read by the base;
    // two frames, where index 0 is off and 1 is on, as GetImageIndex picks.
    SetImage(HMIReadRef<const SHMIPackedImage>(stream), 2);
    // The signed byte widens to int32, so an own value read from a record lies in -128..127.
    m_ownValue = HMIReadS8(stream);
}

void CLCDCrsRadioBmp::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                  const SHMICtrlRecord& control, const SHMIPackedImage* image, std::int8_t ownValue)
{
    // Holder fields first, because the base constructor reads them before the image and own value.
    control.Write(builder, x, y);
    builder.Ref(image).S8(ownValue);
}

bool CLCDCrsRadioBmp::Press()
{
    // Pressing a button that is already on sets the same value again; true reports the press as
    // handled.
    SetValueTo(m_ownValue);
    return true;
}

// ---- CLCDCrsRadioBlue ---------------------------------------------------------------

CLCDCrsRadioBlue::CLCDCrsRadioBlue(CDataStream& stream, CHMIPane* parent, SNoCaption)
    : CLCDCrsRadioBmp(stream, parent, &LCDRadioStripImage(), lcd_button::kRadioFrames)
{
    // Used by kinds whose record has no caption; each of them reads its own value itself.
    SetCaptionPos(kCaptionPos);
}

CLCDCrsRadioBlue::CLCDCrsRadioBlue(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsRadioBlue(stream, parent, SNoCaption{})
{
    // Caption reference, then own-value byte, the order WriteRecord emits with Str then S8.
    SetTitle(HMIReadRef<const char>(stream));
    SetOwnValue(HMIReadS8(stream));
}

void CLCDCrsRadioBlue::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                   const SHMICtrlRecord& control, const char* caption, std::int8_t ownValue)
{
    control.Write(builder, x, y);
    builder.Str(caption).S8(ownValue);
}

void CLCDCrsRadioBlue::DrawSelf(CHMIGraphPort& port)
{
    // The image goes first so the caption lands on top of it with a transparent background.
    DrawImage(port);
    port.MoveTo(GetCaptionPos().x, GetCaptionPos().y);
    port.SetPenColor(IsOn() ? kOnTextColor : kOffTextColor);
    port.SetTransparentBack();
    DrawCaption(port);
}

// m_second is read after the base has taken the caption and own value, so it is the record's last
// field, matching WriteRecord.
CLCDCrsRadioBlue2s::CLCDCrsRadioBlue2s(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsRadioBlue(stream, parent), m_second(HMIReadRef<const char>(stream))
{
}

void CLCDCrsRadioBlue2s::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                     const SHMICtrlRecord& control, const char* caption, std::int8_t ownValue,
                                     const char* second)
{
    CLCDCrsRadioBlue::WriteRecord(builder, x, y, control, caption, ownValue);
    builder.Str(second);
}

void CLCDCrsRadioBlue2s::DrawCaption(CHMIGraphPort& port)
{
    // The second caption starts where the first left the pen, so it runs straight on after it.
    CLCDCrsRadioBlue::DrawCaption(port);
    port.DrawString(m_second);
}

// ---- channel radio buttons ----------------------------------------------------------------

CLCDCrsRadioChName::CLCDCrsRadioChName(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsRadioBlue(stream, parent, SNoCaption{})
{
    // No caption: DrawCaption uses the channel drawer instead. The record holds the own-value
    // byte, then the channel.
    SetTitle(nullptr);
    SetOwnValue(HMIReadS8(stream));
    m_channel.Load(stream);
}

void CLCDCrsRadioChName::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                     const SHMICtrlRecord& control, std::int8_t ownValue, std::int8_t kind,
                                     std::int8_t index)
{
    control.Write(builder, x, y);
    builder.S8(ownValue);
    CLCDChBtnName::WriteChannel(builder, kind, index);
}

CLCDCrsRadioChNameBox::CLCDCrsRadioChNameBox(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsRadioBlue(stream, parent)
{
    // The channel kind and index follow the caption and own value that the blue constructor
    // consumed.
    m_channel.Load(stream);
}

void CLCDCrsRadioChNameBox::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                        const SHMICtrlRecord& control, const char* caption, std::int8_t ownValue,
                                        std::int8_t kind, std::int8_t index)
{
    CLCDCrsRadioBlue::WriteRecord(builder, x, y, control, caption, ownValue);
    CLCDChBtnName::WriteChannel(builder, kind, index);
}

void CLCDCrsRadioChNameBox::DrawCaption(CHMIGraphPort& port)
{
    // With caption true, a non-empty title is drawn in place of the channel's name box.
    DrawChannel(port, m_channel.GetNameListener(), kNameOrigin, true);
}

void CLCDCrsRadioChNameBox::DrawChannel(CHMIGraphPort& port, const CPrmListenerChName& name, SPoint16 labelOrigin,
                                        bool caption)
{
    // The out-link button's second line passes false, so it always shows the name box, never the
    // title again.
    const char* title = caption ? GetTitle() : nullptr;
    {
        // The inner save restores the port's text state, so the label starts from the caller's
        // state rather than from where the name ended.
        SPortTextStateSave saved(port);
        if (title != nullptr && *title != '\0') {
            port.DrawString(title);
        } else {
            DrawChNameBox(port, name, port.PenPos(), port.Font());
        }
    }
    SPortTextStateSave saved(port);
    // The label sits at labelOrigin and takes its colour from the channel target's strip colour.
    DrawTargetChLabel(port, name, labelOrigin, name.GetTarget().GetStripColor(), port.Font());
}

void CLCDCrsRadioOutLinkChNameBox::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsRadioChNameBox::ReadProperties(stream);
    const CTargetCh& first = GetNameListener().GetTarget();
    (void)m_second.SetSilent(first.GetKind(), first.GetIndex() + 1);
    // The pane grows by kExtraHeight so the second line fits, e.g. a height of 32 becomes 42.
    SetSize(Width(), static_cast<std::int16_t>(Height() + kExtraHeight));
}

int CLCDCrsRadioOutLinkChNameBox::GetImageIndex()
{
    const std::int32_t v = GetValueIndex();
    // On for the own value or the one after it; with own value 4, values 4 and 5 light it and 6
    // does not.
    return v == GetOwnValue() || v == GetOwnValue() + 1 ? 1 : 0;
}

void CLCDCrsRadioOutLinkChNameBox::DrawCaption(CHMIGraphPort& port)
{
    CLCDCrsRadioChNameBox::DrawCaption(port);
    // The second line's pen is 20 pixels below the caption pen, and its label origin is 20 below
    // kNameOrigin.
    port.MoveTo(kSecondPen.x, kSecondPen.y);
    port.SetPenColor(IsOn() ? kOnTextColor : kOffTextColor);
    // caption false keeps the title off the second line, which shows the next channel's name box.
    DrawChannel(port, m_second, kSecondNameOrigin, false);
}
