// The seeds of the fuzzers that act through the whole application are what
// the application writes: projects it saves (default, and with scenes and
// library entries stored) and library entries as the link sends them.

#include "AppTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "app/CEmuConsoleSystem.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/link/CLibSetupper.h"
#include "console/screens/scene/CSceneManager.h"
#include "framework/LVariData.h"
#include "tests/support/FuzzSeeds.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

class FuzzSeedsTest : public test::AppFixture {
protected:
    // Each test starts with the application launched.
    void SetUp() override { Launch(); }

    static std::vector<std::uint8_t> SavedProject()
    {
        // Serialises the current project into memory; if saving fails, the EXPECT records it and
        // the buffer's contents are still returned.
        LVariData saved;
        EXPECT_TRUE(EmuSaveProjectToMemory(saved));
        return {saved.GetBuffer(), saved.GetBuffer() + saved.GetLength()};
    }

    // The library-entry fuzzer's input: kind, entry, flags, format, the data
    // as the link sends it.
    static test::FuzzSeed Entry(const std::string& name, CLibSetupper& setupper)
    {
        EXPECT_TRUE(setupper.Prepare()) << name;
        const std::int32_t entry = setupper.GetEntry();
        // Seed layout: kind, then entry as two 7-bit bytes high first (entry 300 gives 0x02,
        // 0x2C), then flags (bit 0 empty, bit 1 locked), then format big-endian, then the link
        // data.
        std::vector<std::uint8_t> seed = {static_cast<std::uint8_t>(setupper.GetKind()),
                                          static_cast<std::uint8_t>(entry >> 7 & 0x7F),
                                          static_cast<std::uint8_t>(entry & 0x7F),
                                          static_cast<std::uint8_t>((setupper.IsEmpty() ? 1 : 0) |
                                                                    (setupper.IsLocked() ? 2 : 0)),
                                          static_cast<std::uint8_t>(setupper.GetFormat() >> 8),
                                          static_cast<std::uint8_t>(setupper.GetFormat() & 0xFF)};
        seed.insert(seed.end(), setupper.Data().begin(), setupper.Data().end());
        return {name, seed};
    }
};

TEST_F(FuzzSeedsTest, ProjectsAndEntriesTheApplicationWrites)
{
    // Saved before anything is stored, so this is the default project seed.
    const std::vector<std::uint8_t> empty = SavedProject();

    CLibManager& channels = *CLibManager::Find(lib::kLibCh);
    CLibManager& gates = *CLibManager::Find(lib::kLibGate);
    CSceneManager& scenes = *GetSceneManager();
    ASSERT_EQ(channels.Store(3, lib::kTargetCh, 0, "Vocal"), 1);
    ASSERT_EQ(channels.Store(7, lib::kTargetCh, 1, "Kick"), 1);
    // Locking entry 7 makes the "channel-locked" seed carry flag bit 1.
    ASSERT_EQ(channels.Lock(7, true), 1);
    ASSERT_EQ(gates.Store(0, lib::kTargetCh, 2, "Gate"), 1);
    // The scene takes its name block from the record BuildStoreRecord builds.
    ASSERT_EQ(scenes.Store(1, 0, 0, reinterpret_cast<const char*>(scenes.BuildStoreRecord("Opening", {}).data())), 1);

    CLibSetupperGen channel(lib::kLibCh, 3);
    CLibSetupperGen locked(lib::kLibCh, 7);
    CLibSetupperGen gate(lib::kLibGate, 0);
    CLibSetupperGen scene(lib::kLibScene, 1);
    // Gate entry 9 was never stored, so this seed carries the empty flag.
    CLibSetupperGen none(lib::kLibGate, 9);
    // These two setuppers send the live FX rack and the current mix rather than a stored entry.
    CLibCurSetupperGen rack(libmsg::kKindFxRack, 0);
    CLibCurSceneSetupper mix(&m_app->GetConsole().GetCurrentScene());
    test::CheckFuzzSeeds(std::filesystem::path(KQ_FUZZ_CORPUS) / "lib_entry",
                         {Entry("channel", channel), Entry("channel-locked", locked), Entry("gate", gate),
                          Entry("scene", scene), Entry("empty", none), Entry("fx-rack", rack),
                          Entry("current-mix", mix)},
                         true);
    // The second project is saved after the stores, so it holds the scene and library entries.
    test::CheckFuzzSeeds(std::filesystem::path(KQ_FUZZ_CORPUS) / "project_load",
                         {{"default.xnpj", empty}, {"entries.xnpj", SavedProject()}}, true);
    // The committed projects still open.
    for (const char* name : {"default.xnpj", "entries.xnpj"}) {
        // Each committed project file is read back and must still load.
        SCOPED_TRACE(name);
        std::ifstream file(std::filesystem::path(KQ_FUZZ_CORPUS) / "project_load" / name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        LVariData project;
        // Sizing the buffer before copying gives it room for every byte of the file.
        project.SetLength(static_cast<std::uint32_t>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), project.GetBuffer());
        EXPECT_TRUE(EmuLoadProjectFromMemory(project));
    }
}

} // namespace
