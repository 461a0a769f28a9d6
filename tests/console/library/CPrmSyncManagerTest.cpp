/*
 * Tests of the manager that takes a console's library entries and current scene into the local
 * libraries. The fixture first fills several libraries with entries the synchronisation should
 * replace or leave. It then captures the raw bytes of two effect entries and clears them, so they
 * come back only through the synchronisation. ReceiveConsoleLibraries follows the order of calls a
 * full synchronisation uses: Open with a command, mark every slot received, deliver entries and
 * the scene image, then set the scene number. Run then applies or drops what was buffered, and a
 * recording target lists each scene made current.
 */
#include "LibKindTestSupport.h"

#include "console/library/CLibDataScene.h"
#include "console/library/CLibManagers.h"
#include "console/library/CPrmSyncManager.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"

#include <string>

namespace {

using namespace test;

// Scene target double that appends every number passed to MakeSceneCurrent, so a test can check
// which scene was made current and how many times.
class CRecordingSceneTarget : public CPrmSyncSceneTarget {
public:
    void MakeSceneCurrent(int number) override { made.push_back(number); }
    std::vector<int> made;
};

class PrmSyncManagerTest : public CLibKindFixture {
public:
    PrmSyncManagerTest()
    {
        // The target has to be in place before any SetCurrentScene call, because the recorded
        // numbers arrive only through it.
        sync.SetSceneTarget(&target);
        // Entries the synchronisation must replace or leave.
        Put(Ch(3, 19), -300);
        // A gate entry that is stored and then locked; a full synchronisation leaves no gate entry
        // (only effect entries 0 and 5 survive), while a partial one keeps it.
        EXPECT_EQ(Manager(lib::kLibGate).Store(4, lib::kTargetCh, 3, "Gate"), 1);
        EXPECT_EQ(Manager(lib::kLibGate).Lock(4, true), 1);
        EXPECT_EQ(Manager(lib::kLibFx).Store(9, 0, 0, "Old"), 1);
        EXPECT_EQ(scenes.Store(2, 0, 0, nullptr), 1);
        // The console's effect entries.
        EXPECT_EQ(Manager(lib::kLibFx).Store(0, 0, 1, "Hall"), 1);
        EXPECT_EQ(Manager(lib::kLibFx).Store(5, 0, 2, "Plate"), 1);
        // The raw bytes of entries 0 and 5 are kept before clearing, so the tests can replay them
        // through ReceiveLibraryEntry and compare the stored result with them.
        fx0 = Raw(Manager(lib::kLibFx), 0);
        fx5 = Raw(Manager(lib::kLibFx), 5);
        EXPECT_EQ(Manager(lib::kLibFx).Clear(0), 1);
        EXPECT_EQ(Manager(lib::kLibFx).Clear(5), 1);
    }
    // Clears the library system lock in case a test left it set.
    ~PrmSyncManagerTest() override { SetLibSystemLock(false); }

    CLibManager& Manager(int id) { return *managers.Get(id); }
    // The result of GetRawEntry is ignored, so the vector is whatever that call left in it.
    static std::vector<std::uint8_t> Raw(CLibManager& m, int n)
    {
        std::vector<std::uint8_t> raw;
        (void)m.GetRawEntry(n, raw);
        return raw;
    }
    // Entries of every library and the scenes, as (library id, entry) pairs that hold data.
    std::vector<std::pair<int, int>> Filled()
    {
        std::vector<std::pair<int, int>> filled;
        std::vector<const CLibDataInfo*> seen; // the effect and GEQ libraries share their entries
        // Several slots can name libraries that share one index, so each index is visited once by
        // comparing the address GetIndex returns; without this, shared entries would be listed
        // twice. A slot whose library has no manager is skipped.
        for (int slot = 0; slot < lib::kSyncSlotCount; ++slot) {
            const int id = lib::SyncSlotLibrary(slot);
            CLibManager* m = CLibManager::Find(id);
            if (m == nullptr || std::find(seen.begin(), seen.end(), &m->GetData().GetIndex()) != seen.end()) {
                continue;
            }
            seen.push_back(&m->GetData().GetIndex());
            for (int n = 0; m != nullptr && n < m->GetData().Count(); ++n) {
                if (m->GetData().Exists(n)) {
                    filled.emplace_back(id, n);
                }
            }
        }
        return filled;
    }
    // The console's answer: effect entries 0 (locked) and 5, every other library empty.
    void ReceiveConsoleLibraries(int scene)
    {
        // Opening with kFlagWithCommand creates the command that buffers everything received until
        // Run.
        sync.Open(1, CPrmSyncManager::kFlagWithCommand);
        // Every slot is marked received, so Run treats each library as answered and empties the
        // ones the console sent nothing for.
        for (int slot = 0; slot < lib::kSyncSlotCount; ++slot) {
            sync.MarkLibraryReceived(slot);
        }
        // Entry 0 arrives in the slot of library 28 and entry 5 in the slot of library 2; both map
        // to slot 1, so both land in the effect library. The last argument locks entry 0 only.
        sync.ReceiveLibraryEntry(lib::SyncSlotOfLibrary(28), 0, fx0.data(), fx0.size(), true);
        sync.ReceiveLibraryEntry(lib::SyncSlotOfLibrary(2), 5, fx5.data(), fx5.size(), false);
        sync.ReceiveCurrentScene(consoleImage.data(), consoleImage.size());
        // With a command open, the scene number is not made current here but when Run applies the
        // data.
        sync.SetCurrentScene(scene);
    }

