/*
 * Runs the tempo task: taps are timed on the console's millisecond clock, averaged and written as
 * the mix tempo in tenths of a BPM, and each beat lights the registered indicators. Requests from
 * other tasks arrive as packets through RunCallForTask, and the sub display is refreshed by a
 * packet to the HMI task. OnTick ties the parts together in a fixed order: it takes over an
 * outside tempo change, counts down to the beat, steps the indicators, then ends an idle tap
 * sequence. Init must run before the first tick so that the interval is set from a tempo in range.
 */
#include "console/surface/CTempoTask.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUIPanelOutput.h"

#include <algorithm>

namespace {

// The tick bit goes to the worker's event handler and the mail bit drains the mailbox; the empty
// row ends the table.
constexpr SRtmFlagRow kTempoRows[] = {
    {CTempoTask::kTempoTickBit, &CRtmWorkerTask::EventHandler, CTempoTask::kTempoTickBit},
    {CRtmTaskMsgBox::kMailBit, &CRtmTask::DrainMailHandler, 0},
    {},
};

constexpr std::int16_t kDefaultTempo = 1000;

std::uint32_t IntervalOf(std::int32_t tempo) noexcept
{
    // Microseconds per beat: tempo 1200 (120.0 BPM) gives 600000000 / 1200 = 500000. A tempo of 0
    // would divide by zero, so callers pass only values in range.
    return tempo::kMicrosPerTenthBpm / static_cast<std::uint32_t>(tempo);
}

} // namespace

CTempoTask* GetTempoTask() noexcept { return common::CurrentInstance<CTempoTask>::Get(); }

void NotifyTempoDisplay(CLCDSubDispPrmDraw* drawer)
{
    const CTempoTask* task = GetTempoTask();
    if (drawer != nullptr && task != nullptr) {
        drawer->Show(task->GetTempo());
    }
}

std::int32_t PostTempoDisplay(CLCDSubDispPrmDraw* drawer)
{
    return RunCallForTask(FindRtmTask(kRtmTaskHMI), [drawer] { NotifyTempoDisplay(drawer); });
}

// === beat indicators ========================================================

CTempoBeatIndicator* CTempoBeatIndicatorsAnchor::Find(int key) noexcept
{
    for (CTempoBeatIndicator* it = m_list.Head(); it != nullptr; it = it->GetNextLinked()) {
        if (it->GetKey() == key) {
            return it;
        }
    }
    return nullptr;
}

CTempoBeatIndicator::CTempoBeatIndicator(CTempoBeatIndicatorsAnchor& anchor, int key) noexcept
    : m_anchor(&anchor), m_key(key)
{
    m_anchor->List().Append(this);
}

CTempoBeatIndicator::~CTempoBeatIndicator() { (void)m_anchor->List().Remove(this); }

CTempoBeatLed::~CTempoBeatLed() { SetLed(false); }

void CTempoBeatLed::OnBeat()
{
    m_onCount = kOnTicks;
    SetLed(true);
}

void CTempoBeatLed::OnTick()
{
    // A count already at 0 stays at 0, so an LED that is off is never switched again.
    if (m_onCount != 0 && --m_onCount == 0) {
        SetLed(false);
    }
}

void CTempoBeatLed::SetLed(bool on) const
{
    CUIPanelOutput* panel = GetPanelOutput();
    if (panel == nullptr) {
        return;
    }
    const int number = panel->PanelLedNumber(GetKey());
    if (number >= 0) {
        panel->SetPanelLedByNumber(number, on ? 1 : 0);
    }
}

// === tap trigger ============================================================

void CTempoTriggerTap::OnTap(std::uint32_t now)
{
    // Unsigned subtraction keeps the interval right even when the clock wraps between taps.
    const std::uint32_t interval = now - m_lastTap;
    m_lastTap = now;
    if (interval > kTimeout) {
        m_tapCount = 0;
    }
    if (m_tapCount == 0) {
        m_task->FireBeat(); // the first tap only sets the beat phase
        m_tapCount = 1;
        return;
    }
    if (m_tapCount == 1) {
        m_average = interval;
        m_tapCount = 2;
        return;
    }
    AverageInterval(interval);
}

