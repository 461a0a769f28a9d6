// The layout-stream build of a large screen: a full-screen window with a key
// row of eight tabs and a grid of 32 strips of 12 panes each, built from its
// stream and destroyed again.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

CHMILayout& LargeScreen()
{
    static CHMILayout layout;
    if (layout.Bytes().empty()) {
        CHMILayoutBuilder b;
        b.Add<CHMIWindow>(0, 0, 800, 480, nullptr, nullptr).Add<CHMIPane>(1, 427).Children();
        for (int tab = 0; tab < 8; ++tab) {
            b.Add<CHMIPaneRect>(static_cast<std::int16_t>(8 + 78 * tab), 0, 76, 52);
        }
        b.End().Add<CHMIPane>(0, 40).Children();
        for (int strip = 0; strip < 32; ++strip) {
            b.Add<CHMIPane>(static_cast<std::int16_t>(strip * 25), 0).Children();
            for (int row = 0; row < 12; ++row) {
                b.Add<CHMIPaneRect>(0, static_cast<std::int16_t>(row * 32), 24, 30)
                    .Add<SetPaneIdCmd>(static_cast<std::int16_t>(strip * 12 + row));
            }
            b.End();
        }
        b.End().End();
        b.BuildInto(layout);
    }
    return layout;
}

void BuildLargeScreen(benchmark::State& state)
{
    const CHMILayout& layout = LargeScreen();
    for (auto _ : state) {
        std::unique_ptr<CHMIPane> screen(BuildStream(&layout));
        if (screen == nullptr) {
            state.SkipWithError("the screen's stream did not build");
            break;
        }
        benchmark::DoNotOptimize(screen.get());
    }
    state.counters["panes"] = 8 + 2 + 32 * 13 + 1;
}
BENCHMARK(BuildLargeScreen);

} // namespace
