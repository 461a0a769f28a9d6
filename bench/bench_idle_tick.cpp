// The idle 10 ms tick with nothing to do: the console system's tick (HMI
// task, toolkit periodicals, console service), the LED blink server on the
// framework's millisecond service, and every meter slot read as the meter
// screens read it. Target: at most 2 % of the 10 ms period; the counter
// "period_percent" is the CPU time of one tick in percent of 10 ms (Google
// Benchmark prints an inverted rate with the unit "s": read 0.5s as 0.5 %).
// "lcd_rects_per_1k" counts the LCD rects handed to the display per 1000
// idle ticks after a warm-up: only the clock's, once a wall-clock second.

#include "app/CEmuConsoleSystem.h"
#include "app/devices/CEmuGraphDevice.h"
#include "app/panel/CLEDBlinkServer.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/meter/CLevelMeterManager.h"
#include "framework/LPeriodicalService.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {

// iterations * 1e-4 s inverted over the CPU time: the time of one tick in
// units of 0.1 ms, that is percent of the 10 ms period.
benchmark::Counter PeriodPercent(benchmark::State& state)
{
    return benchmark::Counter(static_cast<double>(state.iterations()) * 1e-4,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Counts what the LCD hands on, in place of the desktop's view of it.
class CountingDisplay : public CLCDDisplaySink {
public:
    void ShowRect(const SRect16& /*rect*/) override { ++shown; }
    std::int64_t shown = 0;
};

constexpr int kWarmUpTicks = 300;

void IdleTick(benchmark::State& state)
{
    CEmuConsoleSystem system;
    system.Start();
    platform::FakeClock clock(1000);
    LHMIPeriodicalService milliseconds(clock);
    CLEDBlinkServer blink(milliseconds);
    milliseconds.OnTimer(nullptr);
    CLevelMeterManager* meters = GetLevelMeterManager();
    if (meters == nullptr) {
        state.SkipWithError("the console started without level meters");
        system.Stop();
        return;
    }
    for (int i = 0; i < kWarmUpTicks; ++i) system.Tick();
    CountingDisplay display;
    system.GetLcdDevice().SetDisplay(&display);
    for (auto _ : state) {
        system.Tick();
        clock.Advance(10);
        milliseconds.OnTimer(nullptr);
        std::int32_t shown = 0;
        for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; ++slot) {
            if (const CLevelMeter* meter = meters->GetMeter(slot)) shown += meter->GetSnapshot();
        }
        benchmark::DoNotOptimize(shown);
    }
    state.counters["period_percent"] = PeriodPercent(state);
    state.counters["lcd_rects_per_1k"] = static_cast<double>(display.shown) * 1000.0
        / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    system.GetLcdDevice().SetDisplay(&system.GetEmuLcd());
    system.Stop();
}
BENCHMARK(IdleTick);

} // namespace
