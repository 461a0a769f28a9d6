/*
 * Tests for the stream types: a table over fixed bytes, a script over bytes with no known end, a
 * window (sub-stream) onto another stream, and the zero and null streams. Short exact reads set a
 * result that stays failed until ClearResult. StreamAtEnd reads a word and treats zero or a failed
 * read as the end. A sub-stream keeps its result in its inner stream.
 */
#include "console/runtime/CDataStream.h"
#include "console/runtime/CDataStreamBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

TEST(CDataStreamTest, ShortReadExactRecordsMinusOneUntilCleared)
{
    const std::uint8_t bytes[3] = {1, 2, 3};
    CDataStreamTable table(bytes, 3);
    std::uint8_t out[4] = {};
    // Four bytes are asked of three: ReadExact answers 0 and sets the result to -1.
    EXPECT_EQ(table.ReadExact(out, 4), 0);
    EXPECT_EQ(table.GetResult(), -1);
    EXPECT_FALSE(table.IsSuccess());
    EXPECT_TRUE(table.IsFailure());
    EXPECT_TRUE(table.ClearResult());
    EXPECT_TRUE(table.IsSuccess());
}

TEST(CDataStreamTest, FailureStaysUntilCleared)
{
    const std::uint8_t bytes[2] = {1, 2};
    CDataStreamTable table(bytes, 2);
    std::uint8_t out[4] = {};
    EXPECT_EQ(table.ReadExact(out, 4), 0);
    ASSERT_TRUE(table.SeekTo(0));
    // A later read that succeeds does not clear the earlier failure. Only ClearResult does.
    EXPECT_EQ(table.ReadExact(out, 1), 1);
    EXPECT_EQ(table.GetResult(), -1);
}

TEST(CDataStreamTest, ScriptOverNullIsAtEndAtOnce)
{
    CDataStreamScript script(nullptr);
    EXPECT_TRUE(StreamAtEnd(script));
    EXPECT_TRUE(script.IsSuccess());
}

TEST(CDataStreamTest, StreamAtEndGivesBackANonZeroWord)
{
    // StreamAtEnd reads one 32-bit word. A non-zero word is not the end, and the stream is rewound
    // to where it was, position 0. After 0x1234 is read, the next word is zero, so the end is
    // reported and the position moves on to 8.
    const std::uint8_t bytes[8] = {0x34, 0x12, 0, 0, 0, 0, 0, 0};
    CDataStreamTable table(bytes, 8);
    EXPECT_FALSE(StreamAtEnd(table));
    EXPECT_EQ(table.GetPosition(), 0u);
    std::uint32_t word = 0;
    ASSERT_TRUE(table.ReadU32LE(word));
    EXPECT_EQ(word, 0x1234u);
    EXPECT_TRUE(StreamAtEnd(table));
    EXPECT_EQ(table.GetPosition(), 8u);
    // At the end a failed read counts as the end.
    EXPECT_TRUE(StreamAtEnd(table));
}

TEST(CDataStreamTest, TableBoundsAndUnboundedTable)
{
    std::array<std::uint8_t, 8> bytes{};
    CDataStreamTable table(bytes.data(), 8);
    ASSERT_TRUE(table.SeekTo(8));
    std::uint8_t out[2] = {};
    EXPECT_EQ(table.Read(out, 2), 0);
    EXPECT_TRUE(table.SeekTo(8));
    EXPECT_FALSE(table.SeekTo(9));
    EXPECT_EQ(table.GetPosition(), 8u);

    // A size of 0 means the table has no bound: any seek is accepted, and the size stays 0.
    CDataStreamTable unbounded(bytes.data(), 0);
    EXPECT_TRUE(unbounded.SeekTo(100000));
    EXPECT_TRUE(unbounded.SeekTo(4));
    EXPECT_EQ(unbounded.GetSize(), 0u);
}

