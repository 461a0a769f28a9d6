/*
 * Implements the DCA GROUP and MUTE GROUP screens and their assignment popups. Each group kind has
 * one target server holding its current group: the screens set it from the focused column, and the
 * popup handlers read it. A member-address function of the kind maps a channel and a group to the
 * parameter that holds its membership flag. Select buttons bind to that parameter, and the SEL-key
 * handler reads all 47 flags from the current store and toggles one on a key press. Store and
 * layer changes arm a single 10 ms one-shot that redraws the SEL LEDs. SetUpHandler must set the
 * address function before the first RecomputeMembers.
 */
#include "console/screens/groups/GroupScreens.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICrsMoveEvaluator.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUISelectedCh.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

using namespace group_screen;

// The flag slot of a channel: CH 0-31, AUX 32-39, MAIN 40-41, MTX 42-45,
// MAIN C 46; -1 for the kinds that cannot be members.
int FlagSlot(const CTargetCh& channel)
{
    // Example: AUX 3 gives 32 + 3 = 35, and MTX 2 gives 42 + 2 = 44. The slots follow the order
    // and counts of kMemberKinds.
    const int index = channel.GetIndex();
    switch (channel.GetKind()) {
    case CTargetCh::kCh: return index;
    case CTargetCh::kAux: return 32 + index;
    case CTargetCh::kMain: return 40 + index;
    case CTargetCh::kMtx: return 42 + index;
    case CTargetCh::kMainC: return 46;
    default: return -1;
    }
}

// The kinds in flag order with their counts.
constexpr std::array<std::pair<int, int>, 5> kMemberKinds{{
    {CTargetCh::kCh, 32},
    {CTargetCh::kAux, 8},
    {CTargetCh::kMain, 2},
    {CTargetCh::kMtx, 4},
    {CTargetCh::kMainC, 1},
}};

// Cursors belong to a column by their top-left corner, both when focus changes and when a cursor
// is searched for.
SPoint16 TopLeft(const SRect16& r) { return {r.left, r.top}; }

