/*
 * Builds the layout streams and draw scripts of the channel display's centre pages, and defines
 * the panes those streams create. The CChDispPages constructor writes every stream into one owned
 * SData block. It writes the centre page first: the input, HPF and 4-band EQ blocks, the AUX and
 * MTX send frames and the direct-out box. BuildOutputPages then writes the shared EQ frame, the
 * delay group and the AUX, MAIN and MTX output pages. Each page is registered with
 * SetChDispCenterPage under modes 1 to 4, and the destructor clears all four. Send frames and
 * holders read their holder and half layouts back through CChDispPages::Get(), and every included
 * layout is written before any layout that includes it.
 */
#include "console/screens/chdisplay/ChDispPages.h"

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/chdisplay/ChDispDelay.h"
#include "console/screens/chdisplay/ChDispFrom.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CUIDialValueConverter.h"
#include "console/lcd/CLCDPaneValueBar.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeterListener.h"
#include "console/hmi/CHMICursor.h"
#include "console/surface/CChDispPaneEqBandHolder.h"
#include "console/surface/CUICtrlLock.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace {

using S = std::int16_t;

// Lock groups used by the send and pan rows, in the order Lock writes them: channel group, then
// bus group.
constexpr std::uint8_t kChannelGroup = 10;
constexpr std::uint8_t kBusGroup = 8;
// Default value that SetCtrlDefaultCmd gives every send-level bar.
constexpr std::int32_t kLevelDefault = 97;
// Buses per holder column in ChDispHolderRect. With 4, a column has two pair holders. With 2, a
// column has one.
constexpr int kAuxPerColumn = 4;
constexpr int kMtxPerColumn = 2;
// Meter slot shared by the overload lamp and the two silent meter panes.
constexpr std::int16_t kOverloadSlot = 76;
// The frames' cell grid: AUX is two columns of two pairs, MTX one row of two.
constexpr int kAuxGridBottom = 185;
// The MTX frame ends on the same y as the middle line DrawSelf draws at 100, so that line becomes
// its bottom edge.
constexpr int kMtxGridBottom = 100;
// Column divider of the holder grid. Column 0 holders start at x 3 and column 1 holders at 82 (79
// + 3), so 81 falls between them.
constexpr int kGridColumnX = 81;
// Cursor frames of dials that also cover their value box: below, to the right.
constexpr std::int8_t kDialOverBoxBelowShape = 0;
constexpr std::int8_t kDialOverBoxShape = 4;

// Labels of the direct-out point value box, terminated by nullptr.
constexpr const char* kDirectOutPoints[] = {"PRE PHASE", "PRE EQ", "PRE FADER", "POST FADER", nullptr};
// Constant-initialised, so the formatter already exists when the centre layout stores its address.
constinit const CUIValueFormatterStr kDirectOutFormatter{kDirectOutPoints};

// The page's own frequency axis of the 4-band graph.
CEQFreqAxis& Eq4Axis()
{
    // A function-local static: every 4-band graph shares this one axis, created on first use.
    static CEQFreqAxis axis;
    return axis;
}

// Ends a layout or a draw script and builds it.
template <class Built, class Builder>
void Finish(Built& built, Builder& b)
{
    // Closes the outermost scope. Any Children() scope must already have been closed by its own
    // End.
    b.End();
    b.BuildInto(built);
}

void Lock(CHMILayoutBuilder& b, std::uint8_t channelGroup, std::uint8_t busGroup)
{
    // Appended right after the control it is meant for. The channel group is written before the
    // bus group.
    b.Add<MakeCtrlLockCmd>(&CUICtrlLockSelCh::Make).U8(channelGroup).U8(busGroup);
}

SHMICtrlRecord SelCh(int param)
{
    // The writer captures param by value, so the record can be written long after SelCh returns.
    return {&CUICtrlPrmSelCh::Create, [param](CHMILayoutBuilder& b) { CUICtrlPrmSelCh::WriteRecord(b, param); }};
}

// One row with a send level: the bus row and its send bar. A bar whose
// control brings its own lock gets none from the stream.
template <class Row>
void SendRow(CHMILayout& layout, const SHMICtrlRecord& control, const char* caption,
             CLCDCursorAttachment::Factory subDisplay, bool streamLock)
{
    CHMILayoutBuilder b;
    // The row pane spans the holder's width and one half of its height, and the send bar becomes
    // its child.
    b.Add<Row>(S{0}, S{0}, ch_disp::kHolderWidth, ch_disp::kHalfHeight).Children();
    b.Element(&CLCDCrsVBarSendHS::Create);
    // Places the bar at (6, 23) inside the row.
    control.Write(b, S{6}, S{23});
    b.Add<SetCtrlStepperCmd>(&UIValueSteppers().fineLevel);
    b.Add<LayoutCmdAttachCursorObject>(subDisplay).Str(caption).Ref(&UIValueFormatters().level);
    // The first two margins undo the bar's offset of (6, 23), so the cursor frame reaches back to
    // the row's corner.
    b.Add<LayoutCmdCursorMargins>(S{-6}, S{-23}, S{4}, S{6});
    // FROM rows pass false and get no lock here.
    if (streamLock) Lock(b, kChannelGroup, kBusGroup);
    b.Add<SetCtrlDefaultCmd>(kLevelDefault);
    // Closes the row's children. Finish then ends the layout itself.
    b.End();
    Finish(layout, b);
}

