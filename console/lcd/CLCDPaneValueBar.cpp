/*
 * Draws a control's value as a horizontal bar: DrawSelf lets DrawBar paint the whole bar in the
 * current mode, then erases from ValueEnd to the right edge in the background colour.
 * ReadProperties sets the full and bar rectangles that ValueEnd and the drawers read. The send bar
 * draws with two index frame drawers, one per segment, instead of a mode picture. Its cursor kind
 * takes the mode from two parameter listeners and turns a horizontal drag into a value measured
 * from the value at press time. The sized kinds fix the pane size and split the segments at a
 * column marked above and below the pane.
 */
#include "console/lcd/CLCDPaneValueBar.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/lcd/CLCDDrawObjects.h"

namespace {

constexpr std::uint8_t kMarkDark = 0;
constexpr std::uint8_t kMarkLight = 34;
// The back colour for which the split mark is drawn dark instead of light.
constexpr int kMarkOnDarkBack = 71;

SRect16 Inset(const SRect16& r, int d)
{
    // Shrinks all four sides: inset 2 on 0,0,132,14 gives 2,2,130,12.
    return {static_cast<std::int16_t>(r.left + d), static_cast<std::int16_t>(r.top + d),
            static_cast<std::int16_t>(r.right - d), static_cast<std::int16_t>(r.bottom - d)};
}

} // namespace

// ---- CLCDPaneValueBar ----------------------------------------------------------------------

CLCDPaneValueBar::CLCDPaneValueBar(CDataStream& stream, CHMIPane* parent, std::span<const std::uint8_t> image,
                                   std::uint8_t background, CLCDIndexFrmDraw3p* drawer)
    : CHMIPaneCtrlHolder(stream, parent), m_image(image), m_background(background), m_drawer(drawer)
{
    HMIBuildContext().pane = this;
}

void CLCDPaneValueBar::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneCtrlHolder::ReadProperties(stream);
    SetRects(GetSizeRect(), GetSizeRect());
}

