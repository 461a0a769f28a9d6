// A full scene entry recalled offline (decode, filters, the load through the
// sixteen checkers and the notifier flush) and stored (capture, encode,
// store) must each fit in one 10 ms tick of the console.

#include "app/CEmuFlashMemory.h"
#include "app/CFlashDataMemory.h"
#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/CLibDataScene.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmImageDefaults.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

class CBenchService : public CHMIPeriodicalService {
public:
    CBenchService() : CHMIPeriodicalService(false, true) {}
};

// The console's live mix over a default image and a formatted library store.
struct SSceneWorld {
    SSceneWorld()
    {
        StartPrmNotifiers(&service);
        (void)prm::SetMixImageDefaults(image.data(), kPrmModeDefault);
        (void)prm::ApplySysRecordMode(sys.data(), kPrmModeDefault);
        (void)prm::ApplySys2RecordMode(sys2.data(), kPrmModeDefault);
        sysStore = std::make_unique<CPrmSysPrmRW>(sys.data(), sys2.data());
        live = std::make_unique<CCurSceneRW>(prm::MixSceneSpan(image), extras.data());
        SetCurrentPrmRW(live.get());
        (void)store.Format();
    }
    ~SSceneWorld()
    {
        SetCurrentPrmRW(nullptr);
        live.reset();
        sysStore.reset();
        StopPrmNotifiers();
    }

    CBenchService service;
    std::array<std::uint8_t, prm::kMixSceneSize> image{};
    std::array<std::uint8_t, prm::kSceneExtrasSize> extras{};
    std::array<std::uint8_t, 264> sys{};
    std::array<std::uint8_t, 114> sys2{};
    std::unique_ptr<CPrmSysPrmRW> sysStore;
    std::unique_ptr<CCurSceneRW> live;
    CEmuFlashMemory flash;
    CFlashPageDataMemory entries{flash, 32, 0x800000};
    CFlashVariDataMemory index{flash, -6, 2};
    CLibDataMemory store{entries, index};
    CLibDataInfoMemory scenes{0, store};
    CLibDataScene data{scenes};
};

void StoreScene(benchmark::State& state)
{
    SSceneWorld world;
    SLibScenePrm record;
    for (auto _ : state) {
        const bool stored = world.data.Capture(record.bytes, 0, 0) && world.data.Encode(1, record, "Bench");
        benchmark::DoNotOptimize(stored);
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
        const bool recalled = world.data.Decode(1, record) == 1 && world.data.Apply(record.bytes, 0, 1, nullptr);
        world.service.TickAll();
        benchmark::DoNotOptimize(recalled);
    }
}
BENCHMARK(RecallScene)->Unit(benchmark::kMillisecond);

} // namespace
