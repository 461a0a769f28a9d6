/*
 * Routes the four transport keys (PREV, NEXT, PLAY, REC) to whichever key manager is currently
 * active. Each handler first asks its manager whether it is active. PLAY and REC map straight to
 * manager calls. PREV and NEXT run a small press/hold state machine on a periodic timer that turns
 * a long press into repeated wind steps. CRecorders builds the recorder objects in dependency
 * order. It also publishes the memory recorder through a global so a plain function-pointer
 * callback can reach it, and clears that registration on destruction.
 */
#include "console/recorder/CTransportKeys.h"

#include "console/disk/CDiskPlaylist.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/lcd/CHMITask.h"
#include "console/params/CPrmRW.h"
#include "console/recorder/CZKT90PrmRW.h"
#include "console/recorder/ZKT90TrackNames.h"
#include "console/runtime/TaskMsgBase.h"
#include "console/surface/CPrmListenerZKT90.h"

#include <cstring>

namespace {

// Release masks both modifier bits, while press masks only kShiftBit, so a key released after a
// modifier changed still matches its own code.
constexpr std::int32_t kModifierBits = 0x3000;
constexpr std::int32_t kShiftBit = 0x1000;

// Reads one system setting through the global system parameter store; the transport_keys addresses
// are passed here.
[[nodiscard]] std::int32_t Sys(std::uint32_t address) { return GetSysPrmRW().Get(address); }

// Set and cleared only by CRecorders; null means no song-list callback reaches an object.
CMemRecTransport* g_memoryRecorder = nullptr;

void MemoryRecorderSongsChanged()
{
    if (g_memoryRecorder != nullptr) {
        g_memoryRecorder->NotifyListChanged();
    }
}

} // namespace

// ---- key handlers ---------------------------------------------------------------------------

bool CUITransKeyHandler::OnOwnKey() { return m_manager.IsActive() && OnPress(m_manager.IsShifted()); }

// Example: kPlay 1538 arriving as 1538 | 0x2000 still matches here, because both modifier bits are
// stripped before comparing.
bool CUITransKeyHandler::OnKeyUp(std::int32_t code)
{
    return (code & ~kModifierBits) == GetKeyCode() && OnOwnKeyUp();
}

bool CUITransKeyHandler::OnOwnKeyUp() { return m_manager.IsActive() && OnRelease(m_manager.IsShifted()); }

bool CUITransPlayKeyHandler::OnPress(bool /*shifted*/) { return m_manager.OnPlay(); }

bool CUITransRecKeyHandler::OnPress(bool /*shifted*/) { return m_manager.OnRec(); }

CUITransPrevNextKeyHandler::CUITransPrevNextKeyHandler(std::int32_t code, CUITransportKeyManager& manager,
                                                       CPeriodicalService* service)
    : CUITransKeyHandler(code, manager),
      CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), false)
{
}

// Only the shift bit is stripped, so kNext 1537 | 0x1000 matches, but 1537 | 0x2000 does not and
// the key-down is left to other handlers.
bool CUITransPrevNextKeyHandler::OnKeyDown(std::int32_t code)
{
    return (code & ~kShiftBit) == GetKeyCode() && OnOwnKey();
}

// A shifted press goes to the shift action first; if that returns false (the base manager's
// default), the press falls through to a plain press. Without CanWind no timer is armed, so the
// key stays kPressed and its release always gives a short press.
bool CUITransPrevNextKeyHandler::OnPress(bool shifted)
{
    if (shifted && OnShiftPress()) {
        return true;
    }
    if (!CanPress()) {
        return false;
    }
    m_hold = kPressed;
    if (m_manager.CanWind()) {
        StartTimer(kHoldMs);
    }
    return true;
}

// OnShiftRelease defaults to false, so normally the timer is stopped and the hold state decides
// the action: kPressed means released before the 200 ms hold delay (a short press), kHolding ends
// a wind. The state always returns to kIdle.
bool CUITransPrevNextKeyHandler::OnRelease(bool shifted)
{
    if (shifted && OnShiftRelease()) {
        return true;
    }
    StopTimer();
    if (m_hold == kPressed) {
        (void)OnShortPress();
    } else if (m_hold == kHolding) {
        (void)OnHoldEnd();
    }
    m_hold = kIdle;
    return true;
}

// The first tick after kHoldMs starts the wind, re-arms at kStepMs and switches to kHolding; the
// second check then sees kHolding, so that same tick also takes the first step. A step returning
// false ends the wind without waiting for the release.
void CUITransPrevNextKeyHandler::OnPeriodic(std::int32_t /*ticks*/)
{
    if (m_hold == kPressed) {
        (void)OnHoldStart();
        StartTimer(kStepMs);
        m_hold = kHolding;
    }
    if (m_hold == kHolding && !OnHoldStep()) {
        StopTimer();
        (void)OnHoldEnd();
        m_hold = kIdle;
    }
}

// Attaches to the periodic service only if not already listening, so re-arming from OnPeriodic
// never registers the handler twice.
void CUITransPrevNextKeyHandler::StartTimer(double milliseconds)
{
    if (GetService() != nullptr && !GetService()->GetListeners().Contains(this)) {
        Attach();
    }
    SetPeriodAndArm(milliseconds);
}

void CUITransPrevNextKeyHandler::StopTimer() { CHMIPeriodical::Stop(); }

bool CUITransPrevKeyHandler::OnShortPress() { return m_manager.OnPrev(); }
bool CUITransPrevKeyHandler::OnHoldStart() { return m_manager.OnWindStart(); }
bool CUITransPrevKeyHandler::OnHoldStep() { return m_manager.OnWindBack(); }
bool CUITransPrevKeyHandler::OnHoldEnd() { return m_manager.OnWindEnd(); }
bool CUITransPrevKeyHandler::OnShiftPress() { return m_manager.OnShiftPrev(); }