void CTempoTriggerTap::AverageInterval(std::uint32_t interval)
{
    // Both values at 0 would divide by zero below. Otherwise the divisor is the larger value,
    // which is then nonzero.
    if (interval == 0 && m_average == 0) {
        return;
    }
    // Per mille of the larger value: average 500 and interval 540 give 40 * 1000 / 540 = 74,
    // within 99, so the average becomes 520. Interval 600 gives 166, so averaging restarts at 600.
    const std::uint32_t deviation = interval > m_average ? (interval - m_average) * 1000 / interval
                                                         : (m_average - interval) * 1000 / m_average;
    if (deviation > kMaxDeviation) {
        m_average = interval; // averaging starts over from this interval
        return;
    }
    m_average = (m_average + interval) / 2;
    (void)m_task->PostTapTempo(GetKind(), GetDivision(), m_average);
}

void CTempoTriggerTap::OnTick(std::uint32_t now)
{
    // The counter starts at kCheckPeriod, so the first call already checks. After that a check
    // runs once every 1000 calls.
    if (++m_checkCounter < kCheckPeriod) {
        return;
    }
    m_checkCounter = 0;
    if (m_tapCount != 0 && now - m_lastTap > kTimeout) {
        m_tapCount = 0;
    }
}

// === drawer =================================================================

void CLCDSubDispDrawTapTempo::FormatTempo(std::int32_t value, char (&text)[kTextLength + 1]) noexcept
{
    const std::int32_t clamped = std::clamp(value, 0, 9999);
    std::int32_t whole = clamped / 10;
    // Right-aligned in three places: blanks before the first digit.
    for (int i = 2; i >= 0; --i) {
        // The units place is always a digit and leading zeros become blanks: 98 gives whole 9, so
        // the text is "  9.8". Values are clamped so that 9999 shows as "999.9".
        text[i] = (whole != 0 || i == 2) ? static_cast<char>('0' + whole % 10) : ' ';
        whole /= 10;
    }
    text[3] = '.';
    text[4] = static_cast<char>('0' + clamped % 10);
    text[5] = '\0';
}

void CLCDSubDispDrawTapTempo::DrawValue(CHMIGraphPort& port, std::int32_t value)
{
    char text[kTextLength + 1];
    FormatTempo(value, text);
    port.DrawStringRight(text);
}

// === task ===================================================================

CTempoTask::CTempoTask(Clock clock)
    : CRtmWorkerTask(kRtmTaskTempo, kTempoRows, kRtmRingWorker),
      m_clock(clock != nullptr ? clock : &GetTickMs),
      m_cyclic(&GetEvFlag(), kTempoTickBit),
      m_tap(*this)
{}

// The owned LEDs switch off and leave the anchor before any member is destroyed.
CTempoTask::~CTempoTask() { m_ownedIndicators.clear(); }

std::int16_t CTempoTask::LiveTempo() const noexcept
{
    return m_live != nullptr ? static_cast<std::int16_t>(m_live->Get(tempo::kTempoAddress)) : m_tempo;
}

void CTempoTask::Init()
{
    const std::int16_t live = m_live != nullptr ? LiveTempo() : kDefaultTempo;
    // A damaged image must not divide by zero: the default stands in.
    m_tempo = live >= tempo::kMinTempo && live <= tempo::kMaxTempo ? live : kDefaultTempo;
    m_interval = IntervalOf(m_tempo);
    m_timeToBeat = m_interval;
    m_recheck = tempo::kRecheckPeriod;
    CRtmWorkerTask::Init(); // the mailbox of 32 messages
}

void CTempoTask::StartCyclic() { (void)m_cyclic.Start(kTempoCycle); }

void CTempoTask::OnEvent(std::uint32_t mask)
{
    if ((mask & kTempoTickBit) != 0) {
        OnTick();
    }
}

std::int32_t CTempoTask::PostTap(int kind)
{
    return RunCallForTask(this, [this, kind] { OnTapPacket(kind); });
}

