// CHANNEL DISPLAY's output page under band-gain changes: the whole console
// side running headless with AUX 1 selected and the screen shown. One
// iteration is one change of band 3's gain (EQ on, so the curve changes)
// followed by the three console ticks that recompute the 8-band curve and
// redraw the graph and the band column (the graph holds its redraw back for
// 20 ms). Target: at most 10 % of the 10 ms tick per change in a Release
// build; the counter "period_percent" is the CPU time of one iteration in
// percent of 10 ms (Google Benchmark prints an inverted rate with the unit
// "s": read 0.5s as 0.5 %). "graphs" counts the 8-band graphs shown (1).

#include "app/CEmuConsoleSystem.h"
#include "console/lcd/CLCDScreen.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetCh.h"
#include "console/screens/chdisplay/ChDispPages.h"
#include "console/surface/CLCDPaneEQGraphTargetCh.h"
#include "console/surface/CUISelectedCh.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/support/PaneSearch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kBand = 2;
constexpr int kTicksPerChange = 3;

benchmark::Counter PeriodPercent(benchmark::State& state)
{
    return benchmark::Counter(static_cast<double>(state.iterations()) * 1e-4,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ChDispOutputBandGain(benchmark::State& state)
{
    platform::HeadlessWindowSystem windows;
    platform::InstallWindowSystem(&windows);
    auto system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    const CTargetCh aux(CTargetCh::kAux, 0);
    (void)system->GetSelectedCh().Set(CTargetCh::kAux, 0);
    (void)GetCurrentPrmRW().SetClamped(aux.PrmAddress(prm::kEqOn, 0), 1);
    for (int i = 0; i < 5; ++i) system->Tick();
    const auto graphs = test::PanesOf<CChDispPaneEQGraph8>(GetCurrentLCDScreen());
    if (graphs.size() != 1) state.SkipWithError("the output page is not shown");
    const prm::Address gain = aux.PrmAddress(prm::kEqBandGain, kBand);
    std::int32_t value = 0;
    for (auto _ : state) {
        value = value == 60 ? -60 : 60;
        (void)GetCurrentPrmRW().SetClamped(gain, value);
        for (int i = 0; i < kTicksPerChange; ++i) system->Tick();
    }
    state.counters["graphs"] = static_cast<double>(graphs.size());
    state.counters["period_percent"] = PeriodPercent(state);
    system.reset();
    platform::InstallWindowSystem(nullptr);
}
BENCHMARK(ChDispOutputBandGain);

} // namespace
