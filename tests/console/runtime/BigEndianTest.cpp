#include "console/runtime/BigEndian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

struct SValue {
    std::array<std::uint8_t, 4> bytes; // the first `width` of them
    int width;
    std::uint32_t unsignedValue;
    std::int32_t signedValue;
};

// The highest byte first; the top bit of the width is the sign.
constexpr SValue kValues[] = {
    {{0x7F}, 1, 0x7F, 127},
    {{0x80}, 1, 0x80, -128},
    {{0x12, 0x34}, 2, 0x1234, 0x1234},
    {{0xFE, 0x20}, 2, 0xFE20, -480},
    {{0x80, 0x00, 0x01}, 3, 0x800001, -0x7FFFFF},
    {{0x00, 0x00, 0xBB, 0x80}, 4, 48000, 48000},
    {{0xFF, 0xFF, 0xFF, 0xF8}, 4, 0xFFFFFFF8u, -8},
};

TEST(BigEndianTest, ValuesOfEveryWidthBothWays)
{
    for (const SValue& v : kValues) {
        SCOPED_TRACE(v.unsignedValue);
        EXPECT_EQ(big_endian::Load(v.bytes.data(), v.width), v.unsignedValue);
        EXPECT_EQ(big_endian::LoadSigned(v.bytes.data(), v.width), v.signedValue);
        EXPECT_EQ(big_endian::LoadValue(v.bytes.data(), v.width, true), v.signedValue);
        EXPECT_EQ(big_endian::LoadValue(v.bytes.data(), v.width, false), static_cast<std::int32_t>(v.unsignedValue));
        // Stored from either reading, the bytes come back; the byte behind
        // the width is not touched.
        std::array<std::uint8_t, 5> stored{};
        stored.fill(0xAA);
        big_endian::Store(stored.data(), v.width, static_cast<std::uint32_t>(v.signedValue));
        EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + v.width, v.bytes.begin()));
        EXPECT_EQ(stored[static_cast<std::size_t>(v.width)], 0xAA);
    }
}

TEST(BigEndianTest, WordsOfTwoAndFourBytes)
{
    std::array<std::uint8_t, 6> bytes{};
    big_endian::Store16(bytes.data(), 0xBEEF);
    big_endian::Store32(bytes.data() + 2, 0x01020304);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0xBE, 0xEF, 1, 2, 3, 4}));
    EXPECT_EQ(big_endian::Load16(bytes.data()), 0xBEEF);
    EXPECT_EQ(big_endian::Load32(bytes.data() + 2), 0x01020304u);
    static_assert(big_endian::Load16(std::array<std::uint8_t, 2>{1, 2}.data()) == 0x0102);
    // Stores give the same bytes at compile time, where no byte swap runs.
    static_assert([] {
        std::array<std::uint8_t, 6> laid{};
        big_endian::Store16(laid.data(), 0xBEEF);
        big_endian::Store32(laid.data() + 2, 0x01020304);
        return laid == std::array<std::uint8_t, 6>{0xBE, 0xEF, 1, 2, 3, 4};
    }());
}

} // namespace
