/*
 * Checks the mapping between unit parameter ids and SysEx linear addresses in both directions.
 * UnitParamToSysEx returns an address, a size and a wire type, and size 0 means the id has no
 * place. SysExToUnitParam takes the field held in bits 20 to 26 of the id together with the
 * address. It must return the same id and size.
 */
#include "console/link/UnitSysExMap.h"

#include "console/link/SysExWire.h"

#include <gtest/gtest.h>

using namespace sysex;

TEST(UnitMap, PlacesUnitParametersByKind)
{
    // Bits 20 to 26 of this id hold 5, which is the value passed back as the first argument of
    // SysExToUnitParam.
    const std::uint32_t channel = 1u << 27 | 5u << 20 | 1u << 19 | 3u << 13 | 2u;
    const SUnitSysExParam p = UnitParamToSysEx(channel);
    EXPECT_EQ(PackSysExAddress(p.linear), 0x01000302);
    EXPECT_EQ(p.size, 1);
    EXPECT_EQ(p.type, kWireUnsigned);

    struct Case {
        std::uint32_t id;
        std::int32_t packed;
        std::int32_t size;
    };
    // Kinds 9, 14 and 31, and channel parameter 60, have no place. These cases expect size 0 and
    // skip the reverse check.
    const Case cases[] = {
        {MakeUnitParamId(kUnitSystem, 1, 0, 0, 0, 8), 0x00080100, 1},
        {MakeUnitParamId(kUnitSystem, 1, 0, 0, 0, 7), 0x0008000E, 1},
        {MakeUnitParamId(kUnitSystem, 1, 0, 0, 7, 0), 0x00080007, 1},
        {MakeUnitParamId(kUnitGroupMix, 1, 1, 4, 0, 8), 0x01010416, 2},
        {MakeUnitParamId(kUnitMisc, 1, 0, 0, 0, 4), 0x00030206, 2},
        {MakeUnitParamId(kUnitError, 1, 0, 0, 0, 0), 0x00090000, 4},
        {MakeUnitParamId(kUnitDevCtrl, 1, 0, 0, 0, 4), 0x000A0008, 1},
        {MakeUnitParamId(kUnitDevCtrlReply, 1, 0, 0, 0, 4), 0x000A0108, 2},
        {MakeUnitParamId(9, 1, 0, 0, 0, 0), 0, 0},
        {MakeUnitParamId(14, 1, 0, 0, 0, 0), 0, 0},
        {MakeUnitParamId(31, 1, 0, 0, 0, 0), 0, 0},
        {MakeUnitParamId(kUnitChannel, 1, 0, 0, 0, 10), 0x00000017, 1},
        {MakeUnitParamId(kUnitChannel, 1, 0, 0, 0, 60), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const SUnitSysExParam f = UnitParamToSysEx(c.id);
        EXPECT_EQ(f.size, c.size);
        if (c.size == 0) continue;
        EXPECT_EQ(PackSysExAddress(f.linear), c.packed);
        // The reverse lookup needs the 7-bit field from bits 20 to 26 of the id as well as the
        // address.
        const SUnitSysExParam back = SysExToUnitParam(static_cast<std::int32_t>((c.id >> 20) & 0x7F), f.linear);
        EXPECT_EQ(back.id, c.id);
        EXPECT_EQ(back.size, c.size);
    }
}

TEST(UnitMap, ReverseGivesFillersAndNothingOutsideTheTables)
{
    EXPECT_EQ(SysExToUnitParam(5, UnpackSysExAddress(0x01000302)).id, 1u << 27 | 5u << 20 | 1u << 19 | 3u << 13 | 2u);
    // An address inside a table that holds no parameter returns a filler: the all-ones id with
    // size 2.
    const SUnitSysExParam filler = SysExToUnitParam(5, UnpackSysExAddress(0x00000005));
    EXPECT_EQ(filler.id, 0xFFFFFFFFu);
    EXPECT_EQ(filler.size, 2);
    // Addresses past the end of a table, or in unused areas, give size 0.
    EXPECT_EQ(SysExToUnitParam(5, UnpackSysExAddress(0x00000030)).size, 0);
    EXPECT_EQ(SysExToUnitParam(5, UnpackSysExAddress(0x02000000)).size, 0);
    EXPECT_EQ(SysExToUnitParam(5, UnpackSysExAddress(0x00050000)).size, 0);
    EXPECT_EQ(SysExToUnitParam(5, UnpackSysExAddress(0x00004000)).size, 0);
}
