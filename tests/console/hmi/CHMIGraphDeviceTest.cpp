/*
 * Tests the frame-buffer devices at 0, 1, 8 and 32 bits per pixel: row strides, the dirty rect
 * that marking widens and TakeDirtyRect hands over, row clearing, 1-bit addressing, BMP export of
 * an 8-bit device with and without a palette, colour conversions, and the off-screen buffer that
 * gives a device its pixels. WriteBMPTest fills a 144 x 32 device with each row's number so the
 * row order in the file can be checked.
 */
#include "console/hmi/CHMIGraphDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "console/runtime/CDataStreamBuffer.h"

namespace {

std::uint32_t LE32(const std::uint8_t* p)
{
    // The top byte is widened before the shift by 24 so the shift cannot overflow int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

TEST(CHMIGraphDeviceTest, StridesOfTheDepths)
{
    struct Case {
        int bits;
        int width;
        int stride;
    };
    // Rows round up to whole 4-byte words: 145 bytes become 148, 144 one-bit pixels (18 bytes)
    // become 20, 33 bits (5 bytes) become 8, and 800 x 4 is already 3200.
    const Case cases[] = {
        {8, 144, 144}, {8, 145, 148}, {1, 144, 20}, {1, 32, 4}, {1, 33, 8}, {32, 800, 3200}, {0, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, width " << c.width);
        int stride = -1;
        if (c.bits == 1) stride = CHMIGraphDevice1(c.width, 1, nullptr).Stride();
        if (c.bits == 8) stride = CHMIGraphDevice8(c.width, 1, nullptr).Stride();
        if (c.bits == 32) stride = CHMIGraphDevice32(c.width, 1, nullptr).Stride();
        if (c.bits == 0) stride = CHMIGraphDevice(c.width, 1, nullptr).Stride();
        EXPECT_EQ(stride, c.stride);
    }
}

TEST(CHMIGraphDeviceTest, MarkDirtyClipsAndUnites)
{
    CHMIGraphDevice8 device(20, 10, nullptr);
    // A clean device shows the inverted rect {20, 10, -1, -1}, which any marked area replaces.
    EXPECT_EQ(device.DirtyRect(), (SRect16{20, 10, -1, -1}));
    // The arguments act as inclusive corners, as the results show: (-5, -5, 3, 3) clips to columns
    // and rows 0-3, giving {0, 0, 4, 4}, and (8, 2, 30, 2) clips to the 20-pixel width.
    device.MarkDirty(10, 10, 5, 5);
    EXPECT_FALSE(device.IsDirty());
    device.MarkDirty(-5, -5, 3, 3);
    EXPECT_EQ(device.DirtyRect(), (SRect16{0, 0, 4, 4}));
    device.MarkDirty(8, 2, 30, 2);
    EXPECT_EQ(device.DirtyRect(), (SRect16{0, 0, 20, 4}));
    // Taking the rect returns it and leaves the device clean.
    EXPECT_EQ(device.TakeDirtyRect(), (SRect16{0, 0, 20, 4}));
    EXPECT_FALSE(device.IsDirty());
}

TEST(CHMIGraphDeviceTest, ClearRowsWritesWholeRowsAndMarksThem)
{
    std::vector<std::uint32_t> pixels(800 * 6, 0x12345678u);
    CHMIGraphDevice32 device(800, 6, pixels.data());
    // The bytes land in pixel memory in the order given: 0xFF first.
    device.SetClearBytes(0xFF, 0x38, 0x56, 0x70);
    // Rows 2 and 3 are cleared, 2 x 800 = 1600 pixels; the last pixel of row 1 and the first of
    // row 4 keep their old value.
    device.ClearRows(2, 3);
    const std::uint8_t* row2 = device.PixelAddress(0, 2);
    EXPECT_EQ(row2[0], 0xFF);
    EXPECT_EQ(row2[1], 0x38);
    EXPECT_EQ(row2[3], 0x70);
    std::size_t cleared = 0;
    for (std::uint32_t p : pixels) cleared += p != 0x12345678u ? 1 : 0;
    EXPECT_EQ(cleared, 1600u);
    EXPECT_EQ(pixels[800 * 2 - 1], 0x12345678u);
    EXPECT_EQ(pixels[800 * 4], 0x12345678u);
    EXPECT_EQ(device.DirtyRect(), (SRect16{0, 2, 800, 4}));
}

TEST(CHMIGraphDeviceTest, DeviceWithoutPixelsIgnoresClear)
{
    CHMIGraphDevice8 device(16, 4, nullptr);
    // With no pixel memory, Clear writes and marks nothing.
    device.Clear();
    EXPECT_FALSE(device.IsDirty());
    CHMIGraphDevice nothing(0, 0, nullptr);
    nothing.Clear();
    EXPECT_FALSE(nothing.IsDirty());
}

TEST(CHMIGraphDeviceTest, OnePixelAddressing)
{
    std::array<std::uint8_t, 8> bits{};
    CHMIGraphDevice1 device(32, 2, bits.data());
    *device.PixelAddress(9, 1) |= CHMIGraphDevice1::BitOf(9);
    EXPECT_EQ(bits[5], 0x40);
    EXPECT_TRUE(device.GetBit(9, 1));
    EXPECT_FALSE(device.GetBit(8, 1));
}

class WriteBMPTest : public testing::Test {
protected:
    // pixels is declared before device, so it already exists when the device takes its data
    // pointer.
    WriteBMPTest() : device(144, 32, pixels.data())
    {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 144; ++x) *device.PixelAddress(x, y) = static_cast<std::uint8_t>(y);
    }
    std::vector<std::uint8_t> Export()
    {
        CDataStreamBuffer stream;
        EXPECT_TRUE(stream.BeginWrite());
        device.WriteBMP(stream);
        EXPECT_TRUE(stream.IsSuccess());
        return {stream.GetData(), stream.GetData() + stream.GetLength()};
    }
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(144 * 32);
    CHMIGraphDevice8 device;
};

TEST_F(WriteBMPTest, HeaderAndRowsBottomUp)
{
    const std::vector<std::uint8_t> bmp = Export();
    // 54 header bytes + 1024 palette bytes (the 1078 offset) + 144 x 32 pixel bytes make 5686;
    // bytes 5686 and 5687 are zero.
    ASSERT_EQ(bmp.size(), 5688u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(LE32(&bmp[2]), 5688u);
    EXPECT_EQ(LE32(&bmp[6]), 0u);
    EXPECT_EQ(LE32(&bmp[10]), 1078u);
    EXPECT_EQ(LE32(&bmp[14]), 40u);
    EXPECT_EQ(LE32(&bmp[18]), 144u);
    EXPECT_EQ(LE32(&bmp[22]), 32u);
    EXPECT_EQ(bmp[26] | (bmp[27] << 8), 1);
    EXPECT_EQ(bmp[28] | (bmp[29] << 8), 8);
    EXPECT_EQ(LE32(&bmp[30]), 0u);
    EXPECT_EQ(LE32(&bmp[34]), 0u);
    EXPECT_EQ(LE32(&bmp[38]), 2834u);
    EXPECT_EQ(LE32(&bmp[42]), 2834u);
    EXPECT_EQ(LE32(&bmp[46]), 256u);
    EXPECT_EQ(LE32(&bmp[50]), 0u);
    // Without a palette the indexes are grey levels: blue, green, red, 0.
    EXPECT_EQ(LE32(&bmp[54 + 4 * 200]), 0x00C8C8C8u);
    // The first stored row is the bottom row (value 31), the last the top row.
    EXPECT_EQ(bmp[1078], 31);
    // Row 31 of the file holds the top row, whose value is 0.
    EXPECT_EQ(bmp[1078 + 31 * 144], 0);
    EXPECT_EQ(bmp[5686], 0);
    EXPECT_EQ(bmp[5687], 0);
}

// An 8-bit device whose pixels index a colour palette exports those colours.
TEST_F(WriteBMPTest, PaletteIsTheOneThePixelsReferTo)
{
    std::array<std::uint32_t, 256> palette{};
    // Stored as blue, green, red, 0, so red appears in byte 2 of the entry.
    palette[20] = 0xFF0000;
    palette[67] = 0x385670;
    device.SetPalette(palette);
    const std::vector<std::uint8_t> bmp = Export();
    ASSERT_EQ(bmp.size(), 5688u);
    const std::uint8_t* red = &bmp[54 + 4 * 20];
    EXPECT_EQ(red[0], 0x00);
    EXPECT_EQ(red[1], 0x00);
    EXPECT_EQ(red[2], 0xFF);
    EXPECT_EQ(red[3], 0x00);
    EXPECT_EQ(LE32(&bmp[54 + 4 * 67]), 0x00385670u);
}

TEST_F(WriteBMPTest, WriteFailureStaysInTheStream)
{
    std::array<std::uint8_t, 100> small{};
    // 100 bytes cannot hold the 5688-byte image; the failure is read from the stream's state.
    CDataStreamBuffer stream(small.data(), static_cast<std::uint32_t>(small.size()));
    ASSERT_TRUE(stream.BeginWrite());
    device.WriteBMP(stream);
    EXPECT_TRUE(stream.IsFailure());
}

TEST(CHMIGraphDeviceTest, ColourBytesAnd15BitPixels)
{
    std::array<std::uint8_t, 4> bytes{};
    ColorToARGBBytes(bytes.data(), 0x00385670);
    // A top byte of 0 gives alpha 0xFF, and a top byte of 0xFF gives alpha 0.
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0xFF, 0x38, 0x56, 0x70}));
    ColorToARGBBytes(bytes.data(), 0xFFFFFFFF);
    EXPECT_EQ(bytes[0], 0);

