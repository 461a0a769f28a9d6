/*
 * Runs the recorder transports. CTransportCtrl fans state and song-list changes out to its
 * listeners. CMidiTransport keeps a state and a packed BCD position. Every change is posted to the
 * HMI task, and a 32 ms counter advances the position by whole time-code frames while the
 * transport plays or records. CZKT90Transport writes a unit's transport-status parameter instead
 * of setting the state, and takes the state back from that parameter when refreshed.
 * CZKT90Transports owns units 0, 2 and 3 and registers them only while it is the current instance.
 */
#include "console/recorder/CMidiTransport.h"

#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/params/CPrmRW.h"
#include "console/recorder/CZKT90PrmRW.h"
#include "console/recorder/ZKT90TimeCode.h"
#include "console/runtime/CRtmTask.h"
#include "console/runtime/TaskMsgBase.h"
#include "console/stage/ZiraModelTable.h"
#include "console/surface/CPrmListenerZKT90.h"

#include <array>
#include <cstring>

namespace {

// Element n of this system parameter is unit n's MIDI time-code kind.
constexpr prm::Address kMtcKinds = 0x17000051;
// Index passed to ZiraModelName for the name every HR-90 transport reports.
constexpr std::int32_t kModelHR90 = 11;
// A clock difference above this went backwards.
constexpr std::uint32_t kHalfClockRange = 0x7FFFFFFFu;

// The sub display's recorder layers that show this transport now.
void ShowOnSubDisplay(const CTransportCtrl& transport, int state)
{
    // With no sub display there is nothing to show, and the state change still reaches the
    // listeners.
    CLCDSubDisplay* sub = GetLCDSubDisplay();
    if (sub == nullptr) {
        return;
    }
    // Both recorder layers are checked, and a layer showing another transport is left alone.
    // Paused shows as play, and a state outside the five draws nothing.
    for (CLCDSubDispLayerREC* layer : std::array<CLCDSubDispLayerREC*, 2>{&sub->rec, &sub->recExt}) {
        if (layer->GetTransport() != &transport) {
            continue;
        }
        switch (state) {
        case CUITransport::kStopped:
            layer->PostClear();
            break;
        case CUITransport::kPaused:
        case CUITransport::kPlaying:
            layer->PostState(CLCDSubDispLayerREC::kStatePlay);
            break;
        case CUITransport::kRecordStandby:
        case CUITransport::kRecording:
            layer->PostState(CLCDSubDispLayerREC::kStateRecord);
            break;
        default:
            break;
        }
    }
}

} // namespace

// ---- CTransportCtrl -------------------------------------------------------------------------

bool CTransportCtrl::GetName(char* buffer, std::size_t length) const
{
    // Nothing is written for a null buffer or zero length. Zeroing all `length` bytes and offering
    // only `length - 1` keeps the last byte zero, so with length 8 a device name is cut to 7
    // characters and stays terminated.
    if (buffer == nullptr || length == 0) {
        return false;
    }
    std::memset(buffer, 0, length);
    return GetDeviceName(buffer, length - 1);
}

void CTransportCtrl::TellStateChanged()
{
    m_listeners.ForEach([this](CTransportListener& l) { l.OnTransportState(*this); });
}

void CTransportCtrl::TellSongListChanged()
{
    m_listeners.ForEach([this](CTransportListener& l) { l.OnSongListChanged(*this); });
}

// ---- CEmuTimeCodeCounter ---------------------------------------------------------------------

CEmuTimeCodeCounter::CEmuTimeCodeCounter(CMidiTransport& transport, CPeriodicalService* service)
    : CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true), m_transport(transport)
{
    SetPeriodAndArm(kIntervalMs);
}

// The tick count is ignored; AdvanceTimeCode measures real elapsed time from the clock itself.
void CEmuTimeCodeCounter::OnPeriodic(std::int32_t /*ticks*/) { m_transport.AdvanceTimeCode(); }

