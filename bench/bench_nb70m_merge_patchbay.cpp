// NB-70M MERGE PATCHBAY redrawn whole on every 10 ms tick: the whole console
// side running headless, an NB-70M on ZIRA port B with a 16-input device on
// port 1 and every merged channel assigned, the merge patchbay of port 1
// open (9 x 20 cells, 20 lamps, the headings, the CURRENT ASSIGN and device
// boxes). One iteration is one console tick after the whole window was
// invalidated. Target: within 10 % of the 10 ms tick in a Release build; the
// counter "period_percent" is the CPU time of one iteration in percent of
// 10 ms (Google Benchmark prints an inverted rate with the unit "s": read
// 0.5s as 0.5 %). "cells" counts the grid's cells.

#include "bench/BenchConsole.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/screens/mergeunit/ZKT70MergePatchbay.h"
#include "console/screens/mergeunit/ZKT70PatchbayScreens.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/stage/CTargetZira.h"
#include "console/stage/CZiraInfoPrms.h"
#include "tests/support/PaneSearch.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t kMergeUnit = 7;
constexpr int kUnit = 1;

void WriteDevice()
{
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    (void)store.SetClamped(zkt70_pb::PortPrm(kUnit, 1, zkt70::kPortModel), 3);
    (void)store.SetClamped(zkt70_pb::PortPrm(kUnit, 1, zkt70::kPortInputs), 16);
    (void)store.SetClamped(zkt70_pb::PortPrm(kUnit, 1, zkt70::kPortOutputs), 16);
    for (int channel = 0; channel < zkt70::kMergedChannels; ++channel) {
        (void)store.SetClamped(zkt70_pb::MergePrm(kUnit, channel, 0), 1);
        (void)store.SetClamped(zkt70_pb::MergePrm(kUnit, channel, 1), channel % 16);
    }
}

void MergePatchbayFullRedraw(benchmark::State& state)
{
    bench::CConsole console;
    GetZiraInfo(kUnit).SetUnitModel(kMergeUnit);
    GetZiraInfo(kUnit).NotifyChanged();
    (void)GetTargetZiraServer().SetTarget(kUnit);
    WriteDevice();
    console.Ticks(3);
    (void)OpenZKT70MergePatchbay(nullptr);
    console.Ticks(3);
    CHMIWindow* window = GetCurrentWindowGroup() != nullptr ? GetCurrentWindowGroup()->GetFront() : nullptr;
    const auto lines = test::PanesOf<CZKT70PaneInPbLine>(window);
    if (lines.size() != zkt70_pb::kVisibleRows) {
        state.SkipWithError("the merge patchbay is not open");
        return;
    }
    for (auto _ : state) {
        window->RequestRedraw();
        console.Tick();
    }
    state.counters["cells"] = static_cast<double>(lines.size()) * zkt70_pb::kVisibleColumns;
    state.counters["period_percent"] = bench::PeriodPercent(state);
    GetCurZKT70PrmRW().ResetUnit(kUnit);
}
BENCHMARK(MergePatchbayFullRedraw);

} // namespace
