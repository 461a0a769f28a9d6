/*
 * Checks the read-only data streams: one over a fixed byte table, one from an unbounded script
 * pointer, one over a variable-length buffer, and a null stream. Reads are cut at the stream's
 * limit. ReadAll records a failure result of -1 that stays until ClearResult. Seeks past the limit
 * fail without moving. Any write of data fails with -2, while empty writes succeed.
 */
#include "framework/LDataStream.h"

#include "framework/LVariData.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Each byte equals its index, so a value read back shows the position it came from.
const std::array<uint8_t, 12> kBytes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

TEST(LDataStreamTest, TableLimitShortensReadsAndReadAllFailsSticky)
{
    // A limit of 10 hides the last two of the twelve bytes.
    LDataStreamTable stream(kBytes.data(), 10);
    ASSERT_TRUE(stream.OpenRead());
    ASSERT_TRUE(stream.SeekTo(8));
    uint8_t out[5] = {};
    // From position 8 only bytes 8 and 9 lie inside the limit, so asking for 5 gives 2.
    EXPECT_EQ(stream.Read(out, 5), 2u);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], 9);
    ASSERT_TRUE(stream.SeekTo(8));
    EXPECT_FALSE(stream.ReadAll(out, 5));
    EXPECT_EQ(stream.GetResult(), -1);
    // The failure stays for later calls, successful ones included.
    ASSERT_TRUE(stream.SeekTo(0));
    EXPECT_TRUE(stream.ReadAll(out, 1));
    EXPECT_EQ(stream.GetResult(), -1);
    EXPECT_TRUE(stream.IsFailure());
    EXPECT_TRUE(stream.ClearResult());
    EXPECT_TRUE(stream.IsSuccess());
}

TEST(LDataStreamTest, TableSeeksWithinItsLimit)
{
    LDataStreamTable stream(kBytes.data(), 10);
    EXPECT_EQ(stream.GetSize(), 10u);
    // Seeking to exactly the limit is allowed; one past it is not.
    EXPECT_TRUE(stream.SeekTo(10));
    EXPECT_FALSE(stream.SeekTo(11));
    EXPECT_TRUE(stream.SeekTo(4));
    EXPECT_TRUE(stream.Skip(3));
    EXPECT_EQ(stream.GetPosition(), 7u);
    // From 7, skipping back 8 would go below zero, so the skip fails and the position stays.
    EXPECT_FALSE(stream.Skip(-8));
    EXPECT_EQ(stream.GetPosition(), 7u);
    uint8_t b = 0;
    EXPECT_TRUE(stream.ReadAll(&b, 1));
    EXPECT_EQ(b, 7);
}

TEST(LDataStreamTest, ScriptHasNoLimitAndNullStartReadsNothing)
{
    LDataStreamScript script(kBytes.data());
    // A script reports size 0 yet reads whatever follows its start, here all twelve bytes.
    EXPECT_EQ(script.GetSize(), 0u);
    uint8_t out[12] = {};
    EXPECT_EQ(script.Read(out, 12), 12u);
    EXPECT_EQ(out[11], 11);
    LDataStreamTable none(nullptr, 0);
    EXPECT_EQ(none.Read(out, 4), 0u);
}

TEST(LDataStreamTest, VariDataStreamReadsUpToTheLength)
{
    LVariData data;
    data.Append(kBytes.data(), 6);
    LDataStreamVariData stream(data);
    EXPECT_EQ(stream.GetSize(), 6u);
    uint8_t out[8] = {};
    ASSERT_TRUE(stream.SeekTo(4));
    // From 4 in a 6-byte buffer only 2 bytes remain, and out[1] is 5, the second of them.
    EXPECT_EQ(stream.Read(out, 8), 2u);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(stream.Read(out, 1), 0u);
    EXPECT_FALSE(stream.SeekTo(7));
    EXPECT_TRUE(stream.SeekTo(6));
    // OpenRead goes back to the start: after the seek to 6, a full six-byte read still succeeds.
    ASSERT_TRUE(stream.OpenRead());
    EXPECT_TRUE(stream.ReadAll(out, 6));
    EXPECT_FALSE(stream.ReadAll(out, 1));
    EXPECT_EQ(stream.GetResult(), -1);
}

TEST(LDataStreamTest, NullStreamYieldsZerosAndCountZero)
{
    LDataStreamNull stream;
    EXPECT_FALSE(stream.OpenRead());
    uint8_t out[3] = {7, 7, 7};
    EXPECT_EQ(stream.Read(out, 3), 0u);
    // Although nothing is read, the null stream zeroes the buffer.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_FALSE(stream.ReadAll(out, 1));
    EXPECT_EQ(stream.GetResult(), -1);
    EXPECT_TRUE(stream.SeekTo(1000));
    EXPECT_TRUE(stream.Skip(-5));
    // SharedNullStream returns the same object on each call.
    EXPECT_EQ(&SharedNullStream(), &SharedNullStream());
}

TEST(LDataStreamTest, WritesFailWithMinusTwoExceptEmptyOnes)
{
    LDataStreamTable table(kBytes.data(), 0);
    LVariData data;
    LDataStreamVariData vari(data);
    LDataStreamNull null;
    LDataStream* streams[] = {&table, &vari, &null};
    for (LDataStream* stream : streams) {
        EXPECT_FALSE(stream->OpenWrite());
        // A zero-length write succeeds and leaves the result untouched, while a real write fails
        // with -2.
        EXPECT_TRUE(stream->WriteAll("x", 0));
        EXPECT_TRUE(stream->IsSuccess());
        EXPECT_FALSE(stream->WriteString("abc"));
        EXPECT_EQ(stream->GetResult(), -2);
        EXPECT_TRUE(stream->EndWrite());
    }
}

} // namespace