// One half of a holder: the bus row with its send level.
template <class Row>
void SendHalf(CHMILayout& layout, int param, CLCDCursorAttachment::Factory subDisplay)
{
    // The control is created by CUICtrlPrmSelChAux, but its record is written by CUICtrlPrmS.
    const SHMICtrlRecord control{&CUICtrlPrmSelChAux::Create,
                                 [param](CHMILayoutBuilder& b) { CUICtrlPrmS::WriteRecord(b, param); }};
    SendRow<Row>(layout, control, "SEND", subDisplay, true);
}

// The row of a FROM holder: the send of its source bus into the selected matrix.
template <class Row>
void FromRow(CHMILayout& layout, const char* caption)
{
    // The parameter is always the matrix send level, whatever the caption.
    const SHMICtrlRecord control{&CChDispCtrlPrmMtxFrom::Create, [](CHMILayoutBuilder& b) {
                                     CChDispCtrlPrmMtxFrom::WriteRecord(b, prm::kMtxSendLevel);
                                 }};
    SendRow<Row>(layout, control, caption, &CChEditSubDispDrawMtxFrom::Make, false);
}

// One half of a holder with a pan fader: the bus row, the fader at (16, 22) and a cursor
// attachment captioned PAN. It is always locked with the channel and bus groups.
template <class Row>
void PanHalf(CHMILayout& layout, int param, CHMIControl::Factory control, CLCDCursorAttachment::Factory subDisplay)
{
    CHMILayoutBuilder b;
    b.Add<Row>(S{0}, S{0}, ch_disp::kHolderWidth, ch_disp::kHalfHeight).Children();
    b.Add<CLCDCrsFaderPanHS>(S{16}, S{22}, control);
    CUICtrlPrmS::WriteRecord(b, param);
    b.Add<SetCtrlStepperCmd>(&UIValueSteppers().normal0);
    b.Add<LayoutCmdAttachCursorObject>(subDisplay).Str("PAN").Ref(&UIValueFormatters().pan);
    // As in SendRow, the first margins (-16, -22) undo the fader's offset so the cursor frame
    // starts at the row's corner.
    b.Add<LayoutCmdCursorMargins>(S{-16}, S{-22}, S{8}, S{5});
    Lock(b, kChannelGroup, kBusGroup);
    b.End();
    Finish(layout, b);
}

// The EQ overload lamp on the selected channel's slot, and two silent panes
// that keep the pair's slots listened to.
void OverloadLamp(CHMILayoutBuilder& b, S x)
{
    // Placed at (x, 5) on the overload slot. The x values passed match the "OL" captions drawn at
    // the same x.
    b.Add<CLCDPaneClipIndi1>(x, S{5}, kOverloadSlot);
    CUISelectedCh* selected = GetSelectedCh();
    // With no selected channel, only the lamp is written and no watched offsets are attached.
    if (selected == nullptr) return;
    // Three offsets alternate with the two silent panes. The stream's order ties each offset to
    // its neighbouring pane, so keep them interleaved as written.
    b.Add<AttachMeterOffsetCmd>(&selected->GetWatched(CUISelectedCh::kIndexOdd));
    b.Add<CChDispPaneLvMeterNone>(S{0}, S{0}, kOverloadSlot);
    b.Add<AttachMeterOffsetCmd>(&selected->GetWatched(CUISelectedCh::kIndexOddUnlinked));
    b.Add<CChDispPaneLvMeterNone>(S{0}, S{0}, kOverloadSlot);
    b.Add<AttachMeterOffsetCmd>(&selected->GetWatched(CUISelectedCh::kLinkedOrOdd));
}

// The holders of a frame: one per even bus.
template <class Holder>
void Holders(CHMILayout& layout, int buses, int perColumn)
{
    CHMILayoutBuilder b;
    // Steps by two: one holder per bus pair, identified by its even bus.
    for (int bus = 0; bus < buses; bus += 2) {
        const SRect16 r = ChDispHolderRect(bus, perColumn);
        b.Add<Holder>(r.left, r.top, static_cast<S>(r.right - r.left), static_cast<S>(r.bottom - r.top),
                      static_cast<std::uint8_t>(bus));
    }
    Finish(layout, b);
}

} // namespace

// Places a pair holder: the column is bus / perColumn, and the row is the pair within the column.
// With AUX (perColumn 4), bus 6 lands at (82, 101) and bus 2 at (3, 101). With MTX (perColumn 2),
// bus 2 lands at (82, 17). Row y 17 is just below the frame's top at 16, and row y 101 is just
// below the middle line at 100.
SRect16 ChDispHolderRect(int bus, int perColumn) noexcept
{
    const auto x = static_cast<std::int16_t>((bus / perColumn) * 79 + 3);
    const auto y = static_cast<std::int16_t>(((bus % perColumn) / 2) * 84 + 17);
    return {x, y, static_cast<std::int16_t>(x + ch_disp::kHolderWidth),
            static_cast<std::int16_t>(y + ch_disp::kHolderHeight)};
}

// === the 4-band EQ block ============================================================

void CChDispPanePrmBlkEq4g::EraseBeforeRebuild()
{
    CHMIGraphPort* port = GetGraphPort();
    // Without a graph port nothing is erased.
    if (port == nullptr) return;
    port->SetBackColor(GetBackColor());
    // Erases only inside the 2-pixel border, leaving the frame drawn.
    port->EraseRectXY(2, 2, Width() - 2, Height() - 2);
}