bool Contains(const SRect16& r, SPoint16 p)
{
    // Right and bottom edges are excluded, so with columns 80 wide a point at x 280 falls in group
    // 1, not group 0.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// ---- member addresses and geometry ------------------------------------------------------------

bool NoMemberAddress(const CTargetCh& /*channel*/, int /*group*/, prm::Address& address)
{
    // Returning false makes RecomputeMembers and OnKeyDown skip every channel. It is the handler's
    // default until SetUpHandler installs a real function.
    address = 0;
    return false;
}

bool DcaMemberAddress(const CTargetCh& channel, int group, prm::Address& address)
{
    // The result does not depend on the address, so callers always use whatever address comes
    // back.
    address = channel.GetGroupAssignAddress(CTargetCh::kDca, group, true);
    return true;
}

bool MuteMemberAddress(const CTargetCh& channel, int group, prm::Address& address)
{
    address = channel.GetGroupAssignAddress(CTargetCh::kMute, group, true);
    // A zero address is the sign of a kind that cannot be a member, so the caller skips that
    // channel.
    return address != 0;
}

int GroupAtPoint(SPoint16 point) noexcept
{
    // Examples: x 200 and 279 give 0, and x 280 gives 1. x 199 has offset -1 and gives -((79 + 1)
    // / 80) = -1, where plain truncation would wrongly give 0.
    const int offset = point.x - kColumnLeft;
    // Integer division rounding down, also left of the first column.
    return offset >= 0 ? offset / kColumnWidth : -((kColumnWidth - 1 - offset) / kColumnWidth);
}

SRect16 GroupColumnRect(int group) noexcept
{
    // Group 2 gives left 360, right 440, top 0, bottom 381. The rect matches GroupAtPoint, so the
    // rect's top-left maps back to the same group.
    const auto left = static_cast<std::int16_t>(kColumnLeft + kColumnWidth * group);
    return {left, 0, static_cast<std::int16_t>(left + kColumnWidth), static_cast<std::int16_t>(kColumnBottom)};
}

// ---- the screen base --------------------------------------------------------------------------

CLCDScreenGrpAsgn::CLCDScreenGrpAsgn(CDataStream& stream, CTargetChServer* target)
    : CLCDScreen(stream), m_target(target)
{
    SetAnnounceFocus(true);
}

void CLCDScreenGrpAsgn::OnFocusChanged(CHMICursor* cursor)
{
    CLCDScreen::OnFocusChanged(cursor);
    if (cursor == nullptr || m_target == nullptr) {
        return;
    }
    // Out-of-range points are pinned: x 150 gives -1 and becomes group 0; x 900 gives 8 and
    // becomes 7. Set keeps the target's kind and only changes its index; its result is ignored.
    const int group = std::clamp(GetGroupAtPoint(TopLeft(cursor->GetRect())), 0, kLastGroupAtPoint);
    (void)m_target->Set(m_target->GetKind(), group);
}

CHMICursor* FindCursorInGroupColumn(CLCDScreenGrpAsgn& screen, int group)
{
    // Without a cursor group there is nothing to focus.
    CHMICrsGroup* crsGroup = screen.GetCurrentCrsGroup();
    if (crsGroup == nullptr) {
        return nullptr;
    }
    const SRect16 column = screen.GetGroupColumnRect(group);
    // The fallback reference is a one-pixel-high strip on the column's bottom edge, used when
    // nothing is focused.
    SRect16 reference{column.left, static_cast<std::int16_t>(column.bottom - 1), column.right, column.bottom};
    if (CHMICursor* focused = crsGroup->GetFocused(); focused != nullptr) {
        const SRect16 r = focused->GetRect();
        // Focus already lies in the wanted column, so it is left where it is.
        if (screen.GetGroupAtPoint(TopLeft(r)) == group) {
            return nullptr;
        }
        const auto width = static_cast<std::int16_t>(r.right - r.left);
        // The reference becomes a box on the focused cursor's row, of its width, moved to the
        // column's left edge. Distances are then measured from the same height.
        reference = {column.left, r.top, static_cast<std::int16_t>(column.left + width), r.bottom};
    }
    const CHMICrsMoveEvaluator evaluator;
    CHMICursor* best = nullptr;
    // Starting at INT32_MAX lets any real distance win. The strict < below keeps the first cursor
    // found on ties. The result is null when no focusable cursor lies in the column.
    std::int32_t bestDistance = INT32_MAX;
    crsGroup->GetCursors().ForEach([&](CHMICursor& cursor) {
        const SRect16 r = cursor.GetRect();
        if (!cursor.CanFocus() || !Contains(column, TopLeft(r))) {
            return;
        }
        const std::int32_t distance = evaluator.Distance(r, reference);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &cursor;
        }
    });
    return best;
}

// ---- select buttons ---------------------------------------------------------------------------

CGrpAsgnCrsSelBtn::CGrpAsgnCrsSelBtn(CDataStream& stream, CHMIPane* parent, int group)
    : CLCDCrsSelBtnChName(stream, parent), m_group(group)
{
}

void CGrpAsgnCrsSelBtn::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                                    std::int8_t index)
{
    // The button's control is recorded as a parameter control with address 0. ReadProperties later
    // binds it to the membership flag once the channel is known.
    CLCDCrsSelBtnChName::WriteRecord(builder, x, y,
                                     {&CUICtrlPrm::Create, [](CHMILayoutBuilder& b) { b.U32(0); }}, kind, index);
}

const CTargetCh& CGrpAsgnCrsSelBtn::Channel() { return GetChannel().GetNameListener().GetTarget(); }

void CGrpAsgnCrsSelBtn::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsSelBtnChName::ReadProperties(stream);
    const CTargetCh& channel = Channel();
    (void)m_link.BindAddress(channel.MakePrmAddress(channel.GetIndex() & ~1, prm::kStripLink, 0));
    BindMember(channel.GetKind(), channel.GetLeadIndex());
}

