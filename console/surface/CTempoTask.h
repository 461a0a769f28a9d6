#pragma once

// The tempo task: taps measure the interval between them, average it and
// set the mix tempo (tenths of a BPM); beat indicators flash once per beat.
// Taps, beat-LED changes and tempo writes are task packets that run at once.
// The task's 1 ms cyclic event is never dispatched by this runtime, so the
// tick (OnTick) runs only where someone calls it: the beat phase restarts
// on taps and a beat LED stays on until its user button's LED is refreshed.

#include "common/CurrentInstance.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/params/SPrmDesc.h"
#include "console/runtime/CObjList.h"
#include "console/runtime/CRtmTaskKinds.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTempoTask;
class CTempoBeatIndicator;
class CPrmRW;

namespace tempo {
inline constexpr prm::Address kTempoAddress = 0x12000000;
inline constexpr prm::Address kSourceAddress = 0x12000001;
inline constexpr std::int32_t kMinTempo = 50;
inline constexpr std::int32_t kMaxTempo = 3000;
inline constexpr std::uint32_t kMicrosPerTenthBpm = 600000000; // interval = this / tempo
inline constexpr std::int32_t kRecheckPeriod = 100;
inline constexpr std::uint32_t kTickMicros = 1000;
} // namespace tempo

// The list of beat indicators, in the order they joined.
class CTempoBeatIndicatorsAnchor {
public:
    [[nodiscard]] CObjAnchor<CTempoBeatIndicator>& List() noexcept { return m_list; }
    [[nodiscard]] CTempoBeatIndicator* Find(int key) noexcept;

private:
    CObjAnchor<CTempoBeatIndicator> m_list;
};

// Something that shows the beat; it joins its anchor when built and leaves
// it when destroyed.
class CTempoBeatIndicator : public CObjLinker<CTempoBeatIndicator> {
public:
    CTempoBeatIndicator(CTempoBeatIndicatorsAnchor& anchor, int key) noexcept;
    CTempoBeatIndicator(const CTempoBeatIndicator&) = delete;
    CTempoBeatIndicator& operator=(const CTempoBeatIndicator&) = delete;
    virtual ~CTempoBeatIndicator();

    virtual void OnBeat() {}
    virtual void OnTick() {}

    [[nodiscard]] int GetKey() const noexcept { return m_key; }

private:
    CTempoBeatIndicatorsAnchor* m_anchor;
    int m_key; // console LED id
};

// A panel LED that lights for 30 ticks on every beat.
class CTempoBeatLed : public CTempoBeatIndicator {
public:
    static constexpr std::uint8_t kOnTicks = 30;

    using CTempoBeatIndicator::CTempoBeatIndicator;
    ~CTempoBeatLed() override;

    void OnBeat() override;
    void OnTick() override;

    [[nodiscard]] std::uint8_t GetOnCount() const noexcept { return m_onCount; }

private:
    // Straight on the desktop panel; an id without a panel LED is ignored.
    void SetLed(bool on) const;

    std::uint8_t m_onCount = 0;
};

// What sets the tempo.
class CTempoTrigger {
public:
    CTempoTrigger() noexcept = default;
    CTempoTrigger(const CTempoTrigger&) = delete;
    CTempoTrigger& operator=(const CTempoTrigger&) = delete;
    virtual ~CTempoTrigger() = default;
    [[nodiscard]] virtual int GetKind() const = 0;
    [[nodiscard]] virtual int GetDivision() const = 0;
};

// Taps: the first sets the beat phase, the second the average interval,
// every further one within 10 % of the average sets the tempo.
class CTempoTriggerTap : public CTempoTrigger {
public:
    static constexpr int kKind = 0; // 1 would be MIDI clock
    static constexpr int kDivision = 4;
    static constexpr std::uint32_t kCheckPeriod = 1000; // ticks
    static constexpr std::uint32_t kTimeout = 5000;     // ms
    static constexpr std::uint32_t kMaxDeviation = 99;  // per mille

    explicit CTempoTriggerTap(CTempoTask& task) noexcept : m_task(&task) {}

    [[nodiscard]] int GetKind() const override { return kKind; }
    [[nodiscard]] int GetDivision() const override { return kDivision; }

    // A tap at the console clock's now (ms).
    void OnTap(std::uint32_t now);
    // The tick's part: once a check period, a tap sequence idle too long ends.
    void OnTick(std::uint32_t now);

    [[nodiscard]] std::uint8_t GetTapCount() const noexcept { return m_tapCount; }
    [[nodiscard]] std::uint32_t GetAverage() const noexcept { return m_average; }

private:
    void AverageInterval(std::uint32_t interval);