// Passes the shared 4-band axis to the base graph.
CChDispPaneEqGraph4::CChDispPaneEqGraph4(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneEQGraphSelCh(stream, parent, Eq4Axis())
{
}

void CChDispPaneEqGraph4::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneEQGraphSelCh::ReadProperties(stream);
    // Set after the base read so the scale takes the width the pane has at that point.
    m_scale.SetMargin(kGridMargin);
    m_scale.SetWidth(Width());
}

// The scale is drawn over the curve, with kGridLines lines across the pane.
void CChDispPaneEqGraph4::DrawOverlay(CHMIGraphPort& port) { m_scale.Draw(port, Width(), Height(), kGridLines); }

// === the 8-band graph ===============================================================

namespace {

CEQFreqAxis& Eq8Axis()
{
    static CEQFreqAxis axis;
    return axis;
}

constexpr SFillPattern kGrid8Dotted = SFillPattern::FromWord(0xAAAAAAAAu);
constexpr SFillPattern kGrid8Dashed = SFillPattern::FromWord(0x00FF00FFu);
constexpr int kGrid8Overhang = 3;
constexpr int kGrid8Rows = 8;

} // namespace

CChDispPaneEQGraph8::CChDispPaneEQGraph8(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneEQGraph8SelCh(stream, parent, Eq8Axis())
{
    // The 8-band graph always shows its band markers.
    SetShowMarkers(true);
}

void CChDispPaneEQGraph8::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneEQGraph8SelCh::ReadProperties(stream);
    // Each grid x is log(f / start) / log(span) * Width(). A frequency at the start maps to 0, and
    // one at start * span maps to Width().
    const double span = std::log(CEQFreqAxis::kDefaultSpan);
    for (std::size_t i = 0; i < kGridFreqs.size(); ++i) {
        m_gridX[i] = static_cast<int>(std::log(kGridFreqs[i] / CEQFreqAxis::kDefaultStartHz) / span * Width());
    }
    // The last line is pulled in one pixel, since the axis end maps to x = Width(), one past the
    // last column.
    m_gridX.back() -= 1;
}

void CChDispPaneEQGraph8::DrawOverlay(CHMIGraphPort& port)
{
    const int w = Width();
    const int h = Height();
    // Draws with a transparent background, so the pattern's gaps show the curve underneath.
    port.SetColors(CLCDGraphScaleDraw::kGridColor, CLCDPaneEQGraphBase::kTransparent);
    port.SetPattern(kGrid8Dotted);
    // Nine dotted rows for k = 0 to 8. The last is drawn at h - 1 so it stays inside the pane.
    // With h 161, k 1 gives y 20, k 4 gives 80 and k 8 gives 160. Each row overhangs the pane by 3
    // pixels on both sides.
    for (int k = 0; k <= kGrid8Rows; ++k) {
        const int y = k == kGrid8Rows ? h - 1 : k * h / kGrid8Rows;
        port.FillRectXY(-kGrid8Overhang, y, w + kGrid8Overhang, y + 1);
    }
    port.SetPattern(kGrid8Dashed);
    for (const int x : m_gridX) port.FillRectXY(x, 0, x + 1, h);
    // Restores the solid pattern so later drawing on this port is not dotted or dashed.
    port.SetPattern(kFillSolid);
}

// === pair holders ===================================================================

template <class Base>
CHMIPane* CChDispPaneSendHolder<Base>::BuildBusBlock(int /*bus*/, int position)
{
    // Each half is built from the shared send layout. The half at position 1 is moved down to the
    // holder's lower half.
    CHMIPane* block = this->BuildChildLayout(m_halves.send);
    if (block != nullptr && position == 1) block->MoveTo(0, ch_disp::kLowerHalfY);
    // Only AUX holders pass true for ids. The control just built gets the id kFirstSendId + bus +
    // position, so the two sends of a pair get consecutive ids.
    if (m_ids) {
        if (CHMIControl* control = HMIBuildContext().control; control != nullptr) {
            control->SetId(static_cast<std::int16_t>(ch_disp::kFirstSendId + this->GetBus() + position));
        }
    }
    return block;
}

// Builds the pan half once per pair. Its pane is not kept here.
template <class Base>
void CChDispPaneSendHolder<Base>::PreparePairBlock(int /*bus*/)
{
    (void)this->BuildChildLayout(m_halves.pan);
}

template <class Base>
int CChDispPaneSendHolder<Base>::GetSeparatorColor()
{
    // A linked pair's separator takes the strip background colour and blends into it. An unlinked
    // pair shows a line.
    return this->GetStoredMode() == CChEditPaneBusSendHolder::kLinked ? kLCDColorStripBack : kLCDColorLine;
}

template <class Base>
void CChDispPaneSendHolder<Base>::DrawSelf(CHMIGraphPort& port)
{
    Base::DrawSelf(port);
    port.SetPenColor(GetSeparatorColor());
    // The separator lies exactly on the border between the two halves.
    port.DrawLine(0, ch_disp::kHalfHeight, this->Width() - 1, ch_disp::kHalfHeight);
    SetLCDPaneTextStyle(port);
}

// Explicit instantiations for the AUX and MTX bases, the only ones the holders use.
template class CChDispPaneSendHolder<CChEditPaneAuxSendHolder>;
template class CChDispPaneSendHolder<CChEditPaneMtxSendHolder>;

