/*
 * Draws a pane as one frame cut from a picture whose frames are stacked vertically, and picks the
 * frame from the held control's value index. The constructor and ReadProperties both call
 * UpdateImageMetrics, which sets the frame height and the pane's size only while the height is
 * still 0; SetImage clears it so the next call recomputes it. The base DrawSelf goes through
 * DrawImage to either DrawFrameImage or DrawCaps, and DrawCaps is used once SetCapMode has given a
 * non-empty colour table. Button kinds reach Press through OnClick or LCDButtonKeyDown, and the
 * pop-up button combines a frame drawer, caps and an arrow.
 */
#include "console/lcd/CLCDPaneVImg.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDButtonPictures.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFrameDraw.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CTargetCh.h"

#include <array>
#include <string>

// ---- CLCDPaneVImg -------------------------------------------------------------------

CLCDPaneVImg::CLCDPaneVImg(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image, int frames)
    : CLCDPaneCtrlHolder(stream, parent), m_image(image), m_frames(frames)
{
    // Called here so that a picture passed in by a subclass sizes the pane at once; with no
    // picture, sizing waits for ReadProperties or SetImage.
    UpdateImageMetrics();
}

void CLCDPaneVImg::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneCtrlHolder::ReadProperties(stream);
    // Sizes the pane only if the frame height is still 0; once it has been computed, this call
    // leaves the size as it is.
    UpdateImageMetrics();
}

void CLCDPaneVImg::UpdateImageMetrics()
{
    // m_frameHeight acts as the done flag, so this runs once per picture and never divides by a
    // zero or negative frame count.
    if (m_image == nullptr || m_frameHeight != 0 || m_frames <= 0) {
        return;
    }
    const SPictureSize size = PictureSizeOf(m_image->bytes);
    // Integer division: a 40-row strip of 3 frames gives 13-row frames, and the last row is never
    // shown.
    m_frameHeight = size.height / m_frames;
    // The pane becomes the strip's full width and one frame high, which replaces any size set
    // earlier, such as a margin added by SetFrameDrawer.
    SetSize(static_cast<std::int16_t>(size.width), static_cast<std::int16_t>(m_frameHeight));
}

void CLCDPaneVImg::SetImage(const SHMIPackedImage* image, int frames)
{
    m_image = image;
    m_frames = frames;
    // Clearing the height lets UpdateImageMetrics recompute the frame height and the size for the
    // new strip.
    m_frameHeight = 0;
    UpdateImageMetrics();
}

int CLCDPaneVImg::GetImageIndex()
{
    const std::int32_t v = GetValueIndex();
    // Values outside the frames fall back to frame 0: with 3 frames, an index of 5 or -1 shows
    // frame 0.
    return v >= 0 && v < m_frames ? v : 0;
}

void CLCDPaneVImg::DrawCaption(CHMIGraphPort& port)
{
    port.DrawString(GetTitle());
}

void CLCDPaneVImg::DrawImage(CHMIGraphPort& port)
{
    // The drawer paints around the whole pane first, so the picture drawn afterwards at m_offset
    // lies on top of it.
    if (m_drawer != nullptr) {
        m_drawer->Draw(port, GetSizeRect());
    }
    const int frame = GetImageIndex();
    // An empty colour span, the default, means plain frames.
    if (m_capColors.empty()) {
        DrawFrameImage(port, frame);
    } else {
        DrawCaps(port, frame);
    }
}

void CLCDPaneVImg::DrawFrameImage(CHMIGraphPort& port, int frame)
{
    if (m_image == nullptr || m_frameHeight <= 0) {
        return;
    }
    // m_offset is the margin from SetFrameDrawer or SetImageOffset; frame n starts at row n times
    // the frame height.
    port.MoveTo(m_offset.x, m_offset.y);
    // Rows past the strip's end are not drawn: a frame the strip lacks shows nothing.
    port.DrawImageRows(m_image->bytes.data(), frame * m_frameHeight, m_frameHeight);
}

