/*
 * Exercises the flash layer over the emulated memory from the bottom up. CFlashMemory programs
 * bytes, where bits only go from 1 to 0; it erases whole blocks and writes records made of a
 * 4-byte header with a little-endian length, a payload padded with 0xFF to four bytes and a 'DATA'
 * trailer. CFlashVariDataMemory appends records in a few blocks and reads back the latest.
 * CFlashPageDataMemory addresses records by 128-byte page, deletes them and, through a
 * CGarbageCollector, moves live records out of the blocks it reclaims. A second store built over
 * the same flash and mounted rebuilds its state from what is already written.
 */
#include "app/devices/CFlashDataMemory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kBlock = CEmuFlashMemory::kBlockSize;

// The length counts the padded payload plus the 4-byte trailer, so a record spans length + 4
// bytes.
uint16_t LengthAt(const uint8_t* r)
{
    return static_cast<uint16_t>(r[2] | (r[3] << 8));
}

class FlashTest : public ::testing::Test {
protected:
    // flash is declared after emu, so it is constructed over memory that already exists.
    std::unique_ptr<CEmuFlashMemory> emu = std::make_unique<CEmuFlashMemory>();
    CFlashMemory flash{*emu};
};

TEST_F(FlashTest, ProgramOnlyClearsBitsAndEraseRestoresWholeBlocks)
{
    uint8_t* b3 = flash.GetBlockAddress(3);
    ASSERT_NE(b3, nullptr);
    // There are 128 blocks, numbered 0..127; an index past the end gives null.
    EXPECT_EQ(flash.GetBlockCount(), 128);
    EXPECT_EQ(flash.GetBlockAddress(128), nullptr);
    const uint8_t first = 0xF0;
    const uint8_t second = 0x3C;
    ASSERT_TRUE(flash.Program(&first, b3 + 10, 1));
    ASSERT_TRUE(flash.Program(&second, b3 + 10, 1));
    // Programming ANDs into what is there: 0xF0 and then 0x3C leave 0x30, and the set bits of the
    // second byte do not come back.
    EXPECT_EQ(b3[10], 0x30);
    // An erase that touches two blocks clears both, and only those.
    const uint8_t zero = 0;
    ASSERT_TRUE(flash.Program(&zero, b3 + kBlock, 1));
    ASSERT_TRUE(flash.Program(&zero, b3 + 2 * kBlock, 1));
    // The range runs from the last byte of block 3 to the first byte of block 4, so both blocks
    // are erased and block 5 keeps its zero.
    ASSERT_TRUE(flash.Erase(b3 + kBlock - 1, 2));
    EXPECT_EQ(b3[10], 0xFF);
    EXPECT_EQ(b3[kBlock], 0xFF);
    EXPECT_EQ(b3[2 * kBlock], 0x00);
    EXPECT_FALSE(flash.Program(&zero, emu->Data() + CEmuFlashMemory::kSize, 1));
}

