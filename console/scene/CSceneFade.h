#pragma once

// Scene fades: after a recall has loaded a scene whose info has fade on,
// one controller per faded level or pan moves it from its value before the
// recall to the recalled value over the scene's fade time, a step every
// 100 ms on the mix-effects periodical service (10 ms tick). Levels move in
// fader positions, pans in value. The controllers exist from Build on, so a
// running fade allocates nothing; a watcher sends the faded values to the
// console every 200 ms.

#include "console/params/CPrmRW.h"
#include "console/params/SMixScenePrm.h"
#include "console/runtime/CPeriodicalService.h"
#include "console/scene/CSceneFilterInfo.h"
#include "console/scene/SSceneInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CSceneFadeManager;
class CSceneRW;

// The mix-effects periodical service: a 10 ms tick.
class CMixFxPeriodicalService : public CPeriodicalService {
public:
    using CPeriodicalService::CPeriodicalService;
    [[nodiscard]] double GetTickPeriod() const override { return 10.0; }
};

// Fader positions 0 to 1023 of a level value and back.
class CSceneFadeLevelScale {
public:
    virtual ~CSceneFadeLevelScale() = default;
    [[nodiscard]] virtual std::int32_t ValueToPosition(std::int32_t value) const = 0;
    [[nodiscard]] virtual std::int32_t PositionToValue(std::int32_t position) const = 0;
};

namespace scene {

// The value of a linear fade after elapsed of time ms; the product is taken
// in 64 bits, so a long fade of a wide range cannot overflow.
[[nodiscard]] constexpr std::int32_t FadeValue(std::int32_t start, std::int32_t target, std::int32_t elapsed,
                                               std::int32_t time) noexcept
{
    const std::int64_t span = static_cast<std::int64_t>(target) - start;
    return static_cast<std::int32_t>(start + static_cast<std::int64_t>(elapsed) * span / time);
}

// One faded parameter: a block, a parameter and its element count.
struct SFadedParam {
    std::int8_t block;
    std::int8_t param;
    std::int8_t count;
};
[[nodiscard]] std::span<const SFadedParam> FadedParams() noexcept;
inline constexpr int kFadeControllerCount = 105;

} // namespace scene

// One faded parameter address.
class CSceneFadeCtrl : public CPeriodicalListener {
public:
    static constexpr std::int32_t kPeriodMs = 100;

    CSceneFadeCtrl(CSceneFadeManager& manager, CPeriodicalService* service);

    void OnPeriodic(std::int32_t ticks) override;
    // One 100 ms step.
    void Step();
    // Prepares a fade to a scene over time ms towards the target store's value.
    void Start(const SSceneInfo& info, int scene, std::int32_t time, CPrmRW& target);
    // Writes the present value into a store over the image about to be loaded.
    void WriteStartInto(CPrmRW& store);
    // Sends the live value to the console.
    void SendValue();

    [[nodiscard]] bool IsArmed() const noexcept { return m_armed; }
    [[nodiscard]] bool IsWritten() const noexcept { return m_written; }
    void ClearWritten() noexcept { m_written = false; }
    [[nodiscard]] bool IsRunning() const noexcept { return IsCounting(); }
    void Disarm() noexcept { m_armed = false; }
    [[nodiscard]] std::int32_t GetStart() const noexcept { return m_start; }
    [[nodiscard]] std::int32_t GetTarget() const noexcept { return m_target; }

    // Builds the controller of an address in the live store; false when it
    // does not resolve (such a controller never fades).
    bool Setup(prm::Address address, CSceneRW& live, const CSceneFadeLevelScale* scale);
    [[nodiscard]] prm::Address GetAddress() const noexcept { return m_address; }
    [[nodiscard]] const CSceneFilterInfo& GetFilterInfo() const noexcept { return m_filter; }

private:
    [[nodiscard]] std::int32_t GetValue();
    // The address whose value the pair follows in a store.
    [[nodiscard]] prm::Address ValueAddress(CPrmRW& store) const;
    void SetValue(std::int32_t value);
    void WriteValue(std::int32_t value);

    CSceneFadeManager& m_manager;
    const CSceneFadeLevelScale* m_scale = nullptr;
    CSceneRW* m_live = nullptr;
    SPrmResolved m_resolved;
    prm::Address m_address = prm::kNoAddress;
    prm::Address m_lead = prm::kNoAddress;
    prm::Address m_link = prm::kNoAddress;
    bool m_main = false;
    CSceneFilterInfo m_filter;
    bool m_armed = false;
    bool m_written = false;
    std::int16_t m_scene = -1;
    std::int32_t m_elapsed = 0;
    std::int32_t m_time = 0;
    std::int32_t m_current = 0;
    std::int32_t m_start = 0;
    std::int32_t m_target = 0;
};

class CSceneFadeManager {
public:
    CSceneFadeManager() = default;
    ~CSceneFadeManager();
    CSceneFadeManager(const CSceneFadeManager&) = delete;
    CSceneFadeManager& operator=(const CSceneFadeManager&) = delete;

    // At start-up: the 105 controllers over the live store, stepping on the
    // mix-effects service, and the watcher on the HMI periodical service.
    void Build(CSceneRW& live, CPeriodicalService& fxService, CPeriodicalService& hmiService,
               const CSceneFadeLevelScale* scale);

    // Before a recalled image is loaded: arms the controllers that fade and
    // (fade on) writes their present values into the image; true when the
    // scene fades.
    bool PrepareFade(int scene, prm::MixSceneSpan image, const SSceneInfo& info);
    void StartPrepared();
    void PostStopAll();
    // After a store: a running fade leaves the scene modified.
    void MarkModifiedIfRunning();
    [[nodiscard]] bool IsAnyRunning() const;

    void MarkValuesWritten() noexcept { m_valuesWritten = 1; }
    // The watcher's step: sends every value written since the last one.
    void SendWrittenValues();

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_controllers.size()); }
    [[nodiscard]] CSceneFadeCtrl& At(int i) const { return *m_controllers[static_cast<std::size_t>(i)]; }
    [[nodiscard]] CSceneFadeCtrl* Find(prm::Address address) const;

private:
    class CWatcher : public CPeriodicalListener {
    public:
        CWatcher(CSceneFadeManager& manager, CPeriodicalService& service);
        void OnPeriodic(std::int32_t /*ticks*/) override { m_manager.SendWrittenValues(); }

    private:
        CSceneFadeManager& m_manager;
    };

    std::vector<std::unique_ptr<CSceneFadeCtrl>> m_controllers;
    std::unique_ptr<CWatcher> m_watcher;
    std::vector<std::uint8_t> m_copy;
    std::uint8_t m_valuesWritten = 0;
};

// The start-up's fade manager (null before it is set).
void SetSceneFadeManager(CSceneFadeManager* manager) noexcept;
[[nodiscard]] CSceneFadeManager* GetSceneFadeManager() noexcept;