bool CUITransNextKeyHandler::OnShortPress() { return m_manager.OnNext(); }
bool CUITransNextKeyHandler::OnHoldStart() { return m_manager.OnWindStart(); }
bool CUITransNextKeyHandler::OnHoldStep() { return m_manager.OnWindForward(); }
bool CUITransNextKeyHandler::OnHoldEnd() { return m_manager.OnWindEnd(); }
bool CUITransNextKeyHandler::OnShiftPress() { return m_manager.OnShiftNext(); }

// ---- key managers ---------------------------------------------------------------------------

CUITransportKeyManager::CUITransportKeyManager(CPeriodicalService* service)
    : m_play(transport_keys::kPlay, *this),
      m_rec(transport_keys::kRec, *this),
      m_prev(transport_keys::kPrev, *this, service),
      m_next(transport_keys::kNext, *this, service)
{
}

CUITransportKeyManager::~CUITransportKeyManager() = default;

// Active only while the HR-90 keys setting is 0; the MIDI managers require it non-zero, so the
// memory recorder never shares the keys with them.
bool CMemRecTransportKeyManager::IsActive() { return Sys(transport_keys::kHR90Keys) == 0; }

bool CMemRecTransportKeyManager::CanWind()
{
    const int state = GetState();
    return state == CUITransport::kPaused || state == CUITransport::kPlaying;
}

bool CMidiTransportKeyManager::IsActive()
{
    return Sys(transport_keys::kHR90Keys) != 0 && m_transport.GetUnit() == Sys(transport_keys::kRecorderUnit);
}

bool CMidiTransportKeyManager::CanWind()
{
    const int state = GetState();
    // Winding is refused only while record standby or recording is in progress.
    return state != CUITransport::kRecordStandby && state != CUITransport::kRecording;
}

bool CMidiTransportKeyManager::Post(std::int32_t code, std::int32_t value)
{
    // Always reports the key as handled, whatever the transport does with the action.
    PostTransportAction(m_transport, code, value);
    return true;
}

bool CZKT90TransportKeyManager::IsActive()
{
    // Besides the unit match, the unit must be reported online.
    return CMidiTransportKeyManager::IsActive() && CZKT90PrmInfoManager::IsUnitOnline(m_actions.GetUnit());
}

bool CZKT90TransportKeyManager::IsShifted()
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    const bool held = keys != nullptr && keys->IsModifierHeld();
    // With no current key manager, the modifier counts as not held, so an inverted setting then
    // reads as shifted.
    return Sys(transport_keys::kInvertShift) != 0 ? !held : held;
}

bool CZKT90TransportKeyManager::OnRec()
{
    // Track names are built before the record key is posted, and only from the stopped state with
    // the naming setting on.
    if (GetState() == CUITransport::kStopped && Sys(transport_keys::kNameTracks) != 0) {
        BuildRecorderTrackNames(m_actions.GetUnit());
    }
    return Post(CMidiTransport::kActRecordKey);
}

// ---- the memory recorder's transport ----------------------------------------------------------

bool CMemRecTransport::GetDeviceName(char* buffer, std::size_t length) const
{
    CFileInfoWav song;
    // Fails when m_songIndex is not in the disk playlist, leaving the buffer untouched.
    if (!GetDiskPlaylist().GetAt(song, m_songIndex)) {
        return false;
    }
    std::strncpy(buffer, song.GetName().c_str(), length);
    return true;
}

void CMemRecTransport::NotifyListChanged()
{
    // Listeners are told on the HMI task via a packet bound to this object, not on the caller's
    // task.
    ViaTaskPacket<CMemRecTransport, void> packet(this, &CMemRecTransport::TellListeners);
    (void)RunForTask(GetHMITask(), packet);
}

void CMemRecTransport::TellListeners(ViaTaskParam* /*param*/) { TellSongListChanged(); }

// ---- the whole recorder side --------------------------------------------------------------------

CRecorders::CRecorders(CPeriodicalService* service, CMidiTransport::Clock clock)
    : m_store(std::make_unique<CZKT90PrmStore>(service)),
      m_transports(std::make_unique<CZKT90Transports>(service, clock)),
      m_memoryRecorder(std::make_unique<CMemRecTransport>()),
      m_memRecKeys(std::make_unique<CMemRecTransportKeyManager>(service)),
      m_unit0Keys(std::make_unique<CZKT90TransportKeyManager>(*m_transports->Get(0), service)),
      m_unit2Keys(std::make_unique<CZKT90TransportKeyManager>(*m_transports->Get(2), service)),
      m_unit3Keys(std::make_unique<CZKT90TransportKeyManager>(*m_transports->Get(3), service))
{
    // Registration happens after every member is built; the key managers above dereference
    // m_transports->Get(0), Get(2) and Get(3), which relies on m_transports being declared, and so
    // constructed, before them.
    SetUITransport(m_memoryRecorder.get());
    g_memoryRecorder = m_memoryRecorder.get();
    SetSongListChanged(&MemoryRecorderSongsChanged);
}

CRecorders::~CRecorders()
{
    // Unregisters only if this object is still the registered one. The body runs before the
    // unique_ptr members are freed, so the callback and global are cleared while the memory
    // recorder still exists.
    if (g_memoryRecorder == m_memoryRecorder.get()) {
        SetSongListChanged(nullptr);
        g_memoryRecorder = nullptr;
        SetUITransport(nullptr);
    }
}
