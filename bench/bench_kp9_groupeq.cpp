// The delayed redraw of eight group EQ graphs after a burst of MID FREQ
// steps stays within a tenth of the console's 10 ms tick. Each iteration
// steps every group's MID FREQ three times (untimed), lets 19 ticks pass
// (untimed), then times the tick whose delayed redraws fire, with the LCD
// window group's redraw step that renders and draws the eight curves.

#include "BenchConsole.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/kp9/ZKT09GroupEq.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPort = 1;
constexpr int kUnit = 3;
constexpr int kGraphs = 8;

void WriteGraphs(CHMILayout& layout)
{
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopup>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{600}, std::int16_t{100}, "GROUP EQ",
                           static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    for (int g = 0; g < kGraphs; ++g) {
        b.Add<CLCDPaneEQGraphZKT09Grp>(static_cast<std::int16_t>(10 + 72 * g), std::int16_t{20}, std::int16_t{17},
                                       std::int16_t{13}, static_cast<std::int8_t>(g));
    }
    b.End().End();
    b.BuildInto(layout);
}

void RedrawEightGroupGraphsAfterABurst(benchmark::State& state)
{
    bench::CConsole console;
    CZiraSplitDevInfoManager& port = GetZiraSplitDevManager(kPort);
    SZiraSplitDevInfo entry;
    entry.serial = 0x103;
    entry.id = kUnit;
    entry.model = CZiraSplitDevInfoManager::kPersonalMixerKind;
    CZiraSplitDevInfoManager::PostAddUnit(port, entry, false);
    port.GetUnitList().Rebuild(false);
    console.Ticks(3);
    CTargetZKT09Server* server = GetTargetZKT09Server();
    if (server == nullptr || (!server->SetPortAndUnit(kPort, kUnit) && server->GetUnit() != kUnit)) {
        state.SkipWithError("no KP-9 unit");
        return;
    }
    CHMILayout layout;
    WriteGraphs(layout);
    CHMIWindow* window = OpenWindow(&layout, nullptr);
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    if (window == nullptr || group == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    console.Ticks(kp9_eq::kRedrawTicks + 2);
    CPrmRW& store = GetCurZKT09PrmRW();
    std::int32_t freq = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        for (int step = 0; step < 3; ++step) {
            freq = freq >= 19000 ? 100 : freq + 37;
            for (int g = 0; g < kGraphs; ++g) {
                (void)store.SetClamped(server->MakeGroupPrmAddress(g, kp9_eq::kMidFreq, 0), freq);
            }
        }
        console.Ticks(kp9_eq::kRedrawTicks - 1);
        state.ResumeTiming();
        console.Tick();
        group->RedrawStep();
    }
    state.counters["tick%"] = bench::PeriodPercent(state);
}
BENCHMARK(RedrawEightGroupGraphsAfterABurst)->Unit(benchmark::kMicrosecond);

} // namespace
