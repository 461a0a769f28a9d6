/*
 * Implements the user-button handler kinds: the base handler's bank and LED logic, then scene
 * keys, parameter switches, FX bypass, main mutes, monitor source and talkback destination
 * selection, meter keys, channel selection and tap tempo. A key event reaches `OnPress` or
 * `OnRelease`; each returns true when it takes the key. Most kinds refresh their LED through
 * `UpdateLed`, which draws only while the button's bank is shown. Parameter kinds also listen to
 * their parameter, and redraw the LED from `OnValueChanged` or `Notify` when the value changes.
 */
#include "console/surface/CUIUserBtnHandler.h"

#include "console/meter/CLevelMeterManager.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CTempoTask.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUIUserBtnManager.h"
#include "console/surface/CUIUserBtnServices.h"
#include "console/surface/UILedState.h"

#include <algorithm>
#include <array>

namespace {

// The value is valid and resolves in the listener's store.
bool Resolves(CPrmListener& listener)
{
    // Both checks are needed: an invalid offset address never resolves, and a valid one can still
    // be missing from the listener's store.
    SPrmResolved resolved;
    return listener.GetOfstAddr().IsValid() && listener.GetStore().Resolve(listener.GetAddress(), resolved);
}

constexpr prm::Address kMuteGroupBase = 0x0a000003;
constexpr prm::Address kMuteGroupRight = 0x1800000a;
constexpr prm::Address kGeqBypassBase = 0x0e000004;
constexpr prm::Address kGeqRightBase = 0x18000008;
constexpr prm::Address kFxBypassBase = 0x0d000004;
constexpr prm::Address kFxLinkBase = 0x0d000003;
constexpr prm::Address kFxRightBase = 0x18000007;

// Packs the unit into bits 16-23 and the element into bits 8-15; each is masked to eight bits. For
// example, unit 2 and element 1 give base | 0x00020000 | 0x00000100.
prm::Address UnitAddress(prm::Address base, int unit, int element = 0)
{
    return base | static_cast<prm::Address>((unit & 0xFF) << 16) | static_cast<prm::Address>((element & 0xFF) << 8);
}

} // namespace

// === CUIUserBtnHandler ===================================================================

bool IsUserBank2Shown()
{
    // Without a key manager, bank 1 (buttons 0-7) counts as shown.
    CHMIKeyManager* keys = GetCurrentKeyManager();
    return keys != nullptr && keys->IsHostShiftDown();
}

void CUIUserBtnHandler::Setup(int button, int item, int subItem)
{
    // The bank and LED logic rely on `m_button`; it stays -1 until `Setup` runs, and
    // `IsInShownBank` rejects -1.
    m_button = static_cast<std::int8_t>(button);
    m_item = static_cast<std::uint8_t>(item);
    m_subItem = static_cast<std::uint8_t>(subItem);
}

bool CUIUserBtnHandler::OnPress()
{
    UpdateLed();
    // Returning false passes the key on to other handlers.
    return false;
}

bool CUIUserBtnHandler::OnRelease()
{
    UpdateLed();
    return false;
}

bool CUIUserBtnHandler::IsInShownBank() const
{
    if (m_button < 0 || m_button >= kButtonCount) {
        return false;
    }
    // Buttons 0-7 form bank 1 and buttons 8-15 form bank 2. For example, button 10 is shown only
    // while the host Shift key is down, and it then lights LED 43 + (10 & 7) = 45.
    return (m_button >= kBankSize) == IsUserBank2Shown();
}

bool CUIUserBtnHandler::IsHeld() const { return IsUserButtonHeld(m_button); }

void CUIUserBtnHandler::UpdateLed()
{
    if (IsInShownBank()) {
        ui_led::Show(GetLedId(), GetLedState());
    }
}

// === scenes ================================================================================

bool CUIUserBtnHndlScene::OnPress()
{
    UpdateLed();
    // Without a scene memory the key is still taken but does nothing.
    CUIUserBtnSceneMemory* scenes = UserBtnServices().scenes;
    if (scenes == nullptr) {
        return true;
    }
    switch (m_code) {
    case kRecall:
        scenes->RecallScene(scenes->GetSelected());
        break;
    case kStore:
        scenes->StoreSelected();
        break;
    case kPrev:
        scenes->SelectPrevious();
        break;
    case kNext:
        scenes->SelectNext();
        break;
    case kPrevRecall:
        // The recall target is the selection ±1, and the selection itself does not move.
        scenes->RecallScene(scenes->GetSelected() - 1);
        break;
    case kNextRecall:
        scenes->RecallScene(scenes->GetSelected() + 1);
        break;
    default:
        // Any code that is not one of the six negative commands is used as the scene number to
        // recall.
        scenes->RecallScene(m_code);
        break;
    }
    return true;
}

