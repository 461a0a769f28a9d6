/*
 * Level meter panes. The base pane takes its meter slot from the layout record and reads levels
 * through its listener. When no meter is attached it falls back to the manager's empty meter.
 * Bitmap meters turn levels into lit rows of a segment image and remember the rows, peak and over
 * flag they last drew. On a level change they redraw only the band of rows that changed, clipped
 * to it. The over lamp is redrawn on its own. Lamp panes map the level to a state or a lit flag,
 * and redraw only when that changes.
 */
#include "console/meter/CLCDPaneLvMeter.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterGraphics.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/runtime/CDataStream.h"

#include <algorithm>

namespace {

const CLevelMeterSegImg* SegOf(const CLevelMeterGraphics& g, ELvMeterSeg seg)
{
    switch (seg) {
    // Each kind picks its own segment image; a value outside the enum gives null.
    case ELvMeterSeg::kVS: return &g.segVS;
    case ELvMeterSeg::kVM: return &g.segVM;
    case ELvMeterSeg::kVL: return &g.segVL;
    case ELvMeterSeg::kVL_BBC: return &g.segVL_BBC;
    case ELvMeterSeg::kVL_NORDIC: return &g.segVL_NORDIC;
    case ELvMeterSeg::kGrVS: return &g.segGrVS;
    case ELvMeterSeg::kGrVM: return &g.segGrVM;
    case ELvMeterSeg::kGrVSS: return &g.segGrVSS;
    }
    return nullptr;
}

// Rows first..first+count-1 of an image at (x, y).
void DrawRows(CHMIGraphPort& port, const std::uint8_t* image, int x, int y, int first, int count)
{
    // A bar that is fully lit or fully dark passes a count of 0 for one half, and that half draws
    // nothing.
    if (count <= 0) {
        return;
    }
    port.MoveTo(x, y);
    port.DrawImageRows(image, first, count);
}

// The vertical 3-slice of a frame image stretched to rows at (x, y).
void DrawFrame(CHMIGraphPort& port, const std::uint8_t* frame, int x, int y, int rows)
{
    if (frame == nullptr) {
        return;
    }
    port.MoveTo(x, y);
    port.DrawImageStretchV(frame, rows, 0, 0);
}

// The device rect of bar rows top..bottom (exclusive) of a pane.
SRect16 BandRect(const CHMIGraphPort& port, const CHMIPane& pane, int barY, int top, int bottom)
{
    // The band spans the whole pane width and is shifted down by the bar's y. The port origin then
    // moves it into device coordinates.
    const SRect16 band{0, static_cast<std::int16_t>(barY + top), pane.Width(), static_cast<std::int16_t>(barY + bottom)};
    return OffsetRectByPoint16(band, PackPoint16(port.Origin()));
}

} // namespace

// ---- CLCDPaneLvMeter ------------------------------------------------------------

CLCDPaneLvMeter::CLCDPaneLvMeter(CDataStream& stream, CHMIPane* parent, bool readsSlot) : CHMIPane(stream, parent)
{
    if (readsSlot) {
        // Panes built with readsSlot false, such as CLCDPaneLevelIndi, read no slot from their
        // record.
        m_recordSlot = HMIReadS16(stream);
    }
}

CLCDPaneLvMeter::CLCDPaneLvMeter(CHMIPane* parent, std::uint32_t position) : CHMIPane(GetZeroStream(), parent)
{
    const SPoint16 at = UnpackPoint16(position);
    // Code-built panes have no record, so they read from the zero stream and take their position
    // from the packed point.
    MoveTo(at.x, at.y);
}

void CLCDPaneLvMeter::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t slot)
{
    CHMIPane::WriteRecord(builder, x, y);
    // The slot goes after the base record, in the order the stream constructor reads it back.
    builder.S16(slot);
}

void CLCDPaneLvMeter::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // The slot read from the record reaches the listener only here, after the base properties.
    m_listener.SetMeterIndex(m_recordSlot);
}

SLvMeterLevels CLCDPaneLvMeter::GetLevels() const
{
    const CLevelMeter* meter = m_listener.GetMeter();
    if (meter == nullptr) {
        CLevelMeterManager* manager = GetLevelMeterManager();
        // Without its own meter the pane reads the manager's empty meter. With no manager it
        // reports all-zero levels.
        meter = manager != nullptr ? &manager->GetEmptyMeter() : nullptr;
    }
    if (meter == nullptr) {
        return {};
    }
    return {meter->GetSnapshot(), meter->GetPeak(), meter->IsOverLit()};
}