int CLCDPaneValueBar::ValueEnd()
{
    CHMIControl* control = GetControl();
    if (control == nullptr) {
        return m_full.left;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetStepRange(lo, hi);
    // An empty range would divide by zero, so the value ends at the left edge and the bar shows as
    // empty.
    if (hi == lo) {
        return m_full.left;
    }
    const std::int64_t span = static_cast<std::int64_t>(m_full.right) - m_full.left;
    // A linear map in 64-bit: with range 0..100 over a full rectangle from 2 to 130, value 25
    // gives 2 + 25 × 128 / 100 = 34.
    return static_cast<int>(m_full.left + (static_cast<std::int64_t>(GetValueIndex()) - lo) * span / (hi - lo));
}

void CLCDPaneValueBar::DrawSelf(CHMIGraphPort& port)
{
    DrawBar(port);
    const int x = ValueEnd();
    // Nothing is erased when the value reaches the right edge or the rectangle is empty.
    if (x < m_full.right && m_full.left < m_full.right && m_full.top < m_full.bottom) {
        port.SetColors(m_background, m_background);
        port.FillRectXY(x, m_full.top, m_full.right, m_full.bottom);
    }
}

void CLCDPaneValueBarH::DrawBar(CHMIGraphPort& port)
{
    const int mode = GetBarMode();
    if (CLCDIndexFrmDraw3p* drawer = GetDrawer(); drawer != nullptr) {
        (void)drawer->SetIndex(mode);
        drawer->DrawFrameAndInside(port, GetBarRect());
        return;
    }
    if (!GetImage().empty()) {
        port.MoveTo(0, 0);
        // The image stacks one pane-high picture per mode: mode 2 of a 14-row pane starts at row
        // 28.
        port.DrawImageRows(GetImage().data(), mode * Height(), Height());
    }
}

// ---- the send bar --------------------------------------------------------------------------

CLCDPaneVBarSendH::CLCDPaneVBarSendH(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBarH(stream, parent, {}, 0, nullptr)
{
}

void CLCDPaneVBarSendH::ReadProperties(CHMIPaneStream& stream)
{
    // Calls the holder's ReadProperties directly, skipping CLCDPaneValueBar's, whose whole-pane
    // rectangles would be replaced here anyway.
    CHMIPaneCtrlHolder::ReadProperties(stream);
    const SRect16 inner = Inset(GetSizeRect(), 2);
    SetRects(inner, inner);
    // There is no second segment until a sized subclass sets one.
    m_second = {0, 0, 0, 0};
}

void CLCDPaneVBarSendH::DrawBar(CHMIGraphPort& port)
{
    if (CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        objects->frameDrawers.lblueQS.Draw(port, GetSizeRect());
    }
    const int mode = GetBarMode();
    (void)m_first.SetIndex(mode);
    m_first.DrawFrameAndInside(port, GetFullRect());
    // The second segment is drawn only when it is non-empty, so a plain send bar draws one
    // segment.
    if (m_second.left < m_second.right && m_second.top < m_second.bottom) {
        (void)m_secondDrawer.SetIndex(mode);
        m_secondDrawer.DrawFrameAndInside(port, m_second);
    }
}

CLCDCrsVBarSendH::CLCDCrsVBarSendH(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneVBarSendH(stream, parent), CLCDCursorFrame(this, this), CLCDMouseTracker(this), m_on(this), m_point(&m_on)
{
    SetTargetCursor(this);
    SetMargins({-2, -4, 2, 4});
    HMIBuildContext().pane = this;
}

int CLCDCrsVBarSendH::GetBarMode()
{
    // While the send is off, the bar shows mode 0 whatever the send point is.
    if (m_on.GetCache() == 0) {
        return 0;
    }
    switch (m_point.GetCache()) {
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

void CLCDCrsVBarSendH::OnTrackStarted()
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    // A control-click resets to the default and ends tracking at once only if the reset happened;
    // otherwise the drag starts from the current value.
    if (keys != nullptr && keys->IsHostControlDown() && ResetToDefault()) {
        EndTracking(HMIMouseState().pressLocal);
    } else {
        LCDMouseDragStartValue() = GetValueIndex();
    }
    FocusOwnerPane();
}

bool CLCDCrsVBarSendH::TrackTo(SPoint16 local)
{
    CHMIControl* control = GetControl();
    const SRect16& full = GetFullRect();
    // With no control or a zero-width bar, the move is accepted but nothing changes.
    if (control == nullptr || full.right <= full.left) {
        return true;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetStepRange(lo, hi);
    const std::int64_t dx = local.x - HMIMouseState().pressLocal.x;
    // The drag distance is scaled to the range: with range 0..256 over 128 pixels, 10 pixels to
    // the right adds 20 to the start value.
    std::int32_t value = static_cast<std::int32_t>(LCDMouseDragStartValue() +
                                                   dx * (static_cast<std::int64_t>(hi) - lo) / (full.right - full.left));
    SetValue(value);
    return true;
}

CLCDCrsVBarSendHSized::CLCDCrsVBarSendHSized(CDataStream& stream, CHMIPane* parent, std::int16_t width,
                                             std::int16_t height, std::int16_t split)
    : CLCDCrsVBarSendH(stream, parent), m_split(split)
{
    SetSize(width, height);
}

void CLCDCrsVBarSendHSized::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneVBarSendH::ReadProperties(stream);
    const SRect16& inner = GetFullRect();
    // The second segment runs from the split column to the inner right edge; the first still
    // covers the whole inner rectangle.
    SetSecondSegment({m_split, inner.top, inner.right, inner.bottom});
}

void CLCDCrsVBarSendHSized::DrawBar(CHMIGraphPort& port)
{
    CLCDCrsVBarSendH::DrawBar(port);
    const std::uint8_t pen = GetBackColor() == kMarkOnDarkBack ? kMarkDark : kMarkLight;
    port.SetPenColor(pen);
    const int below = Height();
    // One-pixel-wide marks at the split column, two rows tall, just above the pane and just below
    // its height.
    port.FillRectXY(m_split, -2, m_split + 1, 0);
    port.FillRectXY(m_split, below, m_split + 1, below + 2);
}
