/*
 * Tests the emulator's initialise command one section at a time against in-memory stores. A scene
 * manager and a user library start each test with one locked and one unlocked entry. The project's
 * mix image and system records sit behind the scene and system stores passed in SInitializeStores.
 * RunInitialize takes a mask of sections and a flag that decides whether locked entries are
 * cleared too. Clearing both scenes and libraries with the flag set also formats the flash store
 * once. The user-preference section only acts when user stores are supplied.
 */
#include "app/emu/CEmuInitialize.h"

#include "app/emu/CEmuLibraryStore.h"
#include "console/library/CLibDataScene.h"
#include "console/library/CLibManagers.h"
#include "console/library/presets/LibPresets.h"
#include "console/params/CProjPrm.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/PrmRecordLayout.h"
#include "console/params/SMixScenePrm.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/scene/CSceneManager.h"
#include "tests/console/library/LibTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A stored form: the 8-byte header and a short body.
const std::vector<std::uint8_t> kForm{0, 0xFF, 0, 0, 0x7D, 0xA3, 0x3B, 0x85, 0xFF, 0xFF, 0, 0};

// SetRaw and Lock each return 1 on success. Stores the short form at index n and, if asked, locks
// it.
void Put(CLibManager& manager, int n, bool locked)
{
    EXPECT_EQ(manager.SetRaw(n, kForm.data(), kForm.size()), 1);
    if (locked) {
        EXPECT_EQ(manager.Lock(n, true), 1);
    }
}

// Tests every index below the manager's count, so empty slots between entries are skipped.
int CountEntries(CLibManager& manager)
{
    int count = 0;
    for (int n = 0; n < manager.GetData().Count(); ++n) {
        count += manager.GetData().Exists(n) ? 1 : 0;
    }
    return count;
}

class EmuInitializeTest : public ::testing::Test {
protected:
    EmuInitializeTest()
    {
        Put(scenes, 1, true);
        Put(scenes, 2, false);
        Put(*GetUserLibManager(3), 0, true);
        Put(*GetUserLibManager(3), 1, false);
    }

    // Members are built in declaration order: the store first, then the managers and the scene
    // chain that use it.
    test::SLibStoreFixture lib;
    CLibManagers managers{lib.store, &LibPresetIndex};
    CLibDataInfoMemory sceneIndex{0, lib.store};
    CLibDataScene sceneData{sceneIndex};
    CSceneManager scenes{sceneData};
    CProjPrm m_proj;
    CEmuLibraryStore m_store;
    // Stores over the project's records, as the start-up builds them.
    CSceneRW m_scene{prm::MixSceneSpan(m_proj.GetMixImage(), prm::kMixSceneSize), m_proj.GetMonitorRecord()};
    CPrmSysPrmRW m_system{m_proj.GetSysRecord(), m_proj.GetSysRecord2()};
    SInitializeStores Stores() { return SInitializeStores{&m_scene, &m_system, nullptr, nullptr, &lib.store}; }
    [[nodiscard]] int Formats() const { return lib.entries.formats - m_formatsBefore; }
    // Declared last, so it reads the format count only after every other member is built. Formats
    // then counts only the formats the test itself causes.
    int m_formatsBefore = lib.entries.formats;
};

TEST_F(EmuInitializeTest, ScenesAndLibrariesClearWithoutTheirLockedEntriesUnlessAsked)
{
    CEmuInitialize init(Stores());
    // Without the flag, the user library keeps only its locked entry, so its count goes from 2 to
    // 1. The scenes are outside this section and keep both entries.
    init.RunInitialize(init_section::kLibraries, false);
    EXPECT_EQ(CountEntries(*GetUserLibManager(3)), 1);
    EXPECT_TRUE(GetUserLibManager(3)->HasLockedEntry());
    EXPECT_EQ(CountEntries(scenes), 2);
    EXPECT_TRUE(m_store.HasLockedEntry(3));
    EXPECT_TRUE(m_store.HasLockedEntry(0));

    // With the flag set, even the locked scene is removed. Only one section runs, so the flash
    // store is not formatted.
    init.RunInitialize(init_section::kScenes, true);
    EXPECT_EQ(CountEntries(scenes), 0);
    EXPECT_EQ(CountEntries(*GetUserLibManager(3)), 1);
    EXPECT_EQ(Formats(), 0);
}

TEST_F(EmuInitializeTest, BothSectionsWithLockedDataAlsoFormatTheFlashStore)
{
    CEmuInitialize init(Stores());
    init.RunInitialize(init_section::kScenes | init_section::kLibraries, true);
    EXPECT_EQ(Formats(), 1);
    EXPECT_FALSE(m_store.HasLockedEntry(0));
    EXPECT_FALSE(m_store.HasLockedEntry(3));
}