// ---- CMidiTransport --------------------------------------------------------------------------

CMidiTransport::CMidiTransport(CPeriodicalService* service, Clock clock)
    : m_clock(clock != nullptr ? clock : &GetTickMs), m_counter(std::make_unique<CEmuTimeCodeCounter>(*this, service))
{
}

CMidiTransport::~CMidiTransport() = default;

// Frames are dropped, so 01:02:03 plus any frames gives 3723.
std::int32_t CMidiTransport::GetPositionSeconds() const
{
    const STimeFields t = DecodeBcdTime(m_position);
    return t.hours * 3600 + t.minutes * 60 + t.seconds;
}

// Play from record standby becomes recording. Record strobe while recording keeps recording.
// Record exit returns standby to paused and recording to playing, and does nothing otherwise.
// Pause while recording drops to record standby. Unknown codes are ignored.
void CMidiTransport::Command(std::int32_t code)
{
    switch (code) {
    case kStop:
        SetState(kStopped);
        break;
    case kPlay:
    case kDeferredPlay:
        SetState(m_state == kRecordStandby ? kRecording : kPlaying);
        break;
    case kRecordStrobe:
        if (m_state != kRecording) {
            SetState(kRecordStandby);
        }
        break;
    case kRecordExit:
        if (m_state == kRecordStandby) {
            SetState(kPaused);
        } else if (m_state == kRecording) {
            SetState(kPlaying);
        }
        break;
    case kRecordPause:
        SetState(kRecordStandby);
        break;
    case kPause:
        SetState(m_state == kRecording ? kRecordStandby : kPaused);
        break;
    default:
        break;
    }
}

void CMidiTransport::Locate(std::uint32_t bcd) { PostPosition(bcd); }

// Offsets the given position, not the stored one, normalising at 30 frames a second. The wrap flag
// is discarded, so a result past either end of the day is kept as normalised.
void CMidiTransport::LocateOffset(std::uint32_t bcd, std::int32_t seconds)
{
    STimeFields t = DecodeBcdTime(bcd);
    t.seconds += seconds;
    (void)NormaliseTime(t, 30);
    Locate(EncodeBcdTime(t));
}

// The record key stops from standby, is ignored while playing, and strobes otherwise; strobing
// while recording changes nothing. The play key toggles: stopped or standby starts, and any other
// state, paused included, stops. Resume acts only when not stopped.
void CMidiTransport::HandleAction(const STransportAction& action)
{
    switch (action.code) {
    case kActRecordKey:
        if (m_state == kRecordStandby) {
            Command(kStop);
        } else if (m_state != kPlaying) {
            Command(kRecordStrobe);
        }
        break;
    case kActDeferredPlay:
        Command(kDeferredPlay);
        break;
    case kActStop:
        Command(kStop);
        break;
    case kActPlayKey:
        Command(m_state == kStopped || m_state == kRecordStandby ? kDeferredPlay : kStop);
        break;
    case kActPause:
        Command(m_state == kRecording ? kRecordPause : kPause);
        break;
    case kActLocate:
        Locate(static_cast<std::uint32_t>(action.value));
        break;
    case kActLocateOffset:
        LocateOffset(m_position, action.value);
        break;
    case kActResume:
        if (m_state != kStopped) {
            Command(kDeferredPlay);
        }
        break;
    default:
        break;
    }
}

void CMidiTransport::SetState(int state)
{
    // Setting the same state posts nothing, so listeners hear only real changes. The new state is
    // stored at once on the caller's thread, and only the notification waits for the HMI task.
    if (state == m_state) {
        return;
    }
    m_state = static_cast<std::int8_t>(state);
    ViaTaskPacket<CMidiTransport, void> packet(this, &CMidiTransport::NotifyTransportListeners);
    (void)RunForTask(GetHMITask(), packet);
}