void CGrpAsgnCrsSelBtn::OnLinkChanged()
{
    const CTargetCh& channel = Channel();
    // A link change can move the lead channel, so the control is rebound and the button redrawn.
    BindMember(channel.GetKind(), channel.GetLeadIndex());
    RequestRedraw();
}

void CGrpAsgnCrsSelBtn::BindMemberWith(MemberAddressFn fn, int kind, int index)
{
    // Nothing is bound when the control is not a parameter control or the function rejects the
    // channel. In that case the control keeps its earlier binding.
    auto* control = dynamic_cast<CHMICtrlPrm*>(GetControl());
    prm::Address address = 0;
    if (control != nullptr && fn(CTargetCh(kind, index), m_group, address)) {
        control->GetListener().BindAndNotify(address, nullptr);
    }
}

prm::Address CGrpAsgnCrsSelBtn::GetMemberAddress() const
{
    const auto* control = dynamic_cast<const CHMICtrlPrm*>(GetControl());
    // Without a parameter control the address is kNoAddress.
    return control != nullptr ? control->GetAddress() : prm::kNoAddress;
}

namespace {
// The group is taken once, at construction. A button keeps the group its page was built for, even
// after the target moves. Without a target the group is 0.
int IndexOf(const CTargetChServer* target) { return target != nullptr ? target->GetIndex() : 0; }
} // namespace

CDGrpCrsSelBtn::CDGrpCrsSelBtn(CDataStream& stream, CHMIPane* parent)
    : CGrpAsgnCrsSelBtn(stream, parent, IndexOf(GetDcaGroupTarget()))
{
}

CMGrpCrsSelBtn::CMGrpCrsSelBtn(CDataStream& stream, CHMIPane* parent)
    : CGrpAsgnCrsSelBtn(stream, parent, IndexOf(GetMuteGroupTarget()))
{
}

// ---- information panes ------------------------------------------------------------------------

CGrpAsgnPaneGrpInfo::CGrpAsgnPaneGrpInfo(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // Kind and index are read as signed bytes, in the order WriteRecord writes them.
    const int kind = HMIReadS8(stream);
    const int index = HMIReadS8(stream);
    (void)m_name.SetSilent(kind, index);
    // The size is fixed at 62 × 46 whatever the record's position.
    SetSize(kWidth, kHeight);
}

void CGrpAsgnPaneGrpInfo::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                                      std::int8_t index)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.S8(kind).S8(index);
}

void CGrpAsgnPaneGrpInfo::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetBackColor(kLCDColorDarkPaneBack);
    // The whole pane is cleared first. "GROUP" is centered at y 2, the number at y 16, and the
    // name is fitted from y 30.
    port.EraseRectXY(0, 0, kWidth, kHeight);
    port.MoveTo(kWidth / 2, 2);
    port.DrawStringCentered("GROUP");
    port.MoveTo(kWidth / 2, 16);
    port.DrawStringCentered(m_name.GetNumberText().c_str());
    DrawTargetChNameFitted(port, m_name.GetTarget(), SPoint16{0, 30}, port.Font());
}

CGrpAsgnPaneTargetInfo::CGrpAsgnPaneTargetInfo(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneInfoBoxBFi2(stream, parent)
{
    // With a null reference m_name stays unset. DrawContent draws only when m_name is valid.
    if (const CTargetChServer* target = HMIReadRef<CTargetChServer>(stream); target != nullptr) {
        (void)m_name.SetSilent(target->GetKind(), target->GetIndex());
    }
}

void CGrpAsgnPaneTargetInfo::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int16_t width, std::int16_t height, CTargetChServer* target)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    // The target is written as a reference. The constructor copies its kind and index once, so the
    // pane shows the group as it was at build time.
    builder.Ref(target);
}

