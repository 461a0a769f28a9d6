// The flash library store: index block, entries with their 8-byte headers,
// lock bytes, inserting and closing up, clearing, the collector.

#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/LibDate.h"

#include "LibTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Written as the header date in several tests; its four bytes show up high byte first in header
// bytes 4 to 7 below.
constexpr std::uint32_t kDate = 0x7DA33B85; // 2010-03-07 14:05

// The store, entries and index members come from SLibStoreFixture; the tests read their counters
// of formats, appends, frees and reclaims. The helpers below read an entry's raw header, padded
// body, lock bytes and index handle.
class CLibDataMemoryTest : public testing::Test, public test::SLibStoreFixture {
protected:
    // Copies the first lib::kHeaderSize bytes of the entry's raw form, or gives an empty vector
    // when the entry holds nothing.
    Bytes Header(CLibDataInfo& info, int n)
    {
        std::size_t size = 0;
        const std::uint8_t* raw = info.GetRaw(n, &size);
        return raw != nullptr ? Bytes(raw, raw + lib::kHeaderSize) : Bytes{};
    }
    Bytes Body(CLibDataInfo& info, int n)
    {
        std::size_t size = 0;
        const std::uint8_t* body = info.GetEntry(n, &size);
        return body != nullptr ? Bytes(body, body + size) : Bytes{};
    }
    // Header bytes 2 and 3 are the lock bytes. In the tests below an entry reads as locked exactly
    // when they differ: 0xFE/0xFF is locked, 0xFE/0xFE is not.
    std::pair<int, int> LockBytes(CLibDataInfo& info, int n)
    {
        const Bytes h = Header(info, n);
        return {h.at(2), h.at(3)};
    }
    bool Write(CLibDataInfo& info, int n, const Bytes& body, const CLibStat* stat = nullptr)
    {
        return info.WriteEntry(n, body.data(), body.size(), stat);
    }
    // Tests compare this handle before and after a call to see whether the record was kept in
    // place or written anew.
    int HandleOf(int kind, int n) { return store.GetHandle(kind, n); }
};

TEST_F(CLibDataMemoryTest, FormatLeavesEveryEntryOfEveryKindEmpty)
{
    // Entries per kind for the twelve kinds. Their sum, 2150, fixes the size of the index block
    // checked at the end.
    const int capacities[lib::kKindCount] = {300, 200, 200, 200, 200, 200, 200, 200, 200, 100, 100, 50};
    for (int kind = 0; kind < lib::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        CLibDataInfoMemory info(kind, store);
        ASSERT_EQ(info.Count(), capacities[kind]);
        EXPECT_FALSE(info.IsPreset());
        for (int n = 0; n < info.Count(); ++n) {
            // size starts at 1, so the check below shows that GetEntry writes 0 for an empty
            // entry.
            std::size_t size = 1;
            std::uint32_t date = 0;
            ASSERT_EQ(info.GetEntry(n, &size), nullptr);
            EXPECT_EQ(size, 0u);
            ASSERT_FALSE(info.IsLocked(n));
            ASSERT_FALSE(info.GetDate(n, date));
            ASSERT_EQ(info.GetRaw(n, nullptr), nullptr);
        }
    }
    // Kind 12 is one past the last, so it has no capacity and no slots. Slot 300 of kind 0 and
    // slot -1 are out of range as well.
    EXPECT_EQ(store.KindCount(), 12);
    EXPECT_EQ(store.Capacity(12), 0);
    EXPECT_EQ(store.HandleSlot(12, 0), nullptr);
    EXPECT_EQ(store.HandleSlot(0, 300), nullptr);
    EXPECT_EQ(store.HandleSlot(0, -1), nullptr);
    EXPECT_NE(store.HandleSlot(0, 0), nullptr);
    // Writes past a kind's capacity, or to a kind that does not exist, fail and leave no live
    // record.
    EXPECT_FALSE(Write(*std::make_unique<CLibDataInfoMemory>(0, store), 300, {1, 2, 3}));
    EXPECT_FALSE(Write(*std::make_unique<CLibDataInfoMemory>(12, store), 0, {1, 2, 3}));
    EXPECT_EQ(entries.LiveCount(), 0);

    // The block is a tag, then one 2-byte handle per entry in kind order, then the tag again. Kind
    // 1 starts at 4 + 300*2 = 604 and kind 9 at 604 + 8*200*2 = 3804. Kind 11 starts at 3804 +
    // 2*100*2 = 4204, its last slot sits at 4204 + 49*2 = 4302, and the closing tag follows at
    // 4304.
    const auto block = store.IndexBlock();
    EXPECT_EQ(std::memcmp(block.data(), "LIB ", 4), 0);
    EXPECT_EQ(std::memcmp(block.data() + 4304, "LIB ", 4), 0);
    EXPECT_EQ(store.HandleSlot(11, 0) - block.data(), 4204);
    EXPECT_EQ(store.HandleSlot(11, 49) - block.data(), 4302);
    EXPECT_EQ(store.HandleSlot(1, 0) - block.data(), 604);
    EXPECT_EQ(store.HandleSlot(9, 0) - block.data(), 3804);
}

