/*
 * Implements the AUX and MTX sends popups, the panes that build and draw each bus pair on them,
 * and the process-wide state those panes share. Each page window maps the focused cursor's row to
 * a bus and writes it into the edit target owned by the CSendsScreens instance. A cursor memory
 * per kind lets a page refocus the same row when it reopens or when the selected send bus moves.
 * Pair holders build their child layouts from the row layouts of CSendsScreens and publish the bus
 * being built through globals that the link panes and buttons read in their constructors, so those
 * globals must be set before the children are built.
 */
#include "console/screens/sends/SendsPopups.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUISelectedCh.h"

#include <memory>

namespace {

// Cursor memories in window coordinates, one per page kind, so each page remembers its own row
// independently.
constinit SHMICrsMemory g_auxMemory{};
constinit SHMICrsMemory g_mtxMemory{};
// Every entry starts at -1, meaning keep the channel's current send point.
constinit std::array<std::int8_t, ch_sends::kAuxCount> g_choiceAux{-1, -1, -1, -1, -1, -1, -1, -1};
constinit std::array<std::int8_t, ch_sends::kMtxCount> g_choiceMtx{-1, -1, -1, -1};
// Bitmask of COPY MTX MIX destinations; starts empty.
constinit std::uint8_t g_copyMtxMix = 0;

constexpr std::int16_t kRowX = 126;
constexpr std::int16_t kLabelRight = 124;
constexpr std::int16_t kRowLineY = 40;

// Holders keep the returned object by reference, so the fallback is a function-local static that
// outlives them, never a temporary.
const SSendsRowLayouts& RowsOf(int kind)
{
    static const SSendsRowLayouts none;
    const CSendsScreens* screens = CSendsScreens::Get();
    if (screens == nullptr) {
        return none;
    }
    return kind == CTargetCh::kMtx ? screens->GetMtxRows() : screens->GetAuxRows();
}

void MoveCursorMemory(SHMICrsMemory& memory)
{
    const CUISelectedAux* aux = GetSelectedAux();
    // Rows repeat every 8 buses; with no selected send bus the first row is used.
    const int bus = aux != nullptr ? aux->GetBus().GetIndex() % 8 : 0;
    memory.index = 0;
    // A 1x1 rect at the row's left edge, enough for a nearest-cursor search: bus 10 gives row 2
    // and top 50 + 41 * 2 = 132. Setting index to 0 marks the memory usable by FocusNearest, which
    // rejects negative indices.
    memory.rect = {sends_popup::kMemoryX, static_cast<std::int16_t>(sends_popup::kMemoryY + sends_popup::kRowPitch * bus),
                   static_cast<std::int16_t>(sends_popup::kMemoryX + 1),
                   static_cast<std::int16_t>(sends_popup::kMemoryY + sends_popup::kRowPitch * bus + 1)};
}

} // namespace

CChEditTargetAux* AuxEditTarget() noexcept
{
    CSendsScreens* screens = CSendsScreens::Get();
    // Null when no CSendsScreens instance exists, so callers must check before use.
    return screens != nullptr ? &screens->GetAuxTarget() : nullptr;
}

CChEditTargetMtx* MtxEditTarget() noexcept
{
    CSendsScreens* screens = CSendsScreens::Get();
    return screens != nullptr ? &screens->GetMtxTarget() : nullptr;
}

SHMICrsMemory& AuxSendsCursorMemory() noexcept { return g_auxMemory; }
SHMICrsMemory& MtxSendsCursorMemory() noexcept { return g_mtxMemory; }
void MoveAuxCursorMemory() { MoveCursorMemory(g_auxMemory); }
void MoveMtxCursorMemory() { MoveCursorMemory(g_mtxMemory); }
std::array<std::int8_t, ch_sends::kAuxCount>& SendPointChoiceAux() noexcept { return g_choiceAux; }
std::array<std::int8_t, ch_sends::kMtxCount>& SendPointChoiceMtx() noexcept { return g_choiceMtx; }
std::uint8_t& CopyMtxMixDestinations() noexcept { return g_copyMtxMix; }

// ---- windows ---------------------------------------------------------------------------------

