/*
 * Implements the EQUALIZER popup: the window, a page holder that picks the 4-band or 8-band page
 * from the selected channel's kind, the band columns that draw their own frames and headers, a
 * right-aligned type box and the soft-key callbacks. Layouts and draw scripts come from the
 * current CEqPopupScreens instance, and each lookup gives null when that instance does not exist.
 * GetMode decides the block, and the script getters read the stored block, so the page and its
 * background always belong to the same block. FLAT runs in two steps: AskEqFlat opens a
 * confirmation, and its OK runs ApplyEqFlat.
 */
#include "console/screens/eq/EqPopup.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFrameDraw.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/screens/eq/EqPopupGraphs.h"
#include "console/surface/CEqEditWidgets.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUISelectedEqBand.h"

#include <array>
#include <memory>

namespace {

// Header captions of the 4-band columns, indexed by band 0-3.
constexpr std::array<const char*, 4> kCaptions = {"LO", "LO-MID", "HI-MID", "HI"};
// Separator rows measured from the column's top; the first entry, 18, lies on the header's lower
// edge.
constexpr std::array<int, 4> kRows4 = {18, 48, 89, 130};
constexpr std::array<int, 4> kRows8 = {18, 42, 66, 90};
// The header fill ends at row 18 and the body starts at 19, so the separator at row 18 is not
// covered by either erase.
constexpr int kHeaderRows = 18;
constexpr int kBodyTop = 19;
// The column's vertical separator sits one pixel left of its left edge; Setup receives the same
// offset.
constexpr int kSeparatorOffset = -1;
// Limits the 8-band column index to 0-7 and sets the number of bands FLAT writes.
constexpr int kMaxBands = 8;

// Header, body and separators of a column, in the pane's coordinates.
void DrawColumnFrame(CHMIGraphPort& port, const SRect16& r, int back, std::span<const int, 4> rows)
{
    // Both areas are erased before any line is drawn, so the lines are never painted over;
    // horizontal lines stop at right - 1.
    port.SetColors(kLCDColorLine, kLCDColorEqBandHeader);
    port.EraseRectXY(r.left, r.top, r.right, r.top + kHeaderRows);
    port.SetColors(kLCDColorLine, back);
    port.EraseRectXY(r.left, r.top + kBodyTop, r.right, r.bottom);
    for (const int y : rows) {
        port.DrawLine(r.left, r.top + y, r.right - 1, r.top + y);
    }
    port.DrawLine(r.left + kSeparatorOffset, r.top, r.left + kSeparatorOffset, r.bottom - 1);
}

// The 14-point font in pen 0 over the header.
void HeaderText(CHMIGraphPort& port)
{
    // The pane text style is set first, then the pen colours, with kLCDColorNone as the second
    // colour.
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorTextOnLight, kLCDColorNone);
}

// True when the selected channel's EQ is locked, in the channel group and bus group the EQ
// controls use; the callers then stop without writing.
bool SelectedHasEqLock()
{
    CUICtrlLockSelCh lock(eq_popup::kChannelGroup, eq_popup::kBusGroup);
    return lock.CheckAndReport();
}

} // namespace

// The unique_ptr frees the window if Build throws; release then hands ownership to the caller.
CHMIPane* CLCDWinPopupEQ::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupEQ>(stream);
    window->Build();
    return window.release();
}

// ---- the page holder ----------------------------------------------------------------------

CChEditPaneEqBlkSwitcher::CChEditPaneEqBlkSwitcher(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkSelChF(stream, parent, LCDPaneFrameDrawer(ELCDPaneFrameStyle::kDBlueB))
{
}

void CChEditPaneEqBlkSwitcher::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           std::int16_t width, std::int16_t height)
{
    // Writes the holder's record with no extra layout or script and the EQ mask.
    CLCDPanePrmBlkChPrm::WriteRecord(builder, x, y, width, height, nullptr, nullptr, ch_edit::kMaskEq);
}

