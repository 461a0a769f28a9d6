/*
 * Builds the compressor and gate overview strips and the small panes inside them. Each strip reads
 * its channel index from the layout record and aims its own target server and name listener at
 * that channel. In ReadProperties it installs that server as the current strip target while its
 * layout script builds the content. That lets the miniature graphs and the gate type box pick up
 * the strip's channel, and lets the last-built level meter be given the strip's meter slot. The ON
 * button face is a picture generated at compile time from a glyph function.
 */
#include "console/screens/dynamics/DynOverview.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/meter/CLevelMeterListener.h"
#include "console/screens/channel/ChEditGraphs.h"
#include "console/screens/dynamics/DynPopups.h"

#include <string>

namespace {

// ---- the ON face -------------------------------------------------------------------------------

constexpr int kFaceWidth = 21;
// Height of one face state; the picture stacks the off state in rows 0-12 and the on state in rows
// 13-25.
constexpr int kFaceState = 13;

// "ON" in 4 x 5 strokes: an O and an N side by side, centred.
constexpr bool OnGlyph(int x, int y)
{
    constexpr int left = 6;
    constexpr int top = 4;
    const int dx = x - left;
    const int dy = y - top;
    if (dy < 0 || dy >= 5) {
        return false;
    }
    // The O is a 4 x 5 outline. The glyph spans x 6-14 and y 4-8, leaving 6 columns on each side
    // of the 21-wide face and 4 rows above and below.
    if (dx >= 0 && dx < 4) { // O
        return dx == 0 || dx == 3 || dy == 0 || dy == 4;
    }
    if (dx >= 5 && dx < 9) { // N
        const int nx = dx - 5;
        // Right and left stems plus a diagonal. For dy = 0..4 the formula gives nx = 0, 1, 2, 3,
        // 3, joining the top left to the bottom right.
        return nx == 0 || nx == 3 || nx == dy * 3 / 4 + (dy > 0 ? 1 : 0) - (dy == 4 ? 1 : 0);
    }
    return false;
}

constexpr auto kOnFace = lcd_picture::MakePicture<kFaceWidth, 2 * kFaceState>(true, [](int x, int row) {
    const bool on = row >= kFaceState;
    const int y = row % kFaceState;
    // The outer ring of pixels is the border, then glyph pixels, then the fill, each with a
    // different colour index for the off and on halves.
    if (y == 0 || x == 0 || y == kFaceState - 1 || x == kFaceWidth - 1) {
        return static_cast<std::uint8_t>(on ? 13 : 10);
    }
    if (OnGlyph(x, y)) {
        return static_cast<std::uint8_t>(on ? 0 : 13);
    }
    return static_cast<std::uint8_t>(on ? 59 : 72);
});
constexpr SHMIPackedImage kOnFaceImage{kOnFace};

void CentreCross(CHMIGraphPort& port, int width, int height)
{
    port.SetColors(kLCDColorGraphGrid, kLCDColorNone);
    // The cross sits at pixel 8 on both axes whatever the pane size.
    port.DrawLine(0, 8, width - 1, 8);
    port.DrawLine(8, 0, 8, height - 1);
}

} // namespace

const SHMIPackedImage& DynOverviewOnFace() noexcept { return kOnFaceImage; }

// ---- strips -----------------------------------------------------------------------------------------

CDynPaneOvChStrip::CDynPaneOvChStrip(CDataStream& stream, CHMIPane* parent, bool gate)
    : CHMIPane(stream, parent), m_index(HMIReadU8(stream) % CLCDWinPopupGCOvView::kCells), m_gate(gate)
{
    (void)m_target.Set(CTargetCh::kCh, m_index);
    m_name.SetFixed(true);
    (void)m_name.SetTarget(CTargetCh::kCh, m_index);
    const SPoint16 at = CLCDWinPopupGCOvView::GetCellPosition(m_index);
    SetRect({at.x, at.y, static_cast<std::int16_t>(at.x + dyn_overview::kStripWidth),
             static_cast<std::int16_t>(at.y + dyn_overview::kStripHeight)});
}

void CDynPaneOvChStrip::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t index)
{
    CHMIPane::WriteRecord(builder, x, y);
    // The index is written after the base record, the same order the constructor reads it in.
    builder.U8(index);
}