CLCDWinPopupBusSends::CLCDWinPopupBusSends(CDataStream& stream, int kind) : CLCDWinPopupChEdit(stream), m_kind(kind)
{
    // The shared target is only claimed for this kind when nothing else set it; an existing choice
    // is kept so reopening a page keeps its bus.
    CTargetChServer* target = kind == CTargetCh::kMtx ? static_cast<CTargetChServer*>(MtxEditTarget())
                                                      : static_cast<CTargetChServer*>(AuxEditTarget());
    if (target != nullptr && target->GetKind() == CTargetCh::kNone) {
        (void)target->Set(kind, 0);
    }
}

CHMIPane* CLCDWinPopupAuxSends::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // Ownership passes to the caller only after Build succeeds; if Build throws, the unique_ptr
    // frees the window.
    auto window = std::make_unique<CLCDWinPopupAuxSends>(stream);
    window->Build();
    return window.release();
}

CHMIPane* CLCDWinPopupMtxSends::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupMtxSends>(stream);
    window->Build();
    return window.release();
}

void CLCDWinPopupBusSends::OnOpened()
{
    CLCDWinPopupChEdit::OnOpened();
    (void)FocusFirstCursor();
}

bool CLCDWinPopupBusSends::FocusFirstCursor()
{
    // The remembered rect, not the index: the rows of a pair change with its link.
    const SHMICrsMemory& memory = m_kind == CTargetCh::kMtx ? MtxSendsCursorMemory() : AuxSendsCursorMemory();
    // When no cursor is near the remembered rect, the base picks the default first cursor.
    return FocusNearest(memory) || CLCDWinPopupChEdit::FocusFirstCursor();
}

bool CLCDWinPopupBusSends::FocusNearest(const SHMICrsMemory& memory)
{
    const CHMICrsMoveEvaluator* evaluator = GetCrsPlainEvaluator();
    if (memory.index < 0 || evaluator == nullptr) {
        return false;
    }
    // Cursor rects are on the LCD; the memory is in the window.
    const SPoint16 origin = GetAbsOrigin();
    // Shifts the window-relative memory by the window's absolute origin: an origin of (100, 20)
    // turns a memory left of 170 into 270.
    const SRect16 rect{static_cast<std::int16_t>(memory.rect.left + origin.x),
                       static_cast<std::int16_t>(memory.rect.top + origin.y),
                       static_cast<std::int16_t>(memory.rect.right + origin.x),
                       static_cast<std::int16_t>(memory.rect.bottom + origin.y)};
    CHMICursor* cursor = FindNearest(rect, *evaluator, nullptr);
    if (cursor == nullptr) {
        return false;
    }
    SetFocus(cursor);
    return true;
}

int CLCDWinPopupBusSends::CursorRow(CHMICursor& cursor)
{
    // Integer division by the row pitch: a cursor 90 pixels below the client top is in row 2, and
    // one 0 to 40 pixels below is in row 0.
    return (cursor.GetRect().top - GetAbsOrigin().y - GetLocalRect().top) / sends_popup::kRowPitch;
}

void CLCDWinPopupBusSends::OnFocusChanged(CHMICursor* cursor)
{
    CLCDWinPopupChEdit::OnFocusChanged(cursor);
    if (cursor == nullptr) {
        return;
    }
    const int row = CursorRow(*cursor);
    // Cursors outside the eight bus rows, such as soft buttons, leave the edited bus unchanged.
    if (row < 0 || row > 7) {
        return;
    }
    CTargetChServer* target = m_kind == CTargetCh::kMtx ? static_cast<CTargetChServer*>(MtxEditTarget())
                                                        : static_cast<CTargetChServer*>(AuxEditTarget());
    if (target != nullptr) {
        (void)target->Set(m_kind, row);
    }
}

void CLCDWinPopupBusSends::OnSelAuxChanged()
{
    const CUISelectedAux* aux = GetSelectedAux();
    // Only a send bus of this page's kind moves the focus; selecting a MTX bus leaves an AUX page
    // alone.
    if (aux == nullptr || aux->GetBus().GetKind() != m_kind) {
        return;
    }
    SHMICrsMemory& memory = m_kind == CTargetCh::kMtx ? MtxSendsCursorMemory() : AuxSendsCursorMemory();
    // The memory is rewritten before focusing, so the new row also survives a later reopen; if no
    // cursor is found, the focus stays where it was.
    MoveCursorMemory(memory);
    (void)FocusNearest(memory);
}

// ---- detail holders ------------------------------------------------------------------------------