std::int32_t CTempoTask::PostAddBeatLed(int ledId)
{
    return RunCallForTask(this, [this, ledId] {
        // An id that is already listed, owned or not, is not added twice.
        if (m_indicators.Find(ledId) == nullptr) {
            m_ownedIndicators.push_back(std::make_unique<CTempoBeatLed>(m_indicators, ledId));
        }
    });
}

std::int32_t CTempoTask::PostRemoveBeatLed(int ledId)
{
    return RunCallForTask(this, [this, ledId] {
        // Each LED that is erased switches itself off and leaves the anchor in its destructor.
        std::erase_if(m_ownedIndicators, [ledId](const auto& led) { return led->GetKey() == ledId; });
    });
}

std::int32_t CTempoTask::PostTapTempo(int kind, int division, std::uint32_t intervalMs)
{
    if (!IsTriggerActive(kind) || division <= 0 || intervalMs == 0) {
        return 0;
    }
    // Tenths of a BPM for a beat of division taps: 2400000 / (4 * 520) = 1153, which is 115.3 BPM.
    // Results out of range, such as interval 100 giving 6000, are rejected by SetTempo.
    const auto value = static_cast<std::int32_t>(2400000u / (static_cast<std::uint32_t>(division) * intervalMs));
    return RunCallForTask(this, [this, value] { return SetTempo(value); });
}

void CTempoTask::OnTapPacket(int kind)
{
    if (IsTriggerActive(kind)) {
        m_tap.OnTap(Now());
    } else {
        FireBeat(); // the tempo follows MIDI clock: only the phase restarts
    }
    (void)PostTempoDisplay(&m_drawer);
}

bool CTempoTask::IsTriggerActive(int kind) const
{
    const std::int32_t source = GetCurrentPrmRW().Get(tempo::kSourceAddress);
    // Any other kind or source counts as inactive.
    return (kind == 0 && source == 0) || (kind == 1 && source == 1);
}

bool CTempoTask::SetTempo(std::int32_t value)
{
    if (value < tempo::kMinTempo || value > tempo::kMaxTempo || value == m_tempo) {
        return false;
    }
    CPrmRW& store = GetCurrentPrmRW();
    auto* flagged = dynamic_cast<CPrmFlagRW*>(&store);
    // A store with flags is written with every flag set; any other store clamps the value.
    const bool written = flagged != nullptr ? SetPrmWithFlags(*flagged, tempo::kTempoAddress, value, kPrmFlagsAll)
                                            : store.SetClamped(tempo::kTempoAddress, value);
    if (!written) {
        return false;
    }
    // The running countdown is kept, so the new interval applies from the next beat.
    m_interval = IntervalOf(value);
    m_tempo = static_cast<std::int16_t>(value);
    return true;
}

void CTempoTask::FireBeat()
{
    m_timeToBeat = m_interval;
    m_indicators.List().ForEach([](CTempoBeatIndicator& it) { it.OnBeat(); });
}

void CTempoTask::TickIndicators()
{
    m_indicators.List().ForEach([](CTempoBeatIndicator& it) { it.OnTick(); });
}

void CTempoTask::RecheckLiveTempo()
{
    // The countdown goes from 100 through 0 before it resets, so the check runs once every 101
    // ticks. A live value out of range is rejected and tried again one period later.
    if (m_recheck-- > 0) {
        return;
    }
    m_recheck = tempo::kRecheckPeriod;
    const std::int16_t live = LiveTempo();
    if (live != m_tempo) {
        (void)SetTempo(live);
    }
}

void CTempoTask::StepBeat()
{
    if (m_timeToBeat >= tempo::kTickMicros) {
        m_timeToBeat -= tempo::kTickMicros;
        // The countdown reaching exactly 0 fires the beat here. A remainder below one tick fires
        // on the next tick: 520381 µs leaves 381 after 520 ticks, so the beat falls on tick 521.
        if (m_timeToBeat == 0) {
            FireBeat();
        }
        return;
    }
    FireBeat();
}

void CTempoTask::OnTick()
{
    RecheckLiveTempo();
    StepBeat();
    // Indicators step after the beat, so an LED lit on this tick already counts it as one of its
    // 30.
    TickIndicators();
    m_tap.OnTick(Now());
}