// True makes BuildBusBlock number the AUX send controls.
CChDispPaneAuxSendHolder::CChDispPaneAuxSendHolder(CDataStream& stream, CHMIPane* parent)
    : CChDispPaneSendHolder(stream, parent, CChDispPages::Get()->AuxHalves(), true)
{
}

// MTX holders pass false, so their send controls keep their own ids.
CChDispPaneMtxSendHolder::CChDispPaneMtxSendHolder(CDataStream& stream, CHMIPane* parent)
    : CChDispPaneSendHolder(stream, parent, CChDispPages::Get()->MtxHalves(), false)
{
}

// === the frames =====================================================================

CChDispPaneBusSendsFrm::CChDispPaneBusSendsFrm(CDataStream& stream, CHMIPane* parent, const CHMILayout* holders,
                                               int gridBottom)
    : CChDispPaneSendsFrm(stream, parent), m_holders(holders), m_gridBottom(gridBottom)
{
}

// Base properties are read first. The holders are then built as children from the layout given at
// construction.
void CChDispPaneBusSendsFrm::ReadProperties(CHMIPaneStream& stream)
{
    CChDispPaneSendsFrm::ReadProperties(stream);
    // Without a holders layout the frame has no holders.
    if (m_holders == nullptr) return;
    CHMIPaneStream holders(m_holders);
    (void)BuildPanesFromStream(holders, this, nullptr);
}

void CChDispPaneBusSendsFrm::DrawSelf(CHMIGraphPort& port)
{
    CChDispPaneSendsFrm::DrawSelf(port);
    const SRect16 r = GetSizeRect();
    port.SetPenColor(kLCDColorLine);
    // The grid frame runs from y 16 to m_gridBottom. The line at 100 splits the AUX rows. In the
    // MTX frame it lies on the bottom edge.
    port.FrameRectXY(r.left + 2, r.top + 16, r.right - 2, r.top + m_gridBottom);
    port.DrawLine(r.left + 2, r.top + 100, r.right - 3, r.top + 100);
    // The divider stops one pixel above the frame's bottom edge.
    port.DrawLine(r.left + kGridColumnX, r.top + 16, r.left + kGridColumnX, r.top + m_gridBottom - 1);
}

CChDispPaneAuxSendsFrm::CChDispPaneAuxSendsFrm(CDataStream& stream, CHMIPane* parent)
    : CChDispPaneBusSendsFrm(stream, parent, CChDispPages::Get()->AuxHolders(), kAuxGridBottom)
{
}

CChDispPaneMtxSendsFrm::CChDispPaneMtxSendsFrm(CDataStream& stream, CHMIPane* parent)
    : CChDispPaneBusSendsFrm(stream, parent, CChDispPages::Get()->MtxHolders(), kMtxGridBottom)
{
}

// === bus rows =======================================================================

template <class Base>
void CChDispPaneSendsBG<Base>::DrawSelf(CHMIGraphPort& port)
{
    Base::DrawSelf(port);
    SetLCDPaneTextStyle(port);
    port.SetColors(this->GetPen(), this->GetBackColor());
    port.MoveTo(9, 5);
    // Bus numbers are shown from 1 (bus 0 shows "1"), centred at x 9.
    port.DrawStringCentered(std::to_string(this->GetBus() + 1).c_str());
    const CTargetCh& bus = this->GetName().GetTarget();
    // A valid target shows its strip colour behind the name, and an invalid one shows the line
    // colour.
    port.SetColors(kLCDColorText, bus.IsValid() ? bus.GetStripColor() : kLCDColorLine);
    // The name box is 57 by 16 pixels from (19, 2). The name is centred at x 47, about the box's
    // middle.
    port.EraseRectXY(19, 2, 19 + 57, 2 + 16);
    port.MoveTo(47, 5);
    port.DrawStringCentered(this->GetName().GetText().c_str());
}

template class CChDispPaneSendsBG<CChEditPaneAuxSendsBG>;
template class CChDispPaneSendsBG<CChEditPaneMtxSendsBG>;

// === the streams ====================================================================