void CLCDPaneVImg::DrawCaps(CHMIGraphPort& port, int frame)
{
    // The pane's rectangle inset by the offset, as left, top, right, bottom: the 102×35 pop-up
    // with margin 2 gives 2,2 to 100,33, which is 31 rows high.
    SRect16 r{static_cast<std::int16_t>(m_offset.x), static_cast<std::int16_t>(m_offset.y),
              static_cast<std::int16_t>(Width() - m_offset.x), static_cast<std::int16_t>(Height() - m_offset.y)};
    const int height = r.Height();
    if (m_image != nullptr && height > 0) {
        const std::uint8_t* bytes = m_image->bytes.data();
        // The frame's first strip row; the left cap uses the first m_capHeight rows and the right
        // cap uses the next m_capHeight rows.
        const int first = frame * m_frameHeight;
        port.MoveTo(r.left, r.top);
        port.DrawImageStretchV(bytes, height, first, m_capHeight);
        // The right cap begins m_capWidth pixels in from the inner right edge, and both caps are
        // stretched over the inner height.
        port.MoveTo(r.right - m_capWidth, r.top);
        port.DrawImageStretchV(bytes, height, first + m_capHeight, m_capHeight);
    }
    // A frame beyond the colour table has no lines to draw.
    if (frame < 0 || static_cast<std::size_t>(frame) >= m_capColors.size() || height <= 0) {
        return;
    }
    // Colours are indexed by frame, so the table needs an entry for each frame shown; the pop-up's
    // one-entry table covers its single frame.
    const SCapColors& c = m_capColors[static_cast<std::size_t>(frame)];
    const int left = r.left + m_capWidth;
    // The lines run between the caps with an inclusive right end: for the pop-up, left is 17 and
    // right is 100 − 15 − 1 = 84.
    const int right = r.right - m_capWidth - 1;
    port.SetPenColor(c.top);
    port.DrawLine(left, r.top, right, r.top);
    port.SetPenColor(c.bottom);
    // The bottom line lies on the inner rectangle's last row, which is 32 for the pop-up.
    port.DrawLine(left, r.bottom - 1, right, r.bottom - 1);
    // The fill exists only when at least one row lies between the two lines; right + 1 turns the
    // line's inclusive end back into the fill's bound.
    if (height > 2) {
        port.SetPenColor(c.fill);
        port.FillRectXY(left, r.top + 1, right + 1, r.bottom - 1);
    }
}

void CLCDPaneVImg::SetFrameDrawer(const CLCDFrameDraw* drawer, int margin)
{
    m_drawer = drawer;
    // Grows the current size by the margin on each side: a 20×10 pane with margin 2 becomes 24×14.
    SetSize(static_cast<std::int16_t>(Width() + 2 * margin), static_cast<std::int16_t>(Height() + 2 * margin));
    m_offset = {static_cast<std::int16_t>(margin), static_cast<std::int16_t>(margin)};
}

void CLCDPaneVImg::SetCapMode(std::span<const SCapColors> colors, int capWidth, int capHeight)
{
    // A span refers to the table without copying it, so the table must outlive the pane; the
    // pop-up passes a namespace-scope constexpr array.
    m_capColors = colors;
    m_capWidth = static_cast<std::int16_t>(capWidth);
    m_capHeight = static_cast<std::int16_t>(capHeight);
}

void CLCDPaneVImg::GetIndexRange(std::int32_t& lo, std::int32_t& hi)
{
    lo = 0;
    hi = 0;
    // Without a control, both ends stay 0.
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->GetStepRange(lo, hi);
    }
}

void CLCDPaneVImg::SetValueTo(std::int32_t index)
{
    SetValue(index);
}

// ---- CLCDPaneVImgBtn ----------------------------------------------------------------

CLCDPaneVImgBtn::CLCDPaneVImgBtn(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image, int frames)
    : CLCDPaneVImg(stream, parent, image, frames), CLCDMouseCommander(this)
{
}

bool CLCDPaneVImgBtn::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    // Any mouse button presses the button, and the return value marks the click as handled.
    OnClick();
    return true;
}

void CLCDPaneVImgBtn::OnClick()
{
    // Press may close the window and destroy this pane, so focus is taken only while the lifetime
    // token is still alive.
    const auto life = m_life.Watch();
    (void)Press();
    if (!life.expired()) {
        FocusOwnerPane();
    }
}

bool CLCDPaneVImgBtn::PressToggleLow()
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    GetIndexRange(lo, hi);
    // From any value other than lo it goes to lo, and from lo it goes to hi: with range 0..1 and
    // value 1, it sets 0.
    SetValueTo(GetValueIndex() != lo ? lo : hi);
    return true;
}

bool LCDButtonKeyDown(CLCDPaneVImgBtn& button, CHMICursor& cursor, std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    // ENTER presses the button and consumes the key even if the press does nothing; other keys, or
    // a missing key manager, fall through.
    if (keys != nullptr && keys->IsEnterKey(key)) {
        (void)button.Press();
        return true;
    }
    // The qualified call reaches CHMICursor's own handler and skips the OnKeyDown override, which
    // would lead back here.
    return cursor.CHMICursor::OnKeyDown(key);
}

