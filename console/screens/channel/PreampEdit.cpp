/*
 * Lays out PREAMP EDIT as ten port strips inside a holder, driven by a scroll list whose row r
 * shows the bank's port at r. The holder counts the bank's boarded ports, gives strip i the port
 * at first row + i through SetPort, and moves the focus into the selected row's strip. Each strip
 * points its port cell at its port's parameters and tracks the input channel patched to that port.
 * While a strip builds its mode's layout, g_buildStrip names it, so the controls and locks made in
 * that build bind to its cell and lock on its channel. The window turns cursor moves past the
 * first or last strip into selection steps, which scroll the strips.
 */
#include "console/screens/channel/PreampEdit.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/CPrmRW.h"
#include "console/params/UserRights.h"
#include "console/runtime/CDataStream.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace {

// Non-null only inside CPBPanePreampChStrip::BuildFromLayoutScript; controls and locks read it in
// their constructors, so any made outside a build get no cell and no strip.
constinit CPBPanePreampChStrip* g_buildStrip = nullptr;

// A board type with this bit set counts as no board, whatever its low bits hold.
constexpr std::int32_t kNoBoardBit = 0x80;
constexpr int kInputChannels = 32;
// First port of each bank (ZIRA A, ZIRA B, CONSOLE, TALKBACK, RECORDER, FX), then the end.
constexpr std::array<int, 7> kBankStarts = {0, 40, 80, 92, 94, 104, 104};
constexpr std::array<std::int32_t, 3> kMeterBase = {197, 237, 277};

constexpr int kHeaderHeight = 17;
constexpr int kNameTop = 19;
constexpr int kNameHeight = 18;

// The bank whose start/end range holds the port; e.g. port 85 lies in [80, 92), bank 2. The last
// start equals the end, so that bank is empty, and port 104 or more gives -1, as does a negative
// port.
int BankOfPort(int port) noexcept
{
    if (port < 0) return -1;
    for (std::size_t b = 0; b + 1 < kBankStarts.size(); ++b) {
        if (port >= kBankStarts[b] && port < kBankStarts[b + 1]) return static_cast<int>(b);
    }
    return -1;
}

prm::Address PortAddress(int port, int param) noexcept { return prm::MakeAddress(prm::kBlockInPort, port, 0, param); }

} // namespace

namespace preamp {

std::int32_t ModeOfBoard(std::int32_t board) noexcept
{
    // Zero or the no-board bit set gives kNoBoard; e.g. 0x81 is no board, not board 1. Types 1, 3
    // and 5 have their own modes, and any other value, e.g. 2, gives kOtherBoard.
    if (board == 0 || (board & kNoBoardBit) != 0) return kNoBoard;
    switch (board) {
    case 1: return kBoard1;
    case 3: return kBoard3;
    case 5: return kStereoIn;
    default: return kOtherBoard;
    }
}

int IndexInBank(int port) noexcept
{
    const int bank = BankOfPort(port);
    // Offset from the bank's first port: port 85 gives 85 - 80 = 5, shown as "6" in the header.
    return bank < 0 ? -1 : port - kBankStarts[static_cast<std::size_t>(bank)];
}

std::int32_t MeterSlotOfPort(int port) noexcept
{
    const int bank = BankOfPort(port);
    // Only the first three banks have a meter base; ports of later banks, or of no bank, get slot
    // -1.
    if (bank < 0 || bank >= static_cast<int>(kMeterBase.size())) return -1;
    // Base of the bank plus the index within it, so port 45 gives kMeterBase[1] + 5.
    return kMeterBase[static_cast<std::size_t>(bank)] + IndexInBank(port);
}

} // namespace preamp

CPBPanePreampChStrip* PaEditBuildStrip() noexcept { return g_buildStrip; }

// ==== the strip ==========================================================================

