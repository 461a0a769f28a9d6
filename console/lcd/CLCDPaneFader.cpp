/*
 * Draws a fader pane as background, then level mark, then knob, and turns presses and drags into
 * new control indices. ApplyGeometry sets the pictures and rectangles of a sized kind. The axis
 * classes then derive the travel length in ReadProperties, and ValueToOffset maps an index in the
 * control's step range onto that length. A press goes through BeginDrag, which records the
 * starting index. Each later tracking step calls Drag, which hands the distance moved to DragBy.
 * The pan variants replace the level with a bar from the centre and draw their own backgrounds.
 */
#include "console/lcd/CLCDPaneFader.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIMouse.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIValueFormatterObjects.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kWidthMask = 0x37FF; // format bits 14-15 and flag bit 11 cleared

// Reads a little-endian 16-bit value from bytes at and at + 1 of the packed image's header.
std::uint16_t HalfWord(const SHMIPackedImage& image, std::size_t at)
{
    return static_cast<std::uint16_t>(image.bytes[at] | (image.bytes[at + 1] << 8));
}

// Width is the first header half-word with the mask applied; height is the unmasked second
// half-word.
std::int32_t ImageWidth(const SHMIPackedImage& image) { return HalfWord(image, 0) & kWidthMask; }
std::int32_t ImageHeight(const SHMIPackedImage& image) { return HalfWord(image, 2); }

} // namespace

// ---- CLCDPaneFader ----------------------------------------------------------------------

CLCDPaneFader::CLCDPaneFader(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneCtrlHolder(stream, parent), CLCDMouseTracker(this)
{
}

// Runs from a constructor body after the axis base exists, so IsHorizontal already answers for the
// axis. The travel length set later in ReadProperties uses m_travel and m_extent, so it is right
// only once this has run. A kind without a background function leaves m_background null, and
// DrawBackground then only erases the travel.
void CLCDPaneFader::ApplyGeometry(const SLCDFaderGeometry& geometry)
{
    SetSize(geometry.width, geometry.height);
    m_knob = &geometry.knob();
    m_background = geometry.background != nullptr ? &geometry.background() : nullptr;
    // For a vertical kind with a 15 x 22 knob this is 22; for a horizontal kind with a 6 x 12 knob
    // it is 6.
    m_extent = IsHorizontal() ? ImageWidth(*m_knob) : ImageHeight(*m_knob);
    m_travel = geometry.travel;
    m_level = geometry.level;
}

// Level and knob are drawn after the background so they sit on top of it.
void CLCDPaneFader::DrawSelf(CHMIGraphPort& port)
{
    DrawBackground(port);
    DrawKnob(port);
}

void CLCDPaneFader::OnControlChanged(std::int32_t index)
{
    CLCDPaneCtrlHolder::OnControlChanged(index);
    Redraw();
}

// The travel rectangle is held in pane coordinates, so it is shifted by the pane's absolute origin
// before being compared with the point.
bool CLCDPaneFader::HitTest(SPoint16 point)
{
    const SPoint16 origin = GetAbsOrigin();
    const SRect16 travel{static_cast<std::int16_t>(m_travel.left + origin.x),
                         static_cast<std::int16_t>(m_travel.top + origin.y),
                         static_cast<std::int16_t>(m_travel.right + origin.x),
                         static_cast<std::int16_t>(m_travel.bottom + origin.y)};
    return IsVisible() && PtInRect16(travel, point);
}

void CLCDPaneFader::DrawBackground(CHMIGraphPort& port)
{
    if (m_background != nullptr) {
        port.MoveTo(0, 0);
        port.DrawImage(m_background->bytes.data());
        return;
    }
    // Without a picture, only the travel rectangle is cleared, not the whole pane.
    port.SetBackColor(GetBackColor());
    port.EraseRect(m_travel);
}

void CLCDPaneFader::DrawKnobAt(CHMIGraphPort& port, SPoint16 knob)
{
    if (m_knob != nullptr) {
        port.MoveTo(knob.x, knob.y);
        port.DrawImage(m_knob->bytes.data());
    }
}

// Without a control, lo, hi and index all stay 0, and ValueToOffset returns 0 for that
// single-value range.
SPoint16 CLCDPaneFader::GetKnobPosition()
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::int32_t index = 0;
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->GetStepRange(lo, hi);
        index = GetValueIndex();
    }
    return ValueToPosition(index, lo, hi);
}

void CLCDPaneFader::DrawKnob(CHMIGraphPort& port)
{
    const SPoint16 knob = GetKnobPosition();
    // The level goes first so the knob picture covers it where they overlap.
    DrawLevel(port, knob);
    DrawKnobAt(port, knob);
}