bool CUIUserBtnHndlSceneUndo::OnPress()
{
    if (CUIUserBtnSceneMemory* scenes = UserBtnServices().scenes; scenes != nullptr) {
        scenes->UndoRecall();
    }
    return true;
}

int CUIUserBtnHndlSceneUndo::GetLedState()
{
    CUIUserBtnSceneMemory* scenes = UserBtnServices().scenes;
    return scenes != nullptr && scenes->IsUndoAvailable() ? 1 : 0;
}

// === parameter switches ====================================================================

CUIUserBtnHndlPrmSw::CUIUserBtnHndlPrmSw(prm::Address address, std::unique_ptr<CHMICtrlLock> lock, SPrmOffset* cell)
    : m_lock(std::move(lock))
{
    // `kNoAddress` leaves the switch unbound so that subclasses can bind it later in their own
    // constructors.
    if (address != prm::kNoAddress) {
        (void)Bind(address, cell);
    }
}

bool CUIUserBtnHndlPrmSw::OnPress()
{
    // `CheckAndReport` returns true to veto the press. A handler without a lock is never vetoed.
    if (m_lock != nullptr && m_lock->CheckAndReport()) {
        return false;
    }
    if (!Resolves(*this)) {
        return false;
    }
    (void)Write(Read() == 0 ? 1 : 0);
    return true;
}

// The LED stays dark while the address is invalid, whatever the cache holds.
int CUIUserBtnHndlPrmSw::GetLedState() { return GetOfstAddr().IsValid() && GetCache() != 0 ? 1 : 0; }

namespace user_btn {

std::unique_ptr<CUIUserBtnHandler> MakeMuteGroupSwitch(int group)
{
    return std::make_unique<CUIUserBtnHndlPrmSw>(UnitAddress(kMuteGroupBase, group),
                                                 std::make_unique<CUICtrlLockUser>(kMuteGroupRight));
}

std::unique_ptr<CUIUserBtnHandler> MakeGeqBypassSwitch(int unit)
{
    // The lock's address carries the unit in the element byte (bits 8-15), not in the unit byte.
    return std::make_unique<CUIUserBtnHndlPrmSw>(UnitAddress(kGeqBypassBase, unit),
                                                 std::make_unique<CUICtrlLockUser>(UnitAddress(kGeqRightBase, 0, unit)));
}

// These switches have no lock, so their presses are never vetoed.
std::unique_ptr<CUIUserBtnHandler> MakeOscillatorSwitch() { return std::make_unique<CUIUserBtnHndlPrmSw>(kOscillatorOn); }

std::unique_ptr<CUIUserBtnHandler> MakeDimmerSwitch() { return std::make_unique<CUIUserBtnHndlPrmSw>(kDimmerOn); }

} // namespace user_btn

// For example, entry 5 gives unit 2 and side 1 (side B).
CUIUserBtnHndlEffBypsFX::CUIUserBtnHndlEffBypsFX(int entry)
    : CUIUserBtnHndlPrmSw(prm::kNoAddress), m_unit(entry / 2), m_side(entry % 2)
{
    SetLock(std::make_unique<CUICtrlLockUser>(UnitAddress(kFxRightBase, 0, m_unit)));
    (void)m_link.BindAddress(LinkAddress(m_unit));
    // `m_link` must be bound first, because `RebindBypass` reads its cache.
    RebindBypass();
}

prm::Address CUIUserBtnHndlEffBypsFX::LinkAddress(int unit) noexcept { return UnitAddress(kFxLinkBase, unit); }

void CUIUserBtnHndlEffBypsFX::RebindBypass()
{
    // Side B while unlinked (link cache 0) binds element 1. Side A, and side B while linked, bind
    // element 0, so a linked side-B key switches side A's bypass.
    const int element = m_side == 1 && m_link.GetCache() == 0 ? 1 : 0;
    (void)Bind(UnitAddress(kFxBypassBase, m_unit, element), nullptr);
}

