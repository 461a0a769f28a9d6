#include "console/link/ConsoleSysExMap.h"

#include "LinkTestSupport.h"
#include "console/params/FxTypeTable.h"

#include <gtest/gtest.h>

using namespace sysex;

namespace {

prm::Address Id(int block, int index, int sub, int code) { return prm::MakeAddress(block, index, sub, code); }

struct ForwardCase {
    prm::Address id;
    std::int32_t packed;  // 0: no mapping
    std::int32_t size;
    std::int32_t type;
};

class ConsoleMap : public testing::Test {
protected:
    SSysExParam Forward(prm::Address id) const { return ConsoleParamToSysEx(id, live); }
    void ExpectForward(std::span<const ForwardCase> cases) const
    {
        for (const ForwardCase& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.id);
            const SSysExParam p = Forward(c.id);
            EXPECT_EQ(p.size, c.size);
            if (c.size == 0) continue;
            EXPECT_EQ(PackSysExAddress(p.linear), c.packed);
            EXPECT_EQ(p.type, c.type);
        }
    }
    SSysExParam Reverse(std::int32_t packed) const { return SysExToConsoleParam(UnpackSysExAddress(packed), live); }
    test::FakeLiveView live;
};

} // namespace

TEST_F(ConsoleMap, PlacesParametersOfEveryArea)
{
    const ForwardCase cases[] = {
        {Id(4, 3, 0, 0), 0x04030000, 1, 1},       {Id(4, 3, 5, 0), 0x04030005, 1, 1},
        {Id(4, 0, 0, 8), 0x04000016, 2, 8},       {Id(4, 0, 0, 1), 0x0400000E, 1, 1},
        {Id(4, 7, 3, 58), 0x04070442, 2, 2},      {Id(4, 7, 4, 58), 0, 0, 0},
        {Id(4, 0, 0, 14), 0x04000104, 3, 3},      {Id(4, 0, 7, 72), 0x0400123A, 2, 8},
        {Id(8, 1, 0, 98), 0x05010020, 2, 8},      {Id(19, 0, 0, 9), 0x05020018, 1, 1},
        {Id(7, 2, 0, 77), 0x06021102, 2, 8},      {Id(17, 3, 7, 57), 0x07030501, 1, 1},
        {Id(9, 0, 0, 0), 0x08000000, 2, 8},       {Id(5, 0, 1, 7), 0x09000201, 1, 1},
        {Id(6, 0, 0, 3), 0x09100004, 3, 3},       {Id(10, 2, 31, 4), 0x0A02011F, 1, 1},
        {Id(11, 1, 0, 5), 0x0B010016, 2, 8},      {Id(3, 7, 9, 0), 0x02070000, 1, 9},
        {Id(12, 1, 0, 0), 0x03010000, 2, 2},      {Id(13, 2, 1, 7), 0x0C02000C, 2, 8},
        {Id(14, 1, 0, 5), 0x0C110004, 1, 0},      {Id(15, 3, 5, 3), 0x0C230003, 1, 9},
        {Id(16, 0, 1, 1), 0x0D000004, 2, 8},      {Id(22, 5, 2, 9), 0x0E050200, 3, 3},
        {0x12000000, 0x0F000000, 2, 2},           {Id(25, 0, 0, 5), 0x22000008, 2, 3},
        {Id(25, 0, 0, 17), 0x2200001C, 1, 1},     {Id(20, 0, 0, 0), 0, 0, 0},
        {Id(26, 0, 0, 0), 0, 0, 0},               {Id(2, 4, 0, 7), 0, 0, 0},
    };
    ExpectForward(cases);
}

TEST_F(ConsoleMap, PlacesSystemParametersByTheirCodeRules)
{
    const ForwardCase cases[] = {
        {Id(0x17, 0, 0, 0), 0x10000000, 1, 1},   {Id(0x17, 0, 0, 4), 0x10000010, 2, 2},
        {Id(0x17, 0, 0, 10), 0x10000008, 1, 1},  {Id(0x17, 0, 0, 42), 0x1000000C, 1, 0},
        {Id(0x17, 0, 31, 11), 0x1000101F, 1, 1}, {Id(0x17, 0, 0, 13), 0x10001102, 1, 1},
        {Id(0x17, 0, 1, 13), 0, 0, 0},           {Id(0x17, 0, 0, 22), 0x10001801, 1, 1},
        {Id(0x17, 0, 9, 24), 0x10001D09, 1, 1},  {Id(0x17, 0, 1, 26), 0x10000110, 1, 1},
        {Id(0x17, 1, 1, 26), 0x10000120, 1, 1},  {Id(0x17, 1, 2, 25), 0x1000012A, 1, 1},
        {Id(0x17, 0, 0, 79), 0x10000108, 1, 1},  {Id(0x17, 0, 15, 33), 0x1000030C, 2, 8},
        {Id(0x17, 0, 0, 30), 0x10000200, 1, 1},  {Id(0x17, 0, 0, 36), 0x1000001A, 1, 0},
        {Id(0x17, 0, 5, 48), 0x1000002E, 2, 2},  {Id(0x17, 0, 0, 60), 0x1000700A, 2, 2},
        {Id(0x17, 0, 1, 66), 0x10007200, 1, 0},  {Id(0x17, 1, 19, 69), 0x1000721B, 1, 1},
        {Id(0x17, 0, 15, 71), 0x1000712C, 1, 1}, {Id(0x17, 2, 0, 69), 0, 0, 0},
    };
    ExpectForward(cases);
}