// ---- CLCDPaneVImgBtn2S --------------------------------------------------------------

CLCDPaneVImgBtn2S::CLCDPaneVImgBtn2S(CDataStream& stream, CHMIPane* parent) : CLCDPaneVImgBtn(stream, parent)
{
    // The picture reference follows the holder's fields in the record; frame 0 is off and frame 1
    // is on.
    SetImage(HMIReadRef<const SHMIPackedImage>(stream), 2);
    HMIBuildContext().pane = this;
}

void CLCDPaneVImgBtn2S::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                    const SHMICtrlRecord& control, const SHMIPackedImage* image)
{
    // Writes in the order the constructor reads: the holder part with the control's own fields,
    // then the picture reference.
    control.Write(builder, x, y);
    builder.Ref(image);
}

int CLCDPaneVImgBtn2S::GetImageIndex()
{
    // Any non-zero value, including a negative one, shows frame 1.
    return GetValueIndex() != 0 ? 1 : 0;
}

// ---- cursor buttons ---------------------------------------------------------------------

CLCDCrsVImgBtn::CLCDCrsVImgBtn(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image, int frames)
    : CLCDPaneVImgBtn(stream, parent, image, frames), CLCDCursorFrame(this, this)
{
    SetTargetCursor(this);
    HMIBuildContext().pane = this;
}

CLCDCrsVImgBtn2S::CLCDCrsVImgBtn2S(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneVImgBtn2S(stream, parent), CLCDCursorFrame(this, this)
{
    SetTargetCursor(this);
    HMIBuildContext().pane = this;
}

// ---- CLCDCrsPUWinBtnLF --------------------------------------------------------------

namespace {

// A single top, fill and bottom colour set for the pop-up's only frame.
constexpr std::array<CLCDPaneVImg::SCapColors, 1> kPopupCapColors{{{71, 68, 66}}};
constexpr int kPopupMargin = 2;
constexpr int kArrowHeight = 6;

// The blue frame with one inner line, when the drawing objects live.
const CLCDFrameDraw* BlueFrameDrawer()
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    return objects != nullptr ? &objects->frameDrawers.blueS1 : nullptr;
}

} // namespace

CLCDCrsPUWinBtnLF::CLCDCrsPUWinBtnLF(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsVImgBtn(stream, parent, &LCDPopupButtonImage(), 1)
{
    // Order matters: the margin grows the frame-sized pane, then SetSize replaces that size with
    // 102×35, while the offset stays at 2.
    SetFrameDrawer(BlueFrameDrawer(), kPopupMargin);
    SetSize(kWidth, kHeight);
    // The caps are 15 pixels wide and take 7 strip rows each.
    SetCapMode(kPopupCapColors, 15, 7);
}

void CLCDCrsPUWinBtnLF::DrawSelf(CHMIGraphPort& port)
{
    DrawImage(port);
    // The arrow sits 15 pixels from the right edge and is centred vertically: (35 + 1 − 6) / 2 =
    // 15.
    port.MoveTo(Width() - 15, (Height() + 1 - kArrowHeight) / 2);
    port.DrawImage(LCDPopupArrowImage().bytes.data());
    port.MoveTo(5, 6);
    port.SetPenColor(15);
    port.SetTransparentBack();
    DrawCaption(port);
}

bool CLCDCrsPUWinBtnLF::Press()
{
    // m_ownerIsRoot starts true, so the owner is the root pane if it is a CHMIWindow, otherwise
    // nullptr.
    CHMIWindow* owner = m_ownerIsRoot ? dynamic_cast<CHMIWindow*>(GetRoot()) : nullptr;
    const CHMILayout* script = GetPopupScript();
    // With no layout, as in this class, nothing opens and the press reports false.
    if (script == nullptr) {
        return false;
    }
    return OpenWindow(script, owner) != nullptr;
}

void CLCDCrsPUWinBtnLF::DrawChannelCaption(CHMIGraphPort& port, int kind, int index)
{
    const CTargetCh target(kind, index);
    DrawTargetChKindAndNumber(port, target, port.PenPos(), {ui::kKindBoxWidth, ui::kKindBoxHeight}, port.Font());
    std::string name;
    // The name is drawn only if the strip name could be read.
    if (CTargetCh::ReadStripName(kind, index, name)) {
        port.MoveTo(42, 19);
        port.DrawStringCentered(name.c_str());
    }
}
