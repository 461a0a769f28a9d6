// The KL-99 x2 page of FX EDIT redrawn whole on every 10 ms tick: the whole
// console side running headless, FX 1 running the KL-99 x2 (written past the
// type checker, as the console's rack brings it), key 388 opening FX EDIT
// on it, the two tempo lamps flashing on their periodicals at a 30 ms
// delay. One iteration is one console tick after the whole window was
// invalidated. Target: within 10 % of the 10 ms tick in a Release build;
// the counter "period_percent" is the CPU time of one iteration in percent
// of 10 ms (Google Benchmark prints an inverted rate with the unit "s":
// read 0.5s as 0.5 %). "lamps" counts the tempo lamps on the page.

#include "bench/BenchConsole.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/screens/fxedit/vintage/VFxKL99.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr std::int32_t kFxEdit1Key = 0x0D04; // key 388
constexpr int kKL99Type = 15;
constexpr std::uint32_t kClampOnly = 8;
constexpr std::int32_t kShortDelayUs = 30000;

// The tempo lamps below a pane.
int Lamps(CHMIPane& pane)
{
    int n = dynamic_cast<CLCDPaneKL99DlyIndicator*>(&pane) != nullptr ? 1 : 0;
    pane.GetChildren().ForEach([&n](CHMIPane& child) { n += Lamps(child); });
    return n;
}

void KL99PageFullRedraw(benchmark::State& state)
{
    bench::CConsole console;
    if (auto* store = dynamic_cast<CPrmFlagRW*>(&GetCurrentPrmRW()); store != nullptr) {
        (void)SetPrmWithFlags(*store, FxPrmAddress(0, 1, 0), kKL99Type, kClampOnly);
        for (int time : {7, 23}) (void)SetPrmWithFlags(*store, FxPrmAddress(0, 2, time), kShortDelayUs, kClampOnly);
    }
    console.Ticks(3);
    console.Press(kFxEdit1Key);
    CHMIWindow* window = GetCurrentWindowGroup() != nullptr ? GetCurrentWindowGroup()->GetFront() : nullptr;
    const int lamps = window != nullptr ? Lamps(*window) : 0;
    if (lamps != 2) {
        state.SkipWithError("the KL-99 page is not open");
        return;
    }
    for (auto _ : state) {
        window->RequestRedraw();
        console.Tick();
    }
    state.counters["lamps"] = lamps;
    state.counters["period_percent"] = bench::PeriodPercent(state);
}
BENCHMARK(KL99PageFullRedraw);

} // namespace
