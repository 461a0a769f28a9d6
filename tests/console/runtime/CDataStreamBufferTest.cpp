/*
 * Tests for a byte stream over a memory block that is either owned and grown by the stream or
 * supplied by the caller with a fixed size. Reads and writes report short counts or negative
 * codes. The Exact variants record failure in a result that stays set, and the growth rule is
 * checked case by case.
 */
#include "console/runtime/CDataStreamBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

TEST(CDataStreamBufferTest, GrowsInWholeUnitsAndKeepsBytes)
{
    // The stream grows in units of 1024. One byte fits the first unit; the 1024-byte block then
    // needs 1025, and doubling 1024 gives 2048.
    CDataStreamBuffer stream(1024);
    ASSERT_TRUE(stream.BeginWrite());
    const std::uint8_t first = 0x5A;
    EXPECT_EQ(stream.Write(&first, 1), 1);
    EXPECT_EQ(stream.GetCapacity(), 1024u);
    std::vector<std::uint8_t> block(1024, 0x11);
    EXPECT_EQ(stream.Write(block.data(), 1024), 1024);
    EXPECT_EQ(stream.GetCapacity(), 2048u);
    EXPECT_EQ(stream.GetData()[0], 0x5A);
    EXPECT_EQ(stream.GetData()[1024], 0x11);
    EXPECT_EQ(stream.GetSize(), 1025u);

    // Writing inside the data overwrites it: the length stays at 1025 while the position moves to
    // 2.
    ASSERT_TRUE(stream.SeekTo(0));
    const std::uint8_t two[2] = {1, 2};
    EXPECT_EQ(stream.Write(two, 2), 2);
    EXPECT_EQ(stream.GetLength(), 1025u);
    EXPECT_EQ(stream.GetPosition(), 2u);
}

TEST(CDataStreamBufferTest, CallersBufferIsNeverGrown)
{
    std::array<std::uint8_t, 10> bytes{};
    CDataStreamBuffer stream(bytes.data(), 10);
    ASSERT_TRUE(stream.SeekTo(8));
    const std::uint8_t five[5] = {1, 2, 3, 4, 5};
    // From position 8 in a 10-byte caller buffer, only 2 of the 5 bytes fit, and the buffer is not
    // enlarged.
    EXPECT_EQ(stream.Write(five, 5), 2);
    EXPECT_EQ(bytes[9], 2);
    ASSERT_TRUE(stream.SeekTo(8));
    std::uint8_t out[5] = {};
    EXPECT_EQ(stream.Read(out, 5), 2);
    // The read left the position at 10, so an exact write of 1 byte fails and records -2 as the
    // result.
    EXPECT_EQ(stream.WriteExact(five, 1), 0);
    EXPECT_EQ(stream.GetResult(), -2);
}

TEST(CDataStreamBufferTest, SkipMarkAndSeek)
{
    std::array<std::uint8_t, 10> bytes{};
    CDataStreamBuffer stream(bytes.data(), 10);
    // A skip from position 0 that would go before the start is refused.
    EXPECT_FALSE(stream.Skip(-1));
    ASSERT_TRUE(stream.SeekTo(7));
    stream.SetMark();
    ASSERT_TRUE(stream.SeekTo(0));
    stream.SeekToMark();
    EXPECT_EQ(stream.GetPosition(), 7u);
    // A seek past the 10-byte end fails and leaves the position where it was.
    EXPECT_FALSE(stream.SeekTo(11));
    EXPECT_EQ(stream.GetPosition(), 7u);
}

TEST(CDataStreamBufferTest, WithoutMemoryReadAndWriteFailWithoutTouchingTheResult)
{
    CDataStreamBuffer stream;
    std::uint8_t b = 0;
    // Without memory, a plain Read answers -1 and a Write answers -2 without recording a result.
    // Only ReadExact records its failure.
    EXPECT_EQ(stream.Read(&b, 1), -1);
    EXPECT_EQ(stream.Write(&b, 1), -2);
    EXPECT_TRUE(stream.IsSuccess());
    EXPECT_EQ(stream.ReadExact(&b, 1), 0);
    EXPECT_EQ(stream.GetResult(), -1);
    EXPECT_TRUE(stream.OpenRead());
}

// Growth at least doubles the block, so a long body written in small pieces
// is copied over a few times; a write larger than that takes whole units.
TEST(CDataStreamBufferTest, GrowthDoublesOrTakesTheUnitsAWriteNeeds)
{
    struct SCase {
        std::uint32_t piece;
        std::uint32_t pieces;
        std::uint32_t capacity;
    };
    // The capacity starts at one 16-byte unit. Seventeen single bytes double it to 32. A single
    // write of 40 bytes is more than double 16, so it takes the 3 units it needs, 48. A second
    // 40-byte write needs 80, and doubling 48 gives 96.
    const SCase cases[] = {
        {1, 16, 16},   // fits the first unit
        {1, 17, 32},   // one byte over: doubled
        {1, 100, 128}, // 16, 32, 64, 128
        {40, 1, 48},   // more than double at once: the units it needs
        {40, 2, 96},   // 48 doubled
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.piece * c.pieces);
        CDataStreamBuffer stream(16);
        ASSERT_TRUE(stream.BeginWrite());
        std::vector<std::uint8_t> expected;
        for (std::uint32_t n = 0; n < c.pieces; ++n) {
            const std::vector<std::uint8_t> piece(c.piece, static_cast<std::uint8_t>(n + 1));
            ASSERT_EQ(stream.Write(piece.data(), static_cast<std::int32_t>(c.piece)), static_cast<std::int32_t>(c.piece));
            expected.insert(expected.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(stream.GetCapacity(), c.capacity);
        EXPECT_EQ(stream.GetCapacity() % 16, 0u) << "whole units";
        EXPECT_EQ(std::vector<std::uint8_t>(stream.GetData(), stream.GetData() + stream.GetLength()), expected);
    }
}

TEST(CDataStreamBufferTest, CloseFreesTheOwnedBlock)
{
    CDataStreamBuffer stream(16);
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(stream.WriteU32BE(0x01020304));
    // Close frees the owned block, so reads fail. A new BeginWrite allocates one unit again and
    // owns it.
    stream.Close();
    std::uint8_t b = 0;
    EXPECT_EQ(stream.Read(&b, 1), -1);
    ASSERT_TRUE(stream.BeginWrite());
    EXPECT_EQ(stream.GetCapacity(), 16u);
    EXPECT_TRUE(stream.OwnsBlock());
}

TEST(CDataStreamBufferTest, WritersProduceExactBytes)
{
    CDataStreamBuffer stream(8);
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(stream.WriteU32BE(0x01020304));
    ASSERT_TRUE(stream.WriteU32LE(0x01020304));
    ASSERT_TRUE(stream.WriteU16BE(0xA1B2));
    ASSERT_TRUE(stream.WriteU16LE(0xA1B2));
    ASSERT_TRUE(stream.WriteU8(0x7F));
    // The first 4 bytes are big-endian and the next 4 little-endian, followed by two 16-bit words
    // in the same two orders and one single byte.
    const std::vector<std::uint8_t> expected = {1, 2, 3, 4, 4, 3, 2, 1, 0xA1, 0xB2, 0xB2, 0xA1, 0x7F};
    ASSERT_EQ(stream.GetSize(), expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize()), expected);
    ASSERT_TRUE(stream.SeekTo(0));
    std::uint32_t be = 0;
    EXPECT_TRUE(stream.ReadU32BE(be));
    EXPECT_EQ(be, 0x01020304u);
}

} // namespace