namespace {

// The pages' streams and scripts, which the block writers below fill in.
struct SChDispPageStreams {
    // Every stream the pages use lives here, so it lives exactly as long as the CChDispPages that
    // owns it.
    CHMIDrawScriptData centreDraw, eq4Draw, outCommonDraw, outGraphDraw, outBandDraw, outDrawAux, outDrawMtx, outStyle;
    CHMILayout outCommon, outDelay, outAux, outMain, outMtx, auxAsgnMain, auxAsgnLrC, fromAux, fromMain;
    CHMILayout centre, eq4, auxSend, auxPan, mtxSend, mtxPan, auxHolders, mtxHolders;
    // These point at members of this same object, so it must stay where it is built. CChDispPages
    // holds it through a unique_ptr.
    SChDispHalfLayouts aux{&auxSend, &auxPan};
    SChDispHalfLayouts mtx{&mtxSend, &mtxPan};
};

// The EQ frame's background and the 8-band graph's frame and scale labels.
void WriteEqFrameScripts(SChDispPageStreams& d, const SLCDFrameDrawers& frames)
{
    {
        CHMIDrawScriptBuilder b;
        // The "OL" caption at x 262 sits over the overload lamp that WriteOutCommon places at the
        // same x.
        b.LCDTextStyle().TextAt(S{114}, S{12}, "8-BAND").SmallTextStyle().TextAt(S{262}, S{17}, "OL");
        Finish(d.outCommonDraw, b);
    }
    {
        CHMIDrawScriptBuilder b;
        b.FrameDraw(&frames.blueS1, SRect16{0, 0, 270, 182}).Pen(kLCDColorLine).Fill(SRect16{2, 2, 268, 180});
        b.SmallTextStyle().Pen(kLCDColorDimText);
        // Frequency labels along the graph's foot at y 170, placed at fixed x positions.
        const std::array<std::pair<S, const char*>, 10> freqs = {{{4, "20"}, {36, "50"}, {58, "100"}, {81, "200"},
                                                                  {113, "500"}, {141, "1k"}, {164, "2k"},
                                                                  {196, "5k"}, {219, "10k"}, {238, "20k"}}};
        for (const auto& [x, text] : freqs) b.TextAt(x, S{170}, text);
        // Gain labels every 20 pixels from y 4. They are mirrored top to bottom, with "0" at index
        // 4 (y 84) in the middle.
        const std::array<std::pair<S, const char*>, 9> gains = {{{255, "20"}, {256, "15"}, {256, "10"}, {260, "5"},
                                                                 {260, "0"}, {260, "5"}, {256, "10"}, {256, "15"},
                                                                 {255, "20"}}};
        for (std::size_t i = 0; i < gains.size(); ++i) {
            b.TextAt(gains[i].first, static_cast<S>(4 + 20 * i), gains[i].second);
        }
        Finish(d.outGraphDraw, b);
    }
}

// The band columns' frame and row letters.
void WriteBandColumnsScript(SChDispPageStreams& d, const SLCDFrameDrawers& frames)
{
    CHMIDrawScriptBuilder b;
    b.FrameDraw(&frames.blueS1, SRect16{0, 0, 270, 118})
        .Colors(kLCDColorCaptionText, kLCDColorInfoBack)
        .SmallTextStyle()
        .Erase(SRect16{2, 2, 267, 116})
        .CharAt(S{2}, S{51}, 'Q')
        .CharAt(S{3}, S{75}, 'F')
        .CharAt(S{2}, S{99}, 'G')
        .Pen(kLCDColorLine);
    // Separators of the Q, F and G rows in the band columns' label strip.
    for (const S y : {S{20}, S{44}, S{68}, S{92}}) b.HLine(S{2}, y, S{11});
    b.VLine(S{12}, S{2}, S{115});
    // Seven lines at x 44 to 236, step 32. Bands are placed at 13 + 32 * band, so each line falls
    // just before a band from the second on.
    for (S x = 44; x <= 236; x = static_cast<S>(x + 32)) b.VLine(x, S{2}, S{19});
    Finish(d.outBandDraw, b);
}

// The AUX and MTX pages' frames, and the plain text style.
void WriteOutPageFrameScripts(SChDispPageStreams& d, const SLCDFrameDrawers& frames)
{
    {
        CHMIDrawScriptBuilder b;
        // The AUX page's right side has three framed boxes, and the MTX page below has two. MAIN
        // also uses this AUX script.
        b.FrameDraw(&frames.blueB, SRect16{278, 0, 445, 112})
            .FrameDraw(&frames.blueB, SRect16{278, 113, 445, 273})
            .FrameDraw(&frames.blueB, SRect16{278, 274, 445, 363})
            .Pen(kLCDColorLine)
            .VLine(S{277}, S{0}, S{362})
            .HLine(S{278}, S{112}, S{444})
            .HLine(S{278}, S{273}, S{444});
        Finish(d.outDrawAux, b);
    }
    {
        CHMIDrawScriptBuilder b;
        b.FrameDraw(&frames.blueB, SRect16{278, 0, 445, 273})
            .FrameDraw(&frames.blueB, SRect16{278, 274, 445, 363})
            .Pen(kLCDColorLine)
            .VLine(S{277}, S{0}, S{362})
            .HLine(S{278}, S{273}, S{444});
        Finish(d.outDrawMtx, b);
    }
    {
        CHMIDrawScriptBuilder b;
        // Only sets the LCD text style. The AUX page's centre bus block draws with it.
        b.LCDTextStyle();
        Finish(d.outStyle, b);
    }
}

// The EQ frame every output page includes first: EQ button, overload lamp, graph and band columns.
void WriteOutCommon(SChDispPageStreams& d)
{
    CHMILayoutBuilder b;
    // The frame fills the left area, 277 by 363, behind everything else in this layout.
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{277}, S{363}, d.outCommonDraw.Script());
    b.Add<CLCDCrsColorBtnSwBF>(S{5}, S{6}, SelCh(prm::kEqOn), "EQ", kColorBtnOn);
    // Locks the EQ button with groups 6 and 1, the same as the 4-band page's EQ button.
    Lock(b, 6, 1);
    OverloadLamp(b, S{262});
    // The graph sits inside its scale script at (9, 7), so its labels surround it.
    b.Add<CHMIPaneScript>(S{4}, S{43}, d.outGraphDraw.Script()).Children();
    b.Add<CChDispPaneEQGraph8>(S{9}, S{7}, S{241}, S{161});
    b.End();
    b.Add<CHMIPaneScript>(S{4}, S{238}, d.outBandDraw.Script()).Children();
    // Eight band holders at x 13 + 32 * band inside the band-column script.
    for (std::uint8_t band = 0; band < 8; ++band) {
        b.Add<CChDispPaneEqBandHolder8>(static_cast<S>(13 + 32 * band), S{2}, band);
    }
    b.End();
    Finish(d.outCommon, b);
}