    struct Case {
        SColorARGB pixel;
        std::uint16_t rgb555;
    };
    // Each channel is shifted right by 3: 0x38 → 7, 0x56 → 10, 0x70 → 14.
    const Case cases[] = {
        {SColorARGB::Opaque(0xFF, 0x00, 0xFF), 0x7C1F}, // (31 << 10) | 31
        {SColorARGB::Opaque(0xFF, 0xFF, 0xFF), 0x7FFF},
        {SColorARGB::Opaque(0x00, 0x0F, 0x00), 0x0020}, // 15 / 8 = 1 in the green bits
        {SColorARGB::Opaque(0x38, 0x56, 0x70), (7 << 10) | (10 << 5) | 14},
        {SColorARGB{0, 0x07, 0x07, 0x07}, 0x0000}, // alpha plays no part
    };
    std::uint32_t memory = 0;
    // A 1 x 1 device over a single word, used only for the conversion.
    const CHMIGraphDevice32 device(1, 1, &memory);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.pixel.r} << "," << int{c.pixel.g} << "," << int{c.pixel.b});
        EXPECT_EQ(device.PixelTo15Bit(c.pixel), c.rgb555);
    }
}

TEST(CHMIOffScreenBufferTest, AllocatesResizesAndClears)
{
    CHMIGraphDevice8 device(10, 3, nullptr);
    device.SetClearBytes(7, 7, 7, 7);
    CHMIOffScreenBuffer buffer(device);
    // Allocate fills the new pixels with the clear bytes, so pixel (9, 2) reads 7.
    buffer.Allocate();
    ASSERT_NE(device.Pixels(), nullptr);
    // Capacity counts 4-byte units: a stride of 12 times 3 rows is 36 bytes, or 9 units.
    EXPECT_EQ(buffer.CapacityUnits(), 9u);
    EXPECT_EQ(*device.PixelAddress(9, 2), 7);
    // A zero width frees the pixels.
    buffer.Resize(0, 3);
    EXPECT_EQ(device.Pixels(), nullptr);
    buffer.Resize(5, 5);
    EXPECT_EQ(device.Stride(), 8);
    // A width of 5 rounds to a stride of 8; 8 x 5 = 40 bytes is 10 units.
    EXPECT_EQ(buffer.CapacityUnits(), 10u);
}

} // namespace