// Over the zero stream: no layout, no draw script; the rect is the index's.
CPBPanePreampChStrip::CPBPanePreampChStrip(CHMIPane* parent, int index)
    : CLCDPanePrmBlk(GetZeroStream(), parent), m_index(index)
{
    // Strips sit 64 apart and are 62 wide: strip 3 spans x 192 to 254, which leaves a 2-pixel gap
    // that the holder draws.
    const auto left = static_cast<std::int16_t>(index * preamp::kStripPitch);
    SetRect({left, 0, static_cast<std::int16_t>(left + preamp::kStripWidth), preamp::kStripHeight});
    SetId(preamp::kStripId);
    (void)BindAddress(prm::MakeAddress(prm::kBlockInPatch, 0, 0, 0));
}

CPBPanePreampChStrip::~CPBPanePreampChStrip()
{
    // A strip destroyed during its own build must not remain the build strip, or controls made
    // later would capture a dead pointer.
    if (g_buildStrip == this) g_buildStrip = nullptr;
}

std::int32_t CPBPanePreampChStrip::GetMode()
{
    // With no port the strip has no board, so it builds no content.
    if (m_port < 0) return preamp::kNoBoard;
    return preamp::ModeOfBoard(GetCurrentPrmRW().Get(PortAddress(m_port, preamp::kBoardType)));
}

const CHMILayout* CPBPanePreampChStrip::GetLayoutScript() const
{
    const CPaEditScreens* screens = CPaEditScreens::Get();
    return screens != nullptr ? screens->GetModeLayout(GetStoredMode()) : nullptr;
}

bool CPBPanePreampChStrip::BuildFromLayoutScript()
{
    // Saved and restored instead of cleared, so a build started inside another strip's build hands
    // the outer strip back afterwards.
    CPBPanePreampChStrip* outer = g_buildStrip;
    g_buildStrip = this;
    const bool built = CLCDPanePrmBlk::BuildFromLayoutScript();
    g_buildStrip = outer;
    return built;
}

void CPBPanePreampChStrip::SetPort(int port)
{
    // Mode and bank membership are taken before the port changes, so the redraw below can tell
    // whether the strip's look changed.
    const std::int32_t mode = GetStoredMode();
    const bool hadIndex = preamp::IndexInBank(m_port) >= 0;
    m_port = port;
    if (port >= 0) {
        // The cell carries the port's base address; the strip's controls bind relative parameter
        // numbers to it, so they follow the new port.
        SetPrmOffset(m_cell, static_cast<std::int32_t>(PortAddress(port, 0)));
    } else {
        ClearPrmOffset(m_cell);
    }
    Refresh();
    // The meter follows the port: a port outside the metered banks gets slot -1.
    if (auto* meter = dynamic_cast<CLCDPaneLvMeter*>(FindDescendantById(preamp::kMeterId)); meter != nullptr) {
        meter->SetSlot(preamp::MeterSlotOfPort(port));
    }
    (void)RefreshCache();
    // Same mode and same bank membership keep the separators, meter scale and children, so only
    // the header's number and name are redrawn; any other change redraws the whole strip.
    if (GetStoredMode() == mode && (preamp::IndexInBank(port) >= 0) == hadIndex) {
        RedrawHeader();
    } else {
        RequestRedraw();
    }
}

bool CPBPanePreampChStrip::RefreshCache()
{
    int channel = -1;
    if (m_port >= 0) {
        CPrmRW& store = GetCurrentPrmRW();
        // Scans the input channels' patches in order and stops at the first one fed by this port,
        // so when several channels share the port the lowest channel wins.
        for (int c = 0; c < kInputChannels && channel < 0; ++c) {
            if (store.Get(prm::MakeAddress(prm::kBlockInPatch, c, 0, 0)) == m_port) channel = c;
        }
    }
    // The cached channel, or -1 when nothing is patched; no change returns false so that no
    // listener fires.
    const int old = m_patched.GetKind() == CTargetCh::kCh ? m_patched.GetIndex() : -1;
    if (channel == old) return false;
    if (channel < 0) {
        (void)m_patched.Clear();
        (void)m_name.Clear();
    } else {
        (void)m_patched.Set(CTargetCh::kCh, channel);
        // Silent: whoever asked for the new channel redraws the header.
        (void)m_name.SetSilent(CTargetCh::kCh, channel);
    }
    // The cache holds the patched channel, -1 for none.
    SetCache(channel);
    return true;
}

