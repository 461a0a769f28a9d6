// The panes of ALL CH SEND POINTS and the COPY MTX MIX window.

#include "console/screens/sends/SendsPopups.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/surface/CUISelectedCh.h"

#include <memory>

namespace {

// Builds and draws the per-bus panes of the ALL CH SEND POINTS window, and ties the COPY MTX MIX
// popup to the selected channel. Each send holder takes its layouts from the CSendsScreens
// instance. It builds a label pane plus one or two rows of point choices, depending on the bus's
// stored link mode, and erases only the area right of the label column. The choice controls bind
// to one byte per bus in the aux and mtx choice arrays, which are reset to -1 when each control is
// created and are later read by ApplyAllChSendPoints. The copy popup closes itself once the
// selection stops being a matrix.
constexpr std::int16_t kChoiceX = 58;
// Y of the second bus's row; the send-point layouts place their second label and second row at
// this same y.
constexpr std::int16_t kSecondRowY = 37;
constexpr std::int16_t kBandTop = 35;

// Returns a static default-constructed set when no CSendsScreens instance exists, so a holder
// built then still gets a valid reference.
const SSendPointLayouts& ScreensLayouts(int kind)
{
    static const SSendPointLayouts none;
    const CSendsScreens* screens = CSendsScreens::Get();
    return screens != nullptr ? screens->GetSendPointLayouts(kind) : none;
}

} // namespace

// ---- holders --------------------------------------------------------------------------------------

template <class Base>
void CSendPointPaneSendHolder<Base>::Erase()
{
    // Erases from kChoiceX to the right edge, leaving the 57-pixel label column untouched.
    if (CHMIGraphPort* port = this->GetGraphPort(); port != nullptr) {
        port->SetColors(kLCDColorLine, GetBackColor());
        port->EraseRectXY(kChoiceX, 0, this->Width(), this->Height());
    }
}

template <class Base>
void CSendPointPaneSendHolder<Base>::DrawSelf(CHMIGraphPort& port)
{
    Erase();
    // Only an unlinked pair shows two rows, so the band between the first and second rows is
    // filled only in that mode.
    if (this->GetStoredMode() == CChEditPaneBusSendHolder::kUnlinked) {
        port.SetPenColor(0);
        port.FillRectXY(0, kBandTop, this->Width(), kSecondRowY);
    }
}

// Unlinked mode builds row 0 for bus and row 1 for bus + 1 (bus 2 gives rows for buses 2 and 3).
// Linked mode builds row 0 only, and other modes build just the labels. Every path returns true.
template <class Base>
bool CSendPointPaneSendHolder<Base>::BuildFromLayoutScript()
{
    const int bus = this->GetBus();
    // The build bus range is set before each BuildChildLayout and moved to bus + 1 before row1 is
    // built.
    SetSendBuildBuses(bus, bus);
    (void)this->BuildChildLayout(m_layouts.labels);
    switch (this->GetStoredMode()) {
    case CChEditPaneBusSendHolder::kUnlinked:
        (void)this->BuildChildLayout(m_layouts.row0);
        SetSendBuildBuses(bus + 1, bus + 1);
        (void)this->BuildChildLayout(m_layouts.row1);
        break;
    case CChEditPaneBusSendHolder::kLinked:
        (void)this->BuildChildLayout(m_layouts.row0);
        break;
    default:
        break;
    }
    return true;
}

CSendPointPaneAuxSendHolder::CSendPointPaneAuxSendHolder(CDataStream& stream, CHMIPane* parent)
    : CSendPointPaneSendHolder(stream, parent, ScreensLayouts(CTargetCh::kAux))
{
}

CSendPointPaneMtxSendHolder::CSendPointPaneMtxSendHolder(CDataStream& stream, CHMIPane* parent)
    : CSendPointPaneSendHolder(stream, parent, ScreensLayouts(CTargetCh::kMtx))
{
}

template class CSendPointPaneSendHolder<CChEditPaneAuxSendHolder>;
template class CSendPointPaneSendHolder<CChEditPaneMtxSendHolder>;

