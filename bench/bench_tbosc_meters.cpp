// The TALKBACK / OSCILLATOR screen under a full meter load: the whole console
// side running headless with the screen open, each of its 18 meters given a
// fresh raw level before every 10 ms tick. One iteration is one console tick:
// the level-meter tick and the redraw of the screen's dirty area (and the
// other periodicals, which cost little). Target: at most 10 % of the 10 ms
// tick in a Release build; the counter "period_percent" is the CPU time of one
// iteration in percent of 10 ms (Google Benchmark prints an inverted rate with
// the unit "s": read 0.5s as 0.5 %). "meters" counts the screen's fed meters
// and "changed_per_meter_tick" how many drawn bars moved per tick on average.

#include "BenchConsole.h"
#include "BenchMeters.h"
#include "console/lcd/CLCDScreen.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"
#include "tests/support/PaneSearch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kTbOscKey = 0x0C0B;

using bench::CConsole;
using bench::PeriodPercent;

void TbOscScreenTick(benchmark::State& state)
{
    CConsole console;
    console.Press(kTbOscKey);
    CLevelMeterManager* meters = GetLevelMeterManager();
    CLCDScreen* screen = GetCurrentLCDScreen();
    if (meters == nullptr || screen == nullptr) {
        state.SkipWithError("the screen did not open");
        return;
    }
    bench::CMeterLoad load;
    for (CLCDPaneLvMeterBmp* pane : test::PanesOf<CLCDPaneLvMeterBmp>(screen)) load.Add(pane);
    std::int64_t changed = 0;
    for (auto _ : state) changed += load.Step(console);
    state.counters["meters"] = static_cast<double>(load.FedCount());
    state.counters["changed_per_meter_tick"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
    state.counters["period_percent"] = PeriodPercent(state);
}
BENCHMARK(TbOscScreenTick);

} // namespace
