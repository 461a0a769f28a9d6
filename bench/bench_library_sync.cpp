// Writing the buffered entries of a full console-to-computer
// synchronisation: 300 scene entries and 1,850 library entries go into
// their libraries through the managers. Each scene entry must take at most
// 1 ms and each library entry 0.1 ms, so the write-back stays under half a
// second.

#include "BenchSceneWorld.h"
#include "console/library/CLibManagers.h"
#include "console/library/CPrmSyncManager.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"
#include "console/params/FxTypeTable.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Every library manager and the scene memory's manager over the world's store.
struct SSyncWorld : bench::SSceneWorld {
    SSyncWorld()
    {
        SetPrmUnitTypeInfo(&FxPrmUnitTypeInfo());
        managers = std::make_unique<CLibManagers>(store, &LibPresetIndex);
        sceneManager = std::make_unique<CLibManagerServer>(data, nullptr, lib::kLibScene);
    }
    ~SSyncWorld()
    {
        sceneManager.reset();
        managers.reset();
        SetPrmUnitTypeInfo(nullptr);
    }

    // The stored form of an entry made from the live mix (a gate entry for
    // a kind that has no target here).
    std::vector<std::uint8_t> FormOf(CLibManager& manager)
    {
        std::vector<std::uint8_t> form;
        // A whole name block: a scene takes its name and info from it.
        const std::array<char, CLibData::kSceneExtraSize> name{'B', 'e', 'n', 'c', 'h'};
        CLibManager& source = manager.Store(0, lib::kTargetCh, 0, name.data()) == 1 ? manager : Gates(name.data());
        (void)source.GetRawEntry(0, form);
        return form;
    }
    CLibManager& Gates(const char* name)
    {
        CLibManager& gates = *managers->Get(lib::kLibGate);
        (void)gates.Store(0, lib::kTargetCh, 0, name);
        return gates;
    }

    std::unique_ptr<CLibManagers> managers;
    std::unique_ptr<CLibManagerServer> sceneManager;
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