TEST_F(FlashTest, WriteRecordLaysOutHeaderPaddedPayloadAndTrailer)
{
    uint8_t* at = flash.GetBlockAddress(5);
    const std::array<uint8_t, 10> data{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(flash.WriteRecord(at, data.data(), data.size()));
    // With a 10-byte payload the header is 0xFE 0xFE and length 16 (12 padded bytes plus 4 of
    // trailer), then come two 0xFF pad bytes and the trailer; the 0xFF bytes after it are
    // unwritten flash.
    const std::array<uint8_t, 24> expected{0xFE, 0xFE, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xFF, 0xFF,
                                           'D', 'A', 'T', 'A', 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(at, expected.data(), expected.size()));
    EXPECT_TRUE(CFlashMemory::IsLive(at, at + kBlock));
    // A torn record (no trailer) is not valid.
    uint8_t* torn = at + 64;
    const uint8_t header[4] = {0xFE, 0xFE, 16, 0};
    ASSERT_TRUE(flash.Program(header, torn, 4));
    EXPECT_FALSE(CFlashMemory::IsValid(torn, at + kBlock));
}

class VariStoreTest : public FlashTest {
protected:
    void SetUp() override
    {
        // The first argument, -4, counts back from the end of the 128 blocks, so the store starts
        // at block 124 (-6 gives 122 further down); Block(n) addresses the store's nth block.
        store = std::make_unique<CFlashVariDataMemory>(*emu, -4, 2);
        store->Mount();
        ASSERT_TRUE(store->IsMounted());
    }
    uint8_t* Block(int n) const { return flash.GetBlockAddress(124 + n); }
    std::unique_ptr<CFlashVariDataMemory> store;
};

TEST_F(VariStoreTest, TenByteAppendMakesLengthSixteenAndNextRecordTwentyBytesOn)
{
    const std::array<uint8_t, 10> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::array<uint8_t, 10> b{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(store->FirstBlock().index, 124);
    ASSERT_TRUE(store->AppendRecord(a.data(), a.size()));
    EXPECT_EQ(store->GetLastRecord(), Block(0));
    // The 10 bytes pad to 12 and add the 4-byte trailer: length 16, a 20-byte record, so the next
    // append starts at offset 20 and the first record is marked dead at its status byte.
    EXPECT_EQ(LengthAt(Block(0)), 16);
    EXPECT_EQ(Block(0)[14], 0xFF);
    EXPECT_EQ(Block(0)[15], 0xFF);
    ASSERT_TRUE(store->AppendRecord(b.data(), b.size()));
    EXPECT_EQ(store->GetLastRecord(), Block(0) + 20);
    EXPECT_EQ(Block(0)[1], CFlashMemory::kStatusDead);
    size_t length = 0;
    const uint8_t* payload = store->GetLatestPayload(length);
    ASSERT_NE(payload, nullptr);
    // The length reported is the padded payload of 12 bytes, not the 10 bytes given.
    EXPECT_EQ(length, 12u);
    EXPECT_EQ(0, std::memcmp(payload, b.data(), b.size()));
}

TEST_F(VariStoreTest, SameDataRewritesInPlaceAndSetBitsNeedANewRecord)
{
    const std::array<uint8_t, 8> data{0xF0, 0x0F, 0xAA, 0x55, 1, 2, 3, 4};
    ASSERT_TRUE(store->AppendRecord(data.data(), data.size()));
    // An identical payload is not appended again: the last record stays at the block start.
    ASSERT_TRUE(store->AppendRecord(data.data(), data.size()));
    EXPECT_EQ(store->GetLastRecord(), Block(0));
    // Clearing more bits still fits in place.
    std::array<uint8_t, 8> cleared = data;
    cleared[0] = 0x00;
    // Clearing bits can be programmed over the live record, so the record is updated in place.
    ASSERT_TRUE(store->AppendRecord(cleared.data(), cleared.size()));
    EXPECT_EQ(store->GetLastRecord(), Block(0));
    EXPECT_EQ(Block(0)[4], 0x00);
    // Setting a cleared bit again does not.
    std::array<uint8_t, 8> set = cleared;
    set[0] = 0x01;
    ASSERT_TRUE(store->AppendRecord(set.data(), set.size()));
    // Going from 0x00 to 0x01 needs a bit set, so a new 16-byte record (4 header, 8 payload, 4
    // trailer) follows and the old one is made dead.
    EXPECT_EQ(store->GetLastRecord(), Block(0) + 16);
    EXPECT_EQ(Block(0)[1], CFlashMemory::kStatusDead);
    EXPECT_EQ(Block(0)[16 + 4], 0x01);
}

TEST_F(VariStoreTest, RecordEndingExactlyAtBlockEndMovesToNextBlock)
{
    // 1000-byte payloads: records of 1008 bytes; fill until 1008 bytes remain.
    std::vector<uint8_t> data(1000, 0x11);
    // With kBlock at 131072, 129 records of 1008 bytes fill 130032 bytes. The gap is 131072 -
    // 130032 - 1008 = 32, which a 24-byte payload fills with a 32-byte record, leaving exactly
    // 1008 bytes.
    const size_t records = (kBlock - 1008) / 1008;
    for (size_t i = 0; i < records; ++i) {
        data[0] = static_cast<uint8_t>(i);
        ASSERT_TRUE(store->AppendRecord(data.data(), data.size()));
    }
    // Leave exactly one 1008-byte slot: fill the gap with a suitably sized record.
    const size_t used = records * 1008;
    const size_t gap = kBlock - used - 1008;
    if (gap > 0) {
        std::vector<uint8_t> filler(gap - 8, 0x22);
        ASSERT_TRUE(store->AppendRecord(filler.data(), filler.size()));
    }
    ASSERT_EQ(store->GetCurrentBlock(), 0);
    ASSERT_EQ(store->GetLastRecord() + LengthAt(store->GetLastRecord()) + 4, Block(0) + kBlock - 1008);
    data[0] = 0x77;
    // This record would end exactly at the block end, so the store moves to block 1: block 0's
    // first byte becomes 0xEE and block 1 starts with 0xFE.
    ASSERT_TRUE(store->AppendRecord(data.data(), data.size()));
    EXPECT_EQ(store->GetCurrentBlock(), 1);
    EXPECT_EQ(store->GetLastRecord(), Block(1));
    EXPECT_EQ(Block(0)[0], 0xEE);
    EXPECT_EQ(Block(1)[0], 0xFE);
}

TEST_F(VariStoreTest, MountFindsLatestRecordAndRepairsInterruptedSwitch)
{
    const std::array<uint8_t, 4> a{1, 2, 3, 4};
    const std::array<uint8_t, 4> b{5, 6, 7, 8};
    // Records are written straight into both blocks, as if a switch to block 1 stopped before
    // block 0 was marked. Mounting takes block 1 as current and marks block 0 with 0xEE.
    ASSERT_TRUE(flash.WriteRecord(Block(0), a.data(), a.size()));
    ASSERT_TRUE(flash.WriteRecord(Block(1), b.data(), b.size()));
    CFlashVariDataMemory other(*emu, -4, 2);
    other.Mount();
    EXPECT_EQ(other.GetCurrentBlock(), 1);
    EXPECT_EQ(Block(0)[0], 0xEE);
    size_t length = 0;
    const uint8_t* payload = other.GetLatestPayload(length);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload[0], 5);
}

TEST_F(VariStoreTest, TornHeaderIsClosedAsDeadRecordAndNextAppendFollowsIt)
{
    const std::array<uint8_t, 4> a{1, 2, 3, 4};
    ASSERT_TRUE(store->AppendRecord(a.data(), a.size()));
    const uint8_t torn[2] = {0xFE, 0xFE};  // flags and status, length never written
    // These bytes start a new header right after the 12-byte record at offset 0, with its length
    // left unwritten.
    ASSERT_TRUE(flash.Program(torn, Block(0) + 12, 2));
    CFlashVariDataMemory again(*emu, -4, 2);
    again.Mount();
    EXPECT_EQ(again.GetLastRecord(), Block(0));
    const std::array<uint8_t, 4> b{0xF0, 0xF0, 0xF0, 0xF0};
    // The append first closes the torn header as a dead record of length 4 (8 bytes), so the new
    // record starts at 12 + 8 = 20.
    ASSERT_TRUE(again.AppendRecord(b.data(), b.size()));
    EXPECT_EQ(Block(0)[13], CFlashMemory::kStatusDead);
    EXPECT_EQ(LengthAt(Block(0) + 12), 4);
    EXPECT_EQ(again.GetLastRecord(), Block(0) + 20);
    EXPECT_TRUE(CFlashMemory::IsLive(Block(0) + 20, Block(0) + kBlock));
}

TEST_F(VariStoreTest, FormatEmptiesTheStoreAndOversizedAppendFails)
{
    const std::array<uint8_t, 4> a{1, 2, 3, 4};
    ASSERT_TRUE(store->AppendRecord(a.data(), a.size()));
    // Format erases the store's blocks, so block 0 reads 0xFF again.
    ASSERT_TRUE(store->Format());
    size_t length = 0;
    EXPECT_EQ(store->GetLatestPayload(length), nullptr);
    EXPECT_EQ(Block(0)[0], 0xFF);
    std::vector<uint8_t> huge(kBlock, 0);
    // A payload the size of a whole block cannot fit together with its header and trailer, so the
    // append fails.
    EXPECT_FALSE(store->AppendRecord(huge.data(), huge.size()));
}

TEST_F(FlashTest, StoresJoinTheGlobalListAndLeaveIt)
{
    // Stores join a global list when constructed and leave it when destroyed, so the count is
    // taken relative to whatever stores already exist.
    const int before = CFlashDataMemory::StoreList().Count();
    {
        CFlashVariDataMemory a(*emu, -6, 2);
        // The second argument is a size in bytes: 8 MiB of 128-byte pages makes 65536 pages, known
        // once mounted.
        CFlashPageDataMemory b(*emu, 32, 8u << 20);
        EXPECT_EQ(CFlashDataMemory::StoreList().Count(), before + 2);
        CFlashDataMemory::MountAll();
        EXPECT_EQ(a.FirstBlock().index, 122);
        EXPECT_EQ(b.GetTotalPages(), 65536);
    }
    EXPECT_EQ(CFlashDataMemory::StoreList().Count(), before);
}

class PageStoreTest : public FlashTest {
protected:
    void SetUp() override
    {
        // Three blocks from block 32; each 131072-byte block holds 1024 pages of 128 bytes.
        store = std::make_unique<CFlashPageDataMemory>(*emu, 32, 3 * kBlock);
        store->Mount();
        ASSERT_TRUE(store->IsMounted());
    }
    uint8_t* Block(int n) const { return flash.GetBlockAddress(32 + n); }
    void FillBlockZeroButItsLastPage()
    {
        // 65528 payload bytes make length 65532 and a 65536-byte record, 512 pages. 65400 bytes
        // make length 65404 and a 65408-byte record, 511 pages starting at page 512. One page is
        // left.
        std::vector<uint8_t> half(65528, 0x33);
        ASSERT_EQ(store->AppendPage(half.data(), half.size()), 0);
        std::vector<uint8_t> rest(65400, 0x33);
        ASSERT_EQ(store->AppendPage(rest.data(), rest.size()), 512);
        ASSERT_EQ(store->GetFreePages(0), 1);
    }
    std::unique_ptr<CFlashPageDataMemory> store;
};

TEST_F(PageStoreTest, RecordsOccupyWholePages)
{
    std::vector<uint8_t> data(200, 0x42);
    EXPECT_EQ(store->AppendPage(data.data(), data.size()), 0);
    // 200 bytes plus the 4-byte trailer give length 204, a 208-byte record over 2 pages, so the
    // next record starts at page 2 and takes one page.
    EXPECT_EQ(LengthAt(Block(0)), 204);
    EXPECT_EQ(store->AppendPage(data.data(), 4), 2);
    EXPECT_EQ(store->GetLastRecord(), Block(0) + 256);
    EXPECT_EQ(store->GetFreePages(0), 1024 - 3);
    size_t length = 0;
    const uint8_t* payload = store->GetPagePayload(0, length);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(length, 200u);
    EXPECT_EQ(store->GetPageRecord(1), nullptr);  // inside the first record
}

TEST_F(PageStoreTest, RecordEndingExactlyAtBlockEndGoesToTheNextBlock)
{
    // Records of 512 and 511 pages leave one page, 128 bytes, in block 0.
    FillBlockZeroButItsLastPage();
    std::vector<uint8_t> small(120, 0x44);
    // 120 payload bytes + 8 would end exactly at the block end: not below it.
    EXPECT_EQ(store->AppendPage(small.data(), small.size()), 1024);
    EXPECT_EQ(store->GetCurrentBlock(), 1);
    EXPECT_EQ(Block(0)[0], 0xEE);
    EXPECT_EQ(store->GetFreePages(0), 1);
}

TEST_F(PageStoreTest, PayloadBeyondTheSixteenBitLengthIsRefusedAndWritesNothing)
{
    std::vector<uint8_t> tooLong(65532, 0x11);  // length 65536 does not fit the field
    EXPECT_EQ(store->AppendPage(tooLong.data(), tooLong.size()), -1);
    EXPECT_EQ(Block(0)[0], 0xFF);
    EXPECT_EQ(store->GetFreePages(0), 1024);
    tooLong.resize(65528);  // length 65532, the largest padded record
    EXPECT_EQ(store->AppendPage(tooLong.data(), tooLong.size()), 0);
}

TEST_F(PageStoreTest, RecordEndingBeforeBlockEndTakesTheLastPage)
{
    FillBlockZeroButItsLastPage();
    std::vector<uint8_t> small(116, 0x44);
    // 116 bytes make a 124-byte record that ends before the block end, so it takes page 1023.
    EXPECT_EQ(store->AppendPage(small.data(), small.size()), 1023);
    EXPECT_EQ(store->GetCurrentBlock(), 0);
    EXPECT_EQ(store->GetFreePages(0), 0);
}

TEST_F(PageStoreTest, DeleteMarksDeadAndRefusesOutsideOrTwice)
{
    const std::array<uint8_t, 8> data{1, 2, 3, 4, 5, 6, 7, 8};
    const int p0 = store->AppendPage(data.data(), data.size());
    const int p1 = store->AppendPage(data.data(), data.size());
    ASSERT_EQ(p1, 1);
    EXPECT_EQ(store->GetReadPosition(), Block(0));
    EXPECT_TRUE(store->DeletePage(p0));
    EXPECT_EQ(store->GetPageRecord(p0), nullptr);
    // Two one-page records had left 1022 pages free; deleting p0 gives its page back, and the read
    // position moves to the next live record, at page 1.
    EXPECT_EQ(store->GetFreePages(0), 1023);
    EXPECT_EQ(store->GetReadPosition(), Block(0) + 128);
    EXPECT_FALSE(store->DeletePage(p0));
    EXPECT_EQ(store->GetFreePages(0), 1023);
    EXPECT_FALSE(store->DeletePage(-1));
    // Page indices run from 0 to GetTotalPages() - 1, so -1 and the total itself are refused.
    EXPECT_FALSE(store->DeletePage(store->GetTotalPages()));
}

TEST_F(PageStoreTest, ComposedUpdateAndRewrite)
{
    const std::array<uint8_t, 3> prefix{'A', 'B', 'C'};
    const std::array<uint8_t, 4> data{0xF0, 0xF1, 0xF2, 0xF3};
    const int page = store->AppendComposed(data.data(), data.size(), prefix.data(), prefix.size());
    size_t length = 0;
    const uint8_t* payload = store->GetPagePayload(page, length);
    ASSERT_NE(payload, nullptr);
    // The 3-byte prefix is padded with 0xFF to 4 bytes before the data.
    const std::array<uint8_t, 8> composed{'A', 'B', 'C', 0xFF, 0xF0, 0xF1, 0xF2, 0xF3};
    ASSERT_EQ(length, 8u);
    EXPECT_EQ(0, std::memcmp(payload, composed.data(), 8));

    const uint8_t clearer = 0x00;
    // Offset 5 is the data's second byte, 0xF1; writing 0x00 only clears bits, so the record is
    // updated in place and keeps its page.
    EXPECT_EQ(store->UpdatePage(page, &clearer, 1, 5), page);  // only clears bits
    EXPECT_EQ(store->GetPagePayload(page, length)[5], 0x00);
    const uint8_t setter = 0xFF;
    // Setting that byte back to 0xFF needs a new record, appended at the next page.
    const int moved = store->UpdatePage(page, &setter, 1, 5);
    EXPECT_EQ(moved, page + 1);
    EXPECT_NE(store->GetPageRecord(page), nullptr);  // the caller deletes the old one
    EXPECT_EQ(store->GetPagePayload(moved, length)[5], 0xFF);

    const std::array<uint8_t, 2> head{'X', 'Y'};
    // The copy replaces the first two bytes with 'XY' and keeps the rest of the old payload, so
    // byte 2 is still 'C'.
    const int copy = store->RewritePrefix(moved, head.data(), head.size());
    EXPECT_EQ(copy, moved + 1);
    payload = store->GetPagePayload(copy, length);
    EXPECT_EQ(payload[0], 'X');
    EXPECT_EQ(payload[2], 'C');
    // Page 12345 is past the store's 3072 pages.
    EXPECT_EQ(store->UpdatePage(12345, &setter, 1, 0), -1);
}

TEST_F(PageStoreTest, ErasingABlockWithLiveRecordsIsRefused)
{
    // 43333 bytes pad to 43336; with trailer and header the record is 43344 bytes, or 339 pages,
    // so three fit in a 1024-page block and a fourth does not.
    std::vector<uint8_t> big(130000 / 3, 0x5A);
    // Three records per block; fill all three blocks.
    int pages = 0;
    for (int i = 0; i < 9; ++i) {
        pages = store->AppendPage(big.data(), big.size());
        ASSERT_GE(pages, 0) << i;
    }
    EXPECT_EQ(store->GetCurrentBlock(), 2);
    // Wrapping into block 0 needs it erased, but its records are live.
    EXPECT_EQ(store->AppendPage(big.data(), big.size()), -1);
    // After deleting block 0's records the append succeeds there.
    for (int p = 0; p < 1024; ++p) {
        if (store->GetPageRecord(p) != nullptr) {
            ASSERT_TRUE(store->DeletePage(p));
        }
    }
    EXPECT_EQ(store->GetReadBlock(), 1);
    // Block 0 is erased and reused from page 0, and block 2, no longer current, gets 0xEE.
    EXPECT_EQ(store->AppendPage(big.data(), big.size()), 0);
    EXPECT_EQ(store->GetCurrentBlock(), 0);
    EXPECT_EQ(Block(2)[0], 0xEE);
}

class RecordingCollector : public CFlashPageDataMemory::CGarbageCollector {
public:
    bool ShouldMove(int page, const uint8_t*) override
    {
        asked.push_back(page);
        return page != skip;
    }
    bool OnMoved(int newPage, const uint8_t* newPayload, int oldPage) override
    {
        moves.push_back({oldPage, newPage});
        firstBytes.push_back(newPayload[0]);
        return !refuse;
    }
    void OnMovesDone() override { ++done; }

    int skip = -1;
    bool refuse = false;
    std::vector<int> asked;
    std::vector<std::pair<int, int>> moves;
    std::vector<uint8_t> firstBytes;
    int done = 0;
};

TEST_F(PageStoreTest, GarbageCollectionMovesLiveRecordsOfTheEmptiestBlock)
{
    RecordingCollector collector;
    store->SetGarbageCollector(&collector);
    std::vector<uint8_t> big(130000 / 3, 0);
    std::vector<int> pages;
    for (int i = 0; i < 7; ++i) {
        big[0] = static_cast<uint8_t>(i);
        pages.push_back(store->AppendPage(big.data(), big.size()));
        ASSERT_GE(pages.back(), 0);
    }
    ASSERT_EQ(store->GetCurrentBlock(), 2);
    // Block 0 keeps record 1 only; block 1 keeps all three.
    ASSERT_TRUE(store->DeletePage(pages[0]));
    ASSERT_TRUE(store->DeletePage(pages[2]));
    ASSERT_EQ(store->GetReadBlock(), 0);
    collector.skip = -1;
    // The collector is asked about record 1, moves it and is told once that the moves are done.
    // Block 0 is then erased, with all 1024 of its pages free, and the read block advances to 1.
    ASSERT_TRUE(store->CollectGarbage());
    ASSERT_EQ(collector.moves.size(), 1u);
    EXPECT_EQ(collector.moves[0].first, pages[1]);
    EXPECT_EQ(collector.firstBytes[0], 1);
    EXPECT_EQ(collector.done, 1);
    EXPECT_EQ(store->GetPageRecord(pages[1]), nullptr);
    EXPECT_EQ(store->GetReadBlock(), 1);
    EXPECT_EQ(store->GetFreePages(0), 1024);
    // Every record but the moved one still reads back.
    size_t length = 0;
    EXPECT_EQ(store->GetPagePayload(collector.moves[0].second, length)[0], 1);
}

TEST_F(PageStoreTest, ARecordTheCollectorDeclinesIsDroppedNotMoved)
{
    RecordingCollector collector;
    store->SetGarbageCollector(&collector);
    std::vector<uint8_t> big(130000 / 3, 0);
    std::vector<int> pages;
    for (int i = 0; i < 7; ++i) {
        pages.push_back(store->AppendPage(big.data(), big.size()));
        ASSERT_GE(pages.back(), 0);
    }
    ASSERT_TRUE(store->DeletePage(pages[0]));
    ASSERT_TRUE(store->DeletePage(pages[2]));
    // ShouldMove declines pages[1], so neither OnMoved nor OnMovesDone is called. The record is
    // still gone once block 0 is reclaimed, while the records in block 1 remain.
    collector.skip = pages[1];
    ASSERT_TRUE(store->CollectGarbage());
    EXPECT_EQ(collector.asked, (std::vector<int>{pages[1]}));
    EXPECT_TRUE(collector.moves.empty());
    EXPECT_EQ(collector.done, 0);
    EXPECT_EQ(store->GetPageRecord(pages[1]), nullptr);
    EXPECT_EQ(store->GetFreePages(0), 1024);
    EXPECT_NE(store->GetPageRecord(pages[3]), nullptr);
}

TEST_F(PageStoreTest, NothingToCollectWhenFlashAheadIsPlenty)
{
    // Eight blocks from block 40 hold two small records; with this much flash ahead,
    // CollectGarbage returns true without consulting the collector.
    CFlashPageDataMemory large(*emu, 40, 8 * kBlock);
    large.Mount();
    const std::array<uint8_t, 4> data{1, 2, 3, 4};
    const int p0 = large.AppendPage(data.data(), data.size());
    ASSERT_GE(large.AppendPage(data.data(), data.size()), 0);
    ASSERT_TRUE(large.DeletePage(p0));
    RecordingCollector collector;
    large.SetGarbageCollector(&collector);
    EXPECT_TRUE(large.CollectGarbage());
    EXPECT_TRUE(collector.asked.empty());
}

TEST_F(PageStoreTest, MountRebuildsFreeCountsAndReadPosition)
{
    std::vector<uint8_t> data(300, 7);
    const int p0 = store->AppendPage(data.data(), data.size());
    const int p1 = store->AppendPage(data.data(), data.size());
    ASSERT_TRUE(store->DeletePage(p0));
    CFlashPageDataMemory again(*emu, 32, 3 * kBlock);
    // Mounting a second store over the same blocks scans them: only p1's 3 pages count as used,
    // and p1 is both the read position and the last record.
    again.Mount();
    EXPECT_EQ(again.GetFreePages(0), 1024 - 3);
    EXPECT_EQ(again.PageOf(again.GetReadPosition()), p1);
    EXPECT_EQ(again.PageOf(again.GetLastRecord()), p1);
    // 300 bytes make length 304 and a 308-byte record over 3 pages, so the append lands at p1 + 3.
    EXPECT_EQ(again.AppendPage(data.data(), data.size()), p1 + 3);
}

} // namespace

