#include "console/link/ConsoleDataSplit.h"

#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sysex;

namespace {

struct Split {
    std::vector<SReceivedParam> params;
    std::int32_t consumed = 0;
};

Split SplitOf(std::int32_t packed, const std::vector<std::uint8_t>& data, const CSysExLiveView& live)
{
    Split s;
    s.consumed = SplitConsoleData(packed, data, live, [&](const SReceivedParam& p) { s.params.push_back(p); });
    return s;
}

prm::Address Id(int block, int index, int sub, int code) { return prm::MakeAddress(block, index, sub, code); }

} // namespace

TEST(ConsoleDataSplit, DeliversParametersAndSkipsFillers)
{
    test::FakeLiveView live;
    // From 04 03 00 08: reserved to 13, code 1 at 14, reserved 15, codes 3, 4, then code 5 (2 bytes).
    const Split s = SplitOf(0x04030008, {0, 0, 0, 0, 0, 0, 0x21, 0, 0x05, 0x06, 0x7F, 0x7F}, live);
    ASSERT_EQ(s.params.size(), 4u);
    EXPECT_EQ(s.params[0].id, Id(4, 3, 0, 1));
    EXPECT_EQ(s.params[0].value, 0x21);
    EXPECT_EQ(s.params[1].id, Id(4, 3, 0, 3));
    EXPECT_EQ(s.params[3].id, Id(4, 3, 0, 5));
    EXPECT_EQ(s.params[3].value, -1);
    EXPECT_EQ(s.consumed, 12);
}

TEST(ConsoleDataSplit, StopsAtAShortParameterAndAtTheEndOfTheMap)
{
    test::FakeLiveView live;
    // A level cut after one byte delivers nothing.
    EXPECT_TRUE(SplitOf(0x04000016, {0x40}, live).params.empty());
    // A data set that starts inside a level skips its second byte.
    const Split mid = SplitOf(0x04000017, {0x00, 0x05}, live);
    ASSERT_EQ(mid.params.size(), 1u);
    EXPECT_EQ(mid.params[0].id, Id(4, 0, 0, 9));
    // Past offset 33 there is nothing until 128.
    EXPECT_EQ(SplitOf(0x0400001E, {0, 0, 0, 0, 0, 0, 0, 0}, live).consumed, 4);
    // The level decodes by type 8: -906 is minus infinity.
    const std::int32_t n = EncodeWireValue(-906, kWireLevel14);
    const Split level = SplitOf(0x04000016, {static_cast<std::uint8_t>(n >> 7), static_cast<std::uint8_t>(n & 0x7F)}, live);
    ASSERT_EQ(level.params.size(), 1u);
    EXPECT_EQ(level.params[0].value, kMinusInfinity);
}

TEST(ConsoleDataSplit, NeverDeliversTheExcludedSystemParameter)
{
    test::FakeLiveView live;
    // Code 50 of the system settings is not in the map; 0x17000032 never arrives.
    const Split s = SplitOf(0x10000020, std::vector<std::uint8_t>(16, 1), live);
    for (const SReceivedParam& p : s.params) EXPECT_NE(p.id, kNeverFromConsole);
    EXPECT_EQ(s.params.front().id, Id(0x17, 0, 0, 49));
}

TEST(ConsoleDataSplit, NibblePairsArriveAsOneValueAndLoneHalvesMerge)
{
    test::FakeLiveView live;
    live.values[Id(1, 4, 0, 0)] = 2;  // input board B
    const Split pair = SplitOf(0x00040003, {0x0A, 0x05, 0x0B}, live);
    ASSERT_EQ(pair.params.size(), 2u);
    EXPECT_EQ(pair.params[0].id, Id(1, 4, 0, 7));
    EXPECT_EQ(pair.params[0].value, 0xA5);
    EXPECT_EQ(MergeNibble(0x33, pair.params[0]), 0xA5);
    EXPECT_EQ(pair.params[1].type, kWireHighNibble);
    EXPECT_EQ(MergeNibble(0x33, pair.params[1]), 0xB3);
    const Split low = SplitOf(0x00040004, {0x0C}, live);
    ASSERT_EQ(low.params.size(), 1u);
    EXPECT_EQ(low.params[0].type, kWireLowNibble);
    EXPECT_EQ(MergeNibble(0x33, low.params[0]), 0x3C);
}