// The delay group every output page includes last.
void WriteOutDelay(SChDispPageStreams& d)
{
    CHMILayoutBuilder b;
    // A group pane at (302, 280). The delay button, time info, value box and dial are its
    // children.
    b.Add<CHMIPane>(S{302}, S{280}).Children();
    b.Add<CLCDCrsColorBtnSwBF>(S{0}, S{0}, SelCh(prm::kDelayOn), "DELAY", kColorBtnOn);
    // Gives the button just added its size of 55 by 22.
    b.Add<SetPaneSizeCmd>(S{55}, S{22});
    Lock(b, CUICtrlLockTargetCh::kNoGroup, 6);
    // Moving right from the button goes to the fader.
    b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(CHMICursor::kRight), ch_disp::kIdFader);
    // The info line, the value box and the dial each write their own record for the delay time, so
    // all three show the same parameter.
    b.Add<CChDispPaneDlyTimeInfo>(S{57}, S{3}, &CUICtrlPrmSelChDlyTime::Create);
    CUICtrlPrmSelCh::WriteRecord(b, prm::kDelayTime);
    CLCDPaneValueBoxSqr::WriteSize(b, S{64}, S{16}, nullptr);
    b.Add<CLCDPaneFrameVBoxDSH>(S{1}, S{31}, S{120}, S{42});
    b.Add<CChDispPaneVBoxDlyTime>(S{36}, S{37}, &CUICtrlPrmSelChDlyTime::Create);
    CUICtrlPrmSelCh::WriteRecord(b, prm::kDelayTime);
    CLCDPaneValueBox::WriteLabels(b, nullptr, nullptr);
    b.Add<CChDispCrsDialDlyTime>(S{6}, S{37}, &CUICtrlPrmSelChDlyTime::Create);
    CUICtrlPrmSelCh::WriteRecord(b, prm::kDelayTime);
    // The dial at x 6 sits left of its box at x 36, so the preset stretches the cursor frame to
    // the right.
    b.Add<LayoutCmdCursorMarginPreset>(kDialOverBoxShape);
    Lock(b, CUICtrlLockTargetCh::kNoGroup, 6);
    b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(CHMICursor::kRight), ch_disp::kIdFader);
    b.End();
    Finish(d.outDelay, b);
}

// MAIN and MAIN C: the matrix sends.
void WriteOutMainContent(SChDispPageStreams& d)
{
    CHMILayoutBuilder b;
    // Every output page starts with the shared EQ frame and ends with the delay group.
    b.Include(&d.outCommon);
    b.Add<CHMIPaneRect>(S{278}, S{0}, S{167}, S{363}).Children();
    b.Add<CChDispPaneMtxSendsFrm>(S{2}, S{116}, S{163}, S{103}, "MTX SENDS");
    b.End();
    b.Include(&d.outDelay);
    Finish(d.outMain, b);
}

// The two layouts of an AUX bus's MAIN assignment.
void WriteAuxAssignLayouts(SChDispPageStreams& d)
{
    {
        CHMILayoutBuilder b;
        b.Add<CLCDCrsColorBtnSwBF>(S{0}, S{0}, SelCh(ch_disp::kAuxToMain), "MAIN", kColorBtnOn);
        Lock(b, 13, 9);
        Finish(d.auxAsgnMain, b);
    }
    {
        CHMILayoutBuilder b;
        // The L/R switch's label is a picture: the framed button's record written by hand.
        b.Element(&CLCDCrsColorBtnXwBF::Create);
        // Writes the framed button's record itself so the label can be an image. Point then gives
        // it the same 20 by 22 size as the "C" button.
        CLCDCrsColorBtnBase::WriteRecord(b, S{0}, S{0}, SelCh(ch_disp::kAuxToLr), &ChDispLeftRightImage(),
                                         kColorBtnOn);
        b.Point(S{20}, S{22});
        Lock(b, 13, 9);
        b.Add<CLCDCrsColorBtnXwBF>(S{22}, S{0}, SelCh(ch_disp::kAuxToC), "C", kColorBtnCentre, S{20}, S{22});
        Lock(b, 13, 9);
        Finish(d.auxAsgnLrC, b);
    }
}

// AUX: the matrix sends, the centre, the MAIN assignment and the pan.
void WriteOutAuxContent(SChDispPageStreams& d)
{
    const CChDisplayScreens* screens = CChDisplayScreens::Get();
    CHMILayoutBuilder b;
    b.Include(&d.outCommon);
    b.Add<CHMIPaneRect>(S{278}, S{0}, S{167}, S{363}).Children();
    b.Add<CChDispPaneMtxSendsFrm>(S{2}, S{116}, S{163}, S{103}, "MTX SENDS");
    // With no display screens, the centre block gets no LCR layout.
    b.Add<CLCDPanePrmBlkCenterBus>(S{18}, S{2}, S{46}, S{71}, screens != nullptr ? screens->GetLcrLayout() : nullptr,
                                   d.outStyle.Script());
    // No layout of its own. The two assignment layouts written earlier are passed instead.
    b.Add<CChDispPanePrmBlkOutLCR>(S{97}, S{6}, S{42}, S{25}, static_cast<const CHMILayout*>(nullptr),
                                   std::uint32_t{0}, &d.auxAsgnMain, &d.auxAsgnLrC);
    b.Add<CLCDPaneValueBoxDSV>(S{90}, S{86}, &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, prm::kToMainPan);
    CLCDPaneValueBox::WriteLabels(b, "PAN", &UIValueFormatters().pan);
    b.Add<CLCDCrsDialSP>(S{104}, S{56}, &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, prm::kToMainPan);
    // The dial at (104, 56) sits above its box at (90, 86), so the preset extends the cursor frame
    // downward.
    b.Add<LayoutCmdCursorMarginPreset>(kDialOverBoxBelowShape);
    b.Add<SetCtrlStepperCmd>(&UIValueSteppers().normal0);
    b.Add<LayoutCmdDialConverter>(static_cast<const CUIDialValueConverter*>(&GetPanDialValueConverter()));
    Lock(b, CUICtrlLockTargetCh::kNoGroup, 9);
    b.End();
    b.Include(&d.outDelay);
    Finish(d.outAux, b);
}

