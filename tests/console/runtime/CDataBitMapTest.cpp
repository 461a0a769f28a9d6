/*
 * Tests for a bit set held in bytes that the caller either supplies or leaves to the map. The map
 * keeps a count of set bits, updates it through its Set and Reset, and trusts it in Test until
 * Recount is called. A derived class that vetoes odd bits shows that bulk operations go through
 * the overridable Set.
 */
#include "console/runtime/CDataBitMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(CDataBitMapTest, CountsCallerStorage)
{
    // Bits count from the low end of each byte: 0x05 sets bits 0 and 2, and 0x01 in the second
    // byte sets bit 8, so the count is 3.
    std::uint8_t bytes[2] = {0x05, 0x01};
    CDataBitMap map(16, bytes);
    EXPECT_EQ(map.GetSetCount(), 3);
    EXPECT_TRUE(map.Test(0));
    EXPECT_TRUE(map.Test(2));
    EXPECT_TRUE(map.Test(8));
    EXPECT_FALSE(map.Test(1));
}

TEST(CDataBitMapTest, BitsBeyondTheSizeAreNotCounted)
{
    std::uint8_t bytes[2] = {0xFF, 0xFF};
    // Only bits 0 to 9 belong to a 10-bit map, so the six high bits of the second byte are
    // ignored.
    CDataBitMap map(10, bytes);
    EXPECT_EQ(map.GetSetCount(), 10);
    EXPECT_TRUE(map.IsAllSet());
}

TEST(CDataBitMapTest, BitNineIsBitOneOfTheSecondByte)
{
    CDataBitMap map(10, nullptr);
    // With no caller storage the map provides its own bytes: 10 bits round up to 2 bytes.
    EXPECT_EQ(map.GetByteLength(), 2);
    EXPECT_TRUE(map.Set(9));
    EXPECT_EQ(map.GetData()[1], 0x02);
}

TEST(CDataBitMapTest, SetAndResetKeepTheCount)
{
    CDataBitMap map(10, nullptr);
    EXPECT_TRUE(map.Set(3));
    // Setting a bit that is already set succeeds without raising the count. Resetting a clear bit
    // likewise succeeds and leaves the count as it is.
    EXPECT_TRUE(map.Set(3));
    EXPECT_EQ(map.GetSetCount(), 1);
    EXPECT_TRUE(map.Reset(4));
    EXPECT_EQ(map.GetSetCount(), 1);
    EXPECT_TRUE(map.Reset(3));
    EXPECT_EQ(map.GetSetCount(), 0);
    EXPECT_FALSE(map.Set(10));
    EXPECT_FALSE(map.Set(-1));
    EXPECT_FALSE(map.Reset(10));
    EXPECT_FALSE(map.Test(10));
}

TEST(CDataBitMapTest, WithoutDataEverythingIsRefused)
{
    CDataBitMap map;
    EXPECT_FALSE(map.Set(0));
    EXPECT_FALSE(map.Reset(0));
    EXPECT_FALSE(map.Test(0));
    map.ClearAll();
    map.Recount();
    EXPECT_EQ(map.GetSetCount(), 0);
}

TEST(CDataBitMapTest, FindClear)
{
    struct Case {
        std::vector<int> set;
        bool afterHighest;
        int expected;
    };
    // With afterHighest, the search starts just past the highest set bit: {0,5} gives 6. When that
    // bit is the last one, as in {0,7}, the search falls back to the lowest clear bit, 1. A full
    // map answers -1.
    const Case cases[] = {
        {{0, 5}, true, 6}, {{0, 7}, true, 1}, {{0, 1, 2, 3, 4, 5, 6, 7}, true, -1},
        {{0, 5}, false, 1}, {{}, true, 0},    {{1}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CDataBitMap map(8, nullptr);
        for (int i : c.set) {
            ASSERT_TRUE(map.Set(i));
        }
        EXPECT_EQ(map.FindClear(c.afterHighest), c.expected);
    }
}

TEST(CDataBitMapTest, TestTrustsTheCountUntilRecount)
{
    std::uint8_t bytes[1] = {0};
    CDataBitMap map(8, bytes);
    // The count is still 0, so Test answers false without reading the byte until Recount refreshes
    // the count.
    bytes[0] = 0x10; // changed behind the map's back
    EXPECT_FALSE(map.Test(4));
    map.Recount();
    EXPECT_TRUE(map.Test(4));
    EXPECT_EQ(map.GetSetCount(), 1);
}

// A derived set that vetoes odd bits: bulk operations go through its slot.
class EvenOnly : public CDataBitMap {
public:
    using CDataBitMap::CDataBitMap;
    bool Set(std::int32_t i) override { return (i % 2 == 0) && CDataBitMap::Set(i); }
};

TEST(CDataBitMapTest, BulkOperationsGoThroughTheVirtualSlots)
{
    EvenOnly even(8, nullptr);
    // SetAll calls the overridden Set for each bit, so only the 4 even bits of 8 are set.
    even.SetAll();
    EXPECT_EQ(even.GetSetCount(), 4);
    EXPECT_FALSE(even.SetBit(3));

    CDataBitMap all(8, nullptr);
    all.SetAll();
    EvenOnly copy(8, nullptr);
    copy.CopyFrom(all);
    EXPECT_EQ(copy.GetSetCount(), 4);

    CDataBitMap plain(4, nullptr);
    // The other map has 8 bits set, but bits 4 to 7 fall outside this 4-bit map and are refused,
    // which leaves 4.
    plain.CopyFrom(all); // the other's bits past our size are refused
    EXPECT_EQ(plain.GetSetCount(), 4);
}

TEST(CDataBitMapTest, AssignSetsUpAgain)
{
    CDataBitMap map(8, nullptr);
    ASSERT_TRUE(map.Set(1));
    std::uint8_t bytes[1] = {0x03};
    // Assign rebinds the map to the caller's byte and recounts it, dropping the earlier bit.
    // ClearAll then writes into that byte.
    map.Assign(8, bytes);
    EXPECT_EQ(map.GetSetCount(), 2);
    map.ClearAll();
    EXPECT_EQ(bytes[0], 0);
}

} // namespace
