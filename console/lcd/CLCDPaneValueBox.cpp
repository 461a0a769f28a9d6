/*
 * Reads value-box panes from a layout stream, places a caption origin and a value field in them,
 * and draws a frame, the caption and the formatted value. ReadProperties runs LayoutOnRead, which
 * is LayoutFields and then NarrowField, and records the size it laid out for. OnBuilt repeats that
 * only if the size has changed since. Each kind overrides some of the virtual steps: the frame
 * drawer, the field layout, where the text goes, the font and the value shown. The cursor kinds
 * add dragging: OnTrackStarted saves the start value in the LCD mouse's shared slot, and TrackTo
 * turns the drag distance into a new value through DragValue.
 */
#include "console/lcd/CLCDPaneValueBox.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFrameDrawVBox.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDValueBoxPictures.h"
#include "console/lcd/CUIValueFormatter.h"

#include <cstdio>

namespace {

// The owner-context kind that InOneContext tests for; the DSH, DSSH and DSV kinds use their
// alternate frame or background when it matches.
constexpr int kOneContext = 1;

// Null when the draw objects are not available, so every frame-drawer getter built on it returns
// null and DrawSelf skips the frame.
const SLCDFrameDrawers* SharedDrawers()
{
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    return objects != nullptr ? &objects->frameDrawers : nullptr;
}

} // namespace

// ---- CLCDPaneValueBox ----------------------------------------------------------------------

CLCDPaneValueBox::CLCDPaneValueBox(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneCtrlHolder(stream, parent),
      m_caption(HMIReadRef<const char>(stream)),
      m_formatter(HMIReadRef<const CUIValueFormatter>(stream))
{
    // The cursor template sets this again after its bases are built, so the last constructor to
    // run leaves the most-derived object here.
    HMIBuildContext().pane = this;
}

// No caption is read, so m_caption stays null and the base DrawCaption draws nothing.
CLCDPaneValueBox::CLCDPaneValueBox(CDataStream& stream, CHMIPane* parent, SSizeWord)
    : CHMIPaneCtrlHolder(stream, parent)
{
    // The size word comes before the formatter, in the order WriteSize writes them.
    const SPoint16 size = UnpackPoint16(HMIReadU32(stream));
    m_formatter = HMIReadRef<const CUIValueFormatter>(stream);
    SetSize(size.x, size.y);
    HMIBuildContext().pane = this;
}

// Only the picture is stored, so m_caption stays null and the base DrawCaption draws nothing; the
// picture is reached through GetCaptionPicture.
CLCDPaneValueBox::CLCDPaneValueBox(CDataStream& stream, CHMIPane* parent, SCaptionPicture)
    : CHMIPaneCtrlHolder(stream, parent),
      m_captionPicture(HMIReadRef<const SHMIPackedImage>(stream)),
      m_formatter(HMIReadRef<const CUIValueFormatter>(stream))
{
    HMIBuildContext().pane = this;
}

void CLCDPaneValueBox::WriteImageLabels(CHMILayoutBuilder& builder, const SHMIPackedImage* caption,
                                        const CUIValueFormatter* formatter)
{
    // The picture first and then the formatter, in the order the SCaptionPicture constructor reads
    // them.
    builder.Ref(caption).Ref(formatter);
}

void CLCDPaneValueBox::WriteLabels(CHMILayoutBuilder& builder, const char* caption,
                                   const CUIValueFormatter* formatter)
{
    // The caption string first and then the formatter, in the order the plain constructor reads
    // them.
    builder.Str(caption).Ref(formatter);
}

void CLCDPaneValueBox::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneCtrlHolder::ReadProperties(stream);
    LayoutOnRead();
    // Remembered so that OnBuilt can tell whether a later size command changed the pane.
    m_laidOutSize = GetSize();
}

void CLCDPaneValueBox::OnBuilt()
{
    CHMIPaneCtrlHolder::OnBuilt();
    if (GetSize() != m_laidOutSize) {
        LayoutOnRead();
        m_laidOutSize = GetSize();
    }
}

void CLCDPaneValueBox::LayoutOnRead()
{
    LayoutFields();
    // For width 56: fallback 52, span 54, offset 2. A widest text of 30 gives left (54 - 30) / 2 +
    // 2 = 14 and right 44. With no font, w = 52 gives left 3 and right 55.
    NarrowField(Width() - 4, Width() - 2, 2);
}

void CLCDPaneValueBox::NarrowField(int fallback, int span, int offset)
{
    // Without a formatter the field keeps the bounds that LayoutFields gave it.
    if (m_formatter == nullptr) {
        return;
    }
    const CHMITextFont* font = GetValueFont();
    const int widest = font != nullptr ? m_formatter->GetMaxWidth(*font) : 0;
    const int w = widest > 0 ? widest : fallback;
    // Integer division drops the odd pixel, so odd leftovers sit one pixel to the left.
    m_field.left = static_cast<std::int16_t>((span - w) / 2 + offset);
    m_field.right = static_cast<std::int16_t>(m_field.left + w);
}

