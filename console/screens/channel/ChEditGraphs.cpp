/*
 * Channel-edit display pieces. Graph panes keep an off-screen image of their curve and recompute
 * it only when their parameter set is dirty or the pane size changes. The GATE/COMP overview popup
 * lays out 32 channel cells in two rows and keeps the cursor in step with the selected channel.
 * The file also has an EQ band header pane, ratio and knee value formatters, and a tracker that
 * turns meter-point parameters into a main-meter position.
 */
#include "console/screens/channel/ChEditGraphs.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/surface/CUISelectedCh.h"

#include <array>
#include <memory>

namespace {

// Ratios in hundredths. Format turns index 0 (100) into 1.00:1 and index 12 (1600) into 16.0:1.
constexpr std::array<std::int32_t, 13> kRatios = {100, 112, 125, 140, 160, 180, 200, 250, 320, 400, 560, 800, 1600};
// From 1000 upwards a ratio is shown with one decimal instead of two.
constexpr std::int32_t kWideRatio = 1000;
// Knee values 1 to 9 show as SOFT1 to SOFT9.
constexpr int kMaxKnee = 9;

// Overview cells: 16 to a row, a gap after every 8.
constexpr int kCellsPerRow = 16;
// Example: cell 9 is column 9 of row 0, at x = 30 + 40*9 + 6 = 396.
constexpr int kCellPitch = 40;
constexpr int kGroupGap = 6;
constexpr int kRowPitch = 158;
constexpr SPoint16 kCellOffset{9, 46};
constexpr SPoint16 kCellSize{37, 153};

// Rounds non-negative halves upward: 2.5 gives 3.
int RoundHalfUp(double value) { return static_cast<int>(value + 0.5); }

} // namespace

// ---- graphs ---------------------------------------------------------------------------------

void CChEditGraphPrms::SetPrm(int index, std::int32_t value)
{
    // Out-of-range indexes and unchanged values are ignored, so only a real change marks the graph
    // dirty.
    if (index < 0 || index >= m_count || m_values[index] == value) {
        return;
    }
    m_values[index] = value;
    m_dirty = true;
}

std::int32_t CChEditGraphPrms::GetPrm(int index) const
{
    // Out-of-range indexes read as 0.
    return index >= 0 && index < m_count ? m_values[index] : 0;
}

// Fractions 0 to 1 map to pixels with y flipped so that 0 is at the bottom. Example: width 100,
// height 50, fx 0.5, fy 0.2 gives (49, 40).
SPoint16 MapGraphPoint(const SRect16& rect, double fx, double fy)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    return {static_cast<std::int16_t>(RoundHalfUp(width * fx) - 1),
            static_cast<std::int16_t>(height - RoundHalfUp(height * fy))};
}

// The image is first sized to the pane as constructed; DrawSelf resizes it once the pane is
// placed.
CChEditPaneGraph::CChEditPaneGraph(CDataStream& stream, CHMIPane* parent, CChEditGraphPrms& prms,
                                   CTargetChServer* server)
    : CHMIPaneRect(stream, parent), CTargetChListener(server), CPrmListener(static_cast<CHMIPane*>(this)),
      m_image(PackPoint16(Width(), Height())), m_prms(prms)
{
}

void CChEditPaneGraph::DrawSelf(CHMIGraphPort& port)
{
    // A size measured from the parent is known only once the pane is placed.
    if (m_image.Device1().Width() != Width() || m_image.Device1().Height() != Height()) {
        // A resize discards the curve, so the graph is forced to recompute.
        m_image.Resize(Width(), Height());
        m_prms.SetDirty(true);
    }
    // The curve is recomputed and redrawn only when dirty; otherwise the cached image is reused.
    if (m_prms.IsDirty()) {
        m_prms.Compute();
        m_image.SetColors(kLCDColorLine, kLCDColorGraphBack);
        m_image.EraseRectXY(0, 0, Width(), Height());
        m_prms.DrawCurve(m_image);
        m_prms.SetDirty(false);
    }
    // Background fill and decoration first, then the cached curve is copied on top in the curve
    // colour.
    port.SetPenColor(m_backColor);
    port.FillRect(GetSizeRect());
    DrawDecoration(port);
    port.SetColors(m_curveColor, kLCDColorNone);
    m_image.CopyRectTo(GetSizeRect(), port, {0, 0});
}

