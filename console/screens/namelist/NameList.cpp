/*
 * Implements the NAME LIST screen and the parts CH DISPLAY reuses. These are name cells that show
 * a strip's number and name, brackets that toggle a pair's link, holders that read a short record
 * and build their cells in code, soft-key controls bound to `NameListTarget`, and the screen
 * itself. Focus on a cell sets the selected channel and `NameListTarget`. A new selection moves
 * the screen's cursor to the matching cell, found by the id `kind * 256 + index`. When the screen
 * opens with nothing selected, `HoldsSelection` keeps the toolkit's first focus from selecting
 * anything.
 */
#include "console/screens/namelist/NameList.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmRW.h"
#include "console/runtime/CDataStream.h"
#include "console/surface/CUISelectedCh.h"

#include <string>

namespace {

using namespace name_list;

// The 14-point font while the drawing objects live, else the port's own.
const CHMITextFont& Font14(const CHMIGraphPort& port)
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    // Falls back to the port's current font while the drawing objects don't exist.
    return objects != nullptr ? objects->fonts.font14pl : port.Font();
}

CHMIWindow* WindowOf(CHMIPane& pane) { return dynamic_cast<CHMIWindow*>(pane.GetRoot()); }

// Writes through the store's flag path when it has one, else clamped.
void WriteCurrent(prm::Address address, std::int32_t value)
{
    CPrmRW& store = GetCurrentPrmRW();
    // Only a store that is a `CPrmFlagRW` takes the write with `kWriteFlags`; any other store is
    // written clamped.
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        (void)SetPrmWithFlags(*flagged, address, value, kWriteFlags);
    } else {
        (void)store.SetClamped(address, value);
    }
}

void SetNameListTarget(int kind, int index)
{
    if (CTargetChServer* target = GetNameListTarget(); target != nullptr) {
        // `kNone` clears the target instead of setting it, and without a target nothing happens.
        if (kind == CTargetCh::kNone) {
            (void)target->Clear();
        } else {
            (void)target->Set(kind, index);
        }
    }
}

} // namespace

// ---- name cells -------------------------------------------------------------------------------

CNameListCrsChName::CNameListCrsChName(CHMIPane* parent)
    : CHMIPane(GetZeroStream(), parent), CLCDCursorFrame(this, nullptr), CLCDMouseTracker(this)
{
    // Each cell is its own cursor target, with a fixed size of 92 x 18.
    SetTargetCursor(this);
    SetSize(kCellWidth, kCellHeight);
}

CNameListCrsChName::~CNameListCrsChName() = default;

void CNameListCrsChName::ShowStrip(int kind, int index)
{
    (void)m_name.SetTarget(kind, index);
    RequestRedraw();
}

void CNameListCrsChName::DrawSelf(CHMIGraphPort& port)
{
    port.SetFont(Font14(port));
    port.SetPenColor(kLCDColorText);
    port.SetBackColor(kLCDColorListBack);
    // The whole cell is erased before the number and name are drawn, so overrides that skip
    // drawing leave a blank area.
    port.EraseRect(GetSizeRect());
    DrawNumber(port);
    DrawName(port, kNamePoint);
}

void CNameListCrsChName::DrawNumber(CHMIGraphPort& port)
{
    const std::string number = GetTargetServer().GetNumberText();
    port.MoveTo(kNumberPoint.x, kNumberPoint.y);
    // Drawn right-aligned to x = 19, so numbers of different widths end in the same column.
    port.DrawStringRight(number.c_str());
}

void CNameListCrsChName::DrawName(CHMIGraphPort& port, SPoint16 point)
{
    DrawTargetChLabel(port, m_name, point, GetTargetServer().GetStripColor(), Font14(port));
}

std::int32_t CNameListCrsChName::GetId()
{
    const CTargetCh& strip = GetTargetServer();
    // This id must match `FindCell`'s. For index 5 of kind k it is k * 256 + 5, which stays unique
    // while indices are below 256.
    return NameListCellId(strip.GetKind(), strip.GetIndex());
}