bool CLCDPaneValueBox::InOneContext()
{
    return GetHMIOwnerContextKind(*this) == kOneContext;
}

const CLCDFrameDraw* CLCDPaneValueBox::GetFrameDrawer()
{
    const SLCDFrameDrawers* drawers = SharedDrawers();
    return drawers != nullptr ? &drawers->blueS1 : nullptr;
}

void CLCDPaneValueBox::LayoutFields()
{
    m_captionOrigin = {static_cast<std::int16_t>(Width() / 2), 3};
    // For width 56: caption origin (28, 3), field x 2 to 54, y 16 to 28.
    m_field = {2, 16, static_cast<std::int16_t>(Width() - 2), 28};
}

std::int32_t CLCDPaneValueBox::GetShownValue()
{
    // The step index by default; the RV kind shows the raw value instead.
    return GetValueIndex();
}

void CLCDPaneValueBox::DrawCaption(CHMIGraphPort& port)
{
    if (m_caption == nullptr) {
        return;
    }
    port.MoveTo(m_captionOrigin.x, m_captionOrigin.y);
    port.DrawStringCentered(m_caption);
}

void CLCDPaneValueBox::FormatValue(std::int32_t value, std::span<char> buffer) const
{
    if (m_formatter != nullptr) {
        m_formatter->Format(value, buffer);
    } else {
        // snprintf cuts the text to the buffer size and ends it with a null.
        std::snprintf(buffer.data(), buffer.size(), "%d", static_cast<int>(value));
    }
}

void CLCDPaneValueBox::DrawValue(CHMIGraphPort& port)
{
    // Zeroed so that a formatter which writes nothing leaves an empty string.
    char text[kTextSize] = {};
    FormatValue(GetShownValue(), text);
    if (const CHMITextFont* font = GetValueFont(); font != nullptr) {
        port.SetFont(*font);
    }
    // The value colours are set before the erase, so both the erase and the text use them.
    SetValueColors(port);
    // Erasing the whole field first leaves no trace of a longer old value behind a shorter new
    // one.
    port.EraseRect(m_field);
    DrawValueText(port, text);
}

void CLCDPaneValueBox::DrawValueText(CHMIGraphPort& port, const char* text)
{
    port.MoveTo(m_field.right - 1, m_field.top);
    port.DrawStringRight(text);
}

void CLCDPaneValueBox::SetValueColors(CHMIGraphPort& port)
{
    port.SetColors(kValueColor, kValueBack);
}

const CHMITextFont* CLCDPaneValueBox::GetValueFont()
{
    const SLCDFonts* fonts = GetLCDFonts();
    // Null when the fonts are missing; the callers then keep the port's current font.
    return fonts != nullptr ? &fonts->font14p : nullptr;
}

void CLCDPaneValueBox::DrawSelf(CHMIGraphPort& port)
{
    if (const CLCDFrameDraw* drawer = GetFrameDrawer(); drawer != nullptr) {
        drawer->DrawFrameAndInside(port, GetSizeRect());
    }
    // DrawValue changes the colours again through SetValueColors, so this pen only affects the
    // caption.
    port.SetPenColor(kCaptionColor);
    if (const CHMITextFont* font = GetValueFont(); font != nullptr) {
        port.SetFont(*font);
    }
    DrawCaption(port);
    DrawValue(port);
}

// ---- fixed kinds ---------------------------------------------------------------------------

CLCDPaneValueBoxStd::CLCDPaneValueBoxStd(CDataStream& stream, CHMIPane* parent) : CLCDPaneValueBox(stream, parent)
{
    // The size is fixed by the kind and is not read from the record.
    SetSize(56, 30);
}

CLCDPaneValueBoxLow::CLCDPaneValueBoxLow(CDataStream& stream, CHMIPane* parent) : CLCDPaneValueBox(stream, parent)
{
    SetSize(60, 16);
}

const CLCDFrameDraw* CLCDPaneValueBoxLow::GetFrameDrawer()
{
    const SLCDFrameDrawers* drawers = SharedDrawers();
    return drawers != nullptr ? &drawers->lblueQS : nullptr;
}

void CLCDPaneValueBoxLow::LayoutFields()
{
    CLCDPaneValueBox::LayoutFields();
    SRect16 field = GetValueField();
    // For width 60 the field becomes x 2 to 58, y 3 to 14, before LayoutOnRead narrows it.
    field.top = 3;
    field.bottom = 14;
    SetValueField(field);
}

