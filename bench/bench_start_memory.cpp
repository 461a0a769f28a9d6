// The resident memory the start pays for: the emulated flash with its stores
// mounted, and the whole console side started headless. Each measure runs in
// a child process of its own, so nothing an earlier run freed (and the
// allocator kept) hides the cost; "resident_MiB" is the growth of the
// child's resident set from before the build to after it.
// Targets: the flash at most 1 MiB (it was its full 16 MiB); the console
// start as small as it goes (the window's figure is kq_side_by_side's).

#include "BenchConsole.h"
#include "app/devices/CEmuFlashStores.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double ResidentMiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return -1;
}

// The growth of a child's resident set while build's result lives; -1 on failure.
template <class Build>
double ResidentGrowthMiB(Build build)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const double before = ResidentMiB();
        double growth = -1;
        {
            auto built = build();
            growth = ResidentMiB() - before;
        }
        (void)!write(fds[1], &growth, sizeof growth);
        _exit(0);
    }
    close(fds[1]);
    double growth = -1;
    if (child < 0 || read(fds[0], &growth, sizeof growth) != sizeof growth) {
        growth = -1;
    }
    close(fds[0]);
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    return growth;
}

void Report(benchmark::State& state, double growth)
{
    if (growth < 0) {
        state.SkipWithError("the measuring child failed");
        return;
    }
    state.counters["resident_MiB"] = growth;
}

void FlashStoresMounted(benchmark::State& state)
{
    double growth = 0;
    for (auto _ : state) {
        growth = ResidentGrowthMiB([] {
            auto stores = std::make_unique<CEmuFlashStores>();
            CFlashDataMemory::MountAll();
            return stores;
        });
    }
    Report(state, growth);
}
BENCHMARK(FlashStoresMounted)->Unit(benchmark::kMillisecond)->Iterations(1);

void ConsoleStarted(benchmark::State& state)
{
    double growth = 0;
    for (auto _ : state) {
        growth = ResidentGrowthMiB([] { return std::make_unique<bench::CConsole>(); });
    }
    Report(state, growth);
}
BENCHMARK(ConsoleStarted)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
