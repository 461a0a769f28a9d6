#pragma once

// The level-meter manager: the table of 423 meter slots, the list of active
// meters that its tick (every third 10 ms tick) decays, holds and announces,
// the list of shown meters whose listeners it tells, the metering settings,
// and the messages to and from the console: the meter request (which slots
// are shown, which channel is selected), the stop request, and the meter
// data, which arrive on the MIDI input thread.
//
// Threads: ApplyMeterData and ApplyPolyPressure run on the input thread and
// only read the slot table and the "Level Meter" flag and write a meter's
// raw word. The table is built and freed only while no meter data can
// arrive. Everything else runs on the main thread.

#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterSlots.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class CLevelMeterSender;

class CLevelMeterManager : public CHMIPeriodical,
                           public CTargetChListener,
                           public CUICenterBusListener,
                           public CPrmListenerSys {
public:
    using Clock = std::uint32_t (*)();

    static constexpr double kIntervalMs = 32.0;
    static constexpr std::int32_t kAllKinds = 0x7FFFFF;
    static constexpr std::int32_t kRequestAddress = 0x10100000;
    static constexpr std::int32_t kDataAddress = 0x10100100;
    static constexpr std::size_t kRequestBytes = 64;
    static constexpr std::uint8_t kMeterRate = 7;
    // The metering settings (system parameters).
    static constexpr std::uint32_t kOverLevelAddress = 0x17000004;
    static constexpr std::uint32_t kHoldTimeAddress = 0x17000005;
    static constexpr std::uint32_t kPeakHoldAddress = 0x17000006;
    static constexpr std::uint32_t kChPointAddress = 0x17000007;
    static constexpr std::uint32_t kBusPointAddress = 0x17000008;
    // The recognised metering points at start: POST FADER and POST LIMITER.
    static constexpr std::int32_t kDefaultChPoint = 7;
    static constexpr std::int32_t kDefaultBusPoint = 4;

    using Request = std::array<std::uint8_t, kRequestBytes>;

    // Joins the service (none: the current HMI service) at a 32 ms period;
    // the clock is the console's millisecond clock. Becomes the current
    // manager while it lives.
    explicit CLevelMeterManager(CPeriodicalService* service = nullptr, Clock clock = nullptr);
    CLevelMeterManager(const CLevelMeterManager&) = delete;
    CLevelMeterManager& operator=(const CLevelMeterManager&) = delete;
    ~CLevelMeterManager() override;

    // HMI start: the settings bound and read, every meter made, the
    // selected channel and the centre bus followed, a request due.
    void Build();
    // HMI end, after the link's input stopped: every meter goes; listeners
    // still bound forget their meter.
    void DeleteAll();
    [[nodiscard]] bool IsBuilt() const noexcept { return m_built; }

    // The meter of a slot; none outside 1..422 or before Build.
    // Inline: the meter screens ask for every shown slot on every tick.
    [[nodiscard]] CLevelMeter* GetMeter(std::int32_t slot) const noexcept
    {
        return slot > 0 && slot <= kLevelMeterLastSlot ? m_table[static_cast<std::size_t>(slot)].get() : nullptr;
    }
    // What panes draw for a slot without a meter.
    [[nodiscard]] CLevelMeter& GetEmptyMeter() noexcept { return m_empty; }

    void OnPeriodic(std::int32_t ticks) override;
    void UpdateSettings();
    void MarkRequestDirty() noexcept { m_requestDirty = true; }
    [[nodiscard]] bool IsRequestDirty() const noexcept { return m_requestDirty; }
    void ResetKinds(std::int32_t mask);
    void ClearPeaks() { ClearPeaksOfKinds(-1); }
    void ClearPeaksOfKinds(std::int32_t mask);
    void ScheduleResetKinds(std::int32_t mask) noexcept { m_resetMask |= mask; }
    [[nodiscard]] std::int32_t GetResetMask() const noexcept { return m_resetMask; }
    // The analyser's own peak-hold switch, which its band meters follow.
    void SetAnalyzerPeakHold(bool on) noexcept { m_settings.analyzerPeakHold = on; }
    [[nodiscard]] const SLevelMeterSettings& GetSettings() const noexcept { return m_settings; }

    // ---- listeners (attach and detach) ----
    // The meter's displayed and active state follow its listeners.
    void UpdateActive(CLevelMeter& meter);
    void AddShown(CLevelMeter& meter);
    void RemoveShown(CLevelMeter& meter);
    [[nodiscard]] int CountActive() const noexcept { return m_active.Count(); }
    [[nodiscard]] bool IsInActiveList(const CLevelMeter& meter) const noexcept { return m_active.Contains(&meter); }

    // ---- messages ----
    void SetSender(CLevelMeterSender* sender) noexcept { m_sender = sender; }
    // The "Level Meter" preference: while off no slot is requested and meter data are dropped.
    void SetLevelMeterOn(bool on) noexcept { m_levelMeterOn.store(on, std::memory_order_relaxed); }
    [[nodiscard]] bool IsLevelMeterOn() const noexcept { return m_levelMeterOn.load(std::memory_order_relaxed); }
    void BuildAndSendRequest();
    bool SendStopRequest(bool wait);
    [[nodiscard]] const Request& GetRequest() const noexcept { return m_request; }
    // Input thread: false for another address; else the records are applied (dropped while the preference is off).
    bool ApplyMeterData(std::int32_t address, const std::uint8_t* data, std::int32_t length);
    // Input thread: one poly-pressure meter, channel << 16 | key << 8 | value.
    void ApplyPolyPressure(std::int32_t word);

    // ---- the listener roles ----
    void OnTargetKindChanged() override { MarkRequestDirty(); }
    void OnTargetChanged() override { MarkRequestDirty(); }
    void OnTargetLinkChanged() override { MarkRequestDirty(); }
    void OnCenterBusChanged() override { MarkRequestDirty(); }
    void OnValueChanged() override { UpdateSettings(); }
    void Notify(CPrmListener& /*from*/) override { UpdateSettings(); }

private:
    // The settings listeners other than peak hold, which is this object's own.
    struct SSettingListeners {
        explicit SSettingListeners(CPrmListener* handler) noexcept
            : chPoint(handler), busPoint(handler), holdTime(handler), overLevel(handler)
        {
        }
        CPrmListenerSys chPoint;
        CPrmListenerSys busPoint;
        CPrmListenerSys holdTime;
        CPrmListenerSys overLevel;
    };
    // The selected-channel pair last requested for a class of channels.
    struct SSelPair {
        std::int8_t left = 0;
        std::int8_t right = 0;
    };

    void UpdatePeakHold();
    void UpdateMeteringPoints();
    // Resets the sides of the selected channel's shown meters whose source moved.
    void CheckSelectedChange(std::int32_t kind, std::int32_t index, std::int32_t shownKinds);
    void SetSlotFlag(std::int32_t slot);
    template <class Fn>
    void ForEachMeter(Fn&& fn);

    Clock m_clock;
    SLevelMeterSettings m_settings;
    std::array<std::unique_ptr<CLevelMeter>, kLevelMeterSlotCount> m_table;
    CObjAnchor<CLevelMeter, SLevelMeterActiveTag> m_active;
    CObjAnchor<CLevelMeter, SLevelMeterShownTag> m_shown;
    SSettingListeners m_listeners{this};
    std::int32_t m_chPoint = kDefaultChPoint;
    std::int32_t m_busPoint = kDefaultBusPoint;
    Request m_request{};
    bool m_requestDirty = false;
    std::int32_t m_resetMask = 0;
    std::array<SSelPair, 3> m_selPairs{};
    CLevelMeter m_empty{m_settings, 0};
    CLevelMeterSender* m_sender = nullptr;
    std::atomic<bool> m_levelMeterOn{true};
    bool m_built = false;
    CLevelMeterManager* m_previous;
};

// The current manager (null outside its life).
[[nodiscard]] CLevelMeterManager* GetLevelMeterManager() noexcept;