void CLCDPaneLvMeter::DrawSelf(CHMIGraphPort& port)
{
    DrawBackground(port);
    DrawLevel(port);
    DrawOver(port);
}

// ---- CLCDPaneLvMeterBmp -----------------------------------------------------------

CLCDPaneLvMeterBmp::CLCDPaneLvMeterBmp(CDataStream& stream, CHMIPane* parent, ELvMeterKind kind)
    : CLCDPaneLvMeter(stream, parent), m_geometry(LvMeterGeometry(kind))
{
    // The size comes from the kind's geometry.
    SetSize(m_geometry.width, m_geometry.height);
}

CLCDPaneLvMeterBmp::CLCDPaneLvMeterBmp(CHMIPane* parent, std::uint32_t position, ELvMeterKind kind)
    : CLCDPaneLvMeter(parent, position), m_geometry(LvMeterGeometry(kind))
{
    SetSize(m_geometry.width, m_geometry.height);
}

const CLevelMeterSegImg* CLCDPaneLvMeterBmp::Seg() const
{
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    // Null when the graphics are not loaded; every drawing path checks for this.
    return graphics != nullptr ? SegOf(*graphics, m_geometry.seg) : nullptr;
}

int CLCDPaneLvMeterBmp::BarRows() const
{
    const CLevelMeterSegImg* seg = Seg();
    // No segment image means 0 rows, which makes every changed band empty.
    return seg != nullptr ? seg->Height() : 0;
}

int CLCDPaneLvMeterBmp::LevelToRows(std::uint16_t level) const { return LvMeterLevelToRows(m_geometry.law, level); }

const std::uint8_t* CLCDPaneLvMeterBmp::GetFrameImage() const
{
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    // A frameWidth of 0 means the kind has no frame.
    return graphics != nullptr && m_geometry.frameWidth != 0 ? graphics->GetFrameImage(m_geometry.frameWidth)
                                                             : nullptr;
}

void CLCDPaneLvMeterBmp::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneLvMeter::ReadProperties(stream);
    // Syncs the drawn state to the meter once the slot is known. Without this the first
    // OnLevelChanged would compare against stale values.
    TakeLevels();
}

// Records levels as rows without drawing; OnLevelChanged compares new levels with these.
void CLCDPaneLvMeterBmp::TakeLevels()
{
    const SLvMeterLevels levels = GetLevels();
    m_drawnRows = LevelToRows(levels.snapshot);
    m_drawnPeak = LevelToRows(levels.peak);
    m_drawnOver = levels.over;
}

void CLCDPaneLvMeterBmp::GetChangedBand(int oldRows, int newRows, int oldPeak, int newPeak, int& top,
                                        int& bottom) const
{
    // Bar rows counted from the top: a level of n rows changes at row h - n,
    // a peak of p rows is the one row h - p.
    const int h = BarRows();
    // Starting with top at h and bottom at 0 leaves the band empty until a change is taken.
    top = h;
    bottom = 0;
    const auto take = [&](int first, int end) {
        top = std::min(top, first);
        bottom = std::max(bottom, end);
    };
    if (oldRows != newRows) {
        // Example: h is 100, old rows 30, new rows 45. The band covers bar rows 55 to 70,
        // whichever way the level moved.
        take(h - std::max(oldRows, newRows), h - std::min(oldRows, newRows));
    }
    if (oldPeak != newPeak) {
        // Both peak rows are repainted, so the old peak is erased and the new one drawn. A peak of
        // 0 rows has no row.
        for (int peak : {oldPeak, newPeak}) {
            if (peak > 0) take(h - peak, h - peak + 1);
        }
    }
    if (top >= bottom) {
        // No change leaves a zero-height band.
        top = bottom = 0;
    }
}

