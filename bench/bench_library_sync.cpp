// Writing the buffered entries of a full console-to-computer
// synchronisation: 300 scene entries and 1,850 library entries go into
// their libraries through the managers. Each scene entry must take at most
// 1 ms and each library entry 0.1 ms, so the write-back stays under half a
// second.

#include "app/CEmuFlashMemory.h"
#include "app/CFlashDataMemory.h"
#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/CLibDataScene.h"
#include "console/library/CLibManagers.h"
#include "console/library/CPrmSyncManager.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmImageDefaults.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

class CBenchService : public CHMIPeriodicalService {
public:
    CBenchService() : CHMIPeriodicalService(false, true) {}
};

// The live mix, a formatted library store, every library manager and the
// scene memory's manager.
struct SSyncWorld {
    SSyncWorld()
    {
        StartPrmNotifiers(&service);
        SetPrmUnitTypeInfo(&FxPrmUnitTypeInfo());
        (void)prm::SetMixImageDefaults(image.data(), kPrmModeDefault);
        (void)prm::ApplySysRecordMode(sys.data(), kPrmModeDefault);
        (void)prm::ApplySys2RecordMode(sys2.data(), kPrmModeDefault);
        sysStore = std::make_unique<CPrmSysPrmRW>(sys.data(), sys2.data());
        live = std::make_unique<CCurSceneRW>(prm::MixSceneSpan(image), extras.data());
        SetCurrentPrmRW(live.get());
        (void)store.Format();
        managers = std::make_unique<CLibManagers>(store, &LibPresetIndex);
        scenes = std::make_unique<CLibManagerServer>(sceneData, nullptr, lib::kLibScene);
    }
    ~SSyncWorld()
    {
        scenes.reset();
        managers.reset();
        SetCurrentPrmRW(nullptr);
        live.reset();
        sysStore.reset();
        SetPrmUnitTypeInfo(nullptr);
        StopPrmNotifiers();
    }

    // The stored form of an entry made from the live mix (a gate entry for
    // a kind that has no target here).
    std::vector<std::uint8_t> FormOf(CLibManager& manager)
    {
        std::vector<std::uint8_t> form;
        // A whole name block: a scene takes its name and info from it.
        const std::array<char, CLibData::kSceneExtraSize> name{'B', 'e', 'n', 'c', 'h'};
        if (manager.Store(0, lib::kTargetCh, 0, name.data()) != 1) {
            CLibManager& gates = *managers->Get(lib::kLibGate);
            (void)gates.Store(0, lib::kTargetCh, 0, name.data());
            (void)gates.GetRawEntry(0, form);
            return form;
        }
        (void)manager.GetRawEntry(0, form);
        return form;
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
    CLibDataInfoMemory sceneIndex{0, store};
    CLibDataScene sceneData{sceneIndex};
    std::unique_ptr<CLibManagers> managers;
    std::unique_ptr<CLibManagerServer> scenes;
};

// Every slot the console sends, with every entry of its library (the GEQ
// entries arrive with the effect slot, which shares their flash kind).
void FillCommand(CPrmSyncManager& sync, const std::array<std::vector<std::uint8_t>, lib::kSyncSlotCount>& forms)
{
    for (int slot = 0; slot < lib::kSyncSlotCount; ++slot) {
        if (slot == lib::SyncSlotOfLibrary(lib::kLibGeq)) {
            continue;
        }
        CLibManager* manager = CLibManager::Find(lib::SyncSlotLibrary(slot));
        const auto& form = forms[static_cast<std::size_t>(slot)];
        for (int n = 0; manager != nullptr && n < manager->GetData().Count(); ++n) {
            sync.ReceiveLibraryEntry(slot, n, form.data(), form.size(), false);
        }
    }
}

void WriteFullSynchronisation(benchmark::State& state)
{
    SSyncWorld world;
    std::array<std::vector<std::uint8_t>, lib::kSyncSlotCount> forms;
    for (int slot = 0; slot < lib::kSyncSlotCount; ++slot) {
        CLibManager* manager = CLibManager::Find(lib::SyncSlotLibrary(slot));
        if (manager != nullptr) {
            forms[static_cast<std::size_t>(slot)] = world.FormOf(*manager);
        }
    }
    CPrmSyncManager sync;
    for (auto _ : state) {
        state.PauseTiming();
        sync.Open(1, CPrmSyncManager::kFlagWithCommand);
        FillCommand(sync, forms);
        state.ResumeTiming();
        sync.Run();
    }
    // Budget: 300 x 1 ms + 1,850 x 0.1 ms.
    state.counters["budget_ms"] = 300 * 1.0 + 1850 * 0.1;
    int written = 0;
    for (int slot = 0; slot < lib::kSyncSlotCount; ++slot) {
        CLibManager* manager = CLibManager::Find(lib::SyncSlotLibrary(slot));
        for (int n = 0; manager != nullptr && slot != 2 && n < manager->GetData().Count(); ++n) {
            written += manager->GetData().Exists(n) ? 1 : 0;
        }
    }
    state.counters["entries"] = written;
    if (written != 300 + 1850) {
        state.SkipWithError("not every entry was written");
    }
}
BENCHMARK(WriteFullSynchronisation)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
