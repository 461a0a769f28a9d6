/*
 * Checks the SysEx wire helpers. It covers converting linear addresses to and from packed form
 * (seven bits per byte), clamping and sign handling for each value type, the checksum, and
 * big-endian multi-byte numbers. Every test calls only free functions, so the cases do not depend
 * on one another.
 */
#include "console/link/SysExWire.h"

#include <gtest/gtest.h>

#include <array>

using namespace sysex;

TEST(SysExWire, PacksAndUnpacksLinearAddresses)
{
    // 0x2000080 is 2^25 + 128. Split into 7-bit groups from the low end, that is 0x10, 0x00, 0x01,
    // 0x00.
    EXPECT_EQ(PackSysExAddress(0x2000080), 0x10000100);
    EXPECT_EQ(UnpackSysExAddress(0x10000100), 0x2000080);
    for (const std::int32_t linear : {0, 1, 0x7F, 0x80, 0x3FFF, 0x4000, 0xFFFFFFF, 0x1234567}) {
        SCOPED_TRACE(linear);
        const std::int32_t packed = PackSysExAddress(linear);
        // No packed byte may have bit 7 set, because a SysEx data byte must stay below 0x80.
        EXPECT_EQ(packed & static_cast<std::int32_t>(0x80808080), 0);
        EXPECT_EQ(UnpackSysExAddress(packed), linear);
    }
    // 578 = 4 * 128 + 66, so the last argument fills the two low groups (0x04, 0x42) and the first
    // two arguments take one group each.
    EXPECT_EQ(PackSysExAddress(ConsoleLinear(4, 3, 578)), 0x04030442);
}

struct WireCase {
    std::int32_t type;
    std::int32_t value;    // parameter value sent
    std::int32_t number;   // on the wire
    std::int32_t decoded;  // the number received back
};

TEST(SysExWire, EncodesAndDecodesEveryValueType)
{
    // Out-of-range values clamp to the limits of their type: -100 becomes -64 and 9000 becomes
    // 8191. Negative values are two's complement in the field width, so -905 & 0x3FFF = 0x3C77.
    const WireCase cases[] = {
        {kWireSigned7, -64, 0x40, -64},       {kWireSigned7, -100, 0x40, -64},     {kWireSigned7, 63, 63, 63},
        {kWireSigned7, 200, 63, 63},          {kWireUnsigned, 300, 300, 300},      {kWireUnsigned3, 0x1FFFFF, 0x1FFFFF, 0x1FFFFF},
        {kWireSigned14, -8192, 0x2000, -8192}, {kWireSigned14, 9000, 8191, 8191},  {kWireSigned14, -1, 0x3FFF, -1},
        {kWireSigned28, -0x8000000, 0x8000000, -0x8000000}, {kWireSigned28, 0x7FFFFFFF, 0x7FFFFFF, 0x7FFFFFF},
        {kWireHighNibble, 0xA5, 0xA, 0xA},    {kWireLowNibble, 0xA5, 0x5, 0x5},
        {kWireLevel14, -32768, 0x2000, -32768}, {kWireLevel14, -905, 0x3C77, -905},
        {kWireByteOrNone, -1, 0x7F, -1},      {kWireByteOrNone, 5, 5, 5},
        {kWireNibblePair, 0xA5, 0x0A << 7 | 0x05, 0xA5},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        EXPECT_EQ(EncodeWireValue(c.value, c.type), c.number);
        EXPECT_EQ(DecodeWireValue(c.number, c.type), c.decoded);
    }
    // Level: -906 and below are minus infinity.
    EXPECT_EQ(DecodeWireValue(EncodeWireValue(-906, kWireLevel14), kWireLevel14), kMinusInfinity);
    EXPECT_EQ(DecodeWireValue(0x7F, kWireByteOrNone), -1);
}

TEST(SysExWire, ChecksumMakesTheSevenBitSumZero)
{
    const std::array<std::uint8_t, 6> bytes{0x0F, 0x00, 0x00, 0x00, 0x09, 0x30};
    // 0x0F + 0x09 + 0x30 = 0x48, and adding 0x38 gives 0x80, whose low seven bits are zero. An
    // empty range yields 0.
    EXPECT_EQ(SysExChecksum(bytes), 0x38);
    EXPECT_EQ(SysExChecksum({}), 0);
}

TEST(SysExWire, NumbersAreBigEndianSevenBitGroups)
{
    std::array<std::uint8_t, 4> out{};
    // 0x8000000 is 2^27, so of the four 7-bit groups only the top one is set, to 0x40.
    WriteWireNumber(0x8000000, 4, out.data());
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{0x40, 0x00, 0x00, 0x00}));
    EXPECT_EQ(ReadWireNumber(out.data(), 4), 0x8000000);
    // 1200 = 9 * 128 + 48, which gives 0x09 followed by 0x30.
    WriteWireNumber(1200, 2, out.data());
    EXPECT_EQ(out[0], 0x09);
    EXPECT_EQ(out[1], 0x30);
    // Bytes with bit 7 set count only their low seven bits.
    const std::uint8_t high[] = {0xFF, 0x80};
    EXPECT_EQ(ReadWireNumber(high, 2), 0x7F << 7);
}