void CPBPanePreampChStrip::DrawSelf(CHMIGraphPort& port)
{
    // The whole strip in its back colour: a rebuild erases it and a cursor
    // frame leaving its control erases the outline in that colour, so a strip
    // drawn afresh must look the same as one whose content was replaced. The
    // bands in colour 0 then part the meter, the switches and the gain.
    port.SetColors(kLCDColorLine, kLCDColorBackground);
    port.EraseRect(GetSizeRect());
    DrawHeader(port);
    if (GetStoredMode() != preamp::kNoBoard && preamp::IndexInBank(m_port) >= 0) DrawMeterScale(port);
    port.SetPenColor(kLCDColorLine);
    // Two-pixel bands at y 17, 37, 98 and 154; the first two border the header (0 to 17) and the
    // name row (19 to 37).
    for (const int y : {17, 37, 98, 154}) port.FillRectXY(0, y, Width(), y + 2);
}

void CPBPanePreampChStrip::EraseBeforeRebuild()
{
    DrawOnOwnPort([this](CHMIGraphPort& port) {
        port.SetColors(kLCDColorLine, kLCDColorBackground);
        // Reaches kOutlineOverhang below the strip, where the gain's cursor outline lies.
        port.EraseRectXY(0, 0, Width(), Height() + preamp::kOutlineOverhang);
    });
}

void CPBPanePreampChStrip::RedrawHeader()
{
    DrawOnOwnPort([this](CHMIGraphPort& port) { DrawHeader(port); });
}

void CPBPanePreampChStrip::DrawHeader(CHMIGraphPort& port)
{
    const int index = preamp::IndexInBank(m_port);
    // No board paints the header and name rows in the no-board colour; a boarded port outside
    // every bank leaves them in the background colour, with no number.
    if (GetStoredMode() == preamp::kNoBoard || index < 0) {
        port.SetColors(kLCDColorLine, GetStoredMode() == preamp::kNoBoard ? kLCDColorNoBoardBack : kLCDColorBackground);
        port.EraseRectXY(0, 0, Width(), kHeaderHeight);
        port.EraseRectXY(0, kNameTop, Width(), kNameTop + kNameHeight);
        return;
    }
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorBrightText, kLCDColorBandBack);
    port.EraseRectXY(0, 0, Width(), kHeaderHeight);
    port.MoveTo(Width() / 2, 4);
    // The number shown is 1-based within the bank.
    port.DrawStringCentered(std::to_string(index + 1).c_str());
    if (!m_patched.IsValid()) {
        // An unpatched port shows an empty name row in the no-board colour.
        port.SetBackColor(kLCDColorNoBoardBack);
        port.EraseRectXY(0, kNameTop, Width(), kNameTop + kNameHeight);
    } else {
        port.EraseRectXY(0, kNameTop, Width(), kNameTop + kNameHeight);
        port.MoveTo(Width() / 2, kNameTop + 3);
        port.DrawStringCentered(m_name.GetText().c_str());
    }
}

void CPBPanePreampChStrip::DrawMeterScale(CHMIGraphPort& port)
{
    const CPaEditScreens* screens = CPaEditScreens::Get();
    if (screens != nullptr && screens->GetMeterScale() != nullptr) RunHMIDrawScript(*screens->GetMeterScale(), port);
}

// ==== the holder =========================================================================

CPaEditPaneChStripHolder::CPaEditPaneChStripHolder(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent)
{
    SetId(preamp::kHolderId);
}