TEST_F(CLibDataMemoryTest, FormatErasesBothAreasAndReportsTheirErases)
{
    // The fixture's setup has already formatted both areas once and appended the empty index
    // block.
    EXPECT_EQ(entries.formats, 1);
    EXPECT_EQ(index.formats, 1);
    EXPECT_EQ(index.appends, 1); // the empty index block
    CLibDataInfoMemory info(2, store);
    ASSERT_TRUE(Write(info, 5, {1, 2, 3}));
    // Formatting again drops the entry just written.
    ASSERT_TRUE(store.Format());
    EXPECT_EQ(info.GetEntry(5, nullptr), nullptr);
    // An erase failure in either area makes Format report false.
    index.failErase = true;
    EXPECT_FALSE(store.Format());
    index.failErase = false;
    entries.failErase = true;
    EXPECT_FALSE(store.Format());
}

TEST_F(CLibDataMemoryTest, EntriesAreReadBackWithTheirHeaders)
{
    CLibDataInfoMemory info(3, store);
    const CLibStat stat(kDate, false);
    // Five body bytes are padded with 0xFF to the next multiple of four. The body therefore reads
    // back as 8 bytes, and the raw form as 8 header bytes + 8 body bytes = 16.
    ASSERT_TRUE(Write(info, 7, {'A', 'B', 'C', 'D', 'E'}, &stat));
    EXPECT_EQ(Body(info, 7), (Bytes{'A', 'B', 'C', 'D', 'E', 0xFF, 0xFF, 0xFF}));
    // Header byte 0 is the kind, bytes 2 and 3 stay 0xFF for an unlocked entry, and bytes 4 to 7
    // hold the date.
    EXPECT_EQ(Header(info, 7), (Bytes{3, 0xFF, 0xFF, 0xFF, 0x7D, 0xA3, 0x3B, 0x85}));
    std::size_t size = 0;
    ASSERT_NE(info.GetRaw(7, &size), nullptr);
    EXPECT_EQ(size, 16u);
    std::uint32_t date = 0;
    ASSERT_TRUE(info.GetDate(7, date));
    EXPECT_EQ(date, kDate);

    // Without header values the date is the time of writing.
    const std::uint32_t before = LibDateNow();
    // With no CLibStat the store stamps LibDateNow, so the date lies between the two readings
    // taken around the write.
    ASSERT_TRUE(Write(info, 8, {1}));
    const std::uint32_t after = LibDateNow();
    ASSERT_TRUE(info.GetDate(8, date));
    EXPECT_GE(date, before);
    EXPECT_LE(date, after);
    EXPECT_FALSE(info.IsLocked(8));
}