std::int32_t CLCDPaneFader::ValueToOffset(std::int32_t index, std::int32_t lo, std::int32_t hi, std::int32_t travel)
{
    if (lo == hi) {
        return 0;
    }
    // The product is taken in 64 bits so a large travel times index span cannot overflow. Example:
    // travel 127, range 0..254, index 127 gives 127 x 127 / 254 = 63.
    const auto offset = static_cast<std::int32_t>(static_cast<std::int64_t>(travel) * (index - lo) / (hi - lo));
    return std::min(std::max(offset, 0), m_travelLength);
}

SPoint16 CLCDPaneFader::PressPoint() { return HMIMouseState().pressLocal; }

void CLCDPaneFader::BeginDrag(bool horizontal)
{
    const SPoint16 press = PressPoint();
    CHMIKeyManager* keys = GetCurrentKeyManager();
    // ResetToDefault is called only while host control is down. If it returns false, the press is
    // handled as a normal one.
    if (keys != nullptr && keys->IsHostControlDown() && ResetToDefault()) {
        EndTracking(press);
    } else {
        const SPoint16 knob = GetKnobPosition();
        const std::int32_t at = horizontal ? press.x : press.y;
        const std::int32_t start = horizontal ? knob.x : knob.y;
        // The knob's far edge still counts: a press one pixel past it drags.
        if (at < start || at > start + m_extent) {
            EndTracking(press);
        } else {
            // The drag works from this index; each later move is measured from the press point,
            // not from the previous move.
            m_startIndex = GetValueIndex();
        }
    }
    FocusOwnerPane();
}

void CLCDPaneFader::DragBy(std::int32_t moved) { SetDraggedIndex(*this, m_startIndex, moved, m_travelLength); }

// ---- horizontal and vertical -------------------------------------------------------------

void CLCDPaneFaderH::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneFader::ReadProperties(stream);
    // Example for the 160 x 19 pan fader: travel 11..150 with a 12-wide knob gives 150 - 11 - 12 =
    // 127.
    SetTravelLength(GetTravelRect().right - GetTravelRect().left - GetKnobExtent());
}

SPoint16 CLCDPaneFaderH::ValueToPosition(std::int32_t index, std::int32_t lo, std::int32_t hi)
{
    const SRect16& travel = GetTravelRect();
    const std::int32_t offset = ValueToOffset(index, lo, hi, GetTravelLength());
    return {static_cast<std::int16_t>(travel.left + offset), travel.top};
}

void CLCDPaneFaderH::DrawLevel(CHMIGraphPort& port, SPoint16 knob)
{
    const SRect16& level = GetLevelRect();
    // The level reaches the knob's right edge, so the knob covers its own part of the fill.
    const int end = knob.x + GetKnobExtent();
    if (end > level.left && level.bottom > level.top) {
        port.SetPenColor(GetLevelColor());
        port.FillRectXY(level.left, level.top, end, level.bottom);
    }
}

bool CLCDPaneFaderH::Drag(SPoint16 point)
{
    // Moving right of the press point raises the index.
    DragBy(point.x - PressPoint().x);
    return true;
}

void CLCDPaneFaderV::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneFader::ReadProperties(stream);
    // Example for the 31 x 160 fader: travel 5..154 with a 22-high knob gives 154 - 5 - 22 = 127.
    SetTravelLength(GetTravelRect().bottom - GetTravelRect().top - GetKnobExtent());
}

SPoint16 CLCDPaneFaderV::ValueToPosition(std::int32_t index, std::int32_t lo, std::int32_t hi)
{
    const SRect16& travel = GetTravelRect();
    // The index is mirrored so the top of the range gives offset 0. With range 0..127 and travel
    // 5..154, index 127 puts the knob at y 5, and index 0 puts it at y 132, whose 22 rows end at
    // 154.
    const std::int32_t offset = ValueToOffset(hi + lo - index, lo, hi, GetTravelLength());
    return {travel.left, static_cast<std::int16_t>(travel.top + offset)};
}

void CLCDPaneFaderV::DrawLevel(CHMIGraphPort& port, SPoint16 knob)
{
    const SRect16& level = GetLevelRect();
    const int below = knob.y + GetKnobExtent();
    // A zero-width level rectangle, as in the GEQ kinds, draws nothing. Example for the 31 x 160
    // fader: knob at y 5 gives a line at x 15 from y 27 to 142.
    if (level.right > level.left && below < level.bottom) {
        port.SetPenColor(GetLevelColor());
        port.DrawLine(level.left, below, level.left, level.bottom - 1);
    }
}