void CPaEditPaneChStripHolder::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    {
        // What the strips build must not become the window stream's current object.
        const CHMIBuildContextScope nested;
        // Builds under a nested context so the strips' content stays out of the window stream's
        // current object.
        for (int i = 0; i < preamp::kStrips; ++i) {
            // The holder owns its children: each strip joins them as it is made.
            auto* strip = std::make_unique<CPBPanePreampChStrip>(this, i).release();
            m_strips[static_cast<std::size_t>(i)] = strip;
            // Strip i starts on the bank's i-th port, before any scrolling.
            strip->SetPort(GetBankSelect().GetPortNumber(i));
        }
    }
    m_list.SetVisibleRows(preamp::kStrips);
    Recount();
    CHMIPane* root = GetRoot();
    // The scroll bar is looked up from the root by id; without one, the list still works but
    // nothing shows its position.
    if (auto* bar = dynamic_cast<CHMIScrollListener*>(root != nullptr ? root->FindDescendantById(preamp::kScrollBarId)
                                                                       : nullptr);
        bar != nullptr) {
        bar->Attach(&m_list);
        bar->OnUpdate();
    }
}

void CPaEditPaneChStripHolder::DrawSelf(CHMIGraphPort& port)
{
    // Below the strips in their colour: a gain's cursor outline reaches
    // there and is erased in the strip's colour when the focus leaves it.
    const int h = Height();
    port.SetColors(kLCDColorLine, kLCDColorBackground);
    port.EraseRectXY(0, preamp::kStripHeight, Width(), h);
    port.SetColors(kLCDColorLine, kLCDColorLine);
    // Separators: one 2-pixel line left of strip 0, then, for k 0 to 8, the gap right of strip k
    // (x 62 + 64k), nine gaps between ten strips.
    port.EraseRectXY(-2, 0, 0, h);
    for (int k = 0; k <= 8; ++k) {
        const int x = preamp::kStripWidth + preamp::kStripPitch * k;
        port.EraseRectXY(x, 0, x + 2, h);
    }
}

void CPaEditPaneChStripHolder::Recount()
{
    const CPBPortBankSelect& bank = GetBankSelect();
    CPrmRW& store = GetCurrentPrmRW();
    int count = 0;
    // Counts consecutive ports from the bank's start and stops at the first without a port or
    // board; e.g. ports 0 to 15 boarded and 16 empty gives 16, even when later ports have boards.
    // At most kMaxPorts.
    while (count < preamp::kMaxPorts) {
        const int port = bank.GetPortNumber(count);
        if (port < 0 || preamp::ModeOfBoard(store.Get(PortAddress(port, preamp::kBoardType))) == preamp::kNoBoard) break;
        ++count;
    }
    m_list.SetCount(count);
    (void)m_list.SetFirst(0);
    (void)m_list.Select(0);
    m_list.Update(true);
}

void CPaEditPaneChStripHolder::OnBankChanged() { Recount(); }

void CPaEditPaneChStripHolder::OnScrolled()
{
    const int first = std::max(0, m_list.GetFirst());
    // Strip i shows the row first + i; rows past the count get whatever port the bank returns
    // there, -1 meaning none.
    for (int i = 0; i < preamp::kStrips; ++i) {
        if (GetStrip(i) != nullptr) GetStrip(i)->SetPort(GetBankSelect().GetPortNumber(first + i));
    }
    // The selected row relative to the first visible one; when it is out of view, FocusInStrip
    // ignores it.
    FocusInStrip(m_list.GetSelected() - first);
}

void CPaEditPaneChStripHolder::FocusInStrip(int strip)
{
    auto* window = dynamic_cast<CHMIWindow*>(GetRoot());
    if (window == nullptr || strip < 0 || strip >= preamp::kStrips || GetStrip(strip) == nullptr) return;
    CHMICursor* focused = window->GetFocused();
    CPBPanePreampChStrip* target = GetStrip(strip);
    if (focused != nullptr && focused->GetPane() != nullptr &&
        ::FindAncestorById(focused->GetPane(), preamp::kStripId) == target) {
        return;
    }
    // Aims at the vertical centre of the current focus, or of the strip itself when nothing is
    // focused.
    const SRect16 from = focused != nullptr ? focused->GetRect() : target->GetAbsRect();
    const int y = (from.top + from.bottom) / 2;
    CHMICursor* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    window->GetCursors().ForEach([&](CHMICursor& cursor) {
        if (!cursor.CanFocus() || cursor.GetPane() == nullptr) return;
        if (::FindAncestorById(cursor.GetPane(), preamp::kStripId) != target) return;
        const SRect16 r = cursor.GetRect();
        const int distance = std::abs((r.top + r.bottom) / 2 - y);
        // Strict less-than keeps the first cursor found on a tie; the result lands on the same
        // height, e.g. gain to gain.
        if (distance < bestDistance) {
            best = &cursor;
            bestDistance = distance;
        }
    });
    if (best != nullptr) window->SetFocus(best);
}

