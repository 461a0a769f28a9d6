#pragma once

// One level-meter slot: the console delivers raw 10-bit levels on the MIDI
// input thread; the manager's tick on the main thread turns the last one
// into the shown bar with decay, a held peak and an over mark. The raw word
// is the only field both threads touch, so it is an atomic; everything else
// belongs to the main thread.
//
// Level scale: 0 no signal, 32769 full scale, 2048/3 units per dB.

#include "console/params/CPrmListenerSys.h"
#include "console/runtime/CObjList.h"

#include <atomic>
#include <cstdint>

class CLevelMeterListener;

// What every meter reads of the metering settings; the manager owns it.
struct SLevelMeterSettings {
    std::uint16_t overThreshold = 0xFFFF;
    std::int32_t holdMs = 1000; // 0: held until cleared
    bool peakHoldOn = false;
    bool analyzerPeakHold = false; // the spectrum analyser's own switch
};

// List tags: a meter sits in the active list and in the shown list.
struct SLevelMeterActiveTag {};
struct SLevelMeterShownTag {};

class CLevelMeter : public CObjLinker<CLevelMeter, SLevelMeterActiveTag>,
                    public CObjLinker<CLevelMeter, SLevelMeterShownTag> {
public:
    static constexpr std::uint16_t kFullScale = 32769;
    static constexpr std::int32_t kDecayStep = 2048;
    static constexpr std::uint8_t kSettleTicks = 2;

    // The level of a raw console value (its low 10 bits): r for r <= 1, else 32 r + 33.
    [[nodiscard]] static constexpr std::int32_t RawToLevel(std::int32_t x) noexcept
    {
        const std::int32_t r = x & 0x3FF;
        return r <= 1 ? r : 32 * r + 33;
    }

    CLevelMeter(const SLevelMeterSettings& settings, std::int32_t index) noexcept;
    CLevelMeter(const CLevelMeter&) = delete;
    CLevelMeter& operator=(const CLevelMeter&) = delete;
    virtual ~CLevelMeter() = default;

    // ---- virtual operations, in their fixed order ----
    virtual void ApplyReceived() { SetLevel(m_raw.load(std::memory_order_relaxed)); }
    [[nodiscard]] virtual std::int32_t GetKindMask() const { return 0; }
    virtual void Decay();
    virtual void SetLevel(std::int32_t value);
    [[nodiscard]] virtual std::uint16_t GetFloorLevel() const { return 0; }
    [[nodiscard]] virtual bool IsOver() const { return m_level >= m_settings.overThreshold; }
    [[nodiscard]] virtual bool IsPeakHoldOn() const { return m_settings.peakHoldOn; }
    // MIDI input thread: the converted level becomes the received word.
    void SetRawLevel(std::int32_t x) noexcept { m_raw.store(RawToLevel(x), std::memory_order_relaxed); }
    virtual void Reset();
    virtual void OnActivate() {}

    // ---- the manager's tick ----
    void Tick(std::uint32_t nowMs);
    // Over off, peak 0; answers whether anything changed (the meter is then dirty).
    bool ClearPeak();
    // The held peak goes, the over mark stays.
    void DropPeak();

    [[nodiscard]] std::int32_t GetIndex() const noexcept { return m_index; }
    [[nodiscard]] std::uint16_t GetSlot() const noexcept { return m_slot; }
    void SetSlot(std::uint16_t slot) noexcept { m_slot = slot; }
    [[nodiscard]] std::uint16_t GetLevel() const noexcept { return m_level; }
    [[nodiscard]] std::int32_t GetRaw() const noexcept { return m_raw.load(std::memory_order_relaxed); }
    [[nodiscard]] std::uint16_t GetShown() const noexcept { return m_shown; }
    [[nodiscard]] std::uint16_t GetSnapshot() const noexcept { return m_snapshot; }
    [[nodiscard]] std::uint16_t GetPeak() const noexcept { return m_peak; }
    [[nodiscard]] bool IsOverLit() const noexcept { return m_over; }
    [[nodiscard]] std::int32_t GetPeakTimer() const noexcept { return m_peakTimer; }
    [[nodiscard]] std::uint8_t GetSettleTicks() const noexcept { return m_settleTicks; }

    [[nodiscard]] bool IsDisplayed() const noexcept { return m_displayed; }
    void SetDisplayed(bool displayed) noexcept { m_displayed = displayed; }
    [[nodiscard]] bool IsActive() const noexcept { return m_active; }
    void SetActive(bool active) noexcept { m_active = active; }
    void MarkDirty() noexcept { m_dirty = true; }
    [[nodiscard]] bool IsPanesPending() const noexcept { return m_panesPending; }
    void SetPanesPending(bool pending) noexcept { m_panesPending = pending; }
    [[nodiscard]] bool IsInShownList() const noexcept { return m_inShownList; }
    void SetInShownList(bool shown) noexcept { m_inShownList = shown; }
    void SetLastTick(std::uint32_t nowMs) noexcept { m_lastTickMs = nowMs; }
    [[nodiscard]] CObjAnchor<CLevelMeterListener>& GetListeners() noexcept { return m_listeners; }

protected:
    [[nodiscard]] const SLevelMeterSettings& Settings() const noexcept { return m_settings; }
    // Clamps into 0..32769 and keeps it as the last given level.
    std::uint16_t StoreLevel(std::int32_t value) noexcept;
    void ShowDirectly(std::uint16_t value) noexcept { m_shown = m_snapshot = value; }
    [[nodiscard]] std::uint16_t GetLevelValue() const noexcept { return m_level; }

private:
    const SLevelMeterSettings& m_settings;
    std::int32_t m_index;
    std::uint16_t m_slot = 0;
    bool m_displayed = false;
    std::int32_t m_decayStep = kDecayStep;
    std::uint16_t m_level = 0;
    std::atomic<std::int32_t> m_raw{0};
    std::uint16_t m_shown = 0;
    std::uint16_t m_snapshot = 0;
    std::uint16_t m_notified = 0;
    std::uint16_t m_peak = 0;
    std::int32_t m_peakTimer = -1;
    std::int32_t m_overTimer = -1;
    std::uint32_t m_lastTickMs = 0;
    bool m_over = false;
    std::uint8_t m_settleTicks = kSettleTicks;
    bool m_active = false;
    bool m_dirty = false;
    bool m_panesPending = false;
    bool m_inShownList = false;
    CObjAnchor<CLevelMeterListener> m_listeners;
    static_assert(std::atomic<std::int32_t>::is_always_lock_free);
};