    CLibManagers managers{lib.store, &LibPresetIndex};
    CLibDataInfoMemory sceneIndex{0, lib.store};
    CLibDataScene sceneData{sceneIndex};
    CLibManagerServer scenes{sceneData, nullptr, lib::kLibScene};
    CRemoteSceneRW syncStore{Image(), extras.data(), 1};
    CPrmSyncManager sync;
    CRecordingSceneTarget target;
    std::vector<std::uint8_t> fx0;
    std::vector<std::uint8_t> fx5;
    // The console's scene image, zeroed: the mix image size plus 36 more bytes, which
    // ReceiveCurrentScene takes as one whole scene.
    std::vector<std::uint8_t> consoleImage = std::vector<std::uint8_t>(SLibScenePrm::kImageSize + 36, 0);
};

TEST_F(PrmSyncManagerTest, TheConsolesEntriesReplaceEveryLibraryAndItsSceneBecomesCurrent)
{
    {
        // The scene store lives only inside this block, so it is gone before the image is handed
        // over.
        CSceneRW console(prm::MixSceneSpan(consoleImage.data(), prm::kMixSceneSize), nullptr);
        (void)prm::SetMixImageDefaults(consoleImage.data(), kPrmModeDefault);
        ASSERT_TRUE(SetPrmWithFlags(console, Ch(7, 8), -420, kPrmFlagClamp));
    }
    ReceiveConsoleLibraries(12);
    // Old whole-scene hook records are cleared, so the later check sees only what Run did.
    hooks.wholeScenes.clear();
    sync.Run();
    // Run ends the command, so none is left afterwards.
    EXPECT_EQ(sync.GetCommand(), nullptr);
    EXPECT_EQ(sync.ShownTexts().size(), static_cast<std::size_t>(lib::kSyncSlotCount));
    EXPECT_EQ(sync.ShownTexts()[1], "FX LIBRARY");
    EXPECT_EQ(Filled(), (std::vector<std::pair<int, int>>{{lib::kLibFx, 0}, {lib::kLibFx, 5}}));
    EXPECT_EQ(Raw(Manager(lib::kLibFx), 5), fx5);
    EXPECT_TRUE(Manager(lib::kLibFx).GetData().IsLocked(0));
    EXPECT_FALSE(Manager(lib::kLibFx).GetData().IsLocked(5));
    // The live parameter now holds the value written into the console image.
    EXPECT_EQ(Get(Ch(7, 8)), -420);
    EXPECT_TRUE(hooks.wholeScenes.empty());
    EXPECT_EQ(target.made, std::vector<int>{12});
}

TEST_F(PrmSyncManagerTest, OnlyTheReceivedLibrariesChangeAndAGeqSlotKeepsTheEffectEntries)
{
    // No slot is marked received here; delivering entries is enough for slots 1 and 2 to be
    // replaced, and every other library stays as the fixture left it.
    sync.Open(-1, CPrmSyncManager::kFlagWithCommand);
    sync.ReceiveLibraryEntry(1, 5, fx5.data(), fx5.size(), false);
    sync.ReceiveLibraryEntry(2, 7, fx0.data(), fx0.size(), false);
    sync.Run();
    EXPECT_EQ(sync.ShownTexts(), (std::vector<std::string>{"FX LIBRARY", "GEQ LIBRARY"}));
    EXPECT_TRUE(Manager(lib::kLibFx).GetData().Exists(5));
    EXPECT_TRUE(Manager(lib::kLibGeq).GetData().Exists(7));
    // Effect entry 9 is gone because slot 1 replaced the effect library, while slot 2, whose GEQ
    // library shares the effect entries, kept entry 5.
    EXPECT_FALSE(Manager(lib::kLibFx).GetData().Exists(9));
    EXPECT_TRUE(Manager(lib::kLibGate).GetData().Exists(4));
    EXPECT_TRUE(scenes.GetData().Exists(2));
    // No scene number was set, so none is made current.
    EXPECT_TRUE(target.made.empty());
}

TEST_F(PrmSyncManagerTest, CancelOrTheSystemLockLeavesEveryLibraryAndTheMixAsTheyWere)
{
    const auto before = Filled();
    const std::vector<std::uint8_t> live(Image().begin(), Image().end());
    ReceiveConsoleLibraries(3);
    // Stop drops the command with its buffered entries, so the following Run has nothing to apply.
    sync.Stop();
    EXPECT_EQ(sync.GetCommand(), nullptr);
    sync.Run();
    EXPECT_EQ(Filled(), before);

    ReceiveConsoleLibraries(3);
    // With the system lock on, Run drops the second batch as well; the lock is released at once so
    // the checks that follow run unlocked.
    SetLibSystemLock(true);
    sync.Run();
    SetLibSystemLock(false);
    EXPECT_EQ(Filled(), before);
    EXPECT_TRUE(std::equal(live.begin(), live.end(), Image().begin()));
    EXPECT_TRUE(target.made.empty());
}

TEST_F(PrmSyncManagerTest, WithoutACommandNothingIsBufferedAndTheSceneIsMadeCurrentAtOnce)
{
    const auto before = Filled();
    // Without an open command the entry is not kept, and the scene number goes to the target
    // straight away.
    sync.ReceiveLibraryEntry(1, 5, fx5.data(), fx5.size(), false);
    sync.SetCurrentScene(7);
    EXPECT_EQ(target.made, std::vector<int>{7});
    // Flags of 0 create no command, so Run has nothing to apply.
    sync.Open(0, 0);
    EXPECT_EQ(sync.GetCommand(), nullptr);
    sync.Run();
    EXPECT_EQ(Filled(), before);
}

TEST_F(PrmSyncManagerTest, OpenWhileACommandExistsDoesNothingAndBadEntriesAreIgnored)
{
    sync.Open(1, CPrmSyncManager::kFlagWithCommand);
    CCmdPrmSynchronizer* command = sync.GetCommand();
    ASSERT_NE(command, nullptr);
    // A second Open keeps the command that already exists.
    sync.Open(2, CPrmSyncManager::kFlagWithCommand);
    EXPECT_EQ(sync.GetCommand(), command);
    // Synchronizer(1) is the one of slot 1, the effect slot.
    CLibSynchronizer& fx = *command->Synchronizer(1);
    // Entry 200 is out of range and a seven-byte entry is too short; both are refused, while entry
    // 199 of full length is taken and locked.
    EXPECT_FALSE(fx.SetReceived(200, fx5.data(), fx5.size(), false));
    EXPECT_FALSE(fx.SetReceived(3, fx5.data(), 7, false));
    EXPECT_TRUE(fx.SetReceived(199, fx5.data(), fx5.size(), true));
    sync.MarkLibraryReceived(1);
    // A current scene that did not arrive whole is not taken.
    const std::vector<std::uint8_t> live(Image().begin(), Image().end());
    // Only 100 bytes arrive, fewer than a whole scene, so the live image must stay unchanged after
    // Run.
    sync.ReceiveCurrentScene(consoleImage.data(), 100);
    sync.Run();
    EXPECT_TRUE(std::equal(live.begin(), live.end(), Image().begin()));
    EXPECT_TRUE(Manager(lib::kLibFx).GetData().IsLocked(199));
}

TEST(PrmSyncSlots, LibraryIdsMapToTheirSlots)
{
    // Libraries 2 and 28 share slot 1, library 26 has no slot (-1), and slot 11 is the combined
    // AUX/MTX/MAIN library.
    EXPECT_EQ(lib::SyncSlotOfLibrary(2), 1);
    EXPECT_EQ(lib::SyncSlotOfLibrary(28), 1);
    EXPECT_EQ(lib::SyncSlotOfLibrary(0), 0);
    EXPECT_EQ(lib::SyncSlotOfLibrary(24), 12);
    EXPECT_EQ(lib::SyncSlotOfLibrary(26), -1);
    EXPECT_STREQ(lib::SyncSlotText(11), "AUX/MTX/MAIN LIBRARY");
}

} // namespace