void CUIUserBtnHndlEffBypsFX::Notify(CPrmListener& from)
{
    // A link change is handled here and is not passed to the base, because it calls for a rebind
    // and not a value update.
    if (&from == &m_link) {
        RebindBypass();
        UpdateLed();
        return;
    }
    CUIUserBtnHndlPrmSw::Notify(from);
}

CUIUserBtnHndlMute::CUIUserBtnHndlMute(int kind, int index)
    : CUIUserBtnHndlPrmSw(prm::kNoAddress), m_drawer("MUTE", &UIValueFormatters().offOn)
{
    (void)m_target.Set(kind, index);
    // The mute is bound through the target's section reference, so `Bind` receives both the base
    // address and the cell it is relative to.
    const SPrmOfstAddr mute = m_target.GetSectionPrmRef(prm::kStripMute);
    (void)Bind(mute.base, mute.cell);
    // The lock checks the same target that the mute was bound through.
    SetLock(std::make_unique<CUICtrlLockTargetCh>(&m_target, kChannelGroup, kBusGroup));
    m_drawer.SetTarget(&m_target);
    (void)m_inhibit.BindAddress(user_btn::kMainMuteInhibit);
}

bool CUIUserBtnHndlMute::OnPress()
{
    // The drawer shows only when the base took the press, that is after an actual toggle, so it
    // displays the new value.
    if (!CUIUserBtnHndlPrmSw::OnPress()) {
        return false;
    }
    m_drawer.Show(Read());
    return true;
}

void CUIUserBtnHndlMute::CDrawer::DrawName(CHMIGraphPort& port)
{
    const CTargetCh* target = GetTarget();
    // For the MAIN pair, the fixed "MAIN L/R " label replaces the channel name. The parameter
    // drawer's own `DrawName` then adds the caption.
    if (target != nullptr && target->Equals(CTargetCh::kMain, 0)) {
        port.DrawString("MAIN L/R ");
        CLCDSubDispPrmDraw::DrawName(port);
        return;
    }
    CLCDSubDispDrawSelCh::DrawName(port);
}

// === monitor source and talkback destinations ===============================================

namespace {

// Monitor source values of the SOURCE SELECT entries 12-16.
constexpr std::array<std::int32_t, 5> kMainSources = {0, 2, 6, 3, 19};

} // namespace

CUIUserBtnHndlMonSrc::CUIUserBtnHndlMonSrc(int entry) : m_source(SourceOfEntry(entry))
{
    (void)BindAddress(user_btn::kMonitorSource);
}

std::int32_t CUIUserBtnHndlMonSrc::SourceOfEntry(int entry) noexcept
{
    // Entries 0-11 map to sources 7-18, so entry 0 gives 7 and entry 11 gives 18.
    if (entry >= 0 && entry < 12) {
        return entry + 7;
    }
    if (entry >= 12 && entry < 12 + static_cast<int>(kMainSources.size())) {
        // For example, entry 12 gives `kMainSources[0]` = 0 and entry 16 gives 19. Entry 17 and
        // above, and negative entries, give -1.
        return kMainSources[static_cast<std::size_t>(entry - 12)];
    }
    return -1;
}

bool CUIUserBtnHndlMonSrc::OnPress()
{
    (void)Write(m_source);
    // The key always writes its fixed source and does not toggle it. Pressing it again rewrites
    // the same value.
    return true;
}

// Only the key whose source matches the current value is lit, so keys on the same parameter behave
// like a radio group.
int CUIUserBtnHndlMonSrc::GetLedState() { return GetCache() == m_source ? 1 : 0; }

CUIUserBtnHndlTbDst::CUIUserBtnHndlTbDst(int entry)
{
    // Entries without a destination stay unbound.
    if (const prm::Address address = DestinationOfEntry(entry); address != prm::kNoAddress) {
        (void)BindAddress(address);
    }
}

prm::Address CUIUserBtnHndlTbDst::DestinationOfEntry(int entry) noexcept
{
    if (entry >= 0 && entry < 8) {
        // The entry index goes into bits 8-15. For example, entry 3 gives 0x05000308 and entry 9
        // gives 0x05000109.
        return 0x05000008 | static_cast<prm::Address>(entry << 8);
    }
    if (entry >= 8 && entry < 12) {
        return 0x05000009 | static_cast<prm::Address>((entry - 8) << 8);
    }
    switch (entry) {
    case 12:
        return 0x05000007;
    case 13:
        return 0x05000107;
    case 14:
        return 0x0500000a;
    default:
        return prm::kNoAddress;
    }
}