void CChEditPaneGraph::Refresh()
{
    // Redraws only when Update reports true.
    if (Update()) {
        RequestRedraw();
    }
}

// ---- the GATE/COMP overview -------------------------------------------------------------------

CLCDWinPopupGCOvView::CLCDWinPopupGCOvView(CDataStream& stream)
    : CLCDWindowPopup(stream), CUITargetChCrsSync(GetSelectedCh(), this)
{
}

CHMIPane* CLCDWinPopupGCOvView::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The unique_ptr owns the window while it is built, and ownership then passes to the caller.
    auto window = std::make_unique<CLCDWinPopupGCOvView>(stream);
    window->Build();
    return window.release();
}

SPoint16 CLCDWinPopupGCOvView::GetCellPosition(int cell)
{
    // Cells run 16 to a row, and rows go upward: cell 20 is column 4 of row 1, at (190, 8).
    const int column = cell % kCellsPerRow;
    const int x = 30 + kCellPitch * column + kGroupGap * (column / 8);
    const int y = 166 - kRowPitch * (cell / kCellsPerRow);
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

SRect16 CLCDWinPopupGCOvView::GetCellRect(int cell)
{
    // Example: cell 0 sits at (30, 166), so its rect is (39, 212) to (76, 365).
    const SPoint16 p = GetCellPosition(cell);
    const auto left = static_cast<std::int16_t>(p.x + kCellOffset.x);
    const auto top = static_cast<std::int16_t>(p.y + kCellOffset.y);
    return {left, top, static_cast<std::int16_t>(left + kCellSize.x), static_cast<std::int16_t>(top + kCellSize.y)};
}

CTargetCh CLCDWinPopupGCOvView::GetCellTarget(int cell)
{
    // Cells outside 0 to kCells-1 give a default target.
    return cell >= 0 && cell < kCells ? CTargetCh(CTargetCh::kCh, cell) : CTargetCh{};
}

void CLCDWinPopupGCOvView::OnOpened()
{
    // Base open first, then the cursor is placed on the current target channel.
    CLCDWindowPopup::OnOpened();
    CUITargetChCrsSync::OnTargetChanged();
}

void CLCDWinPopupGCOvView::OnFocusChanged(CHMICursor* cursor)
{
    CLCDWindowPopup::OnFocusChanged(cursor);
    // Moving focus selects the channel under the cursor.
    SelectUnderCursor();
}

// ---- EQ band header -------------------------------------------------------------------------

CChEditPaneEqBandHeader::CChEditPaneEqBandHeader(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_label(HMIReadRef<const char>(stream))
{
    // Read in the order that WriteRecord writes: label, handler, band. The two must stay in step.
    SetEqBandHandler(HMIReadRef<CUIEqBandHandler>(stream));
    SetEqBand(HMIReadS8(stream));
}

void CChEditPaneEqBandHeader::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::int16_t width, std::int16_t height, const char* label,
                                          CUIEqBandHandler* owner, std::int8_t band)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    // Label, owner and band follow the rect record that the constructor reads first.
    builder.Str(label).Ref(owner).S8(band);
}

void CChEditPaneEqBandHeader::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    // The selected-band state is refreshed after the base properties are read.
    UpdateSelBandState();
}