TEST_F(ConsoleMap, EveryPlacedParameterComesBackAsItself)
{
    for (int block : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 0x17, 25}) {
        for (int sub = 0; sub < 40; ++sub) {
            for (int code = 0; code < 102; ++code) {
                const prm::Address id = Id(block, 1, sub, code);
                const SSysExParam forward = Forward(id);
                if (forward.size == 0) continue;
                SCOPED_TRACE(testing::Message() << std::hex << id);
                const SSysExParam back = SysExToConsoleParam(forward.linear, live);
                EXPECT_EQ(back.size, forward.size);
                EXPECT_EQ(back.type, forward.type);
                // Indexes and sub-indexes the area does not keep come back as the area gives them.
                EXPECT_EQ(ConsoleParamToSysEx(back.id, live).linear, forward.linear);
            }
        }
    }
}

TEST_F(ConsoleMap, ReverseWalksFillersAndAreaRules)
{
    // 04 03 00 08 lies in the reserved run 6-13: skip to 14.
    SSysExParam p = Reverse(0x04030008);
    EXPECT_EQ(p.id, prm::kNoAddress);
    EXPECT_EQ(p.size, 6);
    p = Reverse(0x0403000E);
    EXPECT_EQ(p.id, Id(4, 3, 0, 1));
    // The second byte of a 2-byte level is a filler of one byte.
    p = Reverse(0x04000017);
    EXPECT_EQ(p.id, prm::kNoAddress);
    EXPECT_EQ(p.size, 1);
    // MAIN C comes back as block 19, index 0; the oscillator as block 6.
    EXPECT_EQ(Reverse(0x05020018).id, Id(19, 0, 0, 9));
    EXPECT_EQ(Reverse(0x09130000).id, Id(6, 0, 0, 0));
    EXPECT_EQ(Reverse(0x09050000).id, Id(5, 0, 0, 4));
    // Link-control flags: offset 21 is a filler.
    EXPECT_EQ(Reverse(0x22000015).id, prm::kNoAddress);
    EXPECT_EQ(Reverse(0x22000016).id, Id(25, 0, 0, 11));
    // System: the second surface section is index 1, port B's record sub or index 1.
    EXPECT_EQ(Reverse(0x10000121).id, Id(0x17, 1, 0, 26));
    EXPECT_EQ(Reverse(0x10007201).id, Id(0x17, 0, 1, 67));
    EXPECT_EQ(Reverse(0x10007208).id, Id(0x17, 1, 0, 69));
    // Grouped section: the group is the sub-index.
    EXPECT_EQ(Reverse(0x04070442).id, Id(4, 7, 3, 58));
    // Offsets without an entry, and areas without a map.
    EXPECT_EQ(Reverse(0x04000030).size, 0);
    EXPECT_EQ(Reverse(0x05030000).size, 0);
    EXPECT_EQ(Reverse(0x0C300000).size, 0);
    EXPECT_EQ(Reverse(0x11000000).size, 0);
    EXPECT_EQ(Reverse(0x0E050200).id, Id(22, 5, 2, 0));
}

