// One drag step on the EQUALIZER popup's 4-band graph: the handle moved
// (gain and frequency written through the current store), the notifier
// flushed, the curve recomputed and the graph's dirty area redrawn, that is
// the drag and the console ticks until the graph has drawn again. Target:
// at most 10 % of the 10 ms tick (1 ms) in Release.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/screens/eq/EqPopup.h"
#include "console/screens/eq/EqPopupGraphs.h"
#include "platform/HeadlessWindowSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CChEditPaneEQGraph* FindGraph(CHMIPane& pane)
{
    if (auto* graph = dynamic_cast<CChEditPaneEQGraph*>(&pane); graph != nullptr) {
        return graph;
    }
    CChEditPaneEQGraph* found = nullptr;
    pane.GetChildren().ForEach([&found](CHMIPane& child) {
        if (found == nullptr) found = FindGraph(child);
    });
    return found;
}

struct SDragRig {
    SDragRig()
    {
        platform::InstallWindowSystem(&windows);
        system = std::make_unique<CEmuConsoleSystem>();
        system->Start();
        Ticks(5);
        EmuKeyDown(0x0D02); // CH 1 is selected at the start
        EmuKeyUp(0x0D02);
        Ticks(5);
        if (CHMIWindow* popup = CEqPopupScreens::Get()->GetKey().FindOpen(); popup != nullptr) {
            graph = FindGraph(*popup);
        }
    }
    ~SDragRig()
    {
        system.reset();
        platform::InstallWindowSystem(nullptr);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }

    platform::HeadlessWindowSystem windows;
    std::unique_ptr<CEmuConsoleSystem> system;
    CChEditPaneEQGraph* graph = nullptr;
};

void DragStep(benchmark::State& state)
{
    SDragRig rig;
    if (rig.graph == nullptr) {
        state.SkipWithError("the EQ popup did not open");
        return;
    }
    const SRect16 lo = rig.graph->GetHandle(0);
    const SPoint16 centre{static_cast<std::int16_t>((lo.left + lo.right) / 2),
                          static_cast<std::int16_t>((lo.top + lo.bottom) / 2)};
    rig.graph->OnPress(centre);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 40 columns and rows: every step changes both values.
        const int d = (step++ % 40) - 20;
        (void)rig.graph->OnDrag({static_cast<std::int16_t>(centre.x + 100 + d), static_cast<std::int16_t>(60 + d)});
        // The flush, the delayed redraw's countdown, the draw.
        do {
            rig.system->Tick();
        } while (rig.graph->IsRedrawCounting());
        rig.system->Tick();
        benchmark::ClobberMemory();
    }
    rig.graph->OnRelease();
}

// The same ticks with nothing changed: what the step costs beyond idling.
void IdleTicks(benchmark::State& state)
{
    SDragRig rig;
    for (auto _ : state) {
        rig.Ticks(3);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleTicks)->Unit(benchmark::kMicrosecond);

} // namespace