bool CNameListCrsChName::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    // A drag in progress is ended before focusing. `OnEnter` then runs the cell's action, which
    // the DCA cells use to toggle membership.
    if (IsTracking()) {
        CancelTracking();
    }
    FocusOwnerPane();
    OnEnter();
    return true;
}

CNameListCrsChNameCh::CNameListCrsChNameCh(CHMIPane* parent, int kind, int index) : CNameListCrsChName(parent)
{
    (void)Set(kind, index);
}

// Children are deleted here while the `CTargetChServer` part still exists, because the link mark
// holds a reference to it.
CNameListCrsChNameCh::~CNameListCrsChNameCh() { DeleteChildren(); }

bool CNameListCrsChNameCh::IsFocused() const
{
    const CHMICrsGroup* group = GetGroup();
    return group != nullptr && group->GetFocused() == this;
}

void CNameListCrsChNameCh::OnStateChanged()
{
    CNameListCrsChName::OnStateChanged();
    // Only the focused cell acts on a state change.
    if (!IsFocused()) {
        return;
    }
    // While the screen holds the first focus after opening with no selection, focus selects
    // nothing.
    if (auto* screen = dynamic_cast<CLCDScreenNameList*>(GetRoot()); screen != nullptr && screen->HoldsSelection(*this)) {
        return;
    }
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        (void)selected->Set(GetKind(), CTargetCh::GetIndex());
    }
    // The target is set directly as well, since the selected channel may refuse the strip.
    SetNameListTarget(GetKind(), CTargetCh::GetIndex());
}

void CNameListCrsChNameCh::OnChanged()
{
    CTargetChServer::OnChanged();
    ShowStrip(GetKind(), CTargetCh::GetIndex());
    // An unfocused cell that changes strip leaves the soft keys' strip alone.
    if (IsFocused()) {
        SetNameListTarget(GetKind(), CTargetCh::GetIndex());
    }
}

CNameListCrsChNameAux::CNameListCrsChNameAux(CHMIPane* parent, int index)
    : CNameListCrsChNameCh(parent, CTargetCh::kAux, index), m_switcher(*this, index, false)
{
}

// ---- link marks -------------------------------------------------------------------------------

CNameListPaneChLink::CNameListPaneChLink(CHMIPane* cell, CTargetChServer& server)
    : CHMIPane(GetZeroStream(), cell), CHMIMouseCommander(this), m_server(server), m_lock(&server)
{
    // The mark lies inside the pair's first cell and reaches y = 34, into the second cell at rows
    // 20 to 38. It binds the strip's link section.
    SetRect(kMarkRect);
    const SPrmOfstAddr link = server.GetSectionPrmRef(kLinkSection, 0);
    (void)Bind(link.base, link.cell);
}

CNameListPaneChLink::~CNameListPaneChLink() = default;

void CNameListPaneChLink::DrawSelf(CHMIGraphPort& port)
{
    constexpr SRect16 kOuter{0, 0, 7, 28};
    constexpr SRect16 kInner{0, 2, 5, 26};
    constexpr SRect16 kGap{5, 5, 7, 23};
    port.SetBackColor(kLCDColorListBack);
    port.SetPenColor(IsLinked() ? kLCDColorText : kLCDColorUnlinkedText);
    // The outer rect is filled and the inner one erased, leaving 2-pixel top and bottom bars and a
    // right edge. When unlinked, the gap is erased from that edge too, so only the corners remain.
    port.FillRect(kOuter);
    port.EraseRect(kInner);
    if (!IsLinked()) {
        port.EraseRect(kGap);
    }
}

bool CNameListPaneChLink::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    // A refused lock, or `ConfirmChLink` returning true, ends the click without a write here.
    if (m_lock.CheckAndReport() || ConfirmChLink(m_server, WindowOf(*this))) {
        return true;
    }
    const prm::Address address = GetAddress();
    // Toggles the link: any nonzero value becomes 0, and 0 becomes 1.
    WriteCurrent(address, GetCurrentPrmRW().Get(address) == 0 ? 1 : 0);
    return true;
}

// ---- group holders ----------------------------------------------------------------------------