void CMidiTransport::NotifyTransportListeners(ViaTaskParam* /*param*/)
{
    // Reads m_state when the packet runs, which may be newer than the state that posted it.
    ShowOnSubDisplay(*this, m_state);
    TellStateChanged();
}

void CMidiTransport::PostPosition(std::uint32_t bcd)
{
    ViaTaskParam param;
    param.word[0] = static_cast<std::intptr_t>(bcd);
    // The clock is read at post time and stored with the position, so the counter measures elapsed
    // time from the locate.
    param.word[1] = static_cast<std::intptr_t>(Now());
    ViaTaskPacket<CMidiTransport, void> packet(this, &CMidiTransport::StorePosition, param);
    (void)RunForTask(GetHMITask(), packet);
}

void CMidiTransport::StorePosition(ViaTaskParam* param)
{
    m_position = static_cast<std::uint32_t>(param->word[0]);
    m_reference = static_cast<std::uint32_t>(param->word[1]);
}

int CMidiTransport::MtcKind() const
{
    // The unit goes in address bits 8 to 15 as the element: unit 2 reads 0x17000251.
    return GetSysPrmRW().Get(kMtcKinds | static_cast<prm::Address>(GetUnit() & 0xFF) << 8);
}

void CMidiTransport::AdvanceTimeCode()
{
    const std::uint32_t now = Now();
    // While stopped or paused the reference follows the clock, so play counts from the next tick
    // and not from when the transport halted.
    if (m_state != kPlaying && m_state != kRecording) {
        m_reference = now;
        return;
    }
    // The clock is 32 bits of milliseconds and wraps: the difference is taken
    // modulo 2^32, and one above half the range means it went backwards.
    const std::uint32_t elapsedMs = now - m_reference;
    // Zero elapsed time, or a clock that went backwards, leaves position and reference unchanged.
    if (elapsedMs == 0 || elapsedMs > kHalfClockRange) {
        return;
    }
    const int kind = MtcKind();
    const std::int64_t frameUs = mtc::FrameLengthUs(kind);
    const std::int64_t elapsedUs = std::int64_t{elapsedMs} * 1000;
    // Under one frame, the reference is kept so elapsed time keeps building toward a whole frame.
    if (elapsedUs < frameUs) {
        return;
    }
    STimeFields t = DecodeBcdTime(m_position);
    t.frames += static_cast<std::int32_t>(elapsedUs / frameUs);
    (void)NormaliseTimeDF(t, mtc::FramesPerSecond(kind), kind == mtc::kDropFrameKind, false);
    m_position = EncodeBcdTime(t);
    // The leftover under a frame is carried: with 40000 µs frames and 100 ms elapsed, 2 frames are
    // added and the reference sits 20 ms before now.
    m_reference = now - static_cast<std::uint32_t>(elapsedUs % frameUs / 1000);
}

// Code and value ride in the packet words, and RunAction rebuilds the action on the HMI task.
void CMidiTransport::PostAction(std::int32_t code, std::int32_t value)
{
    ViaTaskParam param;
    param.word[0] = code;
    param.word[1] = value;
    ViaTaskPacket<CMidiTransport, void> packet(this, &CMidiTransport::RunAction, param);
    (void)RunForTask(GetHMITask(), packet);
}

void CMidiTransport::RunAction(ViaTaskParam* param)
{
    HandleAction({static_cast<std::int32_t>(param->word[0]), static_cast<std::int32_t>(param->word[1])});
}

void PostTransportAction(CMidiTransport& transport, std::int32_t code, std::int32_t value)
{
    transport.PostAction(code, value);
}

// ---- CZKT90Transport -------------------------------------------------------------------------

CZKT90Transport::CZKT90Transport(int unit, CPeriodicalService* service, Clock clock)
    : CMidiTransport(service, clock), m_unit(static_cast<std::int8_t>(unit))
{
}