// ---- labels ----------------------------------------------------------------------------------------

template <class Base>
CSendPointPaneSendsBG<Base>::CSendPointPaneSendsBG(CDataStream& stream, CHMIPane* parent) : Base(stream, parent)
{
    // The byte is the row index the layout wrote, 0 or 1 in Labels.
    this->AddRow(HMIReadU8(stream));
    this->SetColours(kLCDColorText, kLCDColorHeadingBack);
}

template <class Base>
void CSendPointPaneSendsBG<Base>::DrawSelf(CHMIGraphPort& port)
{
    Base::DrawSelf(port);
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects == nullptr) {
        return;
    }
    port.SetFont(objects->fonts.font14pl);
    // The number is centred on x 29, the middle of the 57-wide label column; the name below is
    // centred in the box 0,17 to 57,35.
    port.MoveTo(29, 3);
    const std::string number = this->GetName().GetNumberText();
    port.DrawStringCentered(number.c_str());
    DrawTargetChTextCentred(port, this->GetName(), {0, 17, 57, 35}, objects->fonts.font14pl);
}

template class CSendPointPaneSendsBG<CChEditPaneAuxSendsBG>;
template class CSendPointPaneSendsBG<CChEditPaneMtxSendsBG>;

// ---- choices ----------------------------------------------------------------------------------------

namespace {

std::int8_t* ChoiceCell(int kind)
{
    // SendSecondBus picks the array slot; a bus outside the kind's count yields no cell.
    const int bus = SendSecondBus();
    if (kind == CTargetCh::kMtx) {
        return bus >= 0 && bus < ch_sends::kMtxCount ? &SendPointChoiceMtx()[static_cast<std::size_t>(bus)] : nullptr;
    }
    return bus >= 0 && bus < ch_sends::kAuxCount ? &SendPointChoiceAux()[static_cast<std::size_t>(bus)] : nullptr;
}

// Setting the slot to -1, the Keep choice, means each opening of the window starts with no change
// pending for that bus.
std::int8_t* KeepChoice(int kind)
{
    std::int8_t* cell = ChoiceCell(kind);
    if (cell != nullptr) {
        *cell = -1;
    }
    return cell;
}

} // namespace

// Binds to the bus's choice byte with range -1 to 3, which matches the radio values -1, 1, 2 and 3
// of the points rows.
template <int Kind>
CUICtrlSendPointsSelOf<Kind>::CUICtrlSendPointsSelOf(CDataStream& stream, CHMICtrlHolder* holder)
    : CHMICtrlChar(holder, KeepChoice(Kind), std::int8_t{-1}, std::int8_t{3})
{
    // The record's cell, minimum and maximum: the bus's byte and the fixed range stand instead.
    (void)HMIReadU32(stream);
    (void)HMIReadU8(stream);
    (void)HMIReadU8(stream);
}

template class CUICtrlSendPointsSelOf<CTargetCh::kAux>;
template class CUICtrlSendPointsSelOf<CTargetCh::kMtx>;

// ---- COPY MTX MIX ---------------------------------------------------------------------------------------

CLCDWinPopupCopyMtxMix::CLCDWinPopupCopyMtxMix(CDataStream& stream)
    : CLCDWindowPopup(stream), CTargetChListener(GetSelectedCh())
{
}

// Build runs while the unique_ptr still owns the window, so a throw frees it; on success ownership
// passes to the caller.
CHMIPane* CLCDWinPopupCopyMtxMix::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupCopyMtxMix>(stream);
    window->Build();
    return window.release();
}

// Runs on each change of the selected channel. Anything but a matrix closes the popup, since a
// paste reads from the selected matrix.
void CLCDWinPopupCopyMtxMix::OnTargetChanged()
{
    const CTargetCh* selected = GetSelectedChTarget();
    if (selected == nullptr || selected->GetKind() != CTargetCh::kMtx) {
        (void)RequestClose();
    }
}