void CChEditPaneEqBandHeader::DrawSelf(CHMIGraphPort& port)
{
    const SRect16 r = GetSizeRect();
    // Frame first, then a fill inset by one pixel so that the frame stays visible; the label is
    // centred at y 5.
    port.SetColors(kLCDColorLine, kLCDColorEqBandHeader);
    port.FrameRect(r);
    port.SetPenColor(kLCDColorEqBandHeader);
    port.FillRectXY(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    if (m_label != nullptr) {
        SetLCDPaneTextStyle(port);
        port.SetColors(kLCDColorTextOnLight, kLCDColorNone);
        port.MoveTo((r.left + r.right) / 2, 5);
        port.DrawStringCentered(m_label);
    }
}

// ---- value texts ----------------------------------------------------------------------------

std::int32_t GetCompRatioValue(std::int32_t index) noexcept
{
    // An index outside the table gives 0, which Format shows as INF:1.
    return index >= 0 && index < static_cast<std::int32_t>(kRatios.size()) ? kRatios[static_cast<std::size_t>(index)]
                                                                           : 0;
}

void CUIValueFrmtChEditRatio::Format(std::int32_t value, std::span<char> buffer) const
{
    const std::int32_t ratio = GetCompRatioValue(value);
    // Example: index 3 gives 140, shown as 1.40:1.
    if (ratio == 0) {
        Print(buffer, "INF:1");
    } else if (ratio < kWideRatio) {
        Print(buffer, "%d.%02d:1", ratio / 100, ratio % 100);
    } else {
        // Example: 1600 gives 16 and (0)/10 = 0, shown as 16.0:1.
        Print(buffer, "%2d.%1d:1", ratio / 100, (ratio % 100) / 10);
    }
}

// Width is reserved for the widest text, 99.9:1.
int CUIValueFrmtChEditRatio::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "99.9:1"); }

void CUIValueFrmtChEditKnee::Format(std::int32_t value, std::span<char> buffer) const
{
    // 0 shows HARD, 1 to 9 show SOFTn, and any other value shows an empty text.
    if (value == 0) {
        Print(buffer, "HARD");
    } else if (value >= 1 && value <= kMaxKnee) {
        Print(buffer, "SOFT%d", value);
    } else {
        Print(buffer, "%s", "");
    }
}

int CUIValueFrmtChEditKnee::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "SOFT9"); }

const CUIValueFrmtChEditRatio& ChEditRatioFormatter() noexcept
{
    // Each formatter is built once, on first use, and then shared.
    static const CUIValueFrmtChEditRatio formatter;
    return formatter;
}

const CUIValueFrmtChEditKnee& ChEditKneeFormatter() noexcept
{
    static const CUIValueFrmtChEditKnee formatter;
    return formatter;
}

// ---- the channel display's main meter ---------------------------------------------------------

CChDispMainMeterPos::CPointListener::CPointListener(CChDispMainMeterPos& owner, prm::Address address)
    : m_owner(owner)
{
    (void)BindAddress(address);
}

void CChDispMainMeterPos::CPointListener::OnValueChanged()
{
    // The base handler runs first, then the owner recomputes its position.
    CPrmListenerSys::OnValueChanged();
    m_owner.UpdatePosition();
}

CChDispMainMeterPos::CChDispMainMeterPos()
    : CTargetChListener(GetSelectedCh()), m_input(*this, kInputPoint), m_output(*this, kOutputPoint)
{
    // Sets the initial position from the current parameter values.
    UpdatePosition();
}

void CChDispMainMeterPos::UpdatePosition()
{
    const CTargetChServer* server = GetServer();
    // A value not listed below keeps the previous position.
    int position = m_position;
    if (server != nullptr && server->IsOutputKind()) {
        // Output kinds read the output point: 1 gives 2, 2 gives 3, 4 gives 5. Input kinds read
        // the input point: 0 gives 1, 6 gives 3, 7 gives 4.
        switch (m_output.Read()) {
        case 1: position = 2; break;
        case 2: position = 3; break;
        case 4: position = 5; break;
        default: break;
        }
    } else {
        switch (m_input.Read()) {
        case 0: position = 1; break;
        case 6: position = 3; break;
        case 7: position = 4; break;
        default: break;
        }
    }
    // Listeners are told only when the position actually changes.
    if (position != m_position) {
        m_position = position;
        OnPositionChanged();
    }
}
