// KP-9 SOURCE LEV/PAN stays within a tenth of the console's 10 ms tick
// (Google Benchmark prints the counter as an inverted rate with the unit
// "s": read 0.5s as 0.5 %). The screen is opened as a person opens it
// offline: ZIRA B's MANAGER, SETUP, SOURCE LEV/PAN, on the virtual unit.
// - meters: the 16 visible sources' ZIRA output meters each get a level far
//   from the last one; timed are the ticks up to the one whose meter tick
//   moved the bars, with the redraw of the dirty area.
// - scroll: the list moves one source past the visible page and back, so
//   its columns, names and meters are bound to other sources; timed are the
//   move, the tick and the window group's redraw step.

#include "BenchConsole.h"
#include "BenchMeters.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDScreen.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeter.h"
#include "console/screens/kp9/ZKT09SourceLevPan.h"
#include "console/screens/kp9/ZKT09SourceLevPanStrips.h"
#include "tests/support/PaneSearch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kZiraBKey = 0x0D0D;
constexpr std::int32_t kF2 = 0x0301;
constexpr std::int32_t kF3 = 0x0302;
constexpr int kKeyTicks = 10;

CLCDWinPopupZKT09ChListFader* OpenLevPan(bench::CConsole& console)
{
    for (const std::int32_t key : {kZiraBKey, kF2, kF3}) {
        console.Press(key);
        console.Ticks(kKeyTicks);
    }
    CLCDScreen* screen = GetCurrentLCDScreen();
    CHMIWindowGroup* group = screen != nullptr ? screen->GetGroup() : nullptr;
    for (CHMIWindow* w = group != nullptr ? group->GetFront() : nullptr; w != nullptr; w = w->GetNext()) {
        if (auto* found = dynamic_cast<CLCDWinPopupZKT09ChListFader*>(w); found != nullptr) return found;
    }
    return nullptr;
}

CLCDCrsZKT09ChStripList* StripsOf(CLCDWinPopupZKT09ChListFader* window)
{
    const std::vector<CLCDCrsZKT09ChStripList*> lists = test::PanesOf<CLCDCrsZKT09ChStripList>(window);
    return lists.size() == 1 ? lists.front() : nullptr;
}

void LevPanSixteenMetersMoving(benchmark::State& state)
{
    bench::CConsole console;
    CLCDWinPopupZKT09ChListFader* window = OpenLevPan(console);
    CLCDCrsZKT09ChStripList* strips = StripsOf(window);
    if (strips == nullptr) {
        state.SkipWithError("SOURCE LEV/PAN did not open");
        return;
    }
    bench::CMeterLoad load;
    for (int column = 0; column < kp9_levpan::kVisibleColumns; ++column) load.Add(strips->GetColumnMeter(column));
    std::int64_t changed = 0;
    for (auto _ : state) changed += load.Step(console);
    state.counters["meters"] = static_cast<double>(load.FedCount());
    state.counters["changed_per_meter_tick"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
    state.counters["period_percent"] = bench::PeriodPercent(state);
}
BENCHMARK(LevPanSixteenMetersMoving);

void LevPanScrollOneSource(benchmark::State& state)
{
    bench::CConsole console;
    CLCDWinPopupZKT09ChListFader* window = OpenLevPan(console);
    CLCDCrsZKT09ChStripList* strips = StripsOf(window);
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    if (strips == nullptr || group == nullptr) {
        state.SkipWithError("SOURCE LEV/PAN did not open");
        return;
    }
    CHMIScrollList& list = strips->GetScrollList();
    (void)list.Select(kp9_levpan::kVisibleColumns - 1);
    console.Ticks(kKeyTicks);
    std::int64_t scrolled = 0;
    bool forward = true;
    for (auto _ : state) {
        const int first = list.GetFirst();
        (void)list.Select(forward ? list.GetFirst() + kp9_levpan::kVisibleColumns : list.GetFirst() - 1);
        console.Tick();
        group->RedrawStep();
        scrolled += list.GetFirst() != first ? 1 : 0;
        forward = !forward;
    }
    state.counters["scrolled"] = static_cast<double>(scrolled) / static_cast<double>(state.iterations());
    state.counters["period_percent"] = bench::PeriodPercent(state);
}
BENCHMARK(LevPanScrollOneSource);

} // namespace