template <class Base>
void CChDetailPaneSendHolder<Base>::Erase()
{
    if (CHMIGraphPort* port = this->GetGraphPort(); port != nullptr) {
        port->SetColors(kLCDColorLine, GetBackColor());
        // Only the area right of the labels is cleared, so the label column drawn by its own panes
        // is left intact.
        port->EraseRectXY(kRowX, 0, this->Width(), this->Height());
    }
}

template <class Base>
void CChDetailPaneSendHolder<Base>::DrawSelf(CHMIGraphPort& port)
{
    Erase();
    // A linked pair gets a separator only under the label column, an unlinked pair across the full
    // width, and any other mode gets none.
    if (this->GetStoredMode() == CChEditPaneBusSendHolder::kLinked) {
        port.SetPenColor(kLCDColorHeadingBack);
        port.DrawLine(0, kRowLineY, kLabelRight, kRowLineY);
    } else if (this->GetStoredMode() == CChEditPaneBusSendHolder::kUnlinked) {
        port.SetPenColor(kLCDColorLine);
        port.DrawLine(0, kRowLineY, this->Width() - 1, kRowLineY);
    }
}

template <class Base>
bool CChDetailPaneSendHolder<Base>::BuildFromLayoutScript()
{
    (void)Base::BuildFromLayoutScript();
    // Published before any child is built because the MTX link pane reads SendSecondBus in its
    // constructor.
    SendSecondBus() = static_cast<std::int8_t>(this->GetBus());
    (void)this->BuildChildLayout(m_layouts.labels);
    // The link layout is built only when the pair has a link state to show.
    if (this->GetStoredMode() == CChEditPaneBusSendHolder::kUnlinked ||
        this->GetStoredMode() == CChEditPaneBusSendHolder::kLinked) {
        SetSendBuildBuses(this->GetBus(), this->GetBus());
        (void)this->BuildChildLayout(m_layouts.link);
    }
    return true;
}

template <class Base>
CHMIPane* CChDetailPaneSendHolder<Base>::BuildBusBlock(int /*bus*/, int position)
{
    // Position 0 uses the first send row layout; any other position uses the second.
    return this->BuildChildLayout(position == 0 ? m_layouts.send0 : m_layouts.send1);
}

template <class Base>
void CChDetailPaneSendHolder<Base>::PreparePairBlock(int /*bus*/)
{
    (void)this->BuildChildLayout(m_layouts.pan);
}

CChDetailPaneAuxSendHolder::CChDetailPaneAuxSendHolder(CDataStream& stream, CHMIPane* parent)
    : CChDetailPaneSendHolder(stream, parent, RowsOf(CTargetCh::kAux))
{
}

CChDetailPaneMtxSendHolder::CChDetailPaneMtxSendHolder(CDataStream& stream, CHMIPane* parent)
    : CChDetailPaneSendHolder(stream, parent, RowsOf(CTargetCh::kMtx))
{
}

// The template's members are defined only in this file, so each base used by the holders must be
// instantiated here or linking fails.
template class CChDetailPaneSendHolder<CChEditPaneAuxSendHolder>;
template class CChDetailPaneSendHolder<CChEditPaneMtxSendHolder>;

// ---- bus labels ----------------------------------------------------------------------------------

template <class Base>
CChDetailPaneSendsBG<Base>::CChDetailPaneSendsBG(CDataStream& stream, CHMIPane* parent) : Base(stream, parent)
{
    // Reads the row byte in the order WriteRecord writes it, after the rect the base constructor
    // has consumed; the two must stay in the same order.
    this->AddRow(HMIReadU8(stream));
    this->SetTargetBack(kLCDColorHeadingBack);
    (void)this->UpdateColours();
}

template <class Base>
void CChDetailPaneSendsBG<Base>::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                             std::int16_t width, std::int16_t height, std::uint8_t row)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.U8(row);
}

template <class Base>
void CChDetailPaneSendsBG<Base>::DrawSelf(CHMIGraphPort& port)
{
    Base::DrawSelf(port);
    const SLCDFonts* fonts = GetLCDFonts();
    if (fonts == nullptr) {
        // Without fonts, only the base drawing is done.
        return;
    }
    port.SetFont(fonts->font20pl);
    port.MoveTo(25, 13);
    const std::string number = this->GetName().GetNumberText();
    port.DrawStringCentered(number.c_str());
    DrawTargetChNameFitted(port, this->GetName(), {59, 11}, fonts->font14pl);
}