TEST_F(ConsoleMap, BoardLayoutsFollowTheLiveBoardKind)
{
    // Sending chooses the layout by code; code 18 has no address.
    EXPECT_EQ(PackSysExAddress(Forward(Id(1, 9, 0, 6)).linear), 0x00090002);
    EXPECT_EQ(Forward(Id(1, 9, 0, 18)).size, 0);
    EXPECT_EQ(Forward(Id(1, 9, 1, 0)).size, 0);
    // Nibble pairs leave as both bytes in one data set.
    const SSysExParam pair = Forward(Id(1, 9, 1, 7));
    EXPECT_EQ(PackSysExAddress(pair.linear), 0x00090005);
    EXPECT_EQ(pair.size, 2);
    EXPECT_EQ(pair.type, kWireNibblePair);
    EXPECT_EQ(Forward(Id(2, 4, 3, 2)).size, 2);
    EXPECT_EQ(Forward(Id(2, 4, 0, 7)).size, 0);  // sub 0 of code 7 has no byte
    EXPECT_EQ(PackSysExAddress(Forward(Id(2, 4, 15, 7)).linear), 0x0104000F);

    // Received bytes follow the kind: 0 is layout F, 2 is B.
    EXPECT_EQ(Reverse(0x00090001).id, Id(1, 9, 1, 18));
    live.values[Id(1, 9, 0, 0)] = 0x82;  // only the low 7 bits count
    EXPECT_EQ(Reverse(0x00090001).id, Id(1, 9, 0, 5));
    const SSysExParam high = Reverse(0x00090003);
    EXPECT_EQ(high.id, Id(1, 9, 0, 7));
    EXPECT_EQ(high.type, kWireNibblePair);
    const SSysExParam low = Reverse(0x00090004);
    EXPECT_EQ(low.id, Id(1, 9, 0, 7));
    EXPECT_EQ(low.type, kWireLowNibble);
    live.values[Id(1, 9, 0, 0)] = 9;
    EXPECT_EQ(Reverse(0x00090001).size, 0);
    live.values[Id(2, 4, 0, 0)] = 0;
    EXPECT_EQ(Reverse(0x01040001).id, Id(2, 4, 1, 7));
    live.values[Id(2, 4, 0, 0)] = 1;
    EXPECT_EQ(Reverse(0x01040001).size, 0);
}

TEST_F(ConsoleMap, EffectParametersFollowTheTypeAndEqMode)
{
    const int unit = 2;
    // A type other than the single GEQ: parameter n in slot n.
    live.values[Id(13, unit, 0, 1)] = 0;
    ASSERT_GT(FxTypeParamCount(0), 3);
    const SSysExParam p3 = Forward(Id(13, unit, 3, 2));
    EXPECT_EQ(PackSysExAddress(p3.linear), PackSysExAddress(ConsoleLinear(12, unit, 144 + 6)));
    EXPECT_EQ(Reverse(PackSysExAddress(p3.linear)).id, Id(13, unit, 3, 2));
    EXPECT_EQ(Forward(Id(13, unit, FxTypeParamCount(0), 2)).size, 0);

    // The single GEQ in GEQ mode: parameter 2 at 146, 57 at 144 + 84.
    live.values[Id(13, unit, 0, 1)] = fx::kFxTypeGeqX1;
    EXPECT_EQ(PackSysExAddress(Forward(Id(13, unit, 2, 2)).linear), PackSysExAddress(ConsoleLinear(12, unit, 146)));
    EXPECT_EQ(PackSysExAddress(Forward(Id(13, unit, 57, 2)).linear), PackSysExAddress(ConsoleLinear(12, unit, 228)));
    EXPECT_EQ(Forward(Id(13, unit, 33, 2)).size, 0);  // no slot in GEQ mode
    EXPECT_EQ(Reverse(PackSysExAddress(ConsoleLinear(12, unit, 146))).id, Id(13, unit, 2, 2));
    EXPECT_EQ(Reverse(PackSysExAddress(ConsoleLinear(12, unit, 144 + 2 * 92))).id, Id(13, unit, 0, 2));

    // First half in PEQ mode: parameters 2-41 in bands from 384.
    live.values[Id(13, unit, 0, 2)] = 1;
    const SSysExParam peq = Forward(Id(13, unit, 5, 2));  // band 0, field 3
    EXPECT_EQ(PackSysExAddress(peq.linear), PackSysExAddress(ConsoleLinear(12, unit, 384 + 4)));
    EXPECT_EQ(peq.size, 3);
    EXPECT_EQ(Reverse(PackSysExAddress(ConsoleLinear(12, unit, 388))).id, Id(13, unit, 5, 2));
    EXPECT_EQ(Reverse(PackSysExAddress(ConsoleLinear(12, unit, 146))).id, prm::kNoAddress);
    // The second half is still in GEQ mode: its band bytes are skipped.
    EXPECT_EQ(Reverse(PackSysExAddress(ConsoleLinear(12, unit, 384 + 80))).id, prm::kNoAddress);
}

TEST_F(ConsoleMap, GeqUnitsHaveTheirOwnSlots)
{
    live.values[Id(14, 1, 0, 1)] = fx::kFxTypeGeqX1;
    EXPECT_EQ(PackSysExAddress(Forward(Id(14, 1, 1, 2)).linear), PackSysExAddress(ConsoleLinear(12, 17, 144)));
    EXPECT_EQ(PackSysExAddress(Forward(Id(14, 1, 0, 2)).linear), PackSysExAddress(ConsoleLinear(12, 17, 328)));
    EXPECT_EQ(Reverse(PackSysExAddress(ConsoleLinear(12, 17, 148))).id, Id(14, 1, 3, 2));
}
