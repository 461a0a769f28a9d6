// A one-page scroll of the FX library's detail list (12 rows, each reading
// its entry's type and judging the effect rules) is redrawn within a tenth
// of the console's 10 ms tick. Each iteration scrolls one page and runs the
// LCD window group's redraw step, which draws the list into the LCD frame
// buffer.

#include "app/CEmuConsoleSystem.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMITask.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/screens/library/LibPopupKinds.h"
#include "console/screens/library/LibPopups.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CLCDCrsFxLibListDetail* FindList(CHMIPane& pane)
{
    if (auto* list = dynamic_cast<CLCDCrsFxLibListDetail*>(&pane); list != nullptr) {
        return list;
    }
    CLCDCrsFxLibListDetail* found = nullptr;
    pane.GetChildren().ForEach([&found](CHMIPane& child) {
        if (found == nullptr) found = FindList(child);
    });
    return found;
}

void ScrollFxLibraryDetailOnePage(benchmark::State& state)
{
    auto system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    CLibManager* fx = CLibManager::Find(lib::kLibFx);
    if (fx == nullptr || GetHMITask() == nullptr) {
        state.SkipWithError("no console");
        return;
    }
    // Two pages of stored entries after the presets.
    for (int n = 0; n < 24; ++n) {
        (void)fx->Store(n, 0, 0, "Bench fx");
    }
    FxLibListDetail() = 1;
    if (!OpenFxLibrary(nullptr)) {
        state.SkipWithError("no FX library");
        return;
    }
    for (int i = 0; i < 10; ++i) system->Tick();
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    CLCDCrsFxLibListDetail* list = group != nullptr && group->GetFront() != nullptr ? FindList(*group->GetFront()) : nullptr;
    if (list == nullptr) {
        state.SkipWithError("no FX detail list");
        return;
    }
    const int first = list->Core()->PresetCount();
    int page = 0;
    for (auto _ : state) {
        page = 12 - page;
        // The scroll asks for its own redraw.
        (void)list->GetScrollList().SetFirst(first + page);
        group->RedrawStep();
    }
    system->Stop();
}
BENCHMARK(ScrollFxLibraryDetailOnePage)->Unit(benchmark::kMicrosecond);

} // namespace
