// A one-row step of the KP-9 MANAGER's unit list with 128 units on port B
// (each row reading its unit's name, memory, safe and mute and drawing the
// unit icon) is redrawn within a tenth of the console's 10 ms tick. Each
// iteration moves the selection one row, which re-binds the visible rows'
// listeners and selects that unit, and runs the LCD window group's redraw
// step, which draws the list's dirty area into the LCD frame buffer.

#include "app/CEmuConsoleSystem.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMITask.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CLCDCrsZKT09List* FindList(CHMIPane& pane)
{
    if (auto* list = dynamic_cast<CLCDCrsZKT09List*>(&pane); list != nullptr) return list;
    CLCDCrsZKT09List* found = nullptr;
    pane.GetChildren().ForEach([&found](CHMIPane& child) {
        if (found == nullptr) found = FindList(child);
    });
    return found;
}

void StepKP9ListOneRow(benchmark::State& state)
{
    auto system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    if (GetHMITask() == nullptr || CZKT09Screens::Get() == nullptr) {
        state.SkipWithError("no console");
        return;
    }
    CZiraSplitDevInfoManager& portB = GetZiraSplitDevManager(1);
    for (int unit = 0; unit < 128; ++unit) {
        SZiraSplitDevInfo entry;
        entry.serial = static_cast<std::uint32_t>(0x100 + unit);
        entry.id = static_cast<std::int16_t>(unit);
        entry.model = CZiraSplitDevInfoManager::kPersonalMixerKind;
        CZiraSplitDevInfoManager::PostAddUnit(portB, entry, false);
    }
    portB.GetUnitList().Rebuild(false);
    GetHMITask()->PostKey(397);
    for (int i = 0; i < 10; ++i) system->Tick();
    CHMIWindow* manager = CZKT09Screens::Get()->Manager().FindOpen();
    CLCDCrsZKT09List* list = manager != nullptr ? FindList(*manager) : nullptr;
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    if (list == nullptr || group == nullptr || list->GetScrollList().GetCount() < 100) {
        state.SkipWithError("no KP-9 list of 128 units");
        return;
    }
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % list->GetScrollList().GetCount();
        (void)list->GetScrollList().Select(row);
        group->RedrawStep();
    }
    system->Stop();
}
BENCHMARK(StepKP9ListOneRow)->Unit(benchmark::kMicrosecond);

} // namespace
