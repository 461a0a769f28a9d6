// The meter screens under a full meter load: the whole console side running
// headless, the METER screen (or METER LAYER VIEW) open, every meter slot
// given a fresh raw level before each 10 ms tick. One iteration is one
// console tick: the level-meter tick and the redraw of the screen's dirty
// area (and the other periodicals, which cost little). LAYER VIEW changes
// the fader layer before every tick, so its 16 strips are re-targeted each
// time. Target: at most 10 % of the 10 ms tick in a Release build; the
// counter "period_percent" is the CPU time of one iteration in percent of
// 10 ms (Google Benchmark prints an inverted rate with the unit "s": read
// 0.5s as 0.5 %). "meters" counts the active meters the screen shows.

#include "BenchConsole.h"
#include "app/bridge/EmuBridge.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::int32_t kMeterKey = 0x0C00;
constexpr std::int32_t kLayerViewKey = 0x0301;
constexpr std::int32_t kLayerKey = 0x0800;

using bench::CConsole;
using bench::PeriodPercent;

// Fresh levels for every slot, as a console sending every meter would.
void FreshLevels(CLevelMeterManager& meters, std::int32_t& raw)
{
    raw = (raw + 37) & 0x3FF;
    for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; ++slot) {
        if (CLevelMeter* meter = meters.GetMeter(slot); meter != nullptr) meter->SetRawLevel(raw ^ slot);
    }
}

void MeterScreenTick(benchmark::State& state)
{
    CConsole console;
    console.Press(kMeterKey);
    CLevelMeterManager* meters = GetLevelMeterManager();
    std::int32_t raw = 0;
    for (auto _ : state) {
        FreshLevels(*meters, raw);
        console.Tick();
    }
    state.counters["meters"] = meters->CountActive();
    state.counters["period_percent"] = PeriodPercent(state);
}
BENCHMARK(MeterScreenTick);

// The fader layer changing before every tick while a screen is shown.
void TickAfterLayerChange(benchmark::State& state, bool layerView)
{
    CConsole console;
    console.Press(kMeterKey);
    if (layerView) console.Press(kLayerViewKey);
    CLevelMeterManager* meters = GetLevelMeterManager();
    std::int32_t raw = 0;
    int layer = 0;
    for (auto _ : state) {
        layer ^= 1;
        EmuKeyDown(kLayerKey + layer);
        EmuKeyUp(kLayerKey + layer);
        FreshLevels(*meters, raw);
        console.Tick();
    }
    state.counters["meters"] = meters->CountActive();
    state.counters["period_percent"] = PeriodPercent(state);
}

// LAYER VIEW: 16 strips re-targeted each tick.
void LayerViewTickAfterLayerChange(benchmark::State& state) { TickAfterLayerChange(state, true); }
BENCHMARK(LayerViewTickAfterLayerChange);

// The same layer changes under the METER screen (only its frame redraws):
// what the rest of the console spends on a layer change.
void MeterScreenTickAfterLayerChange(benchmark::State& state) { TickAfterLayerChange(state, false); }
BENCHMARK(MeterScreenTickAfterLayerChange);

} // namespace