bool CZKT90Transport::GetDeviceName(char* buffer, std::size_t length) const
{
    // Copies up to `length` characters and always reports a name; through GetName, `length` is one
    // short of the buffer.
    std::strncpy(buffer, ZiraModelName(kModelHR90), length);
    return true;
}

void CZKT90Transport::Refresh()
{
    ViaTaskPacket<CZKT90Transport, void> packet(this, &CZKT90Transport::RefreshState);
    (void)RunForTask(GetHMITask(), packet);
}

// Status 4 and 5 both mean record standby; 0 and any unknown status mean stopped.
int CZKT90Transport::StateOfStatus(std::int32_t status) noexcept
{
    switch (status) {
    case 1:
        return kPlaying;
    case 2:
        return kPaused;
    case 3:
        return kRecording;
    case 4:
    case 5:
        return kRecordStandby;
    default:
        return kStopped;
    }
}

void CZKT90Transport::RefreshState(ViaTaskParam* /*param*/)
{
    // SetState then notifies only if the read status maps to a new state.
    SetState(StateOfStatus(GetZKT90PrmRW().Get(zkt90::UnitAddress(m_unit, zkt90::kTransportStatus))));
}

void CZKT90Transport::WriteStatus(std::int32_t status)
{
    (void)GetZKT90PrmRW().SetClamped(zkt90::UnitAddress(m_unit, zkt90::kTransportStatus), status);
}

// Only writes the unit's status; the state changes once RefreshState reads it back. Play from
// standby writes 3, which reads back as recording. Record exit writes 0, which reads back as
// stopped. Pause codes are ignored.
void CZKT90Transport::Command(std::int32_t code)
{
    const int state = GetState();
    switch (code) {
    case kStop:
        WriteStatus(0);
        break;
    case kPlay:
    case kDeferredPlay:
        WriteStatus(state == kRecordStandby ? 3 : 1);
        break;
    case kRecordStrobe:
        WriteStatus(4);
        break;
    case kRecordExit:
        if (state == kRecordStandby || state == kRecording) {
            WriteStatus(0);
        }
        break;
    default:
        break;
    }
}

void CZKT90Transport::Locate(std::uint32_t bcd) { PostPosition(bcd); }

namespace {

// The unit's stored position, on a frame boundary.
CZKT90TimeCode StoredPosition(int unit)
{
    CZKT90TimeCode stored;
    stored.SetupAtPosition(unit, static_cast<std::uint32_t>(
                                     GetZKT90PrmRW().Get(zkt90::UnitAddress(unit, zkt90::kStoredPosition))));
    (void)stored.SetFrames(stored.Frames());
    return stored;
}

} // namespace

// The bcd argument is ignored; the offset applies to the current position. Target and stored
// positions are compared in units modulo a day. A backward move keeps the difference only if the
// day did not wrap and the target is not before the stored position; otherwise result stays 0. A
// forward wrap at or past the stored position posts the frame before the stored one, or the day's
// last frame when stored is frame 0. Other forward moves add whole days in 64 bits until the
// stored position is reached.
void CZKT90Transport::LocateOffset(std::uint32_t /*bcd*/, std::int32_t seconds)
{
    const CZKT90TimeCode stored = StoredPosition(m_unit);
    STimeFields fields = DecodeBcdTime(GetPosition());
    fields.seconds += seconds;
    const bool wrapped = NormaliseTime(fields, 30);
    CZKT90TimeCode target;
    target.SetupForUnit(m_unit, fields);
    const std::uint32_t perDay = target.UnitsPerDay();
    std::uint32_t result = 0;
    if (seconds < 0) {
        if (!wrapped && target.Position() >= stored.Position()) {
            result = (target.Position() - stored.Position()) % perDay;
        }
    } else if (wrapped && target.Position() >= stored.Position()) {
        const std::uint32_t perDayFrames = target.FramesPerDay();
        (void)target.SetFrames(stored.Frames() == 0 ? perDayFrames - 1 : stored.Frames() - 1);
        PostPosition(target.ToBcd());
        return;
    } else {
        std::uint64_t to = target.Position();
        while (to < stored.Position()) {
            to += perDay;
        }
        result = static_cast<std::uint32_t>((to - stored.Position()) % perDay);
    }
    target.SetPositionUnits(result);
    target.SetPosition();
    PostPosition(target.ToBcd());
}