void CGrpAsgnPaneTargetInfo::DrawContent(CHMIGraphPort& port)
{
    if (!m_name.IsValid()) {
        return;
    }
    port.MoveTo(10, 12);
    port.DrawString(m_name.GetName().c_str());
    DrawTargetChNameFitted(port, m_name.GetTarget(), SPoint16{62, 9}, port.Font());
}

// ---- the SEL keys -----------------------------------------------------------------------------

CUIGrpAsgnSelChHandler::CUIGrpAsgnSelChHandler(CTargetChServer* target) : CTargetChListener(target)
{
    (void)BindAddress(0);
    // Inside the constructor the virtual call reaches this class's override, which attaches wide.
    AttachToNotifier(GetNotifier());
    // Starting idle leaves no countdown running, so the first change can arm a refresh.
    Idle();
}

// Out of the service's list with no countdown left: a refresh can be armed.
void CUIGrpAsgnSelChHandler::Idle() noexcept
{
    CHMIPeriodical::Stop();
    // After this, IsCounting is false, which lets ScheduleRefresh arm again.
    Halt();
}

CUIGrpAsgnSelChHandler::~CUIGrpAsgnSelChHandler() { LeaveAnchor(); }

int CUIGrpAsgnSelChHandler::CurrentGroup() const
{
    const CTargetChServer* target = GetServer();
    // Without a target the handler works on group 0.
    return target != nullptr ? target->GetIndex() : 0;
}

bool CUIGrpAsgnSelChHandler::RecomputeMembers()
{
    bool changed = false;
    CPrmRW& store = GetCurrentPrmRW();
    const int group = CurrentGroup();
    // Walks 32 + 8 + 2 + 4 + 1 = 47 channels, one per flag. Channels the function rejects keep
    // their old flag.
    for (const auto& [kind, count] : kMemberKinds) {
        for (int index = 0; index < count; ++index) {
            const CTargetCh channel(kind, index);
            prm::Address address = 0;
            if (!m_memberAddress(channel, group, address)) {
                continue;
            }
            const bool member = store.Get(address) != 0;
            bool& flag = m_flags[static_cast<std::size_t>(FlagSlot(channel))];
            // Once one flag differs, changed stays true for the rest of the walk.
            changed = changed || flag != member;
            flag = member;
        }
    }
    return changed;
}

void CUIGrpAsgnSelChHandler::OnTargetChanged()
{
    (void)RecomputeMembers();
    // The group itself changed, so the LEDs need a pass even when no flag changed.
    ScheduleRefresh();
}

void CUIGrpAsgnSelChHandler::ScheduleRefresh()
{
    // A countdown is already running, and that pass covers this change. A burst of changes
    // therefore gives one pass.
    if (IsCounting()) {
        return;
    }
    Attach();
    SetPeriodAndArm(kLedRefreshMs);
}

void CUIGrpAsgnSelChHandler::OnPeriodic(std::int32_t /*ticks*/)
{
    // Idling first keeps IsCounting false during the refresh, so a change arriving meanwhile arms
    // a new pass. m_passes counts passes for GetRefreshPasses.
    Idle();
    ++m_passes;
    CUIPanelChSelHandler::Refresh(-1);
}

CTargetCh CUIGrpAsgnSelChHandler::ChannelOfStrip(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    // With no layer or no assigned strip the result is a default channel. OnKeyDown rejects it as
    // invalid.
    const CUIPanelChStrip* s = layer != nullptr ? layer->GetAssignedStrip(strip) : nullptr;
    return s != nullptr ? CTargetCh(s->GetKind(), s->GetIndex()) : CTargetCh();
}

bool CUIGrpAsgnSelChHandler::IsMember(const CTargetCh& channel) const
{
    // Slot -1 marks kinds that cannot be members and returns false without indexing the flags.
    const int slot = FlagSlot(channel);
    return slot >= 0 && m_flags[static_cast<std::size_t>(slot)];
}

