/*
 * These tests cover the packet list format. A writer appends timestamped packets into a buffer the
 * caller supplies, behind a 4-byte count; each packet has a 10-byte header followed by its data. A
 * reader walks the list back packet by packet. On a damaged list, every view the reader hands out
 * stays inside the input, and Damaged reports true.
 */
#include "platform/MidiPacketList.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using platform::MidiPacketListReader;
using platform::MidiPacketListWriter;
using platform::MidiPacketView;

TEST(MidiPacketList, WritesAndReadsPacketsBackToBack)
{
    std::array<std::uint8_t, 64> buffer{};
    MidiPacketListWriter writer(buffer);
    const std::vector<std::uint8_t> a{0x90, 0x3C, 0x40};
    const std::vector<std::uint8_t> b{0xF8};
    ASSERT_TRUE(writer.Add(7, a));
    ASSERT_TRUE(writer.Add(9, b));
    EXPECT_EQ(writer.Count(), 2u);
    // 4-byte count, then (8 + 2 + 3) and (8 + 2 + 1) bytes.
    EXPECT_EQ(writer.Bytes().size(), 4u + 13u + 11u);

    MidiPacketListReader reader(writer.Bytes());
    MidiPacketView p;
    ASSERT_TRUE(reader.Next(p));
    EXPECT_EQ(p.timeStamp, 7u);
    EXPECT_EQ(std::vector<std::uint8_t>(p.bytes.begin(), p.bytes.end()), a);
    ASSERT_TRUE(reader.Next(p));
    EXPECT_EQ(p.timeStamp, 9u);
    EXPECT_EQ(std::vector<std::uint8_t>(p.bytes.begin(), p.bytes.end()), b);
    EXPECT_FALSE(reader.Next(p));
    EXPECT_FALSE(reader.Damaged());
    // What the destination receives: the packets' bytes, not their headers.
    EXPECT_EQ(platform::MidiPacketListDataSize(writer.Bytes()), 4u);
}

TEST(MidiPacketList, RefusesAPacketThatDoesNotFit)
{
    // 18 bytes: the count, one header and 4 data bytes fill the buffer exactly, so a further
    // 1-byte packet, needing 11, is refused.
    std::array<std::uint8_t, 4 + 10 + 4> buffer{};
    MidiPacketListWriter writer(buffer);
    const std::array<std::uint8_t, 4> four{1, 2, 3, 4};
    const std::array<std::uint8_t, 1> one{5};
    ASSERT_TRUE(writer.Add(0, four));
    EXPECT_FALSE(writer.Add(0, one));
    EXPECT_EQ(writer.Count(), 1u);
    // Init resets the writer to an empty list holding only its count.
    ASSERT_TRUE(writer.Init());
    EXPECT_EQ(writer.Count(), 0u);
    EXPECT_EQ(writer.Bytes().size(), 4u);
}

TEST(MidiPacketList, DamagedListsStopCleanly)
{
    std::array<std::uint8_t, 32> buffer{};
    MidiPacketListWriter writer(buffer);
    const std::array<std::uint8_t, 3> bytes{0x90, 0x3C, 0x40};
    ASSERT_TRUE(writer.Add(0, bytes));
    std::vector<std::uint8_t> list(writer.Bytes().begin(), writer.Bytes().end());

    struct Case {
        const char* what;
        std::vector<std::uint8_t> list;
    };
    std::vector<std::uint8_t> moreCount = list;
    const std::uint32_t two = 2;
    // The count now claims 2 packets while only one is present. It is written in host byte order,
    // as the writer's was.
    std::memcpy(moreCount.data(), &two, sizeof two);
    std::vector<std::uint8_t> longLength = list;
    const std::uint16_t length = 200;
    // Offset 12 is the 2-byte length, right after the count and the first 8 bytes of the packet
    // header. 200 runs past the end.
    std::memcpy(longLength.data() + 12, &length, sizeof length);
    const Case cases[] = {
        {"shorter than the header", {1, 0}},
        {"count beyond the bytes", moreCount},
        {"length beyond the bytes", longLength},
        {"cut inside a packet header", std::vector<std::uint8_t>(list.begin(), list.begin() + 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MidiPacketListReader reader(c.list);
        MidiPacketView p;
        while (reader.Next(p)) {
            // Even on damaged input, each view ends within the list.
            ASSERT_LE(p.bytes.data() + p.bytes.size(), c.list.data() + c.list.size());
        }
        EXPECT_TRUE(reader.Damaged());
        // The data size never exceeds the 3 payload bytes actually present.
        EXPECT_LE(platform::MidiPacketListDataSize(c.list), bytes.size());
    }
}

} // namespace
