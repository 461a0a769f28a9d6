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

// The console with two pages of stored scenes (every other one filtered
// with part of its channels kept) and the SCENE screen open.
struct SOpenSceneList {
    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
    CLCDCrsSceneList* list = nullptr;
    CHMIWindowGroup* group = nullptr;

    // False when there is no list to scroll.
    bool Open()
    {
        system->Start();
        CSceneManager* scenes = GetSceneManager();
        if (scenes == nullptr || GetHMITask() == nullptr) {
            return false;
        }
        for (int n = 0; n < 32; ++n) {
            const auto record =
                scenes->BuildStoreRecord("Bench scene", {n % 3 == 0, static_cast<std::uint8_t>(n % 17)});
            (void)scenes->Store(n, 0, 0, reinterpret_cast<const char*>(record.data()));
            std::array<std::uint8_t, scene::kInfoSize> info{};
            info[0] = static_cast<std::uint8_t>(n % 2 == 0 ? 0x03 : 0x00);
            info[6] = static_cast<std::uint8_t>(n);
            info[11] = 0xFF;
            (void)scenes->GetData().SetInfo(n, info);
        }
        GetHMITask()->PostKey(263);
        for (int i = 0; i < 10; ++i) system->Tick();
        CLCDScreen* screen = GetCurrentLCDScreen();
        list = screen != nullptr ? FindList(*screen) : nullptr;
        group = list != nullptr && list->GetRoot() != nullptr ? GetCurrentWindowGroup() : nullptr;
        return group != nullptr;
    }
};

// Each iteration scrolls between two first rows `distance` apart.
void ScrollSceneList(benchmark::State& state, int distance)
{
    SOpenSceneList open;
    if (!open.Open()) {
        state.SkipWithError("no SCENE list");
        return;
    }
    int first = 0;
    for (auto _ : state) {
        first = distance - first;
        // The scroll asks for its own redraw.
        (void)open.list->GetScrollList().SetFirst(first);
        open.group->RedrawStep();
    }
    open.system->Stop();
}

void ScrollSceneListOnePage(benchmark::State& state) { ScrollSceneList(state, 16); }
BENCHMARK(ScrollSceneListOnePage)->Unit(benchmark::kMicrosecond);

// A scroll by one row: the fifteen rows it keeps move, the one that came in
// is drawn.
void ScrollSceneListOneRow(benchmark::State& state) { ScrollSceneList(state, 1); }
BENCHMARK(ScrollSceneListOneRow)->Unit(benchmark::kMicrosecond);

} // namespace
