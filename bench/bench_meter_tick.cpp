// One level-meter manager tick over all 423 slots with every meter (422)
// active, each shown by one pane listener and given a fresh raw level before
// every tick, as a console sending every meter would. Target: at most 2 % of
// the 10 ms HMI tick (200 us) in a Release build; the counter
// "period_percent" is the CPU time of one tick in percent of 10 ms (Google
// Benchmark prints an inverted rate with the unit "s": read 0.5s as 0.5 %).

#include "console/meter/CLevelMeterListener.h"
#include "console/meter/CLevelMeterManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::uint32_t g_clockMs = 0;
std::uint32_t Clock() { return g_clockMs; }

// A pane's listener whose drawing is counting the changes it hears.
class CCountingView : public CLevelMeterView {
public:
    void OnLevelChanged() override { ++changes; }
    std::int64_t changes = 0;
};

benchmark::Counter PeriodPercent(benchmark::State& state)
{
    return benchmark::Counter(static_cast<double>(state.iterations()) * 1e-4,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MeterTick(benchmark::State& state)
{
    CLevelMeterManager manager(nullptr, &Clock);
    manager.Build();
    CCountingView view;
    std::vector<std::unique_ptr<CLevelMeterListenerU>> panes;
    for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; ++slot) {
        panes.push_back(std::make_unique<CLevelMeterListenerU>(&view));
        panes.back()->SetMeterIndex(slot);
    }
    manager.OnPeriodic(1); // the request and the settling ticks
    manager.OnPeriodic(1);
    if (manager.CountActive() == 0) {
        state.SkipWithError("no meter became active");
    }
    std::int32_t raw = 0;
    for (auto _ : state) {
        raw = (raw + 37) & 0x3FF;
        for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; ++slot) {
            manager.GetMeter(slot)->SetRawLevel(raw ^ slot);
        }
        g_clockMs += 30;
        manager.OnPeriodic(1);
    }
    if (view.changes == 0) {
        state.SkipWithError("no meter change reached its pane");
    }
    state.counters["active"] = manager.CountActive();
    state.counters["period_percent"] = PeriodPercent(state);
    panes.clear();
    manager.DeleteAll();
}
BENCHMARK(MeterTick);

} // namespace