TEST_F(CLibDataMemoryTest, ARewriteThatOnlyClearsBitsKeepsItsRecord)
{
    CLibDataInfoMemory info(1, store);
    const CLibStat stat(kDate, false);
    // Stored padded as FF F0 0F FF.
    ASSERT_TRUE(Write(info, 0, {0xFF, 0xF0, 0x0F}, &stat));
    const int first = HandleOf(1, 0);
    const int appendsBefore = index.appends;
    ASSERT_TRUE(Write(info, 0, {0x0F, 0x00, 0x0F, 0xFF}, &stat)); // same padded length, bits cleared
    // Each new byte only clears bits of the old one: FF to 0F, F0 to 00, 0F stays, FF stays. The
    // record is therefore written over in place, with the same handle, nothing freed and no index
    // append.
    EXPECT_EQ(HandleOf(1, 0), first);
    EXPECT_EQ(entries.freed, 0);
    EXPECT_EQ(index.appends, appendsBefore); // the handle did not change
    EXPECT_EQ(Body(info, 0), (Bytes{0x0F, 0x00, 0x0F, 0xFF}));

    ASSERT_TRUE(Write(info, 0, {1, 2, 3, 4, 5}, &stat)); // longer: a new record
    // Five bytes pad to 8, more than the 4 held in place. The old record is freed, and the new
    // handle costs one index append.
    EXPECT_NE(HandleOf(1, 0), first);
    EXPECT_FALSE(entries.IsLive(first));
    EXPECT_EQ(entries.freed, 1);
    EXPECT_EQ(index.appends, appendsBefore + 1);

    // Header values may keep the index block from being written.
    const CLibStat quiet(kDate, false, false);
    ASSERT_TRUE(Write(info, 1, {1}, &quiet));
    EXPECT_EQ(index.appends, appendsBefore + 1);
    // The handle for entry 1 is still set, even though the index block was not appended.
    EXPECT_NE(HandleOf(1, 1), lib::kNoHandle);
    EXPECT_GT(entries.reclaims, 0);
}

