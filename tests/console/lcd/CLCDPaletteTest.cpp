/*
 * Tests the 256-entry LCD palette, the ARGB colour each index maps to, and the search for the
 * nearest index, which works on the high nibble of each of R, G and B. The tests build the
 * nearest-index table before they look anything up in it. Index 255 is the transparent entry and
 * is never returned as a nearest colour. The last tests check that the device and the port built
 * over the palette give the same mappings, and the bytes they leave in video memory.
 */
#include "console/lcd/CLCDPalette.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDGraphDevice.h"

namespace {

struct SEntryCase {
    int index;
    std::uint32_t rgb;
};

TEST(LCDPaletteTest, EntriesAsListed)
{
    // Entries from every row of the table, the greys and primaries 17 to 20, the
    // shades the toolkit uses by number and the edges of the unused ranges.
    constexpr SEntryCase kCases[] = {
        {0, 0x000000},
        {7, 0x6F6F6F},
        {8, 0x8F8F8F},
        {15, 0xD4D4D4},
        {17, 0x505050},
        {18, 0xC0C0C0},
        {19, 0xFFFFFF},
        {20, 0xFF0000},
        {27, 0xB86C11},
        {34, 0xD9D5CE},
        {36, 0xE71533},
        {63, 0x141F29},
        {64, 0x1F2D39},
        {67, 0x385670},
        {71, 0x93A5B6},
        {72, 0x1B1D1F},
        {79, 0x82878B},
        {96, 0x404040},
        {107, 0x93A288},
        {108, 0x000000},
        {127, 0x000000},
        {128, 0x005C85},
        {137, 0x95C8AC},
        {138, 0x000000},
        {143, 0x000000},
        {144, 0x2E060C},
        {165, 0x8ACB77},
        {166, 0x000000},
        {175, 0x000000},
        {176, 0x1E232F},
        {179, 0x385670},
        {199, 0xA3A3ED},
        {215, 0xC3C4C6},
        {227, 0x665398},
        {228, 0x000000},
        {255, 0x000000},
    };
    const std::span<const std::uint32_t> palette = LCDPalette();
    // The palette covers every 8-bit index.
    ASSERT_EQ(palette.size(), 256u);
    for (const SEntryCase& c : kCases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(palette[static_cast<std::size_t>(c.index)], c.rgb);
    }
}

TEST(LCDPaletteTest, IndexColourIsOpaqueExceptTheTransparentIndex)
{
    // Every index but 255 maps to an opaque colour, including unused entries such as 254.
    EXPECT_EQ(LCDIndexColor(67), SColorARGB::Opaque(0x38, 0x56, 0x70));
    EXPECT_EQ(LCDIndexColor(0), SColorARGB::Opaque(0, 0, 0));
    EXPECT_EQ(LCDIndexColor(254), SColorARGB::Opaque(0, 0, 0));
    const SColorARGB none = LCDIndexColor(255);
    EXPECT_FALSE(none.IsPainted());
    // Index 255 has alpha 0 with RGB all 255, so it paints nothing.
    EXPECT_EQ(none, (SColorARGB{0, 255, 255, 255}));
}

struct SNearestCase {
    std::uint32_t rgb;
    int index;
};

SColorARGB Rgb(std::uint32_t rgb)
{
    return SColorARGB::Opaque(
        static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

TEST(LCDPaletteTest, NearestIndexOfTypicalColours)
{
    constexpr SNearestCase kCases[] = {
        {0xFF0000, 20}, // red
        {0xFFFFFF, 19}, // white: entry 255 never answers
        {0x385670, 67}, // 67 and 179 are equal: the lower wins
        {0x000000, 0},  // black: the first of many
        {0x0000FF, 24},
        {0x00FF00, 22},
    };
    // The lookup table must be filled before LCDNearestIndex is used.
    BuildLCDNearestIndexTable();
    for (const SNearestCase& c : kCases) {
        SCOPED_TRACE(c.rgb);
        EXPECT_EQ(LCDNearestIndex(Rgb(c.rgb)), c.index);
    }
}

TEST(LCDPaletteTest, NearestIndexLooksAtTheHighNibblesOnly)
{
    // 0xF0 and 0xFF share the high nibble F, so they must land on the same index.
    EXPECT_EQ(LCDNearestIndex(Rgb(0xF0F0F0)), LCDNearestIndex(Rgb(0xFFFFFF)));
    EXPECT_EQ(LCDNearestIndex(Rgb(0x3F5F7F)), LCDNearestIndex(Rgb(0x305070)));
}

TEST(LCDPaletteTest, EveryTableEntryIsAClosestColourAndTheFirstOfThem)
{
    const std::span<const std::uint32_t> palette = LCDPalette();
    // i packs three 4-bit channels, red in the top nibble; times 17 maps 0 to 15 onto 0 to 255, so
    // i = 0xFFF is white; the result is the squared RGB distance to entry n.
    auto distance = [&](int i, int n) {
        const int r = (i >> 8) * 17 - static_cast<int>((palette[static_cast<std::size_t>(n)] >> 16) & 0xFF);
        const int g = ((i >> 4) & 15) * 17 - static_cast<int>((palette[static_cast<std::size_t>(n)] >> 8) & 0xFF);
        const int b = (i & 15) * 17 - static_cast<int>(palette[static_cast<std::size_t>(n)] & 0xFF);
        return r * r + g * g + b * b;
    };
    // Steps of 37 sample the table spread across its range.
    for (int i = 0; i < kLCDNearestTableSize; i += 37) {
        SCOPED_TRACE(i);
        const int found = ComputeLCDNearestIndex(i);
        ASSERT_LT(found, 255);
        // Every lower entry must be strictly farther and every higher one no nearer, so the found
        // index is the first of the closest.
        for (int n = 0; n < 255; ++n) {
            if (n < found)
                EXPECT_GT(distance(i, n), distance(i, found));
            else
                EXPECT_GE(distance(i, n), distance(i, found));
        }
    }
}

TEST(LCDPaletteTest, DeviceMapsIndexesAndColours)
{
    // Buffer of one 32-bit pixel per screen position, for the device to draw into.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(CLCDGDeviceBase::kWidth) * CLCDGDeviceBase::kHeight);
    const CLCDGDeviceBase device(pixels.data());
    CLCDGDeviceBase::BuildNearestIndexTable();
    EXPECT_EQ(device.IndexColor(67), SColorARGB::Opaque(0x38, 0x56, 0x70));
    EXPECT_FALSE(device.IndexColor(255).IsPainted());
    EXPECT_EQ(device.NearestIndex(Rgb(0xFF0000)), 20);
    EXPECT_EQ(device.NearestIndex(Rgb(0xFFFFFF)), 19);
    EXPECT_EQ(device.NearestIndex(Rgb(0x385670)), 67);
}

TEST(LCDPaletteTest, LCDPortsPaintThePalette)
{
    CHMIPeriodicalService service;
    const std::unique_ptr<CHMIGraphics> graphics = BuildHMIGraphics(LCDPalette(), &service);
    CLCDGraphPort& port = graphics->lcdPort;
    EXPECT_EQ(port.ColorOfIndex(67), SColorARGB::Opaque(0x38, 0x56, 0x70));
    EXPECT_FALSE(port.ColorOfIndex(255).IsPainted());
    // Entry 34 is 0xD9D5CE.
    port.SetPenColor(34);
    port.HLine(0, 0, 3);
    port.SetPenColor(255);
    port.HLine(0, 1, 3); // not painted: the clear colour stays
    // The bytes read alpha first and then R, G and B: 0xFF, 0xD9, 0xD5 and 0xCE for entry 34.
    const auto* row0 = graphics->lcdDevice.PixelAddress(2, 0);
    const auto* row1 = graphics->lcdDevice.PixelAddress(2, 1);
    EXPECT_EQ((std::array<std::uint8_t, 4>{row0[0], row0[1], row0[2], row0[3]}),
        (std::array<std::uint8_t, 4>{0xFF, 0xD9, 0xD5, 0xCE}));
    // Row 1 keeps bytes equal to entry 67's colour, since pen 255 painted nothing over it.
    EXPECT_EQ((std::array<std::uint8_t, 4>{row1[0], row1[1], row1[2], row1[3]}),
        (std::array<std::uint8_t, 4>{0xFF, 0x38, 0x56, 0x70}));
}

} // namespace