CLCDPaneValueBoxDSH::CLCDPaneValueBoxDSH(CDataStream& stream, CHMIPane* parent) : CLCDPaneValueBox(stream, parent)
{
    SetSize(80, 30);
}

const CLCDFrameDraw* CLCDPaneValueBox::GetWideFrameDrawer()
{
    const SLCDValueBoxDrawers& drawers = LCDValueBoxDrawers();
    // The cast gives both branches of the conditional one pointer type.
    return InOneContext() ? static_cast<const CLCDFrameDraw*>(&drawers.dshd) : &drawers.dsh;
}

void CLCDPaneValueBox::LayoutWideFields()
{
    SetCaptionOrigin({static_cast<std::int16_t>(Width() / 2 + 2), 3});
    // For width 80: caption (42, 3), field x 6 to 74.
    SetValueField({6, 16, static_cast<std::int16_t>(Width() - 6), 28});
}

void CLCDPaneValueBox::LayoutWideOnRead()
{
    // LayoutFields is virtual, so for DSH this runs LayoutWideFields.
    LayoutFields();
    // For width 80 and a widest text of 40: left (72 - 40) / 2 + 6 = 22, right 62.
    NarrowField(Width() - 8, Width() - 8, 6);
}

void CLCDPaneValueBoxDSH::LayoutOnRead()
{
    LayoutWideOnRead();
}

const CLCDFrameDraw* CLCDPaneValueBoxDSH::GetFrameDrawer()
{
    return GetWideFrameDrawer();
}

void CLCDPaneValueBoxDSH::LayoutFields()
{
    LayoutWideFields();
}