TEST(CDataStreamTest, TableSkipBeforeStartFailsEvenWhenUnbounded)
{
    const std::uint8_t bytes[4] = {};
    CDataStreamTable unbounded(bytes, 0);
    // A skip before the start fails even without a bound, because it would go below position 0.
    EXPECT_FALSE(unbounded.Skip(-1));
    EXPECT_EQ(unbounded.GetPosition(), 0u);
    CDataStreamTable bounded(bytes, 4);
    EXPECT_TRUE(bounded.Skip(3));
    // From position 3 in 4 bytes, a skip of 2 would reach 5, past the end, and is refused.
    EXPECT_FALSE(bounded.Skip(2));
    EXPECT_TRUE(bounded.Skip(-3));
}

TEST(CDataStreamTest, TableOpenReadRewinds)
{
    const std::uint8_t bytes[4] = {7, 8, 9, 10};
    CDataStreamTable table(bytes, 4);
    EXPECT_EQ(table.ReadByte(), 7);
    // OpenRead puts the position back to 0 and keeps the size.
    EXPECT_TRUE(table.OpenRead());
    EXPECT_EQ(table.ReadByte(), 7);
    EXPECT_EQ(table.GetSize(), 4u);
}

TEST(CDataStreamTest, NullTableReadsNothing)
{
    CDataStreamTable table(nullptr, 4);
    std::uint8_t out[2] = {};
    // A table with no bytes reads nothing, whatever its stated size.
    EXPECT_EQ(table.Read(out, 2), 0);
}

TEST(CDataStreamTest, ReadByteOnExhaustedStreamAnswersMinusOneAndRecordsNothing)
{
    const std::uint8_t bytes[1] = {0xFF};
    CDataStreamTable table(bytes, 1);
    // ReadByte answers 0 to 255 for a byte, and -1 at the end without setting the result.
    EXPECT_EQ(table.ReadByte(), 255);
    EXPECT_EQ(table.ReadByte(), -1);
    EXPECT_TRUE(table.IsSuccess());
}

TEST(CDataStreamTest, SubStreamWindowsTheInnerStream)
{
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    CDataStreamTable table(bytes.data(), 32);
    ASSERT_TRUE(table.SeekTo(4));
    // The sub-stream starts at the inner position, 4, and reads at most 10 bytes, so it yields
    // bytes 4 to 13. Its positions map to the inner stream's, offset by 4: seeking to 2 moves the
    // table to 6. After one byte it stands at 3, so skipping 8 would pass 10 and fails, while
    // skipping 7 lands on 10.
    CDataStreamSub sub(table);
    sub.SetLength(10);
    EXPECT_EQ(sub.GetSize(), 10u);
    EXPECT_FALSE(sub.Skip(-1));
    EXPECT_EQ(table.GetPosition(), 4u);

    std::array<std::uint8_t, 20> out{};
    EXPECT_EQ(sub.Read(out.data(), 20), 10);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[9], 13);
    EXPECT_EQ(sub.Read(out.data(), 1), 0);

    EXPECT_TRUE(sub.SeekTo(2));
    EXPECT_EQ(table.GetPosition(), 6u);
    EXPECT_EQ(sub.ReadByte(), 6);
    EXPECT_FALSE(sub.SeekTo(11));
    EXPECT_FALSE(sub.Skip(8));
    EXPECT_TRUE(sub.Skip(7));
    EXPECT_EQ(sub.GetPosition(), 10u);
}

TEST(CDataStreamTest, SubStreamResultLivesInTheInnerStream)
{
    const std::uint8_t bytes[4] = {};
    CDataStreamTable table(bytes, 4);
    CDataStreamSub sub(table);
    sub.SetLength(2);
    std::uint8_t out[4] = {};
    // The sub-stream's short read records -1 in the table itself, and clearing it there makes the
    // sub-stream successful again.
    EXPECT_EQ(sub.ReadExact(out, 4), 0);
    EXPECT_EQ(table.GetResult(), -1);
    EXPECT_TRUE(table.ClearResult());
    EXPECT_TRUE(sub.IsSuccess());
    // SetResult answers false for a failing code, and the code can be read back through the
    // sub-stream.
    EXPECT_FALSE(table.SetResult(-7));
    EXPECT_EQ(sub.GetResult(), -7);
}