void CZKT90Transport::HandleAction(const STransportAction& action)
{
    switch (action.code) {
    case kActStoredPosition:
        GoToStoredPosition(action.value);
        break;
    case kActLocateOffset:
        LocateOffset(GetPosition(), action.value);
        break;
    case kActStepSetting:
        StepSetting();
        break;
    // These codes are swallowed here so the base never handles them; 11 is kActShiftStep.
    case 9:
    case 11:
    case 12:
    case 13:
        // Arrive here and do nothing.
        break;
    default:
        CMidiTransport::HandleAction(action);
        break;
    }
}

void CZKT90Transport::GoToStoredPosition(std::int32_t value)
{
    // Acts only for a negative value and never while record standby or recording is shown.
    if (GetState() == kRecordStandby || GetState() == kRecording || value >= 0) {
        return;
    }
    std::uint32_t bcd = 0;
    if (!IsAtStoredPosition(bcd)) {
        Locate(bcd);
    }
}

bool CZKT90Transport::IsAtStoredPosition(std::uint32_t& bcd) const
{
    const CZKT90TimeCode stored = StoredPosition(m_unit);
    bcd = stored.ToBcd();
    CZKT90TimeCode here;
    here.SetupForUnit(m_unit, DecodeBcdTime(GetPosition()));
    // Positions are compared by frame count, so a position inside the stored frame counts as
    // already there and is not located.
    return here.Frames() == stored.Frames();
}

void CZKT90Transport::StepSetting()
{
    CPrmRW& store = GetZKT90PrmRW();
    const prm::Address address = zkt90::UnitAddress(m_unit, zkt90::kSettingStep);
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    if (!store.GetRange(address, lo, hi)) {
        return;
    }
    // Past the top of the range the setting wraps to the bottom, so 0 to 2 at 2 goes to 0. Without
    // a range nothing is written.
    const std::int32_t next = store.Get(address) + 1;
    (void)store.SetClamped(address, next > hi ? lo : next);
}

// ---- the three HR-90 transports -------------------------------------------------------------

CZKT90Transports::CZKT90Transports(CPeriodicalService* service, CMidiTransport::Clock clock)
    : m_unit0(0, service, clock), m_unit2(2, service, clock), m_unit3(3, service, clock)
{
    for (const int unit : {0, 2, 3}) {
        SetZKT90Transport(unit, Get(unit));
    }
}

CZKT90Transports::~CZKT90Transports()
{
    // The destructor body runs before m_registered is destroyed, so this check holds for the live
    // instance. A later instance's registrations are never cleared by an older one.
    if (common::CurrentInstance<CZKT90Transports>::Get() == this) {
        for (const int unit : {0, 2, 3}) {
            SetZKT90Transport(unit, nullptr);
        }
    }
}

CZKT90Transport* CZKT90Transports::Get(int unit) noexcept
{
    // Unit 1 and any unit outside 0, 2 and 3 have no transport.
    switch (unit) {
    case 0:
        return &m_unit0;
    case 2:
        return &m_unit2;
    case 3:
        return &m_unit3;
    default:
        return nullptr;
    }
}

CZKT90Transport* GetZKT90MidiTransport(int unit) noexcept
{
    // Null while no CZKT90Transports is current, as well as for units without a transport.
    CZKT90Transports* transports = common::CurrentInstance<CZKT90Transports>::Get();
    return transports != nullptr ? transports->Get(unit) : nullptr;
}
