/*
 * Tests a save stream that writes into a CProjectBytes buffer and a load stream that reads a fixed
 * run of bytes. The save stream starts at position zero, grows the buffer as it writes, and seeks
 * or skips only within the buffer's current length. It tracks the end of what it wrote apart from
 * the buffer's length, so overwriting an older, longer buffer can still tell where the new data
 * stops.
 */
#include "app/devices/CDataStreamProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies exactly GetLength() bytes, so the comparison does not stop at a zero byte.
std::string Text(const CProjectBytes& data)
{
    return std::string(reinterpret_cast<const char*>(data.GetBuffer()), data.GetLength());
}

TEST(DataStreamProjectSave, WritesFromPositionZeroAndGrowsTheBuffer)
{
    CProjectBytes buffer;
    CDataStreamProjectSave stream(buffer);
    EXPECT_EQ(stream.Write("ABCD", 4), 4);
    EXPECT_EQ(stream.Write("EF", 2), 2);
    EXPECT_EQ(Text(buffer), "ABCDEF");
    EXPECT_EQ(stream.GetPosition(), 6u);
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0);
}

TEST(DataStreamProjectSave, SeeksOnlyWithinTheBufferAndPatchesInPlace)
{
    CProjectBytes buffer;
    CDataStreamProjectSave stream(buffer);
    ASSERT_EQ(stream.Write("SIZE....", 8), 8);
    // Eight bytes are written, so position 8 (the end) is reachable but 9 is not.
    EXPECT_FALSE(stream.SeekTo(9));
    EXPECT_TRUE(stream.SeekTo(8));
    EXPECT_TRUE(stream.SeekTo(4));
    EXPECT_EQ(stream.Write("0008", 4), 4);
    EXPECT_EQ(Text(buffer), "SIZE0008");
    EXPECT_EQ(stream.GetWrittenEnd(), 8u);
    // Skip moves relative to the current position 8: -8 lands on 0, and a further -1 would go
    // before the start.
    EXPECT_TRUE(stream.Skip(-8));
    EXPECT_FALSE(stream.Skip(-1));
    EXPECT_FALSE(stream.Skip(9));
    EXPECT_TRUE(stream.Skip(8));
    EXPECT_EQ(stream.GetPosition(), 8u);
}

TEST(DataStreamProjectSave, OverwritingAnOldBufferKeepsItsLengthButKnowsWhereTheWriteEnded)
{
    CProjectBytes buffer;
    ASSERT_TRUE(buffer.Append({reinterpret_cast<const std::uint8_t*>("0123456789"), 10}));
    CDataStreamProjectSave stream(buffer);
    ASSERT_EQ(stream.Write("ab", 2), 2);
    EXPECT_EQ(Text(buffer), "ab23456789");
    // The written end is 2 while the buffer keeps its old length of 10.
    EXPECT_EQ(stream.GetWrittenEnd(), 2u);
    EXPECT_TRUE(stream.SeekTo(10)); // within the old length
}

TEST(DataStreamProjectSave, EmptyOrNegativeWritesWriteNothing)
{
    CProjectBytes buffer;
    CDataStreamProjectSave stream(buffer);
    EXPECT_EQ(stream.Write("x", 0), 0);
    EXPECT_EQ(stream.Write("x", -3), 0);
    EXPECT_EQ(stream.Write(nullptr, 4), 0);
    EXPECT_EQ(buffer.GetLength(), 0u);
}

TEST(DataStreamProjectSave, GrowingKeepsWhatWasWrittenAndEndsWhereTheWriteEnded)
{
    CProjectBytes buffer;
    CDataStreamProjectSave stream(buffer);
    std::string written;
    // Three hundred small writes force the buffer to grow several times, and the earlier bytes
    // must survive each growth.
    for (int n = 0; n < 300; ++n) {
        const std::string part = std::to_string(n) + ",";
        ASSERT_EQ(stream.Write(part.data(), static_cast<std::int32_t>(part.size())), static_cast<std::int32_t>(part.size()));
        written += part;
    }
    EXPECT_EQ(Text(buffer), written);
    EXPECT_GE(buffer.GetCapacity(), buffer.GetLength());
    ASSERT_TRUE(stream.SeekTo(2));
    ASSERT_EQ(stream.Write("**", 2), 2);
    written.replace(2, 2, "**");
    EXPECT_EQ(Text(buffer), written);
    // Patching at position 2 leaves the written end at the end of the longest write, not at 4.
    EXPECT_EQ(stream.GetWrittenEnd(), written.size());
}

TEST(DataStreamProjectLoad, ReadsTheBytesItIsGivenAndWritesNothing)
{
    const char bytes[] = "XNPJdata";
    CDataStreamProjectLoad stream(bytes, 8);
    EXPECT_TRUE(stream.OpenRead());
    EXPECT_EQ(stream.GetSize(), 8u);
    char tag[4] = {};
    EXPECT_TRUE(stream.ReadAll(tag, 4));
    EXPECT_EQ(std::memcmp(tag, "XNPJ", 4), 0);
    EXPECT_TRUE(stream.Skip(2));
    char rest[4] = {};
    // Eight bytes minus 4 read and 2 skipped leaves 2, so Read returns 2.
    EXPECT_EQ(stream.Read(rest, 4), 2);
    EXPECT_EQ(std::memcmp(rest, "ta", 2), 0);
    EXPECT_EQ(stream.Write("zz", 2), 0);
    std::uint32_t value = 0;
    EXPECT_FALSE(stream.ReadU32BE(value)); // nothing left: a short read fails cleanly
    EXPECT_EQ(stream.GetResult(), -1);
}

} // namespace