void CLCDPaneLvMeterBmp::OnLevelChanged()
{
    const SLvMeterLevels levels = GetLevels();
    const int rows = LevelToRows(levels.snapshot);
    const int peak = LevelToRows(levels.peak);
    if (rows != m_drawnRows || peak != m_drawnPeak) {
        int top = 0;
        int bottom = 0;
        GetChangedBand(m_drawnRows, rows, m_drawnPeak, peak, top, bottom);
        // The new values must be stored before drawing, because DrawLevel reads m_drawnRows and
        // m_drawnPeak.
        m_drawnRows = rows;
        m_drawnPeak = peak;
        DrawOnOwnPort([&](CHMIGraphPort& port) {
            SPortClipSave clip;
            // DrawLevel paints the whole bar, but the clip limits the pixels to the changed band.
            clip.ClipToRect(port, BandRect(port, *this, m_geometry.bar.y, top, bottom));
            DrawLevel(port);
        });
    }
    // The over lamp is tracked separately from the bar and redrawn in full when it flips.
    if (levels.over != m_drawnOver) {
        m_drawnOver = levels.over;
        DrawOnOwnPort([&](CHMIGraphPort& port) { DrawOver(port); });
    }
}

void CLCDPaneLvMeterBmp::DrawBar(CHMIGraphPort& port, int rows)
{
    const CLevelMeterSegImg* seg = Seg();
    if (seg == nullptr) {
        return;
    }
    const int h = seg->Height();
    const int x = m_geometry.bar.x;
    const int y = m_geometry.bar.y;
    // Example: h is 100 and rows is 30. Upper-image rows 0 to 69 are drawn at y, and lower-image
    // rows 70 to 99 at y plus 70. The dark part sits above the lit part.
    const int lit = std::clamp(rows, 0, h);
    DrawRows(port, seg->GetUpper(), x, y, 0, h - lit);
    DrawRows(port, seg->GetLower(), x, y + h - lit, h - lit, lit);
}

// ---- level meters ------------------------------------------------------------------

void CLCDPaneLvMeterBmpV::DrawBackground(CHMIGraphPort& port)
{
    const std::uint8_t* frame = GetFrameImage();
    const SLvMeterGeometry& g = Geometry();
    // One frame covers the over lamp area, overRows plus 4 tall. The second runs from 2 rows above
    // the bar to the pane bottom.
    DrawFrame(port, frame, 0, 0, g.overRows + 4);
    DrawFrame(port, frame, 0, g.bar.y - 2, Height() - g.bar.y + 2);
}

void CLCDPaneLvMeterBmpV::DrawLevel(CHMIGraphPort& port)
{
    DrawBar(port, m_drawnRows);
    const CLevelMeterSegImg* seg = Seg();
    if (seg == nullptr || m_drawnPeak <= 0) {
        return;
    }
    const int h = seg->Height();
    // A peak taller than the bar is pinned to row 0. The single peak row comes from the lit image.
    const int row = h - std::min(m_drawnPeak, h);
    DrawRows(port, seg->GetLower(), Geometry().bar.x, Geometry().bar.y + row, row, 1);
}

void CLCDPaneLvMeterBmpV::DrawOver(CHMIGraphPort& port)
{
    const SLvMeterGeometry& g = Geometry();
    const CLevelMeterSegImg* seg = Seg();
    if (seg == nullptr || g.overRows <= 0) {
        return;
    }
    // Shows the lit image's rows while over is set, otherwise the unlit rows.
    DrawRows(port, m_drawnOver ? seg->GetLower() : seg->GetUpper(), g.over.x, g.over.y, 0, g.overRows);
}

// ---- gain reduction ------------------------------------------------------------------

void CLCDPaneLvMeterBmpGrV::DrawBackground(CHMIGraphPort& port) { DrawFrame(port, GetFrameImage(), 0, 0, Height()); }

// Gain-reduction meters draw no peak row.
void CLCDPaneLvMeterBmpGrV::DrawLevel(CHMIGraphPort& port) { DrawBar(port, m_drawnRows); }

void CLCDPaneLvMeterBmpGrV::GetChangedBand(int oldRows, int newRows, int /*oldPeak*/, int /*newPeak*/, int& top,
                                           int& bottom) const
{
    const int h = BarRows();
    // Peaks are ignored here. If only the peak changed, top equals bottom and the clip is empty.
    top = h - std::max(oldRows, newRows);
    bottom = h - std::min(oldRows, newRows);
}

// ---- code-built small meters ------------------------------------------------------------

CLCDPaneLvMeterVS::CLCDPaneLvMeterVS(CHMIPane* parent, std::uint32_t position, std::int32_t slot)
    : CLCDPaneLvMeterVS(parent, position, slot, ELvMeterKind::kVS)
{
}

