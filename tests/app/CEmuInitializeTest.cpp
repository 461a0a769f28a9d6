/*
 * Tests CEmuInitialize's per-section reset of the console. Each fixture clears all libraries and
 * scene memory, locked entries included. It then stores one locked and one unlocked entry in the
 * scene manager (slots 1 and 2) and in user library 3 (slots 0 and 1). The flash store is a
 * CountingStore, whose format is only counted. Each test calls RunInitialize with section flags
 * and a locked-too flag. It then checks entry counts, the locked entries the store reports, the
 * number of formats, and whether the mixer, system and user-preference images are back at their
 * defaults.
 */
#include "app/CEmuInitialize.h"

#include "app/CEmuLibraryStore.h"
#include "console/params/CProjPrm.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/PrmRecordLayout.h"
#include "console/params/SMixScenePrm.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/scene/CSceneManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The real store beneath, with the format recorded.
struct CountingStore : CEmuLibraryStore {
    bool FormatLibraryStore() override
    {
        ++formats;
        return true;
    }
    int formats = 0;
};

SLibEntry Locked(bool locked)
{
    SLibEntry entry;
    entry.name = "entry";
    entry.locked = locked;
    return entry;
}

class EmuInitializeTest : public ::testing::Test {
protected:
    EmuInitializeTest()
    {
        // Passing true also wipes locked entries, so nothing left by an earlier test survives into
        // this one.
        ClearAllLibraries(true);
        ClearSceneMemory(true);
        EXPECT_TRUE(GetSceneManager().StoreEntry(1, Locked(true)));
        EXPECT_TRUE(GetSceneManager().StoreEntry(2, Locked(false)));
        EXPECT_TRUE(GetUserLibManager(3)->StoreEntry(0, Locked(true)));
        EXPECT_TRUE(GetUserLibManager(3)->StoreEntry(1, Locked(false)));
    }
    ~EmuInitializeTest() override
    {
        ClearAllLibraries(true);
        ClearSceneMemory(true);
    }

    CProjPrm m_proj;
    CountingStore m_store;
};

TEST_F(EmuInitializeTest, ScenesAndLibrariesClearWithoutTheirLockedEntriesUnlessAsked)
{
    CEmuInitialize init(&m_proj, nullptr, nullptr, &m_store);
    init.RunInitialize(CEmuInitialize::kLibraries, false);
    // Libraries alone, with locked entries kept: library 3 drops from 2 entries to 1, and the
    // scenes are untouched at 2.
    EXPECT_EQ(GetUserLibManager(3)->CountEntries(), 1);
    EXPECT_TRUE(GetUserLibManager(3)->HasLockedEntry());
    EXPECT_EQ(GetSceneManager().CountEntries(), 2);
    EXPECT_TRUE(m_store.HasLockedEntry(3));
    // The store still reports locked entries under indexes 3 and 0.
    EXPECT_TRUE(m_store.HasLockedEntry(0));

    // Scenes with locked entries included clear to 0. No format happens because only one section
    // was asked for.
    init.RunInitialize(CEmuInitialize::kScenes, true);
    EXPECT_EQ(GetSceneManager().CountEntries(), 0);
    EXPECT_EQ(GetUserLibManager(3)->CountEntries(), 1);
    EXPECT_EQ(m_store.formats, 0);
}

TEST_F(EmuInitializeTest, BothSectionsWithLockedDataAlsoFormatTheFlashStore)
{
    CEmuInitialize init(&m_proj, nullptr, nullptr, &m_store);
    init.RunInitialize(CEmuInitialize::kScenes | CEmuInitialize::kLibraries, true);
    // Both sections with locked entries included cause exactly one format, after which the store
    // reports no locked entry under 0 or 3.
    EXPECT_EQ(m_store.formats, 1);
    EXPECT_FALSE(m_store.HasLockedEntry(0));
    EXPECT_FALSE(m_store.HasLockedEntry(3));
}

TEST_F(EmuInitializeTest, MixerAndSystemSectionsReturnToTheDefaults)
{
    std::vector<std::uint8_t> mix(prm::kMixSceneSize);
    (void)prm::SetMixImageDefaults(mix.data(), 0);
    std::vector<std::uint8_t> sys(prm::kSysRecordSize);
    (void)prm::ApplySysRecordMode(sys.data(), 0);
    // Filling both images with 0x55 makes any byte that is not reset differ from its default.
    std::memset(m_proj.GetMixImage(), 0x55, prm::kMixSceneSize);
    std::memset(m_proj.GetSysRecord(), 0x55, prm::kSysRecordSize);

    CEmuInitialize init(&m_proj, nullptr, nullptr, &m_store);
    init.RunInitialize(CEmuInitialize::kMixer, false);
    EXPECT_TRUE(prm::CompareMixImages(m_proj.GetMixImage(), mix.data()));
    // The mixer section leaves the system record alone, so it still differs.
    EXPECT_NE(std::memcmp(m_proj.GetSysRecord(), sys.data(), sys.size()), 0);
    EXPECT_EQ(GetSceneManager().CountEntries(), 2);

    init.RunInitialize(CEmuInitialize::kSystem, false);
    EXPECT_EQ(std::memcmp(m_proj.GetSysRecord(), sys.data(), sys.size()), 0);
}

// The user-preference section puts the current user's preferences back to
// their defaults and stores them into the user slot the system names.
TEST_F(EmuInitializeTest, TheUserPreferenceSectionResetsTheCurrentUsersPreferences)
{
    std::array<std::uint8_t, prm::kSysRecordSize> sys{};
    std::array<std::uint8_t, prm::kSys2RecordSize> sys2{};
    CPrmSysPrmRW system(sys.data(), sys2.data());
    // Sets system parameter 0x17000032 to 1. The test later expects the preferences to land in
    // user slot 1.
    ASSERT_TRUE(SetPrmWithFlags(system, 0x17000032, 1, 0));
    std::array<std::uint8_t, CUsrPrmRW::kImageSize> image{};
    std::memcpy(image.data(), CurrentUserTemplate().data(), image.size());
    // user writes straight into image, so after the reset image holds the reset preferences.
    CUsrPrmRW user(image.data());
    CSysUserPrm users(nullptr);
    const prm::Address assign2 = 0x1800000F | 2u << 8;
    // Setting assign2 to 0 makes the reset observable: the test expects the default to be 2.
    ASSERT_TRUE(user.SetIfInRange(assign2, 0, 0));

    CEmuInitialize init(&m_proj, nullptr, &system, &m_store);
    init.RunInitialize(CEmuInitialize::kMixer, false);
    EXPECT_EQ(user.Get(assign2), 0); // not without its section or its stores
    init.RunInitialize(CEmuInitialize::kUserPreferences, false);
    // The section is asked for, but no user stores are set yet, so nothing changes.
    EXPECT_EQ(user.Get(assign2), 0);
    init.SetUserStores(&user, &users);
    init.RunInitialize(CEmuInitialize::kUserPreferences, false);
    EXPECT_EQ(user.Get(assign2), 2);
    // Slot 1 must match the reset image byte for byte.
    EXPECT_EQ(std::memcmp(users.GetUserSlot(1), image.data(), image.size()), 0);
    EXPECT_EQ(GetSceneManager().CountEntries(), 2); // nothing else initialised
}

} // namespace
