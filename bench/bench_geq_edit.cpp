// GEQ EDIT with bands 8-23 on the console faders and all 16 faders moving
// every tick: the moves, the 50 ms band writes, the notifier flush and the
// redraw of the window's dirty area (band faders, range highlight, strip
// meters) — one console tick per iteration. Target: at most 10 % of the
// 10 ms tick (1 ms) in Release.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/screens/geqedit/GeqEdit.h"
#include "platform/HeadlessWindowSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct SGeqRig {
    SGeqRig()
    {
        platform::InstallWindowSystem(&windows);
        system = std::make_unique<CEmuConsoleSystem>();
        system->Start();
        Ticks(5);
        Press(0x0D08); // key 392: GEQ EDIT on GEQ 1
        Press(0x0305); // F6: bands 8-23 on the faders
        open = CGeqEditScreens::Get() != nullptr && CGeqEditScreens::Get()->Opener().FindOpen() != nullptr &&
               GeqOnFaderMode() == 2;
    }
    ~SGeqRig()
    {
        SetGeqOnFaderMode(0);
        system.reset();
        platform::InstallWindowSystem(nullptr);
    }
    void Press(std::int32_t host)
    {
        EmuKeyDown(host);
        EmuKeyUp(host);
        Ticks(3);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }

    platform::HeadlessWindowSystem windows;
    std::unique_ptr<CEmuConsoleSystem> system;
    bool open = false;
};

void SixteenFadersMoving(benchmark::State& state)
{
    SGeqRig rig;
    if (!rig.open) {
        state.SkipWithError("GEQ EDIT did not open with bands on the faders");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Every fader sweeps over the whole travel, each a little apart.
        for (int strip = 0; strip < 16; ++strip) {
            EmuFaderMove(strip, (step * 7 + strip * 16) % 256);
        }
        ++step;
        rig.system->Tick();
        benchmark::ClobberMemory();
    }
}

// The same ticks with nothing moving: what the moves cost beyond idling.
void IdleTicks(benchmark::State& state)
{
    SGeqRig rig;
    for (auto _ : state) {
        rig.Ticks(1);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(SixteenFadersMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleTicks)->Unit(benchmark::kMicrosecond);

} // namespace