void CDynPaneOvChStrip::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    CTargetChServer* previous = GetTargetChVServer();
    // Panes built in the nested scope take their channel from the current strip target, so the
    // previous one must be restored afterwards for panes built later.
    SetTargetChVServer(&m_target);
    {
        const CHMIBuildContextScope nested;
        (void)BuildFromLayoutScript();
    }
    SetTargetChVServer(previous);
    if (CLevelMeterListener* meter = CLevelMeterListener::GetLastConstructed(); meter != nullptr) {
        // Slot is the section's base plus the channel index, e.g. gate strip 3 gets 80 + 3 = 83.
        // This relies on the meter being the last listener the content constructed.
        m_meterSlot = (m_gate ? dyn_overview::kGateGrSlot : dyn_overview::kCompGrSlot) + m_index;
        meter->SetMeterIndex(m_meterSlot);
    }
}

const CHMILayout* CDynPaneOvChStrip::GetLayoutScript() const
{
    const CDynamicsScreens* screens = CDynamicsScreens::Get();
    if (screens == nullptr) {
        return nullptr;
    }
    return m_gate ? screens->GetGateStripLayout() : screens->GetCompStripLayout();
}

void CDynPaneOvChStrip::DrawSelf(CHMIGraphPort& port)
{
    // A negative colour cache falls back to colour 0.
    const int colour = m_name.GetCache() >= 0 ? m_name.GetCache() : 0;
    port.SetColors(colour, colour);
    port.EraseRectXY(0, 0, dyn_overview::kStripWidth, 16);
    port.EraseRectXY(0, 16, dyn_overview::kStripWidth, 28);
    port.SetColors(kLCDColorStripBack, kLCDColorStripBack);
    port.EraseRectXY(0, 29, dyn_overview::kStripWidth, dyn_overview::kStripHeight);
    const SLCDFonts* fonts = GetLCDFonts();
    // The background bands are drawn even when no fonts are available; only the text is skipped.
    if (fonts == nullptr) {
        return;
    }
    port.SetColors(kLCDColorBrightText, kLCDColorNone);
    port.SetFont(fonts->font14p);
    port.MoveTo(18, 2);
    // Channel numbers are shown starting from 1.
    port.DrawStringCentered(std::to_string(m_index + 1).c_str());
    port.SetFont(fonts->font5x9pl);
    port.SetColors(kLCDColorTextOnLight, kLCDColorNone);
    port.MoveTo(19, 18);
    port.DrawStringCentered(m_name.GetText().c_str());
    // Only compressor strips get the section label.
    if (!m_gate) {
        port.MoveTo(7, 49);
        port.DrawString("COMP");
    }
    port.MoveTo(12, 88);
    port.DrawString("GR");
    port.MoveTo(9, 121);
    port.DrawString("THR");
    port.SetColors(kLCDColorLine, kLCDColorNone);
    port.FrameRectXY(8, 62, 28, 82);
}

// ---- miniature curves ---------------------------------------------------------------------------------

CCompOvPaneCompGraph::CCompOvPaneCompGraph(CDataStream& stream, CHMIPane* parent)
    : CChEditPaneGraphComp(stream, parent, GetTargetChVServer())
{
}

// Replaces the full grid with a single cross, which suits the small pane.
void CCompOvPaneCompGraph::DrawDecoration(CHMIGraphPort& port) { CentreCross(port, Width(), Height()); }

CGateOvPaneGateGraph::CGateOvPaneGateGraph(CDataStream& stream, CHMIPane* parent)
    : CChEditPaneGraphGate(stream, parent, GetTargetChVServer())
{
}

void CGateOvPaneGateGraph::DrawDecoration(CHMIGraphPort& port) { CentreCross(port, Width(), Height()); }

// ---- the gate type box ------------------------------------------------------------------------------------

CGateOvPaneGateType::CGateOvPaneGateType(CDataStream& stream, CHMIPane* parent) : CHMIPaneCtrlHolder(stream, parent)
{
    SetSize(22, 7);
}

const char* CGateOvPaneGateType::TypeText(std::int32_t type) noexcept
{
    switch (type) {
    case dyn_popup::kGate: return "GATE";
    case dyn_popup::kDucking: return "DUCK";
    case dyn_popup::kExpander: return "EXP";
    default: return "";
    }
}

void CGateOvPaneGateType::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorInfoBack, kLCDColorInfoBack);
    port.EraseRect(GetSizeRect());
    const SLCDFonts* fonts = GetLCDFonts();
    CHMIControl* control = GetControl();
    // Without fonts or a control the box stays blank after the erase.
    if (fonts == nullptr || control == nullptr) {
        return;
    }
    port.SetFont(fonts->font5x9pl);
    port.SetColors(kLCDColorTextOnLight, kLCDColorNone);
    port.MoveTo(Width() / 2, -1);
    // An unknown raw type draws the empty string.
    port.DrawStringCentered(TypeText(control->GetRaw()));
}