int CUIGrpAsgnSelChHandler::MemberLedState(const CTargetCh& channel) const
{
    return IsMember(channel) ? kLampBlink : kLampOff;
}

void CUIGrpAsgnSelChHandler::UpdateStrip(int strip)
{
    SetPanelSelLed(this, strip, MemberLedState(ChannelOfStrip(strip)));
}

void CUIGrpAsgnSelChHandler::OnKeyDown(int strip)
{
    // When the lock check returns true, the press does nothing.
    if (m_lock != nullptr && m_lock->CheckAndReport()) {
        return;
    }
    const CTargetCh channel = ChannelOfStrip(strip);
    prm::Address address = 0;
    // A strip with no valid channel, or with a channel that cannot be a member, is ignored.
    if (!channel.IsValid() || !m_memberAddress(channel, CurrentGroup(), address)) {
        return;
    }
    CPrmRW& store = GetCurrentPrmRW();
    (void)store.SetClamped(address, store.Get(address) == 0 ? 1 : 0);
}

CUIDcaGrpAsgnSelChHandler::CUIDcaGrpAsgnSelChHandler(CTargetChServer* target, CHMIWindow& owner)
    : CUIGrpAsgnSelChHandler(target), m_owner(owner)
{
}

void CUIDcaGrpAsgnSelChHandler::UpdateStrip(int strip)
{
    const CTargetCh channel = ChannelOfStrip(strip);
    // The DCA being assigned is lit steady; every other strip follows the member rule.
    const bool assigned = channel.Equals(CTargetCh::kDca, CurrentGroup());
    SetPanelSelLed(this, strip, assigned ? kLampOn : MemberLedState(channel));
}

void CUIDcaGrpAsgnSelChHandler::OnKeyDown(int strip)
{
    // The assigned DCA's own key asks the page to close instead of toggling anything.
    if (ChannelOfStrip(strip).Equals(CTargetCh::kDca, CurrentGroup())) {
        (void)m_owner.RequestClose();
        return;
    }
    CUIGrpAsgnSelChHandler::OnKeyDown(strip);
}

// ---- popups -----------------------------------------------------------------------------------

namespace {

// A page's SEL keys: the kind's member flags behind the kind's assignment lock.
void SetUpHandler(CUIGrpAsgnSelChHandler& handler, MemberAddressFn fn, CUICtrlLockUser& (CGroupScreens::*lock)())
{
    // The function must be set before RecomputeMembers below, or the flags would be read with
    // NoMemberAddress. Without a CGroupScreens instance m_lock stays null and presses are never
    // locked.
    handler.SetMemberAddressFn(fn);
    if (CGroupScreens* screens = CGroupScreens::Get(); screens != nullptr) {
        handler.SetEditLock(&(screens->*lock)());
    }
    (void)handler.RecomputeMembers();
}

// Builds a window of the stream; the stream's builder owns the result.
template <class Popup>
CHMIPane* BuildWindow(CHMIPaneStream& stream)
{
    // If Build throws, the unique_ptr frees the window. Only after success does the caller receive
    // the raw pointer.
    auto window = std::make_unique<Popup>(stream);
    window->Build();
    return window.release();
}

} // namespace

CLCDWinPopupDcaGrpAsgn::CLCDWinPopupDcaGrpAsgn(CDataStream& stream)
    : CLCDWinPopupGrpAsgn(stream), m_handler(GetDcaGroupTarget(), *this)
{
    SetUpHandler(m_handler, &DcaMemberAddress, &CGroupScreens::GetDcaAssignLock);
}

CHMIPane* CLCDWinPopupDcaGrpAsgn::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return BuildWindow<CLCDWinPopupDcaGrpAsgn>(stream);
}