bool CLCDPaneFaderV::Drag(SPoint16 point)
{
    // Moving up from the press point raises the index, matching the mirrored mapping.
    DragBy(PressPoint().y - point.y);
    return true;
}

// ---- the GEQ band fader with the cursor ------------------------------------------------

CLCDCrsFaderGEqVM::CLCDCrsFaderGEqVM(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsFader<CLCDPaneFaderGEqVM>(stream, parent), CLCDSubDispPrmDraw(nullptr, &UIValueFormatters().db01)
{
    SetAttached(this);
    CLCDSubDispPrmDraw::SetHolder(this);
}

void CLCDCrsFaderGEqVM::DrawName(CHMIGraphPort& port)
{
    // With no caption, only the unit and the name are drawn.
    if (const char* label = GetCaption(); label != nullptr) {
        port.DrawString(label);
    }
    port.DrawString(kUnit);
    port.DrawString(kName);
}

// ---- pan faders -------------------------------------------------------------------------

CLCDCrsFaderPanH::CLCDCrsFaderPanH(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneFaderH(stream, parent), CLCDCursorFrame(this, this)
{
    SetTargetCursor(this);
    // Records read after this one that look at the build context find this pane.
    HMIBuildContext().pane = this;
}

void CLCDCrsFaderPanH::DrawLevel(CHMIGraphPort& port, SPoint16 knob)
{
    const SRect16& level = GetLevelRect();
    // Example for the 160 x 19 pan fader: level 16..143 gives centre 79. A knob at x 100 fills x
    // 79..100 on rows 9..10, and a knob at x 79 fills nothing.
    const int centre = (level.left + level.right) / 2;
    const int left = std::min<int>(knob.x, centre);
    const int right = std::max<int>(knob.x, centre);
    if (left < right && level.bottom > level.top) {
        port.SetPenColor(GetLevelColor());
        port.FillRectXY(left, level.top, right, level.bottom);
    }
}

CLCDCrsFaderPanHS::CLCDCrsFaderPanHS(CDataStream& stream, CHMIPane* parent) : CLCDCrsFaderPanH(stream, parent)
{
    ApplyGeometry(kLCDFaderPanHS);
}

void CLCDCrsFaderPanHS::DrawBackground(CHMIGraphPort& port)
{
    port.MoveTo(0, 0);
    // The second picture is chosen only when the back colour equals kAltBackColor.
    port.DrawImage(lcd_fader::BackPanHS(GetBackColor() == kAltBackColor).bytes.data());
}

CLCDCrsFaderPanHM::CLCDCrsFaderPanHM(CDataStream& stream, CHMIPane* parent) : CLCDCrsFaderPanH(stream, parent)
{
    ApplyGeometry(kLCDFaderPanHM);
}

void CLCDCrsFaderPanHM::DrawBackground(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    // L and R stand outside the travel rectangle, so the erase that follows leaves them.
    port.MoveTo(-1, 4);
    port.DrawChar('L');
    port.MoveTo(Width() - 8, 4);
    port.DrawChar('R');
    // The centre mark reuses the text pen colour set by the text style.
    const int textPen = port.GetPenColor();

    port.SetBackColor(GetBackColor());
    port.EraseRect(GetTravelRect());
    port.SetPenColor(textPen);
    port.DrawLine(kCentreX, 0, kCentreX, 18);

    // The groove: the level rectangle grown by one, capped at both ends.
    const SRect16& level = GetLevelRect();
    // For level {16, 9, 143, 10} the groove is {15, 8, 144, 11}. The caps stand at x 15 and x 142,
    // and the three coloured lines run on rows 8, 9 and 10 between them.
    const SRect16 groove{static_cast<std::int16_t>(level.left - 1), static_cast<std::int16_t>(level.top - 1),
                         static_cast<std::int16_t>(level.right + 1), static_cast<std::int16_t>(level.bottom + 1)};
    const std::uint8_t* cap = lcd_fader::PanHMCap().bytes.data();
    port.MoveTo(groove.left, groove.top);
    port.DrawImageRows(cap, 0, 3);
    port.MoveTo(groove.right - 2, groove.top);
    port.DrawImageRows(cap, 3, 3);
    constexpr std::uint8_t kGrooveColors[] = {64, 0, 71};
    for (int i = 0; i < 3; ++i) {
        port.SetPenColor(kGrooveColors[i]);
        port.DrawLine(groove.left + 2, groove.top + i, groove.right - 2, groove.top + i);
    }
}
