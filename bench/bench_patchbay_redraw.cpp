// The OUTPUT patchbay under bank changes: the whole console side running
// headless with the OUTPUT screen shown. One iteration is one bank change
// (ZIRA A and CONSOLE in turn: the column list is relaid, the 21 port
// columns of 12 cells rebind and redraw what changed, the headings, the bank
// label and the unit box redraw) followed by the console tick that draws the
// dirty area. Target: at most 10 % of the 10 ms tick per change in a Release
// build; the counter "period_percent" is the CPU time of one iteration in
// percent of 10 ms (Google Benchmark prints an inverted rate with the unit
// "s": read 0.5s as 0.5 %). "lines" counts the port columns shown (21).

#include "app/CEmuConsoleSystem.h"
#include "console/lcd/CLCDScreen.h"
#include "console/routing/CPBPortBank.h"
#include "console/screens/patchbay/PatchbayPanes.h"
#include "console/screens/patchbay/PatchbayScreens.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/support/PaneSearch.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

benchmark::Counter PeriodPercent(benchmark::State& state)
{
    return benchmark::Counter(static_cast<double>(state.iterations()) * 1e-4,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PatchbayOutputBankChange(benchmark::State& state)
{
    platform::HeadlessWindowSystem windows;
    platform::InstallWindowSystem(&windows);
    auto system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    for (int i = 0; i < 5; ++i) system->Tick();
    (void)CPatchbayScreens::Get()->GetMemorizer().OpenTab(1);
    for (int i = 0; i < 5; ++i) system->Tick();
    const auto lines = test::PanesOf<CPBPaneMatrixOutput>(GetCurrentLCDScreen());
    if (lines.size() != 21) state.SkipWithError("the OUTPUT screen is not shown");
    int bank = CPBPortBank::kZiraA;
    for (auto _ : state) {
        bank = bank == CPBPortBank::kConsole ? CPBPortBank::kZiraA : CPBPortBank::kConsole;
        GetPortBankSelect().SetBank(bank);
        system->Tick();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["period_percent"] = PeriodPercent(state);
    GetPortBankSelect().SetBank(CPBPortBank::kZiraA);
    system.reset();
    platform::InstallWindowSystem(nullptr);
}
BENCHMARK(PatchbayOutputBankChange);

} // namespace