    CTempoTask* m_task;
    std::uint8_t m_tapCount = 0;
    std::uint32_t m_lastTap = 0;
    std::uint32_t m_average = 0;
    std::uint32_t m_checkCounter = kCheckPeriod;
};

// The sub display's "TEMPO": 1205 shows as "120.5", 98 as "  9.8".
class CLCDSubDispDrawTapTempo : public CLCDSubDispPrmDraw {
public:
    static constexpr const char* kCaption = "TEMPO";
    static constexpr int kTextLength = 5;

    CLCDSubDispDrawTapTempo() noexcept : CLCDSubDispPrmDraw(kCaption) {}
    void DrawValue(CHMIGraphPort& port, std::int32_t value) override;
    // The shown text: whole BPM right-aligned in 3 characters, ".", tenths.
    static void FormatTempo(std::int32_t value, char (&text)[kTextLength + 1]) noexcept;
};

class CTempoTask : public CRtmWorkerTask {
public:
    static constexpr std::uint32_t kTempoTickBit = 1;
    static constexpr std::int32_t kTempoCycle = 1;
    using Clock = std::uint32_t (*)() noexcept;

    // clock: the console's millisecond clock (GetTickMs).
    explicit CTempoTask(Clock clock = &GetTickMs);
    ~CTempoTask() override;

    // The live-mix store whose tempo (mix-image offset 14,918) the task
    // follows; bound before Start. Through the store, a replaced console
    // image is followed too.
    void BindLiveStore(CPrmRW* live) noexcept { m_live = live; }

    // Start's steps: the tempo from the live image, then the cyclic handler.
    void Init() override;
    void Begin() override { StartCyclic(); }
    void StartCyclic();
    // The cyclic event's bit runs the tick.
    void OnEvent(std::uint32_t mask) override;

    // Requests (task packets, run at once).
    std::int32_t PostTap(int kind);
    std::int32_t PostAddBeatLed(int ledId);
    std::int32_t PostRemoveBeatLed(int ledId);
    std::int32_t PostTapTempo(int kind, int division, std::uint32_t intervalMs);

    void OnTapPacket(int kind);
    [[nodiscard]] bool IsTriggerActive(int kind) const;
    // A new tempo in range that the current store accepts (flags 15).
    bool SetTempo(std::int32_t value);
    // Every indicator's OnBeat; the next beat is an interval away.
    void FireBeat();
    void TickIndicators();
    // One 1 ms tick: take over an external tempo change, beat, indicators,
    // end an idle tap sequence.
    void OnTick();

    [[nodiscard]] std::int16_t GetTempo() const noexcept { return m_tempo; }
    [[nodiscard]] std::uint32_t GetInterval() const noexcept { return m_interval; }
    [[nodiscard]] std::uint32_t GetTimeToBeat() const noexcept { return m_timeToBeat; }
    [[nodiscard]] CRtmCyclicEvFlag& GetCyclic() noexcept { return m_cyclic; }
    [[nodiscard]] CTempoTriggerTap& GetTap() noexcept { return m_tap; }
    [[nodiscard]] CTempoBeatIndicatorsAnchor& GetIndicators() noexcept { return m_indicators; }
    [[nodiscard]] CLCDSubDispDrawTapTempo& GetDrawer() noexcept { return m_drawer; }
    [[nodiscard]] std::uint32_t Now() const noexcept { return m_clock(); }

private:
    [[nodiscard]] std::int16_t LiveTempo() const noexcept;
    void RecheckLiveTempo();
    void StepBeat();

    Clock m_clock;
    CRtmCyclicEvFlag m_cyclic;
    std::int16_t m_tempo = 0;
    CPrmRW* m_live = nullptr;
    std::uint32_t m_interval = 0;
    std::uint32_t m_timeToBeat = 0;
    std::int32_t m_recheck = tempo::kRecheckPeriod;
    CTempoTriggerTap m_tap;
    CTempoBeatIndicatorsAnchor m_indicators;
    std::vector<std::unique_ptr<CTempoBeatIndicator>> m_ownedIndicators;
    CLCDSubDispDrawTapTempo m_drawer;
    // Last: it is current (GetTempoTask()) only while the rest of it exists.
    common::CurrentInstance<CTempoTask> m_current{this};
};

// The tempo task, when one is built.
[[nodiscard]] CTempoTask* GetTempoTask() noexcept;

// Shows the drawer (the sub display's tempo drawer) with the tempo task's
// tempo as it is now; nothing without a drawer or a tempo task.
void NotifyTempoDisplay(CLCDSubDispPrmDraw* drawer);
// The same as a packet to the HMI task, which owns the sub display; the
// tempo is read when the packet runs. Answers the post's result.
std::int32_t PostTempoDisplay(CLCDSubDispPrmDraw* drawer);