bool CUIUserBtnHndlTbDst::OnPress()
{
    (void)Write(Read() == 0 ? 1 : 0);
    return true;
}

int CUIUserBtnHndlTbDst::GetLedState() { return GetCache() != 0 ? 1 : 0; }

// === meters ==================================================================================

bool CUIUserBtnHndlMeterClr::OnPress()
{
    UpdateLed();
    if (CLevelMeterManager* meters = GetLevelMeterManager(); meters != nullptr) {
        // The key is taken even when no meter manager exists.
        meters->ClearPeaks();
    }
    return true;
}

namespace {

// The cycles hold the metering point values that the key steps through, in order.
constexpr std::array<std::int8_t, 3> kInputPoints = {0, 6, 7};
constexpr std::array<std::int8_t, 3> kBusPoints = {1, 2, 4};
// Clamp, ask the checkers, forward.
constexpr std::uint32_t kMeterPointFlags = kPrmFlagClamp | kPrmFlagCheck | kPrmFlagForward;

} // namespace

CUIUserBtnHndlMeterPosIn::CUIUserBtnHndlMeterPosIn() noexcept : CUIUserBtnHndlMeterPos(kAddress, kInputPoints) {}

CUIUserBtnHndlMeterPosOut::CUIUserBtnHndlMeterPosOut() noexcept : CUIUserBtnHndlMeterPos(kAddress, kBusPoints) {}

std::int32_t CUIUserBtnHndlMeterPos::NextPoint(std::span<const std::int8_t> cycle, std::int32_t value) noexcept
{
    if (cycle.empty()) {
        return -1;
    }
    // With the cycle {0, 6, 7}, value 6 gives 7, value 7 wraps to 0, and a value outside the cycle
    // such as 5 also gives 0.
    const auto at = std::find(cycle.begin(), cycle.end(), value);
    if (at == cycle.end() || at + 1 == cycle.end()) {
        return cycle.front();
    }
    return *(at + 1);
}

bool CUIUserBtnHndlMeterPos::OnPress()
{
    UpdateLed();
    CPrmRW& store = GetSysPrmRW();
    const std::int32_t next = NextPoint(m_cycle, store.Get(m_address));
    // The write needs the flag-aware store. If the system store is not a `CPrmFlagRW`, nothing is
    // written.
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        (void)SetPrmWithFlags(*flagged, m_address, next, kMeterPointFlags);
    }
    return true;
}

// === selection and tempo =====================================================================

bool CUIUserBtnHndlChSelect::OnPress()
{
    UpdateLed();
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        (void)(GetItem() == 0 ? selected->SelectPrevious() : selected->SelectNext());
    }
    return true;
}

// Unregistering on destruction means the tempo task does not keep a beat LED that belongs to this
// handler after it is gone.
CUIUserBtnHndlTapTempo::~CUIUserBtnHndlTapTempo() { Unregister(); }

bool CUIUserBtnHndlTapTempo::OnPress()
{
    UpdateLed();
    if (CTempoTask* task = GetTempoTask(); task != nullptr) {
        (void)task->PostTap(CTempoTriggerTap::kKind);
    }
    return true;
}

void CUIUserBtnHndlTapTempo::UpdateLed()
{
    // Leaving the shown bank hands the LED back, so the other bank's handler on the same key can
    // use it.
    if (!IsInShownBank()) {
        Unregister();
        return;
    }
    // The LED is cleared before the tempo task takes it over as a beat LED.
    ui_led::Show(GetLedId(), CHMILEDManager::kOff);
    if (CTempoTask* task = GetTempoTask(); task != nullptr) {
        (void)task->PostAddBeatLed(GetLedId());
        // The flag is set only when a task received the request, so `Unregister` posts a removal
        // only after a registration was posted.
        m_registered = true;
    }
}

void CUIUserBtnHndlTapTempo::Unregister()
{
    // Unregistering twice, or before any registration, changes nothing.
    if (!m_registered) {
        return;
    }
    if (CTempoTask* task = GetTempoTask(); task != nullptr) {
        (void)task->PostRemoveBeatLed(GetLedId());
    }
    ui_led::Show(GetLedId(), CHMILEDManager::kOff);
    m_registered = false;
}
