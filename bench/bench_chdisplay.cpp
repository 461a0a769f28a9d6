// CHANNEL DISPLAY under a full meter load: the whole console side running
// headless with the screen shown (the first screen after start-up, CH 1),
// the selected-channel meter slots 50 to 79 given fresh raw levels before
// each 10 ms tick, loud enough to light the overload lamps now and then. One
// iteration is one console tick: the level-meter tick and the redraw of the
// screen's dirty area (overload lamps, dynamics and strip meters). Target: at
// most 10 % of the 10 ms tick in a Release build; the counter
// "period_percent" is the CPU time of one iteration in percent of 10 ms
// (Google Benchmark prints an inverted rate with the unit "s": read 0.5s as
// 0.5 %). "meters" counts the active meters.

#include "app/CEmuConsoleSystem.h"
#include "console/lcd/CLCDScreen.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/params/CPrmRW.h"
#include "platform/HeadlessWindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::int32_t kFirstSelectedSlot = 50;
constexpr std::int32_t kLastSelectedSlot = 79;

benchmark::Counter PeriodPercent(benchmark::State& state)
{
    return benchmark::Counter(static_cast<double>(state.iterations()) * 1e-4,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ChDisplayMeterTick(benchmark::State& state, bool linked)
{
    platform::HeadlessWindowSystem windows;
    platform::InstallWindowSystem(&windows);
    auto system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    if (linked) (void)GetCurrentPrmRW().SetClamped(0x04000003, 1);
    for (int i = 0; i < 5; ++i) system->Tick();
    if (GetCurrentLCDScreen() == nullptr) state.SkipWithError("no screen is shown");
    CLevelMeterManager* meters = GetLevelMeterManager();
    std::int32_t raw = 0;
    for (auto _ : state) {
        raw = (raw + 37) & 0x3FF;
        for (std::int32_t slot = kFirstSelectedSlot; slot <= kLastSelectedSlot; ++slot) {
            if (CLevelMeter* meter = meters->GetMeter(slot); meter != nullptr) meter->SetRawLevel(raw ^ slot);
        }
        system->Tick();
    }
    state.counters["meters"] = meters->CountActive();
    state.counters["period_percent"] = PeriodPercent(state);
    system.reset();
    platform::InstallWindowSystem(nullptr);
}

void ChDisplayMeterTickMono(benchmark::State& state) { ChDisplayMeterTick(state, false); }
BENCHMARK(ChDisplayMeterTickMono);

// CH 1/2 linked: the left and right meters of every block.
void ChDisplayMeterTickLinked(benchmark::State& state) { ChDisplayMeterTick(state, true); }
BENCHMARK(ChDisplayMeterTickLinked);

} // namespace