void CPaEditPaneChStripHolder::StepSelection(int step)
{
    (void)m_list.Select(m_list.GetSelected() + step);
    m_list.Update();
}

void CPaEditPaneChStripHolder::SelectStripOf(const CHMICursor* cursor)
{
    if (cursor == nullptr || cursor->GetPane() == nullptr) return;
    auto* strip = dynamic_cast<CPBPanePreampChStrip*>(::FindAncestorById(cursor->GetPane(), preamp::kStripId));
    if (strip == nullptr) return;
    // A strip's row is the first visible row plus its index; e.g. first 12, strip 3 selects row
    // 15.
    if (m_list.Select(std::max(0, m_list.GetFirst()) + strip->GetIndex())) m_list.Update();
}

// ==== the window =========================================================================

CHMIPane* CPaEditWinPopup::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return std::make_unique<CPaEditWinPopup>(stream).release();
}

CPaEditPaneChStripHolder* CPaEditWinPopup::GetHolder()
{
    return dynamic_cast<CPaEditPaneChStripHolder*>(FindDescendantById(preamp::kHolderId));
}

bool CPaEditWinPopup::OnKeyDown(std::int32_t key)
{
    if (key != preamp::kKeyPageLeft && key != preamp::kKeyPageRight) return CLCDWindowPopup::OnKeyDown(key);
    CPaEditPaneChStripHolder* holder = GetHolder();
    const int direction = key == preamp::kKeyPageRight ? 1 : -1;
    int steps = 0;
    // Moves the focus one neighbour at a time, up to eight, and stops at the first edge.
    for (; steps < preamp::kPageStep; ++steps) {
        CHMICursor* focused = GetFocused();
        CHMICursor* next = focused == nullptr ? nullptr
                                              : CLCDWindowPopup::GetNeighbour(*focused, direction > 0 ? 3 : 2);
        if (next == nullptr) break;
        SetFocus(next);
    }
    // Whatever steps the focus could not take move the selection: e.g. five moves then an edge
    // leave three rows to scroll, by direction × 3.
    if (holder != nullptr && steps < preamp::kPageStep) holder->StepSelection(direction * (preamp::kPageStep - steps));
    return true;
}

void CPaEditWinPopup::OnFocusChanged(CHMICursor* cursor)
{
    CLCDWindowPopup::OnFocusChanged(cursor);
    // Keeps the list's selection on the row of the focused strip.
    if (CPaEditPaneChStripHolder* holder = GetHolder(); holder != nullptr) holder->SelectStripOf(cursor);
}

CHMICursor* CPaEditWinPopup::GetLeftNeighbour(CHMICursor& cursor)
{
    CHMICursor* next = CLCDWindowPopup::GetLeftNeighbour(cursor);
    if (next == nullptr) {
        // No cursor to the left means the first strip's edge: the selection steps back one row,
        // and the null result still goes to the caller.
        if (CPaEditPaneChStripHolder* holder = GetHolder(); holder != nullptr) holder->StepSelection(-1);
    }
    return next;
}

CHMICursor* CPaEditWinPopup::GetRightNeighbour(CHMICursor& cursor)
{
    CHMICursor* next = CLCDWindowPopup::GetRightNeighbour(cursor);
    if (next == nullptr) {
        // Past the last strip's right edge, the selection steps forward one row.
        if (CPaEditPaneChStripHolder* holder = GetHolder(); holder != nullptr) holder->StepSelection(1);
    }
    return next;
}

