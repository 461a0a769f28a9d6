/*
 * Tests the address packing and the typed value helpers of SPrmDesc. Those helpers cover
 * host-order and big-endian reads and writes for each value type, plus the zero results for
 * missing or unknown inputs.
 */
#include "console/params/SPrmDesc.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Only the type differs between test descriptors; the other fields are fixed.
SPrmDesc Desc(int type) { return {-100000, 100000, 0, static_cast<std::int16_t>(type), 1}; }

TEST(SPrmDescTest, AddressFieldsDecode)
{
    // The address holds block, index, sub-index and parameter, one byte each from the top. The
    // sub-index and parameter bytes decode as signed, so 0xFF gives -1 and 0x80 gives -128.
    // MakeAddress takes its arguments in that same byte order.
    const prm::Address a = 0x0705FF39;
    EXPECT_EQ(prm::BlockOf(a), 7);
    EXPECT_EQ(prm::IndexOf(a), 5);
    EXPECT_EQ(prm::SubIndexOf(a), -1);
    EXPECT_EQ(prm::ParamOf(a), 57);
    EXPECT_EQ(prm::ParamOf(0x04000080), -128);
    EXPECT_EQ(prm::MakeAddress(4, 31, 3, 57), 0x041F0339u);
}

struct STypedCase {
    int type;
    std::int32_t value;
    std::int32_t readBack;
    std::array<std::uint8_t, 4> bigEndian;
    int width;
};

TEST(SPrmDescTest, EveryTypeReadsWritesAndSwaps)
{
    const STypedCase cases[] = {
        {kPrmTypeS8, -2, -2, {0xFE, 0xAA, 0xAA, 0xAA}, 1},
        {kPrmTypeS8, 0x1FF, -1, {0xFF, 0xAA, 0xAA, 0xAA}, 1}, // truncated to the width
        {kPrmTypeS16, -2, -2, {0xFF, 0xFE, 0xAA, 0xAA}, 2},
        {kPrmTypeS32, 0x01020304, 0x01020304, {0x01, 0x02, 0x03, 0x04}, 4},
        {kPrmTypeU8, 200, 200, {0xC8, 0xAA, 0xAA, 0xAA}, 1},
        {kPrmTypeU16, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xAA, 0xAA}, 2},
        {kPrmTypeS32Halves, 0x01020304, 0x01020304, {0x01, 0x02, 0x03, 0x04}, 4},
    };
    for (const STypedCase& c : cases) {
        SCOPED_TRACE(c.type);
        const SPrmDesc d = Desc(c.type);
        std::array<std::uint8_t, 4> host;
        // Prefilling with 0xAA shows that a write touches only the type's width and leaves the
        // bytes after it unchanged.
        host.fill(0xAA);
        SetTypedValue(&d, host.data(), c.value);
        EXPECT_EQ(GetTypedValue(&d, host.data()), c.readBack);
        EXPECT_EQ(PrmValueWidth(&d), c.width);
        std::array<std::uint8_t, 4> be;
        be.fill(0xAA);
        // SetTypedValueBE returns 1 when it wrote; S32Halves yields the same big-endian bytes as
        // S32.
        EXPECT_EQ(SetTypedValueBE(&d, be.data(), c.value), 1);
        EXPECT_EQ(be, c.bigEndian);
    }
}

TEST(SPrmDescTest, HalvesAreHighHalfFirstInHostOrder)
{
    const SPrmDesc d = Desc(kPrmTypeS32Halves);
    std::array<std::uint8_t, 4> host{};
    // 0x12345678 lands as 0x1234 in the first two bytes and 0x5678 in the next two, each half in
    // host order.
    SetTypedValue(&d, host.data(), 0x12345678);
    std::uint16_t hi = 0;
    std::uint16_t lo = 0;
    std::memcpy(&hi, host.data(), 2);
    std::memcpy(&lo, host.data() + 2, 2);
    EXPECT_EQ(hi, 0x1234);
    EXPECT_EQ(lo, 0x5678);
}

TEST(SPrmDescTest, NoneTypeAndMissingPartsDoNothing)
{
    const SPrmDesc none = Desc(kPrmTypeNone);
    std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
    SetTypedValue(&none, bytes.data(), 99);
    EXPECT_EQ(GetTypedValue(&none, bytes.data()), 0);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    const SPrmDesc s16 = Desc(kPrmTypeS16);
    EXPECT_EQ(GetTypedValue(nullptr, bytes.data()), 0);
    EXPECT_EQ(GetTypedValue(&s16, nullptr), 0);
    EXPECT_EQ(SetTypedValueBE(nullptr, bytes.data(), 1), 0);
    EXPECT_EQ(SetTypedValueBE(&s16, nullptr, 1), 0);
    // Type 9 is not one of the handled types, so the read gives 0.
    const SPrmDesc bad = Desc(9);
    EXPECT_EQ(GetTypedValue(&bad, bytes.data()), 0);
}

} // namespace