namespace {

TEST(PageStoreCollection, EmptiestBlockIsErasedAndTakesTheReadBlocksSurvivors)
{
    auto emu = std::make_unique<CEmuFlashMemory>();
    CFlashMemory flash(*emu);
    // Four blocks from block 60; ten records of 339 pages each fill blocks 0..2 and put one record
    // in block 3.
    CFlashPageDataMemory store(*emu, 60, 4 * kBlock);
    store.Mount();
    RecordingCollector collector;
    store.SetGarbageCollector(&collector);
    std::vector<uint8_t> big(130000 / 3, 0);
    std::vector<int> pages;
    for (int i = 0; i < 10; ++i) {
        big[0] = static_cast<uint8_t>(i);
        pages.push_back(store.AppendPage(big.data(), big.size()));
        ASSERT_GE(pages.back(), 0);
    }
    ASSERT_EQ(store.GetCurrentBlock(), 3);
    // Block 0 keeps records 1 and 2; block 1 is emptied; block 2 stays full.
    ASSERT_TRUE(store.DeletePage(pages[0]));
    for (int i = 3; i < 6; ++i) {
        ASSERT_TRUE(store.DeletePage(pages[static_cast<size_t>(i)]));
    }
    ASSERT_EQ(store.GetReadBlock(), 0);
    // Block 1, with no live records, is reclaimed instead of block 0. Block 0's survivors,
    // pages[1] and pages[2], move into it from page 1024, and OnMovesDone is not called in this
    // case.
    ASSERT_TRUE(store.CollectGarbage());
    // Block 1 was the victim: erased and filled with block 0's survivors.
    ASSERT_EQ(collector.moves.size(), 2u);
    EXPECT_EQ(collector.moves[0].first, pages[1]);
    EXPECT_EQ(collector.moves[0].second, 1024);
    EXPECT_EQ(collector.firstBytes[0], 1);
    EXPECT_EQ(collector.firstBytes[1], 2);
    EXPECT_EQ(collector.done, 0);
    const uint8_t* block1 = flash.GetBlockAddress(61);
    EXPECT_EQ(block1[0], 0xEE);  // holds records, but is not the current block
    EXPECT_EQ(store.GetPageRecord(pages[1]), nullptr);
    EXPECT_EQ(store.GetReadBlock(), 1);
    EXPECT_EQ(store.GetCurrentBlock(), 3);
    size_t length = 0;
    EXPECT_EQ(store.GetPagePayload(collector.moves[1].second, length)[0], 2);
}

TEST_F(PageStoreTest, RefusedMoveEndsTheCollectionWithFalse)
{
    RecordingCollector collector;
    collector.refuse = true;
    store->SetGarbageCollector(&collector);
    std::vector<uint8_t> big(130000 / 3, 0);
    std::vector<int> pages;
    for (int i = 0; i < 7; ++i) {
        pages.push_back(store->AppendPage(big.data(), big.size()));
    }
    ASSERT_TRUE(store->DeletePage(pages[0]));
    // OnMoved returning false ends the collection with false, and the record at pages[1] is still
    // found at its old page.
    EXPECT_FALSE(store->CollectGarbage());
    EXPECT_NE(store->GetPageRecord(pages[1]), nullptr);
}

} // namespace