CLCDWinPopupMuteGrpAsgn::CLCDWinPopupMuteGrpAsgn(CDataStream& stream)
    : CLCDWinPopupGrpAsgn(stream), m_handler(GetMuteGroupTarget())
{
    SetUpHandler(m_handler, &MuteMemberAddress, &CGroupScreens::GetMuteAssignLock);
}

CHMIPane* CLCDWinPopupMuteGrpAsgn::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return BuildWindow<CLCDWinPopupMuteGrpAsgn>(stream);
}

// ---- screens ----------------------------------------------------------------------------------

namespace {

// The DCA shown persists between openings; DCA 1 when none was shown yet.
CTargetChServer* DcaTargetForScreen()
{
    CTargetChServer* target = GetDcaGroupTarget();
    // A kind other than DCA is reset to DCA 1 (index 0). A DCA target keeps the index shown last.
    if (target != nullptr && target->GetKind() != CTargetCh::kDca) {
        (void)target->Set(CTargetCh::kDca, 0);
    }
    return target;
}

CTargetChServer* MuteTargetForScreen()
{
    CTargetChServer* target = GetMuteGroupTarget();
    // The mute target is reset to index 0 on every opening.
    if (target != nullptr) {
        (void)target->Set(CTargetCh::kMute, 0);
    }
    return target;
}

} // namespace

CLCDScrDcaGrpAsgn::CLCDScrDcaGrpAsgn(CDataStream& stream)
    : CLCDScreenGrpAsgn(stream, DcaTargetForScreen()), CTargetChListener(GetDcaGroupTarget())
{
}

CHMIPane* CLCDScrDcaGrpAsgn::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return BuildWindow<CLCDScrDcaGrpAsgn>(stream);
}

void CLCDScrDcaGrpAsgn::OnTargetChanged()
{
    const CTargetChServer* target = GetGroupTarget();
    if (target == nullptr) {
        return;
    }
    // The cursor search returns null when focus already lies in the new group's column, so the
    // focus is then left unchanged.
    if (CHMICursor* cursor = FindCursorInGroupColumn(*this, target->GetIndex()); cursor != nullptr) {
        // A non-null cursor implies the cursor group was non-null in the search.
        GetCurrentCrsGroup()->SetFocus(cursor);
    }
}

CLCDScrMuteGrpAsgn::CLCDScrMuteGrpAsgn(CDataStream& stream) : CLCDScreenGrpAsgn(stream, MuteTargetForScreen()) {}

CHMIPane* CLCDScrMuteGrpAsgn::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return BuildWindow<CLCDScrMuteGrpAsgn>(stream);
}

CDcaGrpPaneTargetChAdjuster::CDcaGrpPaneTargetChAdjuster(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetChListener(GetHMISelectedChServer())
{
    // Calling this once at construction adopts a DCA that is already selected.
    OnTargetChanged();
}

void CDcaGrpPaneTargetChAdjuster::OnTargetChanged()
{
    const CTargetChServer* selected = GetServer();
    CTargetChServer* target = GetDcaGroupTarget();
    // Only a selected DCA moves the target. Selecting DCA 3 (index 2) sets the DCA target to index
    // 2, and other kinds leave it unchanged.
    if (selected != nullptr && target != nullptr && selected->GetKind() == CTargetCh::kDca) {
        (void)target->Set(CTargetCh::kDca, selected->GetIndex());
    }
}

// ---- the mute group master --------------------------------------------------------------------

CMuteGrpCtrlPrmMst::CMuteGrpCtrlPrmMst(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrm(stream, holder)
{
    // The control's source is its own MUTE 1 channel, and this object serves as its own lock.
    SetSource(&m_own);
    SetLock(this);
}

CHMIControl* CMuteGrpCtrlPrmMst::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // The caller takes ownership of the released control.
    return std::make_unique<CMuteGrpCtrlPrmMst>(stream, holder).release();
}

// The record holds only the 32-bit address.
void CMuteGrpCtrlPrmMst::WriteRecord(CHMILayoutBuilder& builder, prm::Address address) { builder.U32(address); }