TEST(CDataStreamTest, ZeroAndNullStreams)
{
    // GetZeroStream hands out one shared instance, which fills every read with zeros and refuses
    // OpenRead.
    CDataStreamZero& zero = GetZeroStream();
    std::array<std::uint8_t, 5> out{1, 1, 1, 1, 1};
    EXPECT_EQ(zero.Read(out.data(), 5), 5);
    EXPECT_EQ(out, (std::array<std::uint8_t, 5>{}));
    EXPECT_FALSE(zero.OpenRead());
    EXPECT_EQ(&zero, &GetZeroStream());

    CDataStreamNull null;
    EXPECT_EQ(null.Read(out.data(), 5), 0);
    EXPECT_TRUE(StreamAtEnd(null));
}

TEST(CDataStreamTest, FixedOrderReadersDecodeExactBytes)
{
    // The bytes FE FF FF FF, read as signed little-endian, give -2. After 16 bytes, a further
    // 4-byte read fails, zeroes its output and records -1.
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04,
                                  0xFE, 0xFF, 0xFF, 0xFF, 0xAB, 0xCD, 0xAB, 0xCD};
    CDataStreamTable table(bytes, sizeof bytes);
    std::uint32_t le = 0, be = 0;
    std::int32_t s = 0;
    std::uint16_t le16 = 0, be16 = 0;
    EXPECT_TRUE(table.ReadU32LE(le));
    EXPECT_TRUE(table.ReadU32BE(be));
    EXPECT_TRUE(table.ReadS32LE(s));
    EXPECT_TRUE(table.ReadU16LE(le16));
    EXPECT_TRUE(table.ReadU16BE(be16));
    EXPECT_EQ(le, 0x04030201u);
    EXPECT_EQ(be, 0x01020304u);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(le16, 0xCDABu);
    EXPECT_EQ(be16, 0xABCDu);
    EXPECT_FALSE(table.ReadU32LE(le));
    EXPECT_EQ(le, 0u);
    EXPECT_EQ(table.GetResult(), -1);
}

TEST(CDataStreamTest, RemainingBytesAreKnownOnlyWhereTheEndIs)
{
    std::array<std::uint8_t, 10> bytes{};
    CDataStreamTable table(bytes.data(), 10);
    ASSERT_TRUE(table.SeekTo(7));
    EXPECT_EQ(table.GetRemaining(), 3);
    CDataStreamSub sub(table);
    sub.SetLength(2);
    std::uint8_t out = 0;
    EXPECT_EQ(sub.Read(&out, 1), 1);
    EXPECT_EQ(sub.GetRemaining(), 1);
    // A script and the zero stream have no known end, so the remaining count is -1.
    EXPECT_EQ(CDataStreamScript(bytes.data()).GetRemaining(), -1) << "an unbounded table";
    EXPECT_EQ(GetZeroStream().GetRemaining(), -1);

    CDataStreamBuffer buffer(bytes.data(), 10);
    ASSERT_TRUE(buffer.SeekTo(10));
    EXPECT_EQ(buffer.GetRemaining(), 0);
    CDataStreamBuffer grown;
    ASSERT_TRUE(grown.BeginWrite());
    EXPECT_TRUE(grown.WriteU32BE(1));
    ASSERT_TRUE(grown.SeekTo(1));
    // A grown buffer counts what was written, 4 bytes, not its 16-byte unit, so from position 1
    // there remain 3.
    EXPECT_EQ(grown.GetRemaining(), 3) << "what was written, not the block's capacity";
}

} // namespace