// ---- kinds ----------------------------------------------------------------

// A kind that differs from its base only by its kind bit.
template <class Base, std::int32_t Mask>
class CLevelMeterKind : public Base {
public:
    static constexpr std::int32_t kKindMask = Mask;
    using Base::Base;
    [[nodiscard]] std::int32_t GetKindMask() const override { return Mask; }
};

using CLevelMeterOutput = CLevelMeterKind<CLevelMeter, 2>;
using CLevelMeterMainMon = CLevelMeterKind<CLevelMeter, 4>;
using CLevelMeterInput = CLevelMeterKind<CLevelMeter, 1>;
using CLevelMeterTBOSC = CLevelMeterKind<CLevelMeter, 8>;
using CLevelMeterGEQ = CLevelMeterKind<CLevelMeter, 16>;
using CLevelMeterIntFX = CLevelMeterKind<CLevelMeter, 32>;
using CLevelMeterExtIns = CLevelMeterKind<CLevelMeter, 64>;
using CLevelMeterMisc = CLevelMeterKind<CLevelMeter, 128>;
using CLevelMeterZiraA = CLevelMeterKind<CLevelMeter, 0x8000>;
using CLevelMeterZiraB = CLevelMeterKind<CLevelMeter, 0x10000>;
using CLevelMeterConsole = CLevelMeterKind<CLevelMeter, 0x20000>;
using CLevelMeterMatrix = CLevelMeterKind<CLevelMeter, 0x40000>;
using CLevelMeterZiraAOut = CLevelMeterKind<CLevelMeter, 0x100000>;
using CLevelMeterZiraBOut = CLevelMeterKind<CLevelMeter, 0x200000>;
using CLevelMeterConsoleOut = CLevelMeterKind<CLevelMeter, 0x400000>;

// The MAIN meters: on the BBC and NORDIC scales (MAIN meter mode 1 or 2)
// they are over from -6 dB whatever the over level says.
class CLevelMeterMaster : public CLevelMeterMainMon {
public:
    static constexpr std::uint32_t kModeAddress = 0x17000009;
    static constexpr std::uint16_t kScaleOver = 28673;

    CLevelMeterMaster(const SLevelMeterSettings& settings, std::int32_t index);
    [[nodiscard]] bool IsOver() const override;

private:
    CPrmListenerSys m_mode;
};

// Gain reduction hangs from full scale: no peak, no over, no decay.
class CLevelMeterGR : public CLevelMeter {
public:
    using CLevelMeter::CLevelMeter;
    void Decay() override {}
    void SetLevel(std::int32_t value) override;
    [[nodiscard]] std::uint16_t GetFloorLevel() const override { return kFullScale; }
};

using CLevelMeterGateGR = CLevelMeterKind<CLevelMeterGR, 256>;
using CLevelMeterCompGR = CLevelMeterKind<CLevelMeterGR, 512>;
using CLevelMeterLmtGR = CLevelMeterKind<CLevelMeterGR, 1024>;

// The selected channel's meters count as the left (2048) or right (4096)
// kind only while something shows them.
template <class Base, std::int32_t Mask>
class CLevelMeterSelSide : public Base {
public:
    using Base::Base;
    [[nodiscard]] std::int32_t GetKindMask() const override { return this->IsDisplayed() ? Mask : 0; }
};

inline constexpr std::int32_t kMeterKindSelLeft = 2048;
inline constexpr std::int32_t kMeterKindSelRight = 4096;
using CLevelMeterSelCh = CLevelMeterSelSide<CLevelMeter, kMeterKindSelLeft>;
using CLevelMeterSelChS = CLevelMeterSelSide<CLevelMeter, kMeterKindSelRight>;
using CLevelMeterSelChGR = CLevelMeterSelSide<CLevelMeterGR, kMeterKindSelLeft>;
using CLevelMeterSelChGRS = CLevelMeterSelSide<CLevelMeterGR, kMeterKindSelRight>;
using CLevelMeterSelChKeyIn = CLevelMeterSelSide<CLevelMeter, kMeterKindSelLeft>;
using CLevelMeterSelChKeyInS = CLevelMeterSelSide<CLevelMeter, kMeterKindSelRight>;

// The analyser bands follow the analyser's own peak-hold switch.
class CLevelMeterAnalyzer : public CLevelMeter {
public:
    static constexpr std::int32_t kKindMask = 0x80000;
    using CLevelMeter::CLevelMeter;
    [[nodiscard]] std::int32_t GetKindMask() const override { return kKindMask; }
    [[nodiscard]] bool IsPeakHoldOn() const override { return Settings().analyzerPeakHold; }
};

class CLevelMeterAnalyzerLev : public CLevelMeterAnalyzer {
public:
    using CLevelMeterAnalyzer::CLevelMeterAnalyzer;
};