// MTX: the FROM AUX and FROM MAIN holders and their rows.
void WriteOutMtxContent(SChDispPageStreams& d)
{
    // The FROM rows are written first. They stay reachable through FromAuxLayout and
    // FromMainLayout.
    FromRow<CChDispPaneAuxSendsBG>(d.fromAux, "AUX");
    FromRow<CChDispPaneFromMainBG>(d.fromMain, "MAIN");
    {
        CHMILayoutBuilder b;
        b.Include(&d.outCommon);
        b.Add<CChDispPaneMtxFromFrm>(S{280}, S{12}, S{163}, S{187}, "FROM AUX").Children();
        for (std::uint8_t aux = 0; aux < ch_sends::kAuxCount; ++aux) {
            // AUX sources are laid out in columns of four, 79 pixels apart, one kFromRowPitch per
            // row. For example, aux 5 goes to column 1, row 1.
            b.Add<CChDispPaneFromAuxHolder>(static_cast<S>(aux / 4 * 79), static_cast<S>(aux % 4 * ch_disp::kFromRowPitch),
                                            static_cast<std::uint8_t>(CTargetCh::kAux), aux);
        }
        b.End();
        b.Add<CChDispPaneMtxFromFrm>(S{280}, S{202}, S{163}, S{61}, "FROM MAIN").Children();
        // MAIN and MAIN C holders share index 0 and differ only by target kind.
        b.Add<CChDispPaneFromMainHolder>(S{0}, S{0}, static_cast<std::uint8_t>(CTargetCh::kMain), std::uint8_t{0});
        b.Add<CChDispPaneFromMainHolder>(S{79}, S{0}, static_cast<std::uint8_t>(CTargetCh::kMainC), std::uint8_t{0});
        b.End();
        b.Include(&d.outDelay);
        Finish(d.outMtx, b);
    }
}

} // namespace

// Wraps the anonymous stream struct so the header can hold it behind a forward-declared type.
struct CChDispPages::SData : SChDispPageStreams {};