CLCDPaneValueBoxDSSH::CLCDPaneValueBoxDSSH(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBox(stream, parent)
{
    SetSize(57, 17);
}

void CLCDPaneValueBoxDSSH::LayoutOnRead()
{
    // LayoutFields is not called on read, so the caption origin stays (0, 0). OnBuilt sets the
    // same fixed, unnarrowed field again.
    SetValueField({3, 3, 54, 15});
}

const CLCDFrameDraw* CLCDPaneValueBoxDSSH::GetFrameDrawer()
{
    const SLCDValueBoxDrawers& drawers = LCDValueBoxDrawers();
    return InOneContext() ? static_cast<const CLCDFrameDraw*>(&drawers.dsshd) : &drawers.dssh;
}

void CLCDPaneValueBoxDSSH::DrawValueText(CHMIGraphPort& port, const char* text)
{
    const SRect16 clip = port.ClipRect();
    const SRect16 pane = GetAbsRect();
    // Text wider than the field is clipped to the pane, and the caller's clip is restored
    // afterwards.
    port.SetClip(IntersectRect16Copy(clip, pane));
    // Placed at the field's right edge, without the base kind's one-pixel inset.
    port.MoveTo(GetValueField().right, GetValueField().top);
    port.DrawStringRight(text);
    port.SetClip(clip);
}

CLCDPaneValueBoxDSV::CLCDPaneValueBoxDSV(CDataStream& stream, CHMIPane* parent) : CLCDPaneValueBox(stream, parent)
{
    SetSize(58, 20);
}

void CLCDPaneValueBoxDSV::LayoutFields()
{
    // These are fixed values, not derived from the width. The base LayoutOnRead still narrows the
    // field, with fallback 54 over span 56 from x 2 at width 58.
    SetCaptionOrigin({29, -45});
    SetValueField({3, 6, 54, 18});
}

std::span<const std::uint8_t> CLCDPaneValueBoxDSV::GetBackgroundImage()
{
    return InOneContext() ? lcd_value_box::DSVBackgroundAlt() : lcd_value_box::DSVBackground();
}

void CLCDPaneValueBoxDSV::DrawSelf(CHMIGraphPort& port)
{
    // A background image replaces the frame and is drawn from the pane's origin.
    port.MoveTo(0, 0);
    port.DrawImage(GetBackgroundImage().data());
    port.SetColors(kCaptionColorDSV, 255);
    if (const CHMITextFont* font = GetValueFont(); font != nullptr) {
        port.SetFont(*font);
    }
    DrawCaption(port);
    DrawValue(port);
}

// ---- square kinds --------------------------------------------------------------------------

CLCDPaneValueBoxSqr::CLCDPaneValueBoxSqr(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBox(stream, parent, SSizeWord{})
{
}

void CLCDPaneValueBoxSqr::WriteSize(CHMILayoutBuilder& builder, std::int16_t width, std::int16_t height,
                                   const CUIValueFormatter* formatter)
{
    // The size point first and then the formatter, in the order the SSizeWord constructor reads
    // them.
    builder.Point(width, height).Ref(formatter);
}

void CLCDPaneValueBoxSqr::LayoutFields()
{
    // The whole pane; the base LayoutOnRead then narrows it over width - 2 from x 2.
    SetValueField(GetSizeRect());
}

void CLCDPaneValueBoxSqr::DrawSelf(CHMIGraphPort& port)
{
    DrawValue(port);
}

void CLCDPaneValueBoxSqr::DrawValueText(CHMIGraphPort& port, const char* text)
{
    // Centred horizontally, 5 pixels above the vertical middle.
    port.MoveTo(Width() / 2, Height() / 2 - 5);
    port.DrawStringCentered(text);
}

// ---- cursor kinds --------------------------------------------------------------------------

template <class Box>
void CLCDCrsValueBoxOf<Box>::OnTrackStarted()
{
    FocusOwnerPane();
    // The slot is shared, so each new drag overwrites the previous start value.
    LCDMouseDragStartValue() = this->GetValueIndex();
}

template <class Box>
bool CLCDCrsValueBoxOf<Box>::TrackTo(SPoint16 local)
{
    CHMIControl* control = this->GetControl();
    if (control == nullptr) {
        // With no control nothing changes, but the track is still reported as handled.
        return true;
    }
    const SPoint16 press = HMIMouseState().pressLocal;
    // Up and right both count as positive. Press (10, 20) and pointer (15, 12) give d = 8 + 5 =
    // 13.
    const std::int32_t d = (press.y - local.y) + (local.x - press.x);
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetStepRange(lo, hi);
    // Each move is computed from the start value, not from the last one, so rounding never builds
    // up during a drag.
    std::int32_t value = DragValue(LCDMouseDragStartValue(), d, lo, hi);
    this->SetValue(value);
    return true;
}

// The member templates are defined in this file, so the two bases used by the cursor kinds are
// instantiated here.
template class CLCDCrsValueBoxOf<CLCDPaneValueBox>;
template class CLCDCrsValueBoxOf<CLCDPaneValueBoxSqr>;

std::int32_t CLCDCrsValueBox::DragValue(std::int32_t start, std::int32_t d, std::int32_t lo, std::int32_t hi)
{
    // A 64-bit product keeps d * (hi - lo) from overflowing. Start 10, d 13, range 0 to 127: 1651
    // / 64 = 25, giving 35. The result is not clamped here.
    return static_cast<std::int32_t>(start + static_cast<std::int64_t>(d) * (static_cast<std::int64_t>(hi) - lo) /
                                                 kDragScale);
}

std::int32_t CLCDCrsValueBoxSqr::DragValue(std::int32_t start, std::int32_t d, std::int32_t /*lo*/,
                                           std::int32_t /*hi*/)
{
    const std::int32_t half = kPixelsPerStep / 2;
    // half is 15. d 44 gives 59 / 30 = 1 step, d 45 gives 2 steps and d -45 gives -2 steps. lo and
    // hi are ignored.
    const std::int32_t steps = d >= 0 ? (d + half) / kPixelsPerStep : -((-d + half) / kPixelsPerStep);
    return start + steps;
}

const CLCDFrameDraw* CLCDCrsValueBoxLow::GetFrameDrawer()
{
    const SLCDFrameDrawers* drawers = SharedDrawers();
    return drawers != nullptr ? &drawers->blueQS : nullptr;
}

void CLCDCrsValueBoxLow::LayoutFields()
{
    // LayoutOnRead later narrows the left and right of this field around the formatter's width.
    SetValueField({5, 3, static_cast<std::int16_t>(Width() - 5), static_cast<std::int16_t>(Height() - 3)});
}

void CLCDCrsValueBoxLow::DrawSelf(CHMIGraphPort& port)
{
    if (const CLCDFrameDraw* drawer = GetFrameDrawer(); drawer != nullptr) {
        drawer->DrawFrameAndInside(port, GetSizeRect());
    }
    DrawValue(port);
}

void CLCDCrsValueBoxLow::DrawValueText(CHMIGraphPort& port, const char* text)
{
    // The text sits at the field's right edge, 5 pixels above the vertical middle.
    port.MoveTo(GetValueField().right, Height() / 2 - 5);
    port.DrawStringRight(text);
}

void CLCDCrsValueBoxSqr13p::DrawValueText(CHMIGraphPort& port, const char* text)
{
    port.MoveTo(GetValueField().right - kRightGap, Height() / 2 - 5);
    port.DrawStringRight(text);
}

const CHMITextFont* CLCDCrsValueBoxSqr13p::GetValueFont()
{
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    return objects != nullptr ? &objects->fonts.font13pl : nullptr;
}

std::int32_t CLCDCrsValueBoxSqr13pRV::GetShownValue()
{
    CHMIControl* control = GetControl();
    // Shows 0 when the box has no control.
    return control != nullptr ? control->GetRaw() : 0;
}
