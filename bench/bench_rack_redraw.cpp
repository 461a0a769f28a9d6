// The GEQ tab of the EFFECTS screen redrawn whole on every 10 ms tick: the
// whole console side running headless, the four GEQ units of the GEQ type
// in graphic mode (four thumbnails of 31 band faders), eight meters fed
// fresh levels, and the link column. One iteration is one console tick
// after the whole screen was invalidated. Target: at most 10 % of the 10 ms
// tick in a Release build; the counter "period_percent" is the CPU time of
// one iteration in percent of 10 ms (Google Benchmark prints an inverted
// rate with the unit "s": read 0.5s as 0.5 %). "faders" counts the band
// faders drawn.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/params/CPrmRW.h"
#include "platform/HeadlessWindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::int32_t kIntFxKey = 0x0C02;
constexpr std::int32_t kF2Key = 0x0301;
constexpr std::int32_t kGeqType = 12;

int CountFaders(CHMIPane& pane)
{
    int n = dynamic_cast<CLCDPaneFaderGEqVS*>(&pane) != nullptr ? 1 : 0;
    pane.GetChildren().ForEach([&n](CHMIPane& child) { n += CountFaders(child); });
    return n;
}

void GeqTabFullRedraw(benchmark::State& state)
{
    platform::HeadlessWindowSystem windows;
    platform::InstallWindowSystem(&windows);
    {
        auto system = std::make_unique<CEmuConsoleSystem>();
        system->Start();
        const auto ticks = [&system](int n) {
            for (int i = 0; i < n; ++i) system->Tick();
        };
        ticks(3);
        auto* store = dynamic_cast<CPrmFlagRW*>(&GetCurrentPrmRW());
        for (int unit = 0; store != nullptr && unit < 4; ++unit) {
            const auto base = 0x0e000000u | static_cast<prm::Address>(unit) << 16;
            (void)SetPrmWithFlags(*store, base | 1u, kGeqType, 15);
            for (int band = 0; band < 31; ++band) {
                (void)SetPrmWithFlags(*store, base | static_cast<prm::Address>(band + 2) << 8 | 2u, band * 9 - 140, 15);
            }
        }
        for (std::int32_t key : {kIntFxKey, kF2Key}) {
            EmuKeyDown(key);
            EmuKeyUp(key);
            ticks(3);
        }
        CHMIWindow* screen = system->GetToolkit().lcdGroup.GetFront();
        CLevelMeterManager* meters = GetLevelMeterManager();
        std::int32_t raw = 0;
        for (auto _ : state) {
            raw = (raw + 37) & 0x3FF;
            for (std::int32_t slot = 159; slot <= 166; ++slot) {
                if (CLevelMeter* meter = meters->GetMeter(slot); meter != nullptr) meter->SetRawLevel(raw ^ slot);
            }
            screen->RequestRedraw();
            system->Tick();
        }
        state.counters["faders"] = screen != nullptr ? CountFaders(*screen) : 0;
        state.counters["period_percent"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * 1e-4,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    platform::InstallWindowSystem(nullptr);
}
BENCHMARK(GeqTabFullRedraw);

} // namespace