// The instance is made current before any stream is written.
CChDispPages::CChDispPages(const CLCDDrawObjects& objects) : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    // Streams are written in dependency order: scripts and halves come before the layouts that
    // refer to them.
    SData& d = *m_data;
    const SLCDFrameDrawers& frames = objects.frameDrawers;

    {
        CHMIDrawScriptBuilder b;
        b.FrameDraw(&frames.blueB, SRect16{0, 0, 277, 363})
            .FrameDraw(&frames.blueS1, SRect16{0, 0, 131, 107})
            .FrameDraw(&frames.blueB, SRect16{278, 0, 445, 317})
            .FrameDraw(&frames.blueB, SRect16{278, 318, 445, 363})
            .Pen(kLCDColorLine)
            .VLine(S{64}, S{0}, S{105})
            .VLine(S{277}, S{0}, S{362})
            .HLine(S{278}, S{317}, S{444})
            .Frame(SRect16{5, 137, 271, 360})
            .Colors(kLCDColorCaptionText, kLCDColorInfoBack)
            .SmallTextStyle()
            .Erase(SRect16{6, 138, 18, 359})
            .CharAt(S{7}, S{216}, 'Q')
            .CharAt(S{8}, S{271}, 'F')
            .CharAt(S{7}, S{326}, 'G')
            .Pen(kLCDColorLine);
        for (const S y : {S{156}, S{194}, S{249}, S{304}}) b.HLine(S{6}, y, S{18});
        Finish(d.centreDraw, b);
    }
    {
        CHMIDrawScriptBuilder b;
        b.FrameDraw(&frames.blueS1, SRect16{8, 52, 139, 99})
            .Pen(kLCDColorLine)
            .Fill(SRect16{10, 54, 137, 97})
            .SmallTextStyle()
            .TextAt(S{132}, S{17}, "OL")
            .Pen(kLCDColorDimText)
            .TextAt(S{8}, S{101}, "20")
            .TextAt(S{34}, S{101}, "100")
            .TextAt(S{77}, S{101}, "1k")
            .TextAt(S{110}, S{101}, "10k")
            .TextAt(S{128}, S{101}, "20k");
        Finish(d.eq4Draw, b);
    }
    SendHalf<CChDispPaneAuxSendsBG>(d.auxSend, prm::kAuxSendLevel, &CChEditSubDispDrawAux::Make);
    PanHalf<CChDispPaneAuxSendsBG>(d.auxPan, prm::kAuxSendPan, &CUICtrlPrmSelChAuxPan::Create,
                                   &CChEditSubDispDrawAux::Make);
    SendHalf<CChDispPaneMtxSendsBG>(d.mtxSend, prm::kMtxSendLevel, &CChEditSubDispDrawMtx::Make);
    PanHalf<CChDispPaneMtxSendsBG>(d.mtxPan, prm::kMtxSendPan, &CUICtrlPrmSelChMtxPan::Create,
                                   &CChEditSubDispDrawMtx::Make);
    Holders<CChDispPaneAuxSendHolder>(d.auxHolders, ch_sends::kAuxCount, kAuxPerColumn);
    Holders<CChDispPaneMtxSendHolder>(d.mtxHolders, ch_sends::kMtxCount, kMtxPerColumn);
    {
        CHMILayoutBuilder b;
        b.Add<CLCDCrsColorBtnSwBF>(S{4}, S{6}, SelCh(prm::kEqOn), "EQ", kColorBtnOn);
        Lock(b, 6, 1);
        b.Add<CChDispPaneEqGraph4>(S{13}, S{55}, S{121}, S{41});
        OverloadLamp(b, S{132});
        Finish(d.eq4, b);
    }
    {
        const CChDisplayScreens* screens = CChDisplayScreens::Get();
        CHMILayoutBuilder b;
        b.Add<CChDispPanePrmBlkInOut>(S{0}, S{0}, S{64}, S{105}, screens != nullptr ? screens->GetAttLayout() : nullptr,
                                      screens != nullptr ? screens->GetAttDraw() : nullptr, ch_disp::kMaskOutAtt,
                                      static_cast<const CHMILayout*>(nullptr),
                                      static_cast<const SHMIDrawScript*>(nullptr));
        b.Add<CLCDPanePrmBlkSelChF>(S{65}, S{0}, S{64}, S{105}, screens != nullptr ? screens->GetHpfLayout() : nullptr,
                                    screens != nullptr ? screens->GetHpfDraw() : nullptr, ch_disp::kMaskHpf);
        b.Add<CChDispPanePrmBlkEq4g>(S{130}, S{0}, S{147}, S{107}, &d.eq4, d.eq4Draw.Script(), ch_disp::kMaskEq4);
        b.Add<CChDispPaneEqBandHolderLO>(S{19}, S{138});
        b.Add<CChDispPaneEqBandHolderLM>(S{82}, S{138});
        b.Add<CChDispPaneEqBandHolderHM>(S{145}, S{138});
        b.Add<CChDispPaneEqBandHolderHI>(S{208}, S{138});
        b.Add<CHMIPaneRect>(S{278}, S{0}, S{167}, S{363}).Children();
        b.Add<CChDispPaneAuxSendsFrm>(S{2}, S{12}, S{163}, S{187}, "AUX SENDS");
        b.Add<CChDispPaneMtxSendsFrm>(S{2}, S{204}, S{163}, S{103}, "MTX SENDS");
        b.Add<CLCDPanePrmString>(S{44}, S{326}, "DIRECT OUT");
        b.Add<CLCDCrsValueBoxSqr>(S{39}, S{340}, &CUICtrlPrmSelCh::Create);
        CUICtrlPrmSelCh::WriteRecord(b, prm::kDirectOutPoint);
        CLCDPaneValueBoxSqr::WriteSize(b, S{93}, S{16}, &kDirectOutFormatter);
        Lock(b, 11, CUICtrlLockTargetCh::kNoGroup);
        b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(CHMICursor::kDown), CHMICursor::kNeighbourNone);
        b.End();
        Finish(d.centre, b);
    }
    // The centre page is registered as mode 1.
    SetChDispCenterPage(1, {&d.centre, d.centreDraw.Script()});
    BuildOutputPages(frames);
}

void CChDispPages::BuildOutputPages(const SLCDFrameDrawers& frames)
{
    SData& d = *m_data;
    WriteEqFrameScripts(d, frames);
    WriteBandColumnsScript(d, frames);
    WriteOutPageFrameScripts(d, frames);
    WriteOutCommon(d);
    WriteOutDelay(d);
    WriteOutMainContent(d);
    WriteAuxAssignLayouts(d);
    WriteOutAuxContent(d);
    WriteOutMtxContent(d);
    SetChDispCenterPage(2, {&d.outAux, d.outDrawAux.Script()});
    SetChDispCenterPage(4, {&d.outMtx, d.outDrawMtx.Script()});
    // The MAIN page reuses the AUX page's frame script. The modes are 2 for AUX, 3 for MAIN and 4
    // for MTX.
    SetChDispCenterPage(3, {&d.outMain, d.outDrawAux.Script()});
}

CChDispPages::~CChDispPages()
{
    // Clears every registered page before m_data is freed, so no page is left pointing at
    // destroyed streams.
    for (int mode = 1; mode <= 4; ++mode) SetChDispCenterPage(mode, {});
}

// These accessors return references and pointers into m_data, valid only while this instance
// lives.
const SChDispHalfLayouts& CChDispPages::AuxHalves() const noexcept { return m_data->aux; }
const SChDispHalfLayouts& CChDispPages::MtxHalves() const noexcept { return m_data->mtx; }
const CHMILayout* CChDispPages::AuxHolders() const noexcept { return &m_data->auxHolders; }
const CHMILayout* CChDispPages::MtxHolders() const noexcept { return &m_data->mtxHolders; }
const CHMILayout* CChDispPages::FromAuxLayout() const noexcept { return &m_data->fromAux; }
const CHMILayout* CChDispPages::FromMainLayout() const noexcept { return &m_data->fromMain; }