CNameListPaneGrpHolder::CNameListPaneGrpHolder(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent) {}

CNameListPaneGrpHolder::~CNameListPaneGrpHolder() = default;

void CNameListPaneGrpHolder::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int8_t kind, std::int8_t first, std::int8_t count)
{
    CHMIPane::WriteRecord(builder, x, y);
    // Kind, first and count are written as bytes and read back in the same order as signed bytes,
    // so negative values round-trip.
    builder.U8(static_cast<std::uint8_t>(kind)).U8(static_cast<std::uint8_t>(first)).U8(static_cast<std::uint8_t>(count));
}

void CNameListPaneGrpHolder::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    const auto kind = static_cast<std::int8_t>(HMIReadU8(stream));
    const auto first = static_cast<std::int8_t>(HMIReadU8(stream));
    const auto count = static_cast<std::int8_t>(HMIReadU8(stream));
    // Only CH, AUX and MTX pairs get link marks.
    const bool marks = kind == CTargetCh::kCh || kind == CTargetCh::kAux || kind == CTargetCh::kMtx;
    // Building cells in code changes the build context, which is restored after the loop.
    SHMIBuildContext saved = HMIBuildContext();
    const SPoint16 pitch = GetCellPitch();
    const SPoint16 size = GetCellSize();
    for (int i = 0; i < count; ++i) {
        const int index = first + i;
        CNameListCrsChName* cell = CreateNameCell(kind, index);
        // A skipped cell leaves its slot empty; later cells keep their places because position
        // depends on `i`.
        if (cell == nullptr) {
            continue;
        }
        // Column is i / 8 and row is i % 8. With the default pitch, i = 11 is column 1, row 3, at
        // x = 142 + 2 = 144 and y = 60 + 2 = 62.
        const auto x = static_cast<std::int16_t>((i / kRowsPerColumn) * pitch.x + kCellOffset);
        const auto y = static_cast<std::int16_t>((i % kRowsPerColumn) * pitch.y + kCellOffset);
        cell->SetRect({x, y, static_cast<std::int16_t>(x + size.x), static_cast<std::int16_t>(y + size.y)});
        // Marks go on even indices, so pairs are 0/1, 2/3 and so on; an odd `first` shifts which
        // cell of a pair gets the mark.
        if (marks && index % 2 == 0) {
            (void)CreateLinkMark(*cell);
        }
    }
    // The cells were built in code: the stream goes on with the holder.
    HMIBuildContext() = saved;
}

CNameListCrsChName* CNameListPaneGrpHolder::CreateNameCell(int kind, int index)
{
    // The tree owns the cells.
    if (kind == CTargetCh::kAux) {
        return std::make_unique<CNameListCrsChNameAux>(this, index).release();
    }
    return std::make_unique<CNameListCrsChNameCh>(this, kind, index).release();
}

CHMIPane* CNameListPaneGrpHolder::CreateLinkMark(CNameListCrsChName& cell)
{
    // The mark needs the cell to be a `CTargetChServer`; any other cell gets no mark.
    auto* server = dynamic_cast<CTargetChServer*>(&cell);
    if (server == nullptr) {
        return nullptr;
    }
    return std::make_unique<CNameListPaneChLink>(&cell, *server).release();
}

// ---- soft keys --------------------------------------------------------------------------------

CNameListCtrlPrmCrsCh::CNameListCtrlPrmCrsCh(CHMICtrlHolder* holder, CTargetChServer* target, std::int32_t section,
                                             std::int32_t sub)
    : CUICtrlPrmTargetCh(holder, target, section, sub), CUICtrlLockTargetCh(target), CTargetChListener(target),
      m_section(section), m_sub(sub)
{
    // The control is its own lock on the target's rights.
    SetLock(this);
    BindPrm(section, sub);
}

CNameListCtrlPrmCrsCh::~CNameListCtrlPrmCrsCh() = default;