TEST_F(EmuInitializeTest, MixerAndSystemSectionsReturnToTheDefaults)
{
    std::vector<std::uint8_t> mix(prm::kMixSceneSize);
    (void)prm::SetMixImageDefaults(mix.data(), 0);
    std::vector<std::uint8_t> sys(prm::kSysRecordSize);
    (void)prm::ApplySysRecordMode(sys.data(), 0);
    // Filling both records with 0x55 makes any reset visible. After the mixer section the mix
    // image matches the defaults, but the system record still differs.
    std::memset(m_proj.GetMixImage(), 0x55, prm::kMixSceneSize);
    std::memset(m_proj.GetSysRecord(), 0x55, prm::kSysRecordSize);

    CEmuInitialize init(Stores());
    init.RunInitialize(init_section::kMixer, false);
    EXPECT_TRUE(prm::CompareMixImages(m_proj.GetMixImage(), mix.data()));
    EXPECT_NE(std::memcmp(m_proj.GetSysRecord(), sys.data(), sys.size()), 0);
    EXPECT_EQ(CountEntries(scenes), 2);

    // SYSTEM SETTING keeps the current user's slot, the parameter after it
    // and the scene-memory settings (11 to 24); the rest of the record takes
    // the system defaults.
    (void)prm::ApplySysRecordMode(m_proj.GetSysRecord(), 0);
    // 0x0b and 0x18 are the ends (11 and 24) of the kept scene-memory range. 0x24, 0x25, 0x02 and
    // 0x04 lie outside it and must come back as defaults.
    const struct {
        prm::Address address;
        bool kept;
    } cases[] = {
        {0x17000032, true},  {0x17000033, true},  {0x1700000b, true},  {0x17000018, true},
        {0x17000024, false}, {0x17000025, false}, {0x17000002, false}, {0x17000004, false},
    };
    // Each takes a value of its range other than its default.
    std::vector<std::int32_t> values;
    for (const auto& c : cases) {
        std::int32_t low = 0;
        std::int32_t high = 0;
        ASSERT_TRUE(m_system.GetRange(c.address, low, high)) << std::hex << c.address;
        // Taking the high end when the default is the low end, and the low end otherwise, gives a
        // value the reset can be told apart from.
        values.push_back(m_system.GetDefault(c.address) == low ? high : low);
        ASSERT_TRUE(m_system.SetClamped(c.address, values.back())) << std::hex << c.address;
        ASSERT_EQ(m_system.Get(c.address), values.back()) << std::hex << c.address;
    }
    // Parameter 76 lies outside the system record: SYSTEM SETTING leaves it.
    const prm::Address param76 = SysPrmAddress(76);
    std::int32_t low76 = 0;
    std::int32_t high76 = 0;
    ASSERT_TRUE(m_system.GetRange(param76, low76, high76));
    const std::int32_t other76 = m_system.GetDefault(param76) == low76 ? high76 : low76;
    ASSERT_TRUE(m_system.SetClamped(param76, other76));
    init.RunInitialize(init_section::kSystem, false);
    EXPECT_EQ(m_system.Get(param76), other76);
    // The expected defaults are read from the sys buffer that ApplySysRecordMode reset above, with
    // no second record.
    CSysPrmRW defaults(sys.data(), nullptr);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const prm::Address address = cases[i].address;
        EXPECT_EQ(m_system.Get(address), cases[i].kept ? values[i] : defaults.Get(address)) << std::hex << address;
    }
}

// The user-preference section puts the current user's preferences back to
// their defaults and stores them into the user slot the system names.
TEST_F(EmuInitializeTest, TheUserPreferenceSectionResetsTheCurrentUsersPreferences)
{
    std::array<std::uint8_t, prm::kSysRecordSize> sys{};
    std::array<std::uint8_t, prm::kSys2RecordSize> sys2{};
    CPrmSysPrmRW system(sys.data(), sys2.data());
    // Sets the system's current-user slot parameter to 1, which names the user slot the reset
    // image should later be stored in.
    ASSERT_TRUE(SetPrmWithFlags(system, 0x17000032, 1, 0));
    std::array<std::uint8_t, CUsrPrmRW::kImageSize> image{};
    std::memcpy(image.data(), CurrentUserTemplate().data(), image.size());
    CUsrPrmRW user(image.data());
    CSysUserPrm users(nullptr);
    // Parameter 0x0F at index 2 of the user record. It starts at 0, and the test expects the reset
    // to set it to 2.
    const prm::Address assign2 = 0x1800000F | 2u << 8;
    ASSERT_TRUE(user.SetIfInRange(assign2, 0, 0));

    SInitializeStores stores{&m_scene, &system, nullptr, nullptr, &lib.store};
    CEmuInitialize withoutUsers(stores);
    withoutUsers.RunInitialize(init_section::kMixer, false);
    // Neither the mixer section nor the user-preference section changes the user record while
    // stores.user and stores.users are null.
    EXPECT_EQ(user.Get(assign2), 0); // not without its section or its stores
    withoutUsers.RunInitialize(init_section::kUserPreferences, false);
    EXPECT_EQ(user.Get(assign2), 0);
    stores.user = &user;
    stores.users = &users;
    CEmuInitialize init(stores);
    init.RunInitialize(init_section::kUserPreferences, false);
    EXPECT_EQ(user.Get(assign2), 2);
    // Slot 1 of the users store now holds the same bytes as the reset image.
    EXPECT_EQ(std::memcmp(users.GetUserSlot(1), image.data(), image.size()), 0);
    EXPECT_EQ(CountEntries(scenes), 2); // nothing else initialised
}

} // namespace