// A null or invalid target gives no page, a kCh channel gives the 4-band page, an output kind
// gives the 8-band page, and every other kind gives none.
std::int32_t CChEditPaneEqBlkSwitcher::GetMode()
{
    const CTargetChServer* server = GetServer();
    if (server == nullptr || !server->IsValid()) {
        return kNone;
    }
    if (server->GetKind() == CTargetCh::kCh) {
        return k4Band;
    }
    return server->IsOutputKind() ? k8Band : kNone;
}

// Reads the stored block, not GetMode, so the layout matches the block already built; it gives
// null before the screens exist or for kNone.
const CHMILayout* CChEditPaneEqBlkSwitcher::GetLayoutScript() const
{
    const CEqPopupScreens* screens = CEqPopupScreens::Get();
    if (screens == nullptr) {
        return nullptr;
    }
    switch (GetStoredMode()) {
    case k4Band: return screens->Get4BandLayout();
    case k8Band: return screens->Get8BandLayout();
    default: return nullptr;
    }
}

const SHMIDrawScript* CChEditPaneEqBlkSwitcher::GetDrawScript() const
{
    const CEqPopupScreens* screens = CEqPopupScreens::Get();
    if (screens == nullptr) {
        return nullptr;
    }
    switch (GetStoredMode()) {
    case k4Band: return screens->Get4BandDraw();
    case k8Band: return screens->Get8BandDraw();
    default: return nullptr;
    }
}

// ---- the columns ----------------------------------------------------------------------------

CChEditPaneEqBandHolder::CChEditPaneEqBandHolder(CDataStream& stream, CHMIPane* parent, int band)
    : CChDispPaneEqBandHolder(stream, parent)
{
    // With no screens the column gets a null row layout and still takes its fixed 118 x 171 size.
    const CEqPopupScreens* screens = CEqPopupScreens::Get();
    Setup(&EqBandHandler4(), band, kCaptions[static_cast<std::size_t>(band)],
          screens != nullptr ? screens->GetBandLayout(band) : nullptr, kStyle, kSeparatorOffset);
    SetSize(kWidth4, kHeight4);
}

void CChEditPaneEqBandHolder::DrawSelf(CHMIGraphPort& port)
{
    const SRect16 r = GetSizeRect();
    DrawColumnFrame(port, r, GetBackColor(), kRows4);
    HeaderText(port);
    // The caption is centred on the column's middle, 4 pixels below the top, and the band marker
    // is drawn at (12, 3).
    port.MoveTo((r.left + r.right) / 2, r.top + 4);
    port.DrawStringCentered(GetHeader());
    DrawEqBandMarker(port, {static_cast<std::int16_t>(r.left + 12), static_cast<std::int16_t>(r.top + 3)},
                     GetEqBand());
}

// Explicit instantiations of the four 4-band column types, so their code is emitted in this file.
template class CChEditPaneEqBandHolder4<0>;
template class CChEditPaneEqBandHolder4<1>;
template class CChEditPaneEqBandHolder4<2>;
template class CChEditPaneEqBandHolder4<3>;

CChEditPaneEqBandHolder8::CChEditPaneEqBandHolder8(CDataStream& stream, CHMIPane* parent)
    : CChDispPaneEqBandHolder(stream, parent)
{
    // Reads the band byte written by WriteRecord and limits it to 7, so any larger byte becomes
    // the last band.
    const int band = std::min<int>(HMIReadU8(stream), kMaxBands - 1);
    const CEqPopupScreens* screens = CEqPopupScreens::Get();
    Setup(&EqBandHandler8(), band, nullptr, screens != nullptr ? screens->GetBand8Layout(band) : nullptr, kStyle,
          kSeparatorOffset);
    SetSize(kWidth8, kHeight8);
}

void CChEditPaneEqBandHolder8::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           std::uint8_t band)
{
    // Writes the position and then the band, in the same order the constructor reads them.
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(band);
}

