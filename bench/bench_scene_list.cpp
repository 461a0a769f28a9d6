// A one-page scroll of the SCENE list (16 rows, each reading its entry's
// header and info and judging nine recall categories) is redrawn within a
// tenth of the console's 10 ms tick. Each iteration scrolls one page and
// runs the LCD window group's redraw step (the part of the console tick
// that draws), which draws the list into the LCD frame buffer. A scroll by
// one row is measured beside it.

#include "app/CEmuConsoleSystem.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/scene/CLCDCrsSceneList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

CLCDCrsSceneList* FindList(CHMIPane& pane)
{
    if (auto* list = dynamic_cast<CLCDCrsSceneList*>(&pane); list != nullptr) {
        return list;
    }
    CLCDCrsSceneList* found = nullptr;
    pane.GetChildren().ForEach([&found](CHMIPane& child) {
        if (found == nullptr) found = FindList(child);
    });
    return found;
}

// Starts the console with two pages of stored scenes (every other one
// filtered with part of its channels kept) and opens the SCENE screen; its
// list, or null.
CLCDCrsSceneList* OpenStoredSceneList(CEmuConsoleSystem& system)
{
    system.Start();
    CSceneManager* scenes = GetSceneManager();
    if (scenes == nullptr || GetHMITask() == nullptr) {
        return nullptr;
    }
    for (int n = 0; n < 32; ++n) {
        const auto record = scenes->BuildStoreRecord("Bench scene", {n % 3 == 0, static_cast<std::uint8_t>(n % 17)});
        (void)scenes->Store(n, 0, 0, reinterpret_cast<const char*>(record.data()));
        std::array<std::uint8_t, scene::kInfoSize> info{};
        info[0] = static_cast<std::uint8_t>(n % 2 == 0 ? 0x03 : 0x00);
        info[6] = static_cast<std::uint8_t>(n);
        info[11] = 0xFF;
        (void)scenes->GetData().SetInfo(n, info);
    }
    GetHMITask()->PostKey(263);
    for (int i = 0; i < 10; ++i) system.Tick();
    CLCDScreen* screen = GetCurrentLCDScreen();
    return screen != nullptr ? FindList(*screen) : nullptr;
}

void ScrollSceneListOnePage(benchmark::State& state)
{
    auto system = std::make_unique<CEmuConsoleSystem>();
    CLCDCrsSceneList* list = OpenStoredSceneList(*system);
    CHMIWindowGroup* group = list != nullptr && list->GetRoot() != nullptr ? GetCurrentWindowGroup() : nullptr;
    if (group == nullptr) {
        state.SkipWithError("no SCENE list");
        return;
    }
    int page = 0;
    for (auto _ : state) {
        page = 16 - page;
        // The scroll asks for its own redraw.
        (void)list->GetScrollList().SetFirst(page);
        group->RedrawStep();
    }
    system->Stop();
}
BENCHMARK(ScrollSceneListOnePage)->Unit(benchmark::kMicrosecond);

// A scroll by one row: the fifteen rows it keeps move, the one that came in
// is drawn.
void ScrollSceneListOneRow(benchmark::State& state)
{
    auto system = std::make_unique<CEmuConsoleSystem>();
    CLCDCrsSceneList* list = OpenStoredSceneList(*system);
    CHMIWindowGroup* group = list != nullptr && list->GetRoot() != nullptr ? GetCurrentWindowGroup() : nullptr;
    if (group == nullptr) {
        state.SkipWithError("no SCENE list");
        return;
    }
    int first = 0;
    for (auto _ : state) {
        first = first == 0 ? 1 : 0;
        (void)list->GetScrollList().SetFirst(first);
        group->RedrawStep();
    }
    system->Stop();
}
BENCHMARK(ScrollSceneListOneRow)->Unit(benchmark::kMicrosecond);

} // namespace