template class CChDetailPaneSendsBG<CChEditPaneAuxSendsBG>;
template class CChDetailPaneSendsBG<CChEditPaneMtxSendsBG>;

// ---- links ---------------------------------------------------------------------------------------

CChDetailPaneBusLink::CChDetailPaneBusLink(CDataStream& stream, CHMIPane* parent, prm::Address link)
    : CHMIPane(stream, parent), CPrmListener(static_cast<CHMIPane*>(this))
{
    (void)BindAddress(link);
}

void CChDetailPaneBusLink::DrawSelf(CHMIGraphPort& port)
{
    // A nonzero cached link value draws the bracket in text colour; zero draws it in the unlinked
    // colour.
    port.SetPenColor(GetCache() != 0 ? kLCDColorText : kLCDColorSendUnlinkedText);
    port.FillRectXY(0, 12, 33, 14);
    port.FillRectXY(0, 67, 33, 69);
    port.FillRectXY(31, 14, 33, 21);
    port.FillRectXY(31, 60, 33, 67);
}

CChDetailCrsBtnLinkFace::CChDetailCrsBtnLinkFace(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsColorBtnSwBF(stream, parent)
{
    // The link face is a fixed square whatever size the stream gives.
    SetSize(kSize, kSize);
}

void CChDetailCrsBtnLinkFace::DrawCaption(CHMIGraphPort& port)
{
    if (GetTitle() != nullptr) {
        port.MoveTo(kFirstAt.x, kFirstAt.y);
        port.DrawString(GetTitle());
    }
    // The title is optional, but LINK is always drawn.
    port.MoveTo(kLinkAt.x, kLinkAt.y);
    port.DrawString("LINK");
}

CChDetailCrsBtnBusLink::CChDetailCrsBtnBusLink(CDataStream& stream, CHMIPane* parent, int kind)
    : CChDetailCrsBtnLinkFace(stream, parent), m_pair(kind, SendCurrentBus() & ~1)
{
    CHMIControl* control = GetControl();
    if (control == nullptr) {
        return;
    }
    // m_lock is initialised after m_pair because of the declaration order, so it already refers to
    // a constructed pair here.
    control->SetLock(&m_lock);
    // The AUX pairs' streams name no address: the pair being built gives it.
    if (auto* prm = dynamic_cast<CHMICtrlPrm*>(control); prm != nullptr && kind == CTargetCh::kAux) {
        // Clearing the lowest bit names the pair by its even first bus: bus 5 gives pair 4.
        prm->GetListener().BindAndNotify(AuxPairLinkAddress(m_pair.GetIndex()), nullptr);
    }
}

bool CChDetailCrsBtnBusLink::Press()
{
    // On an unlinked pair, when ConfirmChLink returns true the press is consumed without the base
    // toggle; in any other case the base press runs.
    if (GetControl() != nullptr && GetControl()->GetRaw() == 0 && ConfirmChLink(m_pair, dynamic_cast<CHMIWindow*>(GetRoot()))) {
        return true;
    }
    return CLCDCrsColorBtnSwBF::Press();
}

// ---- pan link ------------------------------------------------------------------------------------

CLCDPanePrmBlkPanLink::CLCDPanePrmBlkPanLink(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkSelCh(stream, parent), m_bus(SendCurrentBus())
{
}

std::int32_t CLCDPanePrmBlkPanLink::GetMode()
{
    const CTargetCh* selected = GetSelectedChTarget();
    // Mode 1 only for an input channel; other kinds and no selection give mode 0.
    return selected != nullptr && selected->GetKind() == CTargetCh::kCh ? 1 : 0;
}

bool CLCDPanePrmBlkPanLink::BuildFromLayoutScript()
{
    // SendCurrentBus is shared and may point at another bus when this pane is rebuilt, so the bus
    // saved at construction is restored before building.
    SendCurrentBus() = m_bus;
    return CLCDPanePrmBlkSelCh::BuildFromLayoutScript();
}

bool CChDetailFKeySendPoints::IsAvailable()
{
    const CTargetCh* selected = GetSelectedChTarget();
    return selected != nullptr && selected->GetKind() == CTargetCh::kCh;
}
