/*
 * Tests a CLibLeastStore's bounds, locks, whole-library clears and listener calls, and the twelve
 * user libraries walked by the housekeeping functions. Entry builds an entry with a name, a lock
 * flag and three data bytes.
 */
#include "console/screens/library/CLibLeastStore.h"
#include "console/screens/library/LibHousekeeping.h"

#include <gtest/gtest.h>

namespace {

SLibEntry Entry(const char* name, bool locked)
{
    SLibEntry entry;
    entry.name = name;
    entry.date = 2026u << 20 | 12u << 16;
    entry.locked = locked;
    entry.data = {1, 2, 3};
    return entry;
}

struct Listener : CLibListener {
    void OnLibraryChanged(std::int32_t library, std::int32_t entry) override
    {
        calls.emplace_back(library, entry);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> calls;
};

TEST(LibManagerTest, EntriesAreStoredWithinTheCapacityAndLockedOnesStay)
{
    // Library 3 with capacity 4, so only indices 0 to 3 store. Index 4 and -1 fail, and the locked
    // entry 3 refuses an overwrite.
    CLibLeastStore lib(3, 4);
    EXPECT_TRUE(lib.StoreEntry(0, Entry("A", false)));
    EXPECT_TRUE(lib.StoreEntry(3, Entry("B", true)));
    EXPECT_FALSE(lib.StoreEntry(4, Entry("C", false)));
    EXPECT_FALSE(lib.StoreEntry(-1, Entry("C", false)));
    EXPECT_FALSE(lib.StoreEntry(3, Entry("over", false)));
    ASSERT_NE(lib.GetEntry(3), nullptr);
    EXPECT_EQ(lib.GetEntry(3)->name, "B");
    EXPECT_EQ(lib.GetEntry(0)->data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(lib.GetEntry(1), nullptr);
    // Clearing a locked entry needs the second argument true.
    EXPECT_FALSE(lib.ClearEntry(3, false));
    EXPECT_TRUE(lib.ClearEntry(3, true));
    EXPECT_EQ(lib.GetEntry(3), nullptr);
}

TEST(LibManagerTest, ClearingWithoutLockedEntriesKeepsTheLockedOnesAndTheQueryFollows)
{
    CLibLeastStore lib(3, 8);
    Listener listener;
    lib.AddListener(listener);
    EXPECT_FALSE(lib.HasLockedEntry());
    ASSERT_TRUE(lib.StoreEntry(1, Entry("free", false)));
    ASSERT_TRUE(lib.StoreEntry(2, Entry("kept", true)));
    EXPECT_TRUE(lib.HasLockedEntry());
    // The commit count is taken so the test can check that the clear adds exactly one.
    const std::uint32_t commits = lib.GetIndexCommits();

    // Without locked entries, only the unlocked entry 1 goes. The listener gets library 3 with
    // entry -1 for the whole-library change.
    lib.ClearAllEntries(false);
    EXPECT_EQ(lib.CountEntries(), 1);
    ASSERT_NE(lib.GetEntry(2), nullptr);
    EXPECT_TRUE(lib.HasLockedEntry());
    EXPECT_EQ(lib.GetIndexCommits(), commits + 1);
    EXPECT_EQ(listener.calls.back(), std::make_pair(3, -1));

    ASSERT_TRUE(lib.SetLocked(2, false));
    EXPECT_FALSE(lib.HasLockedEntry());
    ASSERT_TRUE(lib.SetLocked(2, true));
    lib.ClearAllEntries(true);
    EXPECT_EQ(lib.CountEntries(), 0);
    EXPECT_FALSE(lib.HasLockedEntry());
}

TEST(LibManagerTest, TheTwelveUserLibrariesAreWalkedTogether)
{
    // Only numbers 1 to kUserLibraryCount give a manager, so 0 and 13 give null. Each manager
    // reports its own number.
    EXPECT_EQ(GetUserLibManager(0), nullptr);
    EXPECT_EQ(GetUserLibManager(13), nullptr);
    for (std::int32_t i = 1; i <= kUserLibraryCount; ++i) {
        ASSERT_NE(GetUserLibManager(i), nullptr);
        EXPECT_EQ(GetUserLibManager(i)->GetLibrary(), i);
    }
    ClearAllLibraries(true);
    EXPECT_FALSE(AnyLibraryHasLockedEntry());
    ASSERT_TRUE(GetUserLibManager(12)->StoreEntry(5, Entry("KP-9", true)));
    ASSERT_TRUE(GetUserLibManager(4)->StoreEntry(0, Entry("comp", false)));
    EXPECT_TRUE(AnyLibraryHasLockedEntry());
    // Clearing without locked entries empties library 4 but keeps the locked entry in library 12.
    // Only the clear with locked entries removes it.
    ClearAllLibraries(false);
    EXPECT_TRUE(AnyLibraryHasLockedEntry());
    EXPECT_EQ(GetUserLibManager(4)->CountEntries(), 0);
    ClearAllLibraries(true);
    EXPECT_FALSE(AnyLibraryHasLockedEntry());
}

} // namespace