void CChEditPaneEqBandHolder8::BuildBandPanes()
{
    // The current band must be set before the base builds the rows, because the shared 8-band row
    // layouts carry no band of their own.
    EqEditCurrentBand() = GetEqBand();
    CChDispPaneEqBandHolder::BuildBandPanes();
}

void CChEditPaneEqBandHolder8::DrawSelf(CHMIGraphPort& port)
{
    const SRect16 r = GetSizeRect();
    DrawColumnFrame(port, r, GetBackColor(), kRows8);
    HeaderText(port);
    port.MoveTo(r.left + 37, r.top + 4);
    // Band 0-7 becomes the digit '1'-'8'.
    port.DrawChar(static_cast<char>('1' + GetEqBand()));
    DrawEqBandMarker(port, {static_cast<std::int16_t>(r.left + 6), static_cast<std::int16_t>(r.top + 3)},
                     GetEqBand());
}

void CEqEditCrsValueBoxSqr::DrawValueText(CHMIGraphPort& port, const char* text)
{
    // The text is right-aligned 3 pixels in from the value field's right edge and 3 down from its
    // top.
    const SRect16& field = GetValueField();
    port.MoveTo(field.right - 3, field.top + 3);
    port.DrawStringRight(text);
}

// ---- soft keys --------------------------------------------------------------------------------

CChDetailFKeyCmdrFlt::CChDetailFKeyCmdrFlt(CDataStream& stream)
    : CLCDFKeyCmdrCtrl(stream), CTargetChListener(GetSelectedCh())
{
}

// HPF ON is shown only when the selected channel's kind flags include the HPF mask; the listener
// methods rebuild the keys whenever the target or its kind changes.
bool CChDetailFKeyCmdrFlt::IsAvailable() { return (SelectedChKindFlags() & ch_edit::kMaskHpf) != 0; }

// A lock stops the request before any window opens; the confirmation's OK calls ApplyEqFlat on the
// owner window, or with no owner when there is no commander.
bool AskEqFlat(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    if (SelectedHasEqLock()) {
        return false;
    }
    CUIMsgWinReqConfirmSelCh request(eq_popup::kFlatQuestion);
    request.buttonLabel = "FLAT";
    request.onOK = &ApplyEqFlat;
    return request.Open(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
}

// The window closes first, and the lock is checked again because it can change between the
// question and the answer.
bool ApplyEqFlat(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // Closing may delete the commander: it is not touched afterwards.
    (void)CloseWindowFKeyCallback(0, commander);
    if (SelectedHasEqLock()) {
        return false;
    }
    const CTargetCh* selected = GetSelectedChTarget();
    if (selected == nullptr || !selected->IsValid()) {
        return false;
    }
    CPrmRW& store = GetCurrentPrmRW();
    // Sets all 8 gains to 0 through the clamped write, whatever the channel's kind.
    for (int band = 0; band < kMaxBands; ++band) {
        // An input channel's bands 4-7 do not exist: the write changes nothing.
        (void)store.SetClamped(selected->PrmAddress(prm::kEqBandGain, band), 0);
    }
    return true;
}

// A kCh channel opens the 4-band library; any other kind, and also no selection, opens the 8-band
// library.
bool OpenEqLibrary(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    const CTargetCh* selected = GetSelectedChTarget();
    const EChEditLibrary library = selected != nullptr && selected->GetKind() == CTargetCh::kCh
                                       ? EChEditLibrary::kEq4Band
                                       : EChEditLibrary::kEq8Band;
    return OpenChEditLibrary(library, commander != nullptr ? commander->GetOwnerWindow() : nullptr);
}

// Gives false when there is no level-meter manager; otherwise clears its held peaks.
bool ClearEqPeaks(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    CLevelMeterManager* meters = GetLevelMeterManager();
    if (meters == nullptr) {
        return false;
    }
    meters->ClearPeaks();
    return true;
}
