// The COMPRESSOR OVERVIEW under a full gain-reduction load: the whole
// console side running headless, the COMPRESSOR popup opened on CH 1 and its
// OVERVIEW in front, the 32 gain-reduction slots of the strips given fresh
// raw levels before each 10 ms tick. One iteration is one console tick: the
// level-meter tick and the redraw of the overview's dirty area. Target: at
// most 10 % of the 10 ms tick in a Release build ("period_percent", read
// 0.5s as 0.5 %). "meters" counts the active meters.

#include "BenchConsole.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/screens/dynamics/DynOverview.h"
#include "console/screens/dynamics/DynPopups.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr std::int32_t kCompKey = 0x0D01;
constexpr std::int32_t kF1 = 0x0300;
constexpr int kStrips = 32;

void CompOverviewTick(benchmark::State& state)
{
    bench::CConsole console;
    console.Press(kCompKey); // CH 1 is selected at the start
    console.Press(kF1);
    CDynamicsScreens* screens = CDynamicsScreens::Get();
    CLevelMeterManager* meters = GetLevelMeterManager();
    if (screens == nullptr || screens->GetCompOverview().FindOpen() == nullptr || meters == nullptr) {
        state.SkipWithError("the COMPRESSOR OVERVIEW did not open");
        return;
    }
    std::int32_t raw = 0;
    for (auto _ : state) {
        raw = (raw + 37) & 0x3FF;
        for (int strip = 0; strip < kStrips; ++strip) {
            if (CLevelMeter* meter = meters->GetMeter(dyn_overview::kCompGrSlot + strip); meter != nullptr) {
                meter->SetRawLevel(raw ^ strip);
            }
        }
        console.Tick();
    }
    state.counters["meters"] = meters->CountActive();
    state.counters["period_percent"] = bench::PeriodPercent(state);
}
BENCHMARK(CompOverviewTick);

} // namespace
