/*
 * Draws the header panes of the source select popups: the source box, which shows the channel an
 * insert-point parameter names, and the signal-flow diagram of the selected unit. Each pane's
 * Rebind points its listener at the selected unit's parameter address, and ReadProperties and
 * OnTargetChanged call it before anything reads the value. The source box then points its name
 * listener at the chosen channel (FollowSource) and redraws. The diagram draws the common feed
 * arrow, asks GetInsertText whether to add the insert loop, and lets DrawUnitLabel fill the unit
 * box.
 */
#include "console/screens/select/CLCDPaneSelSrc.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/rack/InsertPoints.h"

#include <array>
#include <cstdio>

namespace {

constexpr SPoint16 kSourcePen{9, 8};
constexpr SPoint16 kSourceName{55, 4};
// Characters in a unit name: DrawFxUnitLabel's buffer adds one for the terminator, and the FX
// diagram's name listener is built with it.
constexpr int kNameLength = 12;
constexpr prm::Address kNameStep = 256;

// snprintf truncates to the 16-byte buffer and always terminates it. The text is centred on the
// box's middle x, dy below its top; for kUnitBox {97, 0, 223, 40} that x is 160.
void DrawNumberedLabel(CHMIGraphPort& port, const SRect16& box, const char* format, int number, int dy)
{
    std::array<char, 16> text{};
    (void)std::snprintf(text.data(), text.size(), format, number);
    DrawSelText(port, (box.left + box.right) / 2, box.top + dy, text.data(), true);
}

} // namespace

// Without draw objects, the port keeps the font it already has.
void UseSelLabelFont(CHMIGraphPort& port)
{
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font14pl);
    }
}

void DrawSelText(CHMIGraphPort& port, int x, int y, const char* text, bool centred)
{
    port.MoveTo(x, y);
    if (centred) {
        port.DrawStringCentered(text);
    } else {
        port.DrawString(text);
    }
}

// The unit is zero-based, so unit 0 is labelled "FX1". The name line at top + 24 appears only when
// FxUnitName succeeds and gives a non-empty name.
void DrawFxUnitLabel(CHMIGraphPort& port, const SRect16& box, int unit)
{
    DrawNumberedLabel(port, box, "FX%d", unit + 1, 6);
    std::array<char, kNameLength + 1> name{};
    if (FxUnitName(name, unit) && name[0] != '\0') {
        DrawSelText(port, (box.left + box.right) / 2, box.top + 24, name.data(), true);
    }
}

// ---- CLCDPaneSelSrc -----------------------------------------------------------------------------

CLCDPaneSelSrc::CLCDPaneSelSrc(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CPrmListenerChName(static_cast<CHMIPane*>(this))
{
}

// Rebind must come before FollowSource, so the source is read from the unit selected now. No
// redraw is requested here.
void CLCDPaneSelSrc::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    Rebind();
    FollowSource();
}

// When the source names no channel, the name listener keeps its previous target.
void CLCDPaneSelSrc::FollowSource()
{
    CTargetCh target;
    if (GetSource(target)) {
        (void)SetTarget(target.GetKind(), target.GetIndex());
    }
}

void CLCDPaneSelSrc::OnSourceChanged()
{
    FollowSource();
    RequestRedraw();
}

// Rebinding first makes OnSourceChanged read the newly selected unit's source, not the old one.
void CLCDPaneSelSrc::OnTargetChanged()
{
    Rebind();
    OnSourceChanged();
}

void CLCDPaneSelSrc::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorTitleBack);
    port.EraseRect(GetSizeRect());
    UseSelLabelFont(port);
    port.MoveTo(kSourcePen.x, kSourcePen.y);
    CTargetCh target;
    // Without a source, only "NONE" is drawn at the pen position.
    if (!GetSource(target)) {
        port.DrawString("NONE");
        return;
    }
    DrawChNameBox(port, *this, kSourcePen, port.Font());
    DrawTargetChLabel(port, *this, kSourceName, GetStripColor(), port.Font());
}