CLCDPaneLvMeterVS::CLCDPaneLvMeterVS(CHMIPane* parent, std::uint32_t position, std::int32_t slot, ELvMeterKind kind)
    : CLCDPaneLvMeterBmpV(parent, position, kind)
{
    // With no record there is no ReadProperties to set the slot. It is set here, and the drawn
    // rows are synced to the meter.
    SetSlot(slot);
    TakeLevels();
}

CLCDPaneLvMeterVSF::CLCDPaneLvMeterVSF(CHMIPane* parent, std::uint32_t position, std::int32_t slot)
    : CLCDPaneLvMeterVS(parent, position, slot, ELvMeterKind::kVSF)
{
}

// ---- lamps -----------------------------------------------------------------------------

CLCDPaneLevelIndi::CLCDPaneLevelIndi(CDataStream& stream, CHMIPane* parent) : CLCDPaneLvMeter(stream, parent, false)
{
    // The lamp is a kSize square.
    SetSize(kSize, kSize);
}

CLCDPaneLevelIndi::CLCDPaneLevelIndi(CHMIPane* parent, std::uint32_t position) : CLCDPaneLvMeter(parent, position)
{
    SetSize(kSize, kSize);
}

int CLCDPaneLevelIndi::LevelToState(std::uint16_t snapshot) noexcept
{
    // State 0 is silence, 1 is below the yellow level, 2 is below full scale, and 3 is at or above
    // full scale.
    if (snapshot == 0) return 0;
    if (snapshot < kYellowLevel) return 1;
    if (snapshot < CLevelMeter::kFullScale) return 2;
    return 3;
}

void CLCDPaneLevelIndi::SetSlot(std::int32_t slot)
{
    // Setting the same slot again changes nothing and draws nothing.
    if (slot == m_slot) {
        return;
    }
    m_slot = slot;
    CLCDPaneLvMeter::SetSlot(slot);
    // The state is worked out from the new slot's meter before the redraw request.
    m_state = LevelToState(GetLevels().snapshot);
    RequestRedraw();
}

void CLCDPaneLevelIndi::DrawState(CHMIGraphPort& port) const
{
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    if (graphics != nullptr) {
        // The lamp image stacks its states kSize rows apart, so state 2 draws rows 2 times kSize
        // onward.
        DrawRows(port, graphics->GetLampImage(), m_lampAt.x, m_lampAt.y, m_state * kSize, kSize);
    }
}

void CLCDPaneLevelIndi::DrawSelf(CHMIGraphPort& port)
{
    // A negative slot leaves the lamp undrawn.
    if (m_slot >= 0) {
        DrawState(port);
    }
}

void CLCDPaneLevelIndi::OnLevelChanged()
{
    const int state = LevelToState(GetLevels().snapshot);
    // Only a change of state repaints the lamp.
    if (state == m_state) {
        return;
    }
    m_state = state;
    DrawOnOwnPort([this](CHMIGraphPort& port) { DrawState(port); });
}

CLCDPaneClipIndi::CLCDPaneClipIndi(CDataStream& stream, CHMIPane* parent) : CLCDPaneLvMeter(stream, parent) {}

void CLCDPaneClipIndi::DrawLamp(CHMIGraphPort& port) const
{
    const std::uint8_t* image = GetImage();
    if (image == nullptr) {
        return;
    }
    // The image holds two lamps stacked, unlit first, then lit. Each lamp's height is half of
    // header word 1.
    const int h = CLevelMeterSegImg::HeaderWord(image, 1) / 2;
    DrawRows(port, image, 0, 0, m_lit ? h : 0, h);
}

void CLCDPaneClipIndi::DrawSelf(CHMIGraphPort& port) { DrawLamp(port); }

void CLCDPaneClipIndi::OnLevelChanged()
{
    const bool lit = GetLevels().over;
    // Only a change of the over flag repaints the lamp.
    if (lit == m_lit) {
        return;
    }
    m_lit = lit;
    DrawOnOwnPort([this](CHMIGraphPort& port) { DrawLamp(port); });
}

CLCDPaneClipIndi1::CLCDPaneClipIndi1(CDataStream& stream, CHMIPane* parent) : CLCDPaneClipIndi(stream, parent)
{
    // The clip lamp is a square of the graphics' lamp size.
    SetSize(CLevelMeterGraphics::kLampSize, CLevelMeterGraphics::kLampSize);
}

const std::uint8_t* CLCDPaneClipIndi1::GetImage() const
{
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    // Without graphics there is no image, and DrawLamp draws nothing.
    return graphics != nullptr ? graphics->GetClipImage() : nullptr;
}
