// PREAMP EDIT under one-port scrolls: the whole console side running
// headless, ZIRA A carrying 16 boards, the popup open. One iteration moves
// the selection one port past the strips (or back), so that the ten strips
// take their new ports, rebuild or rebind their controls and redraw, then
// runs the console tick that draws them. Target: at most 10 % of the 10 ms
// tick per scroll in a Release build; "period_percent" is the CPU time of
// one iteration in percent of 10 ms (read 0.5s as 0.5 %). "strips" counts
// the strips shown (10).

#include "BenchConsole.h"
#include "app/CEmuConsoleSystem.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/params/CPrmRW.h"
#include "console/screens/channel/PreampEdit.h"
#include "platform/HeadlessWindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kBoards = 16;
constexpr int kBoardType3 = 3;

CPaEditPaneChStripHolder* FindHolder(CHMIWindowGroup& group)
{
    for (CHMIWindow* w = group.GetFront(); w != nullptr; w = w->GetNext()) {
        if (auto* popup = dynamic_cast<CPaEditWinPopup*>(w); popup != nullptr) return popup->GetHolder();
    }
    return nullptr;
}

void PreampEditScroll(benchmark::State& state)
{
    platform::HeadlessWindowSystem windows;
    platform::InstallWindowSystem(&windows);
    auto system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    for (int port = 0; port < kBoards; ++port) {
        (void)GetCurrentPrmRW().SetClamped(prm::MakeAddress(prm::kBlockInPort, port, 0, preamp::kBoardType),
                                           kBoardType3);
    }
    for (int i = 0; i < 5; ++i) system->Tick();
    CHMIWindowGroup& group = system->GetToolkit().lcdGroup;
    SetCurrentWindowGroup(&group);
    (void)OpenPreampEdit();
    for (int i = 0; i < 3; ++i) system->Tick();
    CPaEditPaneChStripHolder* holder = FindHolder(group);
    if (holder == nullptr || holder->GetList().GetCount() != kBoards) {
        state.SkipWithError("PREAMP EDIT is not open over 16 ports");
    }
    int strips = 0;
    for (int i = 0; holder != nullptr && i < preamp::kStrips; ++i) strips += holder->GetStrip(i) != nullptr ? 1 : 0;
    bool right = true;
    for (auto _ : state) {
        if (holder == nullptr) break;
        // From the last strip one port on, from the first one port back.
        (void)holder->GetList().Select(right ? holder->GetList().GetFirst() + preamp::kStrips
                                             : holder->GetList().GetFirst() - 1);
        holder->GetList().Update();
        right = !right;
        system->Tick();
    }
    state.counters["strips"] = static_cast<double>(strips);
    state.counters["period_percent"] = bench::PeriodPercent(state);
    SetCurrentWindowGroup(nullptr);
    system.reset();
    platform::InstallWindowSystem(nullptr);
}
BENCHMARK(PreampEditScroll);

} // namespace