bool CLCDPaneSelSrcFx::GetSource(CTargetCh& target)
{
    // The FX and external-insert boxes pass true here, and the GEQ box passes false.
    target = InsertPointTarget(m_source.Read(), true);
    return target.IsValid();
}

void CLCDPaneSelSrcFx::Rebind() { (void)m_source.BindAddress(SelectedFxSourceAddress()); }

bool CLCDPaneSelSrcGeq::GetSource(CTargetCh& target)
{
    target = InsertPointTarget(m_source.Read(), false);
    return target.IsValid();
}

void CLCDPaneSelSrcGeq::Rebind() { (void)m_source.BindAddress(SelectedGeqSourceAddress()); }

bool CLCDPaneSelSrcExtIns::GetSource(CTargetCh& target)
{
    target = InsertPointTarget(m_source.Read(), true);
    return target.IsValid();
}

void CLCDPaneSelSrcExtIns::Rebind() { (void)m_source.BindAddress(SelectedExtInsSourceAddress()); }

// ---- CLCDPaneSelSrcInfo -------------------------------------------------------------------------

CLCDPaneSelSrcInfo::CLCDPaneSelSrcInfo(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CPrmListener(static_cast<CHMIPane*>(this))
{
}

// Only binds the listener; the first draw waits for the pane's normal redraw.
void CLCDPaneSelSrcInfo::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    Rebind();
}

void CLCDPaneSelSrcInfo::OnTargetChanged()
{
    Rebind();
    RequestRedraw();
}

void CLCDPaneSelSrcInfo::DrawSelf(CHMIGraphPort& port)
{
    // The feed runs down x = 43 from py to 61, then right to px + 73, ending in a triangle whose
    // tip is at px + 80. With the default point (10, 19), the line stops at 83 and the tip is at
    // 90.
    const SPoint16 arrow = GetArrowPoint();
    const int px = arrow.x;
    const int py = arrow.y;
    port.SetColors(kLCDColorText, kLCDColorBackground);
    port.EraseRect(GetSizeRect());
    UseSelLabelFont(port);
    // The feed from the source box into the unit's input.
    port.VLine(43, py, 61);
    port.HLine(44, py, px + 73);
    port.FillTriangle({static_cast<std::int16_t>(px + 74), static_cast<std::int16_t>(py - 6)},
                      {static_cast<std::int16_t>(px + 74), static_cast<std::int16_t>(py + 6)},
                      {static_cast<std::int16_t>(px + 80), static_cast<std::int16_t>(py)});
    std::string text;
    // When the unit is inserted, the main line is broken around the unit box. The return leaves at
    // 240 - px, runs to x = 273, and drops to an arrowhead pointing down at y 58.
    if (GetInsertText(text)) {
        // The signal path through the insert point and the return into it.
        port.HLine(0, 62, 120);
        port.HLine(200, 62, Width() - 1);
        port.FillRectXY(42, 61, 46, 65);
        port.HLine(240 - px, py, 273);
        port.VLine(273, py, 52);
        port.FillTriangle({267, 52}, {279, 52}, {273, 58});
        port.FillRectXY(272, 61, 276, 65);
    } else {
        port.HLine(0, 62, 43);
    }
    // The text is tested on its own because FX fills in "SEND/RETURN" while returning false: no
    // loop is drawn, but the label still is.
    if (!text.empty()) {
        DrawSelText(port, 160, 57, text.c_str(), true);
    }
    // The unit box is erased last, so it covers any line that reaches into it.
    port.SetBackColor(kLCDColorListBack);
    port.EraseRect(kUnitBox);
    DrawUnitLabel(port, kUnitBox);
}