// ==== controls ===========================================================================

CPaEditCtrlPrm::CPaEditCtrlPrm(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmS(stream, holder), m_cell(g_buildStrip != nullptr ? &g_buildStrip->GetPortCell() : nullptr)
{
    // m_cell is set in the initializer, so it is ready when the constructor binds the number;
    // outside a build the number is only stored.
    BindPrm(GetPrmNumber(), 0);
}

CHMIControl* CPaEditCtrlPrm::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CPaEditCtrlPrm>(stream, holder).release();
}

void CPaEditCtrlPrm::BindPrm(std::int32_t number, std::int32_t sub)
{
    SetPrm(number, sub);
    // The parameter number is bound relative to the strip's port cell, so SetPort moves the
    // control onto the new port's parameter.
    if (m_cell != nullptr) (void)Bind(static_cast<prm::Address>(number), m_cell);
}

void CPaEditCtrlPrm::OnValueChanged()
{
    // Only a visible dial is erased; a hidden one would draw nothing over the strip.
    if (auto* dial = dynamic_cast<CLCDPaneDial*>(GetHolder()); dial != nullptr && dial->IsVisible()) dial->Erase();
    CUICtrlPrmS::OnValueChanged();
}

CHMIControl* CPaEditCtrlPrmPhantom::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CPaEditCtrlPrmPhantom>(stream, holder).release();
}

CPaEditPaneVBoxGain::CPaEditPaneVBoxGain(CDataStream& stream, CHMIPane* parent) : CLCDPaneValueBoxDSV(stream, parent)
{
    // The PAD parameter address follows the value box's own record in the stream.
    const auto pad = static_cast<prm::Address>(HMIReadU32(stream));
    if (g_buildStrip != nullptr) (void)Bind(pad, &g_buildStrip->GetPortCell());
}

std::int32_t CPaEditPaneVBoxGain::GetShownValue()
{
    const std::int32_t value = CLCDPaneValueBoxDSV::GetShownValue();
    // PAD on (cache non-zero) lowers the shown value by 20: gain 30 shows 10.
    return GetCache() != 0 ? value - preamp::kPadOffset : value;
}

// ==== locks ==============================================================================

CPaEditCtrlLock::CPaEditCtrlLock() : m_strip(g_buildStrip)
{
    SetGroups(kInputGroup, kNoGroup);
    // The lock follows the channel the strip's port feeds, which RefreshCache keeps up to date.
    if (m_strip != nullptr) SetSource(&m_strip->GetPatched());
}

CHMICtrlLock* CPaEditCtrlLock::Make() { return std::make_unique<CPaEditCtrlLock>().release(); }

bool CPaEditCtrlLock::IsLocked()
{
    // Without a strip there is no channel, so only the rights on the channel group's input group
    // decide.
    if (m_strip == nullptr) return !user_rights::IsAllowed(user_rights::WithSub(user_rights::kChannelGroup, kInputGroup));
    return CUICtrlLockTargetCh::IsLocked();
}

CHMICtrlLock* CPaEditCtrlLockPaGain::Make() { return std::make_unique<CPaEditCtrlLockPaGain>().release(); }

bool CPaEditCtrlLockPaGain::IsTalkbackPort() const
{
    const CPBPanePreampChStrip* strip = GetStrip();
    // A port of -1 never matches, even if the stored talkback port were -1.
    return strip != nullptr && strip->GetPort() >= 0 &&
           strip->GetPort() == GetCurrentPrmRW().Get(preamp::kTalkbackPort);
}

// The talkback port is locked whatever the rights allow.
bool CPaEditCtrlLockPaGain::IsLocked() { return IsTalkbackPort() || CPaEditCtrlLock::IsLocked(); }

void CPaEditCtrlLockPaGain::OnLocked()
{
    if (IsTalkbackPort()) {
        // The talkback port gets the operation-denied message instead of the base lock's response.
        ShowOperationDenied(true);
        return;
    }
    CPaEditCtrlLock::OnLocked();
}
