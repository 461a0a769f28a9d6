/*
 * Works out which channel a control's parameter belongs to and shows that channel's name. A
 * parameter in a strip block maps straight to that strip's kind and index. An effect, GEQ or
 * insert source parameter instead reads its current value and maps that to a channel. The pane
 * re-follows the parameter on reading its properties, on each control change and on refresh,
 * before the base handling redraws. The cursor kind runs OnEnter on a click and takes the focus
 * only if the pane survived it.
 */
#include "console/lcd/CLCDPaneChName.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneChNameTable.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"

namespace {

constexpr int kFxBlock = 13;
constexpr int kGeqBlock = 14;
constexpr int kInsertBlock = 15;
constexpr int kSecondAuxFirst = 42;
constexpr int kSecondAuxLast = 49;
constexpr int kLastCh = 31;

// The 14-point font when the drawing objects live, else the port's own.
const CHMITextFont& Font14(const CHMIGraphPort& port)
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    return objects != nullptr ? objects->fonts.font14pl : port.Font();
}

} // namespace

CTargetCh LCDChannelOfSource(std::int32_t value, bool geq)
{
    // Negative values name nothing; for GEQ sources, values up to 31 and values 42 to 49 also name
    // nothing, so 40 maps through FromFlatStrip but 45 does not.
    if (value < 0 || (geq && (value <= kLastCh || (value >= kSecondAuxFirst && value <= kSecondAuxLast)))) {
        return {};
    }
    return CTargetCh::FromFlatStrip(value);
}

bool LCDChannelOfPrm(prm::Address address, CTargetCh& channel)
{
    // Address layout: the block is in the top byte, the index in the next byte and the parameter
    // in the low byte.
    const int block = static_cast<int>((address >> 24) & 0xFF);
    const int index = static_cast<int>((address >> 16) & 0xFF);
    const int param = static_cast<int>(address & 0xFF);
    for (const SLCDStripBlock& row : LCDStripBlocks()) {
        if (row.block == block) {
            // MainC always gets index 0, whatever the address holds.
            channel.InitKindIndex(row.kind, row.kind == CTargetCh::kMainC ? 0 : index);
            return true;
        }
    }
    // A unit's own parameters name no channel; only its source does.
    const bool source = (block == kFxBlock && param == prm::kUnitSource) ||
                        (block == kGeqBlock && param == prm::kUnitSource) ||
                        (block == kInsertBlock && param == prm::kExtInsSource);
    if (!source) {
        return false;
    }
    // The value read is the source's current setting, so the result changes when the source is
    // switched.
    const CTargetCh found = LCDChannelOfSource(GetCurrentPrmRW().Get(address), block == kGeqBlock);
    if (!found.IsValid()) {
        return false;
    }
    channel.InitKindIndex(found.GetKind(), found.GetIndex());
    return true;
}

// ---- CLCDPaneChName -----------------------------------------------------------------

CLCDPaneChName::CLCDPaneChName(CDataStream& stream, CHMIPane* parent) : CLCDPaneCtrlHolder(stream, parent)
{
    SetSize(kWidth, kHeight);
}

void CLCDPaneChName::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneCtrlHolder::ReadProperties(stream);
    FollowParameter();
}

void CLCDPaneChName::OnControlChanged(std::int32_t index)
{
    FollowParameter();
    CLCDPaneCtrlHolder::OnControlChanged(index);
}

void CLCDPaneChName::Refresh()
{
    FollowParameter();
    CLCDPaneCtrlHolder::Refresh();
}

void CLCDPaneChName::FollowParameter()
{
    auto* control = dynamic_cast<CHMICtrlPrm*>(GetControl());
    if (control == nullptr) {
        m_name.Unbind();
        return;
    }
    CTargetCh channel;
    // When no channel is found, the listener keeps its previous target.
    if (LCDChannelOfPrm(control->GetAddress(), channel)) {
        (void)m_name.SetTarget(channel.GetKind(), channel.GetIndex());
    }
}

void CLCDPaneChName::DrawMark(CHMIGraphPort& port, const char* text)
{
    port.SetPenColor(kMarkFill);
    port.FillRect(GetSizeRect());
    port.SetFont(Font14(port));
    port.SetPenColor(kMarkPen);
    port.SetTransparentBack();
    port.MoveTo(Width() / 2, Height() / 2 - 5);
    port.DrawStringCentered(text);
}

void CLCDPaneChName::DrawSelf(CHMIGraphPort& port)
{
    // The AUX -1 target draws "----" in place of a name.
    if (GetTarget().Equals(CTargetCh::kAux, -1)) {
        DrawMark(port, "----");
        return;
    }
    DrawTargetChTextCentred(port, GetTarget(), GetSizeRect(), Font14(port));
}

// ---- cursor kinds ---------------------------------------------------------------------

CLCDCrsChName::CLCDCrsChName(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneChName(stream, parent), CLCDMouseCommander(this), CLCDCursorFrame(this, this)
{
    SetTargetCursor(this);
    HMIBuildContext().pane = this;
}

bool CLCDCrsChName::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    // Watch is taken before OnEnter: if the action destroys this pane, the token dies with it, and
    // the expired weak pointer keeps FocusOwnerPane from running on the destroyed pane.
    const auto life = m_life.Watch();
    OnEnter();
    if (!life.expired()) {
        FocusOwnerPane();
    }
    return true;
}

void CLCDCrsSelSrcChName::DrawSelf(CHMIGraphPort& port)
{
    if (GetValueIndex() == -1) {
        DrawMark(port, "NONE");
        return;
    }
    CLCDCrsChName::DrawSelf(port);
}