void CLCDPaneSelSrcInfoStereo::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneSelSrcInfo::DrawSelf(port);
    port.SetColors(kLCDColorText, kLCDColorBackground);
    DrawSelText(port, 86, 5, "L");
    DrawSelText(port, 86, 25, "R");
    DrawSelText(port, 225, 5, "L");
    DrawSelText(port, 225, 25, "R");
}

// The L input row is y 9 and the R row is y 29, matching the L and R labels at y 5 and 25. With x
// 0, the arrow tip lands at x 80.
SPoint16 CLCDPaneSelSrcInfoStereo::GetArrowPoint() { return {0, static_cast<std::int16_t>(IsSecondInput() ? 29 : 9)}; }

CLCDPaneSelSrcInfoFx::CLCDPaneSelSrcInfoFx(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneSelSrcInfoStereo(stream, parent), m_name(kNameLength, kNameStep, this)
{
}

bool CLCDPaneSelSrcInfoFx::GetInsertText(std::string& text)
{
    const std::int32_t source = Read();
    // The AUX-output test must come before the kNone test, so a send/return source shows its label
    // without the insert loop.
    if (insert_point::IsAuxOutput(source)) {
        text = "SEND/RETURN";
        return false;
    }
    if (source == insert_point::kNone) {
        text.clear();
        return false;
    }
    text = "FX INSERT";
    return true;
}

void CLCDPaneSelSrcInfoFx::DrawUnitLabel(CHMIGraphPort& port, const SRect16& box)
{
    DrawFxUnitLabel(port, box, GetTargetFxServer().GetTarget());
}

// Two bindings: the selected input's source for the diagram, and the target unit's name parameter
// for the unit label.
void CLCDPaneSelSrcInfoFx::Rebind()
{
    (void)BindAddress(SelectedFxSourceAddress());
    (void)m_name.BindAddress(prm::MakeAddress(prm::kBlockFx, GetTargetFxServer().GetTarget(), 0, prm::kUnitName));
}

// Input index 1 is the second (R) input, so the arrow ends on the lower row.
bool CLCDPaneSelSrcInfoFx::IsSecondInput() { return SelectedFxInput() == 1; }

bool CLCDPaneSelSrcInfoGeq::GetInsertText(std::string& text)
{
    if (Read() == insert_point::kNone) {
        text.clear();
        return false;
    }
    text = "GEQ INSERT";
    return true;
}

void CLCDPaneSelSrcInfoGeq::DrawUnitLabel(CHMIGraphPort& port, const SRect16& box)
{
    // One-based like the FX label, but drawn lower, at top + 15, because there is no name line.
    DrawNumberedLabel(port, box, "GEQ%d", GetTargetGeqServer().GetTarget() + 1, 15);
}

void CLCDPaneSelSrcInfoGeq::Rebind() { (void)BindAddress(SelectedGeqSourceAddress()); }

bool CLCDPaneSelSrcInfoExtIns::GetInsertText(std::string& text)
{
    // Always true, so the external-insert diagram always shows the insert loop.
    text = "EXT INSERT";
    return true;
}

void CLCDPaneSelSrcInfoExtIns::DrawUnitLabel(CHMIGraphPort& port, const SRect16& box)
{
    DrawNumberedLabel(port, box, "EXT FX%d", GetTargetExtInsServer().GetTarget() + 1, 15);
}

// This pane listens to the insert's enable switch rather than to its source, so Read here returns
// the enable value.
void CLCDPaneSelSrcInfoExtIns::Rebind() { (void)BindAddress(SelectedExtInsEnableAddress()); }

void CLCDPaneSelSrcInfoExtIns::OnEnableChanged()
{
    // A non-zero enable passes the change on to the inherited handler.
    if (Read() != 0) {
        CLCDPaneSelSrcInfo::OnValueChanged();
        return;
    }
    // The popup goes with this pane: nothing is touched after the request.
    if (auto* window = dynamic_cast<CHMIWindow*>(GetRoot()); window != nullptr) {
        (void)window->RequestClose();
    }
}
