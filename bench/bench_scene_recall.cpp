// A full scene entry recalled offline (decode, filters, the load through the
// sixteen checkers and the notifier flush) and stored (capture, encode,
// store) must each fit in one 10 ms tick of the console.

#include "BenchSceneWorld.h"

#include <benchmark/benchmark.h>


namespace {

using bench::SSceneWorld;

void StoreScene(benchmark::State& state)
{
    SSceneWorld world;
    SLibScenePrm record;
    for (auto _ : state) {
        if (!world.data.Capture(record.bytes, 0, 0) || !world.data.Encode(1, record, "Bench")) {
            state.SkipWithError("the scene was not stored");
            break;
        }
    }
}
BENCHMARK(StoreScene)->Unit(benchmark::kMillisecond);

void RecallScene(benchmark::State& state)
{
    SSceneWorld world;
    SLibScenePrm record;
    if (!world.data.Capture(record.bytes, 0, 0) || !world.data.Encode(1, record, "Bench")) {
        state.SkipWithError("no scene stored");
        return;
    }
    for (auto _ : state) {
        if (world.data.Decode(1, record) != 1 || !world.data.Apply(record.bytes, 0, 1, nullptr)) {
            state.SkipWithError("the scene was not recalled");
            break;
        }
        world.service.TickAll();
    }
}
BENCHMARK(RecallScene)->Unit(benchmark::kMillisecond);

} // namespace