void CNameListCtrlPrmCrsCh::BindPrm(std::int32_t section, std::int32_t sub)
{
    m_section = section;
    m_sub = sub;
    const CTargetChServer* target = CUICtrlPrmTargetCh::GetTargetServer();
    const int kind = target != nullptr ? target->GetKind() : CTargetCh::kNone;
    // The link section maps to the strip kind's own link parameter, so MAIN C gets its link to
    // MAIN L/R. Other sections pass through; with no target, the kind is `kNone`.
    BindParam(section == kLinkSection ? CLCDFKeyCmdrChLink::LinkParamOf(kind) : section, sub);
}

CNameListFKeyCmdrLink::CNameListFKeyCmdrLink(CDataStream& stream) : CLCDFKeyCmdrChLink(stream, GetNameListTarget())
{
    AdoptLinkControl(std::make_unique<CNameListCtrlPrmCrsCh>(this, GetNameListTarget(), kLinkSection), true);
}

bool CNameListFKeyCmdrLink::Execute()
{
    // An unavailable key returns false. When `ConfirmChLink` returns true the key is consumed;
    // otherwise the base control runs.
    if (!IsAvailable()) {
        return false;
    }
    const CTargetChServer* target = GetServer();
    if (target != nullptr && ConfirmChLink(*target, GetOwnerWindow())) {
        return true;
    }
    return CLCDFKeyCmdrCtrl::Execute();
}

// ---- the screen -------------------------------------------------------------------------------

CLCDScreenNameList::CLCDScreenNameList(CDataStream& stream) : CLCDScreen(stream), CTargetChListener(GetSelectedCh())
{
    const CUISelectedCh* selected = GetSelectedCh();
    if (selected != nullptr) {
        // With an invalid selection the target is cleared and holding starts, so the cursor's
        // first position selects nothing.
        SetNameListTarget(selected->IsValid() ? selected->GetKind() : CTargetCh::kNone, selected->GetIndex());
        m_holding = !selected->IsValid();
    }
}

CHMIPane* CLCDScreenNameList::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto screen = std::make_unique<CLCDScreenNameList>(stream);
    // `Build` runs on the fully constructed screen before ownership passes to the caller.
    screen->Build();
    return screen.release();
}

CHMICursor* CLCDScreenNameList::FindCell(int kind, int index) const
{
    CHMICrsGroup* group = GetCurrentCrsGroup();
    return group != nullptr ? group->FindCursorById(NameListCellId(kind, index)) : nullptr;
}

void CLCDScreenNameList::OnOpened()
{
    CLCDScreen::OnOpened();
    const CTargetChServer* target = GetNameListTarget();
    CHMICrsGroup* group = GetCurrentCrsGroup();
    if (target == nullptr || group == nullptr) {
        return;
    }
    if (CHMICursor* cell = FindCell(target->GetKind(), target->GetIndex()); cell != nullptr) {
        // Pointing the focus memory at the target's cell makes the cursor open on it.
        SHMICrsMemory& memory = group->GetFocusMemory();
        memory.index = cell->GetIndex();
        memory.rect = cell->GetRect();
    }
}

void CLCDScreenNameList::OnTargetChanged()
{
    const CUISelectedCh* selected = GetSelectedCh();
    if (selected == nullptr) {
        return;
    }
    if (!selected->IsValid()) {
        // An invalid selection clears the target but leaves the cursor and holding as they are.
        SetNameListTarget(CTargetCh::kNone, 0);
        return;
    }
    m_holding = false;
    const int kind = selected->GetKind();
    const int index = selected->GetIndex();
    CHMICrsGroup* group = GetCurrentCrsGroup();
    // Focus moves only when another cell has it, which avoids re-focusing the focused cell.
    if (CHMICursor* cell = FindCell(kind, index); cell != nullptr && group != nullptr && group->GetFocused() != cell) {
        group->SetFocus(cell);
    }
    SetNameListTarget(kind, index);
}

bool CLCDScreenNameList::HoldsSelection(const CHMICursor& cell)
{
    if (!m_holding) {
        return false;
    }
    // The first cell asked about becomes the held one. Asking about any other cell ends holding,
    // and it stays off until the screen is rebuilt.
    if (m_heldCell == nullptr) {
        m_heldCell = &cell;
    }
    m_holding = m_heldCell == &cell;
    return m_holding;
}