TEST_F(CLibDataMemoryTest, AFailedFlashWriteKeepsThePreviousContents)
{
    CLibDataInfoMemory info(4, store);
    // The handle of the good record, kept so the failed rewrites below can be checked against it.
    ASSERT_TRUE(Write(info, 2, {1, 2, 3, 4}));
    const int handle = HandleOf(4, 2);
    entries.failWrites = true;
    // With every flash write failing, both a rewrite of a filled entry and a first write to an
    // empty entry return false.
    EXPECT_FALSE(Write(info, 2, {9, 9, 9, 9, 9}));
    EXPECT_FALSE(Write(info, 3, {9}));
    // Neither the handle nor the stored body changes, and entry 3 stays empty.
    EXPECT_EQ(HandleOf(4, 2), handle);
    EXPECT_EQ(Body(info, 2), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(info.GetEntry(3, nullptr), nullptr);
}

TEST_F(CLibDataMemoryTest, LockBytesOnlyLoseBitsUntilTheyRunOut)
{
    CLibDataInfoMemory info(5, store);
    ASSERT_TRUE(Write(info, 4, {'b', 'o', 'd', 'y'}));
    const int handle = HandleOf(5, 4);
    // Each step sets or clears the lock, then checks both lock bytes, the lock state and that the
    // record did not move. Locking clears the next bit of byte 2, and unlocking clears the same
    // bit of byte 3.
    const struct {
        bool on;
        int a;
        int b;
        bool locked;
    } steps[] = {
        {true, 0xFE, 0xFF, true},   {true, 0xFE, 0xFF, true},    // locking a locked entry changes nothing
        {false, 0xFE, 0xFE, false}, {false, 0xFE, 0xFE, false},  // nor unlocking an unlocked one
        {true, 0xFC, 0xFE, true},   {false, 0xFC, 0xFC, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.on << " -> " << std::hex << s.a << "/" << s.b);
        ASSERT_TRUE(info.SetLock(4, s.on));
        EXPECT_EQ(LockBytes(info, 4), std::make_pair(s.a, s.b));
        EXPECT_EQ(info.IsLocked(4), s.locked);
        EXPECT_EQ(HandleOf(5, 4), handle);
    }
    // The steps above used two lock/unlock cycles, clearing bits 0 and 1. Six more cycles clear
    // the remaining six bits of each byte, leaving 00/00 after eight cycles in all.
    for (int cycle = 2; cycle < 8; ++cycle) {
        ASSERT_TRUE(info.SetLock(4, true));
        ASSERT_TRUE(info.SetLock(4, false));
    }
    EXPECT_EQ(LockBytes(info, 4), std::make_pair(0, 0));
    EXPECT_EQ(HandleOf(5, 4), handle);

    // No bit is left to clear, so locking writes a fresh copy of the record with lock bytes FE/FF.
    // The body is kept, and one index append records the new handle.
    const int appends = index.appends;
    ASSERT_TRUE(info.SetLock(4, true));
    EXPECT_EQ(LockBytes(info, 4), std::make_pair(0xFE, 0xFF));
    EXPECT_NE(HandleOf(5, 4), handle);
    EXPECT_EQ(Body(info, 4), (Bytes{'b', 'o', 'd', 'y'}));
    EXPECT_EQ(index.appends, appends + 1);
    // The old record is left for the reclaim, which drops it.
    EXPECT_TRUE(entries.IsLive(handle));
    // ReclaimAll drops the old record, which no index slot points at any more. The entry still
    // reads from the new record.
    entries.ReclaimAll();
    EXPECT_FALSE(entries.IsLive(handle));
    EXPECT_EQ(Body(info, 4), (Bytes{'b', 'o', 'd', 'y'}));

    // Entry 5 was never written.
    EXPECT_FALSE(info.SetLock(5, true)); // empty
}

TEST_F(CLibDataMemoryTest, HeaderValuesThatSayLockedGiveALockedHeader)
{
    CLibDataInfoMemory info(6, store);
    const CLibStat locked(kDate, true);
    // A CLibStat that says locked writes byte 2 as 0xFE, the same lock bytes a first SetLock
    // gives.
    ASSERT_TRUE(Write(info, 0, {1, 2}, &locked));
    EXPECT_EQ(Header(info, 0), (Bytes{6, 0xFF, 0xFE, 0xFF, 0x7D, 0xA3, 0x3B, 0x85}));
    EXPECT_TRUE(info.IsLocked(0));
}

TEST_F(CLibDataMemoryTest, WriteRawTakesTheDateButNotTheLock)
{
    CLibDataInfoMemory info(7, store);
    // A raw form is the 8-byte header followed by the body. Here header byte 0 is 0 and the lock
    // bytes say locked.
    const Bytes form = {0, 0xFF, 0xFE, 0xFF, 0x7D, 0xA3, 0x3B, 0x85, 'x', 'y'};
    ASSERT_TRUE(info.WriteRaw(3, form.data(), form.size()));
    // WriteRaw puts the store's own kind in byte 0 and resets both lock bytes to 0xFF, but it
    // keeps the date from bytes 4 to 7.
    EXPECT_EQ(Header(info, 3), (Bytes{7, 0xFF, 0xFF, 0xFF, 0x7D, 0xA3, 0x3B, 0x85}));
    EXPECT_FALSE(info.IsLocked(3));
    EXPECT_EQ(Body(info, 3), (Bytes{'x', 'y', 0xFF, 0xFF}));
    // An 8-byte form is an entry with an empty body.
    ASSERT_TRUE(info.WriteRaw(4, form.data(), 8));
    // size starts at 1, so the check shows that an empty body gives 0 while GetEntry still returns
    // a pointer.
    std::size_t size = 1;
    EXPECT_NE(info.GetEntry(4, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(CLibDataMemoryTest, FormsShorterThanTheirHeaderChangeNothing)
{
    CLibDataInfoMemory info(11, store);
    // Fills all 50 entries of kind 11, so any stray change to the index or to the records would
    // show.
    for (int n = 0; n < info.Count(); ++n) {
        ASSERT_TRUE(Write(info, n, {static_cast<std::uint8_t>(n)}));
    }
    const std::array<std::uint8_t, lib::kIndexSize> indexBefore = [&] {
        std::array<std::uint8_t, lib::kIndexSize> copy{};
        std::memcpy(copy.data(), store.IndexBlock().data(), copy.size());
        return copy;
    }();
    const int live = entries.LiveCount();
    const int appends = index.appends;
    // Seven bytes is one short of the header.
    const Bytes form(7, 0);
    EXPECT_FALSE(info.WriteRaw(5, form.data(), form.size()));
    EXPECT_FALSE(info.InsertRaw(5, form.data(), form.size()));
    EXPECT_FALSE(info.WriteRaw(5, nullptr, 12));
    EXPECT_FALSE(info.InsertRaw(5, nullptr, 12));
    EXPECT_FALSE(info.InsertRaw(50, Bytes(12, 0).data(), 12)); // no such entry
    // None of the refused calls touched the index block, freed or added a record, or appended to
    // the index.
    EXPECT_EQ(std::memcmp(indexBefore.data(), store.IndexBlock().data(), lib::kIndexSize), 0);
    EXPECT_EQ(entries.LiveCount(), live);
    EXPECT_EQ(index.appends, appends);
    EXPECT_EQ(Body(info, 49), (Bytes{49, 0xFF, 0xFF, 0xFF}));
}

TEST_F(CLibDataMemoryTest, InsertRawMovesTheEntriesUpAndDropsTheLast)
{
    CLibDataInfoMemory info(11, store);
    for (int n = 0; n < info.Count(); ++n) {
        ASSERT_TRUE(Write(info, n, {static_cast<std::uint8_t>(n)}));
    }
    // The last entry's record, which the insert must push out.
    const int lastHandle = HandleOf(11, 49);
    const Bytes form = {11, 0xFF, 0xFF, 0xFF, 0x7D, 0xA3, 0x3B, 0x85, 0xAA};
    // Inserting at 10 moves entries 10 to 48 up by one, to 11 to 49, and frees the old entry 49.
    // The new entry gets the body 0xAA padded to four bytes.
    ASSERT_TRUE(info.InsertRaw(10, form.data(), form.size()));
    EXPECT_EQ(Body(info, 10), (Bytes{0xAA, 0xFF, 0xFF, 0xFF}));
    for (int n = 0; n < 50; ++n) {
        SCOPED_TRACE(n);
        // Entry n below 10 keeps value n. Above 10 it holds what entry n - 1 held; entry 49, for
        // example, now holds 48.
        const std::uint8_t expected = static_cast<std::uint8_t>(n < 10 ? n : n - 1);
        if (n != 10) {
            EXPECT_EQ(Body(info, n), (Bytes{expected, 0xFF, 0xFF, 0xFF}));
        }
    }
    EXPECT_FALSE(entries.IsLive(lastHandle));

    // A failed write moves nothing.
    const int atEleven = HandleOf(11, 11);
    entries.failWrites = true;
    // With flash writes failing, the insert at 0 returns false before anything moves. Entry 11
    // keeps its handle and entry 0 keeps its body.
    EXPECT_FALSE(info.InsertRaw(0, form.data(), form.size()));
    EXPECT_EQ(HandleOf(11, 11), atEleven);
    EXPECT_EQ(Body(info, 0), (Bytes{0, 0xFF, 0xFF, 0xFF}));
}

TEST_F(CLibDataMemoryTest, DeleteAndCloseMovesTheEntriesDown)
{
    CLibDataInfoMemory info(10, store);
    // Kind 10 has 100 entries, so 99 is the last one.
    for (int n : {3, 4, 5, 99}) {
        ASSERT_TRUE(Write(info, n, {static_cast<std::uint8_t>(n)}));
    }
    const int handle3 = HandleOf(10, 3);
    // Entries above 3 move down one place: 4 to 3, 5 to 4 and 99 to 98. That leaves 5 and 99 empty
    // and frees the record of entry 3.
    ASSERT_TRUE(info.DeleteAndClose(3));
    EXPECT_FALSE(entries.IsLive(handle3));
    EXPECT_EQ(Body(info, 3), (Bytes{4, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Body(info, 4), (Bytes{5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Body(info, 98), (Bytes{99, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(info.GetEntry(99, nullptr), nullptr);
    EXPECT_EQ(info.GetEntry(5, nullptr), nullptr);

    ASSERT_TRUE(Write(info, 99, {7}));
    ASSERT_TRUE(info.DeleteAndClose(99)); // the last entry is only emptied
    EXPECT_EQ(info.GetEntry(99, nullptr), nullptr);
    EXPECT_EQ(Body(info, 98), (Bytes{99, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(info.DeleteAndClose(50)); // empty: true
    // 100 is past the last entry of kind 10, so the call fails.
    EXPECT_FALSE(info.DeleteAndClose(100));
}

TEST_F(CLibDataMemoryTest, DeleteEntryFreesOnlyAFilledEntry)
{
    CLibDataInfoMemory info(8, store);
    // An empty entry has nothing to free, so the call fails.
    EXPECT_FALSE(info.DeleteEntry(0));
    ASSERT_TRUE(Write(info, 0, {1}));
    const int handle = HandleOf(8, 0);
    EXPECT_TRUE(info.DeleteEntry(0));
    EXPECT_FALSE(entries.IsLive(handle));
    EXPECT_EQ(info.GetEntry(0, nullptr), nullptr);
    // Kind 8 has 200 entries, so 200 is out of range.
    EXPECT_FALSE(info.DeleteEntry(200));
}

TEST_F(CLibDataMemoryTest, ClearAllKeepsLockedEntriesInPlaceUnlessAsked)
{
    CLibDataInfoMemory info(9, store);
    for (int n : {0, 1, 2, 99}) {
        ASSERT_TRUE(Write(info, n, {static_cast<std::uint8_t>(n)}));
    }
    // Entries 1 and 99 are locked; entries 0 and 2 are not.
    ASSERT_TRUE(info.SetLock(1, true));
    ASSERT_TRUE(info.SetLock(99, true));
    const int locked = HandleOf(9, 1);
    // With false, locked entries survive with the same handle and lock, and only the unlocked ones
    // are emptied.
    ASSERT_TRUE(info.ClearAll(false));
    EXPECT_EQ(info.GetEntry(0, nullptr), nullptr);
    EXPECT_EQ(info.GetEntry(2, nullptr), nullptr);
    EXPECT_EQ(HandleOf(9, 1), locked);
    EXPECT_TRUE(info.IsLocked(1));
    EXPECT_TRUE(info.IsLocked(99));
    // With true, locked entries go as well, and no live record remains.
    ASSERT_TRUE(info.ClearAll(true));
    for (int n = 0; n < info.Count(); ++n) {
        ASSERT_EQ(info.GetEntry(n, nullptr), nullptr);
    }
    EXPECT_EQ(entries.LiveCount(), 0);
}

TEST_F(CLibDataMemoryTest, TheCollectorFollowsMovedRecordsAndWritesTheIndexOnce)
{
    CLibDataInfoMemory scenes(0, store);
    CLibDataInfoMemory patches(9, store);
    ASSERT_TRUE(Write(scenes, 299, {1}));
    ASSERT_TRUE(Write(patches, 0, {2}));
    // Appends a record that no index slot points at. Its header byte 0 is 9.
    const int unreferenced = entries.AppendComposed("x", 1, "\x09\xFF\xFF\xFF\0\0\0\0", 8);
    const int appends = index.appends;
    // The collector drops the unreferenced record and moves the live ones. It updates their
    // handles so both bodies still read back, and it writes all of them with a single index
    // append.
    entries.ReclaimAll();
    EXPECT_FALSE(entries.IsLive(unreferenced));
    EXPECT_EQ(Body(scenes, 299), (Bytes{1, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Body(patches, 0), (Bytes{2, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(index.appends, appends + 1);
    EXPECT_EQ(entries.LiveCount(), 2);

    // FindHandle maps a handle back to its entry number within a kind. It answers -1 for kNoHandle
    // or for an unknown kind.
    EXPECT_EQ(store.FindHandle(0, lib::kNoHandle), -1);
    EXPECT_EQ(store.FindHandle(0, HandleOf(0, 299)), 299);
    EXPECT_EQ(store.FindHandle(12, 0), -1);
}

TEST_F(CLibDataMemoryTest, SetHandleWritesTheIndexOnlyForAChange)
{
    const int appends = index.appends;
    // Setting a slot to the value it already holds appends nothing.
    EXPECT_TRUE(store.SetHandle(2, 0, lib::kNoHandle, true));
    EXPECT_EQ(index.appends, appends);
    // A real change with the last argument true appends the whole index block, and the newest copy
    // matches the block in memory.
    EXPECT_TRUE(store.SetHandle(2, 0, 5, true));
    EXPECT_EQ(index.appends, appends + 1);
    EXPECT_EQ(std::memcmp(index.latest.data(), store.IndexBlock().data(), lib::kIndexSize), 0);
    // With false, the change stays in memory until something writes the index.
    EXPECT_TRUE(store.SetHandle(2, 1, 6, false));
    EXPECT_EQ(index.appends, appends + 1);
    EXPECT_FALSE(store.SetHandle(2, 200, 6, true));
    // Flush writes the pending change as one more append.
    EXPECT_TRUE(CLibDataInfoMemory(2, store).Flush());
    EXPECT_EQ(index.appends, appends + 2);
}

} // namespace
