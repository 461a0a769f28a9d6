/*
 * Tests of the drawing ports, most of them on a fixture that is a 32 x 16 off-screen image of one
 * byte per pixel, read back directly through the device's pixel addresses. They cover lines,
 * frames, fills, patterns, erasing, triangles, packed images, visibility masks, 1-bit ports, clip
 * and state saves and colour presets. Text tests draw a call and an equivalent plain string on two
 * fresh images and compare the bytes, so only what the call means is checked and not the glyph
 * shapes. The run tests check that fast span drawing sets exactly the pixels a pixel-by-pixel walk
 * predicts.
 */
#include "console/hmi/CHMIGraphPort.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kW = 32;
constexpr int kH = 16;

// A 32 x 16 off-screen image, every pixel 0 at the start.
class PortTest : public testing::Test {
protected:
    // Pen 9 and background 0 make every drawn pixel nonzero. The dirty rect is reset so that
    // DirtyRect and IsDirty checks see only what a test draws.
    PortTest() : port(kW, kH)
    {
        port.SetColors(9, 0);
        port.Device().ResetDirtyRect();
    }
    // Reads in device coordinates, whatever the port's origin or clip.
    std::uint8_t At(int x, int y) { return *port.Device().PixelAddress(x, y); }
    // Collects every nonzero pixel row by row; because the image starts all 0, these are the
    // pixels a test drew in a nonzero colour.
    std::vector<SPoint16> SetPixels()
    {
        std::vector<SPoint16> set;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (At(x, y) != 0) set.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
        return set;
    }
    std::vector<std::uint8_t> Snapshot()
    {
        const std::uint8_t* p = port.Device().Pixels();
        return {p, p + port.Device().Stride() * kH};
    }
    CHMIOffScreen8 port;
};

bool Contains(const std::vector<SPoint16>& pts, int x, int y)
{
    for (const SPoint16& p : pts)
        if (p.x == x && p.y == y) return true;
    return false;
}

// The plain port on a 0 x 0 device starts with pen 1, background 0, empty bounds, the toolkit
// font, its colours flagged as changed and a solid pattern. The 8-bit image starts with pen 254
// and a clip equal to its size.
TEST_F(PortTest, DefaultsOfThePlainAnd8BitPorts)
{
    CHMIGraphDevice device(0, 0, nullptr);
    CHMIGraphPortNull plain(device);
    EXPECT_EQ(plain.DefaultPen(), 1);
    EXPECT_EQ(plain.DefaultBack(), 0);
    EXPECT_EQ(plain.Bounds(), (SRect16{0, 0, 0, 0}));
    EXPECT_EQ(&plain.Font(), &HMITextFont());
    EXPECT_TRUE(plain.ColorsChanged());
    EXPECT_TRUE(plain.Pattern().IsSolid());
    CHMIOffScreen8 image(8, 8);
    EXPECT_EQ(image.GetPenColor(), 254);
    EXPECT_EQ(image.GetBackColor(), 0);
    EXPECT_EQ(image.ClipRect(), (SRect16{0, 0, 8, 8}));
}

// A 1 x 1 frame sets exactly one pixel and leaves the pen at the rect's top-left corner.
TEST_F(PortTest, FrameOfOnePixel)
{
    port.FrameRectXY(0, 0, 1, 1);
    const auto set = SetPixels();
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(At(0, 0), 9);
    EXPECT_EQ(port.PenPos().x, 0);
    EXPECT_EQ(port.PenPos().y, 0);
}

TEST_F(PortTest, DiagonalLineRoundsHalvesUp)
{
    port.DrawLine(0, 0, 3, 1);
    const auto set = SetPixels();
    ASSERT_EQ(set.size(), 4u);
    EXPECT_TRUE(Contains(set, 0, 0));
    EXPECT_TRUE(Contains(set, 1, 0));
    EXPECT_TRUE(Contains(set, 2, 1));
    EXPECT_TRUE(Contains(set, 3, 1));
    EXPECT_EQ(port.PenPos().x, 3);
    EXPECT_EQ(port.PenPos().y, 1);
}

// The ends come right to left; both are drawn, the pen ends at the last one given, x 2, and the
// dirty rect is half-open, ending at 11.
TEST_F(PortTest, HorizontalLineOrdersItsEnds)
{
    port.HLine(10, 5, 2);
    for (int x = 2; x <= 10; ++x) EXPECT_EQ(At(x, 5), 9) << x;
    EXPECT_EQ(At(1, 5), 0);
    EXPECT_EQ(At(11, 5), 0);
    EXPECT_EQ(port.PenPos().x, 2);
    EXPECT_EQ(port.PenPos().y, 5);
    EXPECT_EQ(port.Device().DirtyRect(), (SRect16{2, 5, 11, 6}));
}

// Device x is port x plus the origin, so port x 0..40 becomes device -3..37 and is cut to 32
// pixels; the vertical line at port x 34 lands on device column 31 and is cut to rows 0..15, of
// which (31,0) is already set, so it adds 15.
TEST_F(PortTest, LinesAtTheEdgesAreClipped)
{
    port.SetOrigin(-3, 0);
    port.HLine(0, 0, 40);
    port.VLine(34, -5, 40);
    EXPECT_EQ(At(0, 0), 9);
    EXPECT_EQ(At(31, 0), 9);
    EXPECT_EQ(At(31, 15), 9);
    EXPECT_EQ(SetPixels().size(), 32u + 15u);
}

// Pen 255 counts as transparent for fills, which write and dirty nothing, while SetPixel stores
// 255 itself.
TEST_F(PortTest, TransparentPenFillsNothingButSetsAPixel)
{
    port.SetPenColor(255);
    port.FillRectXY(0, 0, 10, 10);
    EXPECT_TRUE(SetPixels().empty());
    EXPECT_FALSE(port.Device().IsDirty());
    port.SetPixel(4, 4);
    EXPECT_EQ(At(4, 4), 255);
}

// The clip is 4 x 2, so the full-image fill sets exactly 8 pixels.
TEST_F(PortTest, FillStaysInsideTheClipRect)
{
    port.SetClip({4, 4, 8, 6});
    port.FillRectXY(0, 0, kW, kH);
    const auto set = SetPixels();
    EXPECT_EQ(set.size(), 8u);
    EXPECT_EQ(At(4, 4), 9);
    EXPECT_EQ(At(7, 5), 9);
    EXPECT_EQ(At(3, 4), 0);
    EXPECT_EQ(At(8, 5), 0);
    EXPECT_EQ(At(4, 6), 0);
    EXPECT_EQ(port.PenPos().x, 0); // the 8-bit fill leaves the pen at its top-left corner
}

// The 8-bit direct fill writes the index itself (255 included) into rect ∩ bounds,
// past origin, clip and pattern, and marks nothing.
TEST_F(PortTest, DirectFillWritesIndexesInsideTheBounds)
{
    port.SetOrigin(3, 3);
    port.SetClip({0, 0, 2, 2});
    port.SetPattern(kFillChecker);
    // Cut by the 32 x 16 bounds this rect covers only columns 30..31 and rows 14..15; had the
    // origin of (3,3) applied, nothing would have landed inside.
    port.FillRectDirect({30, 14, 40, 20}, 255);
    EXPECT_EQ(At(30, 14), 255);
    EXPECT_EQ(At(31, 15), 255);
    EXPECT_EQ(At(29, 14), 0);
    EXPECT_EQ(At(30, 13), 0);
    port.SetBounds({0, 0, 4, 4});
    port.FillRectDirect({2, 2, 10, 10}, 7);
    EXPECT_EQ(At(3, 3), 7);
    EXPECT_EQ(At(4, 3), 0); // outside the port's bounds
    EXPECT_FALSE(port.Device().IsDirty());
}

// The pattern is indexed by device position: with even columns, x 0 and 2 are drawn and x 1 is
// not. Checker row 1 is 0x55, whose set bits are the odd columns counting from the high bit, so
// (1,1) is drawn and (0,1) is not. RowByte alternates by row, and rows[] holds whole 32-bit words.
TEST_F(PortTest, PatternsSelectPixelsByDeviceColumnAndRow)
{
    port.SetPattern(kFillEvenColumns);
    port.HLine(0, 0, 7);
    EXPECT_EQ(At(0, 0), 9);
    EXPECT_EQ(At(1, 0), 0);
    EXPECT_EQ(At(2, 0), 9);
    port.SetPattern(kFillChecker);
    port.HLine(0, 1, 3);
    EXPECT_EQ(At(0, 1), 0);
    EXPECT_EQ(At(1, 1), 9);
    EXPECT_EQ(kFillChecker.RowByte(0), 0xAA);
    EXPECT_EQ(kFillChecker.RowByte(5), 0x55);
    EXPECT_EQ(kFillOddRows.RowByte(1), 0xFF);
    EXPECT_EQ(kFillEvenRows.rows[2], 0xFFFFFFFFu);
    EXPECT_EQ(kFillCheckerInverse.RowByte(0), 0x55);
    EXPECT_EQ(kFillOddColumns.RowByte(7), 0x55);
}

// Erasing draws in the background colour and then puts the pen back. A background of 255 leaves
// the pixels as they were. EraseWindowRect fills with the window background at device (0,0)
// despite an origin of (10,10), and afterwards the origin reads 0.
TEST_F(PortTest, EraseUsesTheBackgroundAndRestoresThePen)
{
    port.SetColors(9, 3);
    port.EraseRectXY(0, 0, 2, 2);
    EXPECT_EQ(At(1, 1), 3);
    EXPECT_EQ(port.GetPenColor(), 9);
    port.SetBackColor(255);
    port.EraseRectXY(4, 4, 6, 6);
    EXPECT_EQ(At(4, 4), 0);
    port.SetWindowBack(7);
    port.SetOrigin(10, 10);
    port.EraseWindowRect({0, 0, 1, 1});
    EXPECT_EQ(At(0, 0), 7);
    EXPECT_EQ(port.Origin().x, 0);
}

// Both edges of each row are drawn: row y of this right triangle has y + 1 pixels, 15 in all.
TEST_F(PortTest, TriangleRows)
{
    port.FillTriangle({0, 0}, {0, 4}, {4, 4});
    for (int y = 0; y <= 4; ++y) {
        int n = 0;
        for (int x = 0; x < kW; ++x) n += At(x, y) != 0 ? 1 : 0;
        EXPECT_EQ(n, y + 1) << y;
    }
}

// Draws `a` and `b` on fresh images and answers whether they look the same.
bool SameDrawing(const std::function<void(CHMIGraphPort&)>& a, const std::function<void(CHMIGraphPort&)>& b)
{
    CHMIOffScreen8 one(64, 12);
    CHMIOffScreen8 two(64, 12);
    // A background of 2, unlike the image's initial 0, makes blanks and glyph gaps show in the
    // comparison.
    for (CHMIOffScreen8* p : {&one, &two}) p->SetColors(9, 2);
    a(one);
    b(two);
    // The pen's x is compared too, so two drawings that leave the same pixels but end at different
    // places differ.
    return std::memcmp(one.Device().Pixels(), two.Device().Pixels(), 64 * 12) == 0 && one.PenPos().x == two.PenPos().x;
}

// A negative width aligns right and keeps the last characters ("ABCDE", -3 draws "CDE"); a
// positive width pads on the right or cuts from the right. Null text draws only blanks, width 0
// draws nothing, and the last check proves the padding blanks are painted.
TEST(PortTextTest, FieldsAlignAndCut)
{
    auto draw = [](const char* text) { return [text](CHMIGraphPort& p) { p.DrawString(text); }; };
    auto field = [](const char* text, int n) { return [text, n](CHMIGraphPort& p) { p.DrawStringField(text, n); }; };
    EXPECT_TRUE(SameDrawing(field("ABCDE", -3), draw("CDE")));
    EXPECT_TRUE(SameDrawing(field("AB", -4), draw("  AB")));
    EXPECT_TRUE(SameDrawing(field("AB", 4), draw("AB  ")));
    EXPECT_TRUE(SameDrawing(field("ABCDE", 2), draw("AB")));
    EXPECT_TRUE(SameDrawing(field(nullptr, 2), draw("  ")));
    EXPECT_TRUE(SameDrawing(field("AB", 0), [](CHMIGraphPort&) {}));
    EXPECT_FALSE(SameDrawing(field("AB", 4), draw("AB")));
}

TEST(PortTextTest, NumbersAndHex)
{
    auto draw = [](const char* text) { return [text](CHMIGraphPort& p) { p.DrawString(text); }; };
    // Hex keeps the low digits and pads with zeros: 26 in four digits is 001A, and two digits of
    // 0x1234ABCD are CD. DrawInt pads with spaces, width 0 pads nothing, and the zero-padded form
    // puts the sign before the zeros.
    EXPECT_TRUE(SameDrawing([](CHMIGraphPort& p) { p.DrawHex(26, 4); }, draw("001A")));
    EXPECT_TRUE(SameDrawing([](CHMIGraphPort& p) { p.DrawHex(0x1234ABCD, 2); }, draw("CD")));
    EXPECT_TRUE(SameDrawing([](CHMIGraphPort& p) { p.DrawInt(-42, 5); }, draw("  -42")));
    EXPECT_TRUE(SameDrawing([](CHMIGraphPort& p) { p.DrawInt(-42, 0); }, draw("-42")));
    EXPECT_TRUE(SameDrawing([](CHMIGraphPort& p) { p.DrawIntZeroPad(-42, 5); }, draw("-0042")));
    EXPECT_TRUE(SameDrawing([](CHMIGraphPort& p) { p.DrawIntZeroPad(7, 3); }, draw("007")));
    EXPECT_TRUE(SameDrawing(
        [](CHMIGraphPort& p) {
            // DrawIntRight ends the number at the pen: three 6-pixel cells from x 30 start at 12.
            p.MoveTo(30, 0);
            p.DrawIntRight(123);
        },
        [](CHMIGraphPort& p) {
            p.MoveTo(30 - 18, 0);
            p.DrawString("123");
        }));
}

TEST(PortTextTest, RunEndsWithTheGapInTheBackground)
{
    CHMIOffScreen8 image(20, 10);
    image.SetColors(9, 2);
    // The pen advances by the glyph width, but the gap column at x 6 is still painted in the
    // background for the 8 font rows; row 8 and column 7 stay 0.
    image.DrawString("I");
    // The toolkit font is 6 wide and 8 high; the gap column is x 6.
    EXPECT_EQ(image.PenPos().x, 6);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(*image.Device().PixelAddress(6, y), 2) << y;
    EXPECT_EQ(*image.Device().PixelAddress(6, 8), 0);
    EXPECT_EQ(*image.Device().PixelAddress(7, 0), 0);
    // StringWidth leaves the gap out, and null or empty strings neither draw nor move the pen.
    EXPECT_EQ(image.StringWidth("I"), 6);
    image.DrawString(nullptr);
    image.DrawString("");
    EXPECT_EQ(image.PenPos().x, 6);
}

// Inverse text with pen 9 and background 2 draws the same bytes as normal text with the two
// colours swapped.
TEST(PortTextTest, InverseTextSwapsTheColours)
{
    CHMIOffScreen8 normal(10, 8);
    CHMIOffScreen8 inverse(10, 8);
    normal.SetColors(9, 2);
    inverse.SetColors(2, 9);
    inverse.SetTextInverse(false);
    normal.SetTextInverse(true);
    normal.DrawChar('A');
    inverse.DrawChar('A');
    EXPECT_EQ(std::memcmp(normal.Device().Pixels(), inverse.Device().Pixels(), 12 * 8), 0);
}

// The 8-bit port's text colour tables: four glyph pixels per entry, rebuilt at
// the first run after a colour change; 255 is never written.
TEST(PortTextTest, TextColourTablesFollowTheColours)
{
    CHMIOffScreen8 image(16, 8);
    // Pen 9, background 255, then the copies 4 and 7 that the inverse table uses.
    image.SetColorState({9, 255, 4, 7}); // pen, background, background copy, pen copy
    EXPECT_TRUE(image.ColorsChanged());
    // BeginText rebuilds the tables and clears the changed flag.
    image.BeginText();
    EXPECT_FALSE(image.ColorsChanged());
    image.EndText();
    struct Case {
        bool inverse;
        int bits;
        std::array<std::uint8_t, 4> pixels;
        std::array<std::uint8_t, 4> mask;
    };
    // Each entry is indexed by four glyph bits, the high bit for the leftmost pixel. In the normal
    // table a set bit gets the pen and a clear bit the background; 255 gets mask 0, so those bytes
    // are not written. In the inverse table set bits take the background copy 4 and clear bits the
    // pen copy 7, all masked in: 0x1 gives 7, 7, 7, 4.
    const Case cases[] = {
        {false, 0x0, {255, 255, 255, 255}, {0, 0, 0, 0}},
        {false, 0xF, {9, 9, 9, 9}, {0xFF, 0xFF, 0xFF, 0xFF}},
        {false, 0xA, {9, 255, 9, 255}, {0xFF, 0, 0xFF, 0}}, // bit 3 is the leftmost pixel
        {true, 0x1, {7, 7, 7, 4}, {0xFF, 0xFF, 0xFF, 0xFF}},
        {true, 0xC, {4, 4, 7, 7}, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inverse ? "inverse " : "normal ") << c.bits);
        const STextColorEntry& entry = image.TextColorTable(c.inverse)[static_cast<std::size_t>(c.bits)];
        EXPECT_EQ(entry.pixels, c.pixels);
        EXPECT_EQ(entry.mask, c.mask);
    }
    // A change outside a run still reaches the next glyph drawn.
    image.SetPenColor(3);
    EXPECT_TRUE(image.ColorsChanged());
    // DrawChar outside a run sees the changed flag and rebuilds, so entry 0xF now holds pen 3; the
    // background is still 255, so clear bits leave the image's 0.
    image.DrawChar('I');
    EXPECT_EQ(image.TextColorTable(false)[0xF].pixels[0], 3);
    int ink = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x) {
            const std::uint8_t p = *image.Device().PixelAddress(x, y);
            EXPECT_TRUE(p == 3 || p == 0) << x << "," << y; // clear bits keep the transparent background
            ink += p == 3 ? 1 : 0;
        }
    EXPECT_GT(ink, 0);
}

// A 1-bit image drawn outside a text run uses the current colours too.
TEST(PortTextTest, OneBitImageAfterAColourChange)
{
    CHMIOffScreen8 image(8, 2);
    // Header bytes give width 4 and height 1; the row's set bits sit in its second byte, and 0x90
    // sets pixels 0 and 3.
    const std::array<std::uint8_t, 6> oneBit{4, 0, 1, 0, 0x00, 0x90}; // width 4: 1001
    image.SetColors(5, 6);
    image.DrawImage(oneBit.data());
    EXPECT_EQ(*image.Device().PixelAddress(0, 0), 5);
    EXPECT_EQ(*image.Device().PixelAddress(1, 0), 6);
    EXPECT_EQ(*image.Device().PixelAddress(3, 0), 5);
    // With background 255 the clear bits are skipped, so pixel 1 keeps the 6 drawn before.
    image.SetColors(8, 255);
    image.DrawImage(oneBit.data());
    EXPECT_EQ(*image.Device().PixelAddress(0, 0), 8);
    EXPECT_EQ(*image.Device().PixelAddress(1, 0), 6); // 255 leaves the pixel
}

// Heap ports end through Release; the shared null port ignores it.
TEST(PortReleaseTest, ReleaseEndsHeapPortsButNotTheNullPort)
{
    // The destructor bumps a counter the test owns, so the test can see whether the port was
    // ended.
    struct CountingPort : CHMIGraphPort8 {
        CountingPort(CHMIGraphDevice8& device, int& ended) : CHMIGraphPort8(device), m_ended(ended) {}
        ~CountingPort() override { ++m_ended; }
        int& m_ended;
    };
    CHMIGraphDevice8 device(4, 4, nullptr);
    int ended = 0;
    {
        // When the HMIPortPtr leaves scope the port is ended exactly once.
        HMIPortPtr port = MakeHMIPort<CountingPort>(device, ended);
        EXPECT_EQ(ended, 0);
    }
    EXPECT_EQ(ended, 1);
    CHMIGraphDevice empty(0, 0, nullptr);
    CHMIGraphPortNull null(empty);
    // Release on the null port does not end it, and drawing on its 0 x 0 device afterwards marks
    // nothing.
    null.Release();
    null.FillRectXY(0, 0, 4, 4); // still usable
    EXPECT_FALSE(empty.IsDirty());
}

TEST(PortTextTest, SpacedBlanksAndRepeats)
{
    // In spaced text a blank is drawn as a move of the given pixels instead of a glyph, the same
    // as moving by hand between glyphs inside one text run.
    EXPECT_TRUE(SameDrawing([](CHMIGraphPort& p) { p.DrawStringSpaced("A B", 2); },
        [](CHMIGraphPort& p) {
            p.BeginText();
            p.DrawGlyph('A');
            p.Move(2, 0);
            p.DrawGlyph('B');
            p.EndText();
        }));
    EXPECT_TRUE(
        SameDrawing([](CHMIGraphPort& p) { p.DrawCharRepeat('x', 3); }, [](CHMIGraphPort& p) { p.DrawString("xxx"); }));
    CHMIOffScreen8 image(8, 8);
    // FieldWidth counts whole cells for a positive width, 4 x 6 = 24, and answers 0 for a negative
    // one.
    EXPECT_EQ(image.FieldWidth("AB", 4), 24);
    EXPECT_EQ(image.FieldWidth("AB", -4), 0);
}

// 8-bit packed image: header word (format 2 << 14 | width), height, rows of pairs.
std::vector<std::uint8_t> Image8(int width, int height, bool opaque, const std::function<std::uint8_t(int, int)>& px)
{
    std::vector<std::uint8_t> img;
    // Format 2 sits in the top two bits, 0x0800 marks the image opaque, and the low bits hold the
    // width; the word is stored low byte first, then height in the next two bytes.
    const int header = (2 << 14) | (opaque ? 0x0800 : 0) | width;
    img = {static_cast<std::uint8_t>(header), static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(height),
        0};
    // Rows are padded to an even pixel count; width 3 gives 4 bytes, stored as the pairs (px1,
    // px0) and (0, px2).
    const int rowBytes = (width + 1) & ~1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < rowBytes; x += 2) {
            img.push_back(x + 1 < width ? px(x + 1, y) : 0); // low byte: the right pixel
            img.push_back(px(x, y));
        }
    return img;
}

TEST_F(PortTest, ImagesOfEightBitsKeepTheirTransparency)
{
    // The pixels are 10 * y + x + 1, so device (6,4), image (2,0), holds 3 and (6,5) holds 13; the
    // middle column is 255.
    const auto img =
        Image8(3, 2, false, [](int x, int y) { return x == 1 ? 255 : static_cast<std::uint8_t>(10 * y + x + 1); });
    port.MoveTo(4, 4);
    port.DrawImage(img.data());
    EXPECT_EQ(At(4, 4), 1);
    EXPECT_EQ(At(5, 4), 0); // 255 is not drawn
    EXPECT_EQ(At(6, 4), 3);
    EXPECT_EQ(At(6, 5), 13);
    EXPECT_EQ(At(7, 4), 0);
    // The dirty rect is the 3 x 2 image at the pen, skipped pixels included.
    EXPECT_EQ(port.Device().DirtyRect(), (SRect16{4, 4, 7, 6}));
    const auto opaque = Image8(3, 1, true, [](int x, int) { return x == 1 ? 255 : 5; });
    port.MoveTo(0, 0);
    // With the opaque flag, 255 is written like any other index.
    port.DrawImage(opaque.data());
    EXPECT_EQ(At(1, 0), 255);
}

TEST_F(PortTest, ImageRowsAndStretch)
{
    const auto tall = Image8(1, 10, false, [](int, int y) { return static_cast<std::uint8_t>(y + 1); });
    // Starting at row 8 of a ten-row image, only rows 8 and 9 (values 9 and 10) exist, so only two
    // rows are drawn although five are asked for.
    port.DrawImageRows(tall.data(), 8, 5);
    EXPECT_EQ(At(0, 0), 9);
    EXPECT_EQ(At(0, 1), 10);
    EXPECT_EQ(At(0, 2), 0);
    port.DrawImageRows(tall.data(), 10, 1);
    EXPECT_EQ(At(0, 2), 0);

    const auto seven = Image8(1, 7, false, [](int, int y) { return static_cast<std::uint8_t>(y + 1); });
    CHMIOffScreen8 strip(1, 24);
    // Stretching seven rows to 20 draws the first three and last three once and repeats the middle
    // row 20 - 6 = 14 times; row 20 stays 0, and the pen's y then reads 17.
    strip.DrawImageStretchV(seven.data(), 20, 0, 0);
    std::string column;
    for (int y = 0; y < 21; ++y) column += static_cast<char>('0' + *strip.Device().PixelAddress(0, y));
    EXPECT_EQ(column, std::string("123") + std::string(14, '4') + "5670");
    EXPECT_EQ(strip.PenPos().y, 17);
    CHMIOffScreen8 none(1, 24);
    none.Device().ResetDirtyRect();
    // A target height of 6, shorter than the image, draws and dirties nothing.
    none.DrawImageStretchV(seven.data(), 6, 0, 0);
    EXPECT_FALSE(none.Device().IsDirty());
}

TEST_F(PortTest, OneAndTwoBitImages)
{
    // 1 bit: width 3, two rows: 101 and 010.
    const std::array<std::uint8_t, 8> oneBit{3, 0, 2, 0, 0x00, 0xA0, 0x00, 0x40};
    // Background 255 lets the clear bits leave the image's 0.
    port.SetColors(9, 255);
    port.DrawImage(oneBit.data());
    EXPECT_EQ(At(0, 0), 9);
    EXPECT_EQ(At(1, 0), 0);
    EXPECT_EQ(At(2, 0), 9);
    EXPECT_EQ(At(1, 1), 9);
    // 2 bits: width 4, one row of values 0, 1, 2, 3 mapped to 255, 4, 5, 6.
    const std::array<std::uint8_t, 10> twoBit{4, 0x40, 1, 0, 255, 4, 5, 6, 0x00, 0x1B};
    port.MoveTo(0, 5);
    port.DrawImage(twoBit.data());
    EXPECT_EQ(At(0, 5), 0);
    EXPECT_EQ(At(1, 5), 4);
    EXPECT_EQ(At(2, 5), 5);
    EXPECT_EQ(At(3, 5), 6);
}

TEST_F(PortTest, ImageBelowTheDeviceIsCut)
{
    // Pen at row 13 leaves room for rows 13..15 only: 3 rows of 2 pixels.
    const auto img = Image8(2, 6, true, [](int, int) { return 8; });
    port.MoveTo(0, 13);
    port.DrawImage(img.data());
    EXPECT_EQ(SetPixels().size(), 6u);
}

TEST_F(PortTest, VisibilityMaskHidesPixels)
{
    // Visible are columns 0..3 on every row and columns 20..31 on row 3.
    CHMIOffScreen1 shapes(PackPoint16(kW, kH));
    shapes.SetPenColor(1);
    shapes.FillRectXY(0, 0, 4, kH);
    shapes.HLine(20, 3, 31);
    port.CopyVisibilityMask(shapes);
    ASSERT_TRUE(port.HasVisibilityMask());
    port.FillRectXY(0, 0, kW, kH);
    EXPECT_EQ(At(3, 10), 9);
    EXPECT_EQ(At(4, 10), 0);
    EXPECT_EQ(At(25, 3), 9);
    EXPECT_EQ(At(25, 4), 0);
    // The fill reaches 4 x 16 + 12 = 76 pixels.
    EXPECT_EQ(SetPixels().size(), 4u * kH + 12u);
    // A rect wholly visible answers true and one wholly hidden false; clearing the mask makes the
    // hidden one visible.
    EXPECT_TRUE(port.IsRectVisible({0, 0, 2, 2}));
    EXPECT_FALSE(port.IsRectVisible({10, 5, 15, 8}));
    port.ClearVisibilityMask();
    EXPECT_TRUE(port.IsRectVisible({10, 5, 15, 8}));
}

// A window port whose bounds do not start on a 32-pixel column.
TEST(PortMaskTest, MaskFollowsBoundsAwayFromTheOrigin)
{
    // The shown block is 25 x 3 in device coordinates, inside bounds that start at column 40.
    CHMIOffScreen1 shapes(PackPoint16(100, 20));
    shapes.SetPenColor(1);
    shapes.FillRectXY(45, 5, 70, 8);
    CHMIOffScreen8 screen(100, 20);
    screen.SetBounds({40, 4, 90, 12});
    screen.CopyVisibilityMask(shapes);
    screen.SetPenColor(6);
    screen.FillRectXY(0, 0, 100, 20);
    int drawn = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) drawn += *screen.Device().PixelAddress(x, y) == 6 ? 1 : 0;
    // 75 pixels: the mask is applied at device positions although the bounds do not begin on a
    // 32-pixel column.
    EXPECT_EQ(drawn, 25 * 3);
    EXPECT_EQ(*screen.Device().PixelAddress(45, 5), 6);
    EXPECT_EQ(*screen.Device().PixelAddress(69, 7), 6);
    EXPECT_EQ(*screen.Device().PixelAddress(44, 5), 0);
    EXPECT_EQ(*screen.Device().PixelAddress(70, 7), 0);
    // IsRectInClip answers overlap with the clip, here the bounds from column 40: a rect ending at
    // 41 covers column 40 and a rect ending at 40 does not.
    EXPECT_TRUE(screen.IsRectInClip({0, 0, 41, 5}));
    EXPECT_FALSE(screen.IsRectInClip({0, 0, 40, 5}));
}

TEST(PortOneBitTest, PenZeroClearsAndPatternsApply)
{
    CHMIOffScreen1 mask(PackPoint16(16, 4));
    mask.SetPenColor(1);
    mask.FillRectXY(0, 0, 16, 4);
    EXPECT_TRUE(mask.Device1().GetBit(15, 3));
    // On a 1-bit port, pen 1 gives an all-ones pen mask and background 0 an all-zero one; pen 0
    // zeroes the pen mask, so its line clears row 1 and leaves row 2.
    EXPECT_EQ(mask.PenMask(), 0xFFFFFFFFu);
    EXPECT_EQ(mask.BackMask(), 0u);
    mask.SetPenColor(0);
    EXPECT_EQ(mask.PenMask(), 0u);
    mask.HLine(0, 1, 15);
    EXPECT_FALSE(mask.Device1().GetBit(5, 1));
    EXPECT_TRUE(mask.Device1().GetBit(5, 2));
    // After SetDimmed, a line over the cleared row sets only the checker's columns of that row.
    mask.SetDimmed();
    mask.HLine(0, 1, 7);
    EXPECT_TRUE(mask.Device1().GetBit(1, 1)); // checker row 1 is 0x55
    EXPECT_FALSE(mask.Device1().GetBit(0, 1));
    SColorState preset{};
    mask.GetColorPreset(0, preset);
    // Preset 0 of the 1-bit port reads pen 1, background 0, copies 0 and 1.
    EXPECT_EQ(preset, (SColorState{1, 0, 0, 1}));
}

TEST(PortOneBitTest, CopyRectPaintsSetBitsInPenAndClearBitsInBackground)
{
    CHMIOffScreen1 mask(PackPoint16(16, 2));
    mask.SetPenColor(1);
    mask.HLine(3, 0, 5);
    CHMIOffScreen8 target(16, 4);
    target.SetColors(7, 1);
    // Source columns 2..6 land at 10..14: bits 3..5 become pen 7 at 11..13, clear bits 2 and 6
    // become background 1 at 10 and 14, and columns outside the rect stay 0.
    mask.CopyRectTo({2, 0, 7, 1}, target, {10, 2});
    EXPECT_EQ(*target.Device().PixelAddress(10, 2), 1);
    EXPECT_EQ(*target.Device().PixelAddress(11, 2), 7);
    EXPECT_EQ(*target.Device().PixelAddress(13, 2), 7);
    EXPECT_EQ(*target.Device().PixelAddress(14, 2), 1);
    EXPECT_EQ(*target.Device().PixelAddress(9, 2), 0);
    EXPECT_EQ(*target.Device().PixelAddress(15, 2), 0);
}

// Copying the last pixels of the last row reads nothing past the device.
TEST(PortEightBitTest, CopyRectAtTheDeviceEdge)
{
    CHMIOffScreen8 source(4, 2);
    for (int x = 0; x < 4; ++x) *source.Device().PixelAddress(x, 1) = static_cast<std::uint8_t>(x + 1);
    CHMIOffScreen8 target(8, 4);
    // Row 1, columns 1..3, holding 2, 3 and 4, is the source's last row and ends at its last
    // pixel; they land at (5,3) in order, and the target's pen does not move.
    source.CopyRectTo({1, 1, 4, 2}, target, {5, 3});
    EXPECT_EQ(*target.Device().PixelAddress(5, 3), 2);
    EXPECT_EQ(*target.Device().PixelAddress(6, 3), 3);
    EXPECT_EQ(*target.Device().PixelAddress(7, 3), 4);
    EXPECT_EQ(*target.Device().PixelAddress(4, 3), 0);
    EXPECT_EQ(target.PenPos().x, 0);
}

TEST_F(PortTest, ClipSaveNarrowsAgainstTheSavedClip)
{
    {
        SPortClipSave save;
        // Each ClipToRect intersects with the clip saved at the first call, not with the current
        // one: {5,5,20,20} after {0,0,10,10} gives {5,5,20,16}, cut only by the full image.
        save.ClipToRect(port, {0, 0, 10, 10});
        EXPECT_EQ(port.ClipRect(), (SRect16{0, 0, 10, 10}));
        save.ClipToRect(port, {5, 5, 20, 20});
        EXPECT_EQ(port.ClipRect(), (SRect16{5, 5, 20, 16}));
        // A disjoint rect gives an empty clip, and the fill then draws nothing; leaving the scope
        // restores the saved clip.
        save.ClipToRect(port, {40, 40, 50, 50});
        EXPECT_TRUE(port.ClipRect().IsEmpty());
        port.FillRectXY(0, 0, kW, kH);
        EXPECT_TRUE(SetPixels().empty());
    }
    EXPECT_EQ(port.ClipRect(), (SRect16{0, 0, kW, kH}));
}

// Supplies the two members ClipToPane reads: the pane's port and its absolute rect.
struct FakePane {
    CHMIGraphPort* port;
    SRect16 abs;
    [[nodiscard]] CHMIGraphPort* GetGraphPort() const { return port; }
    [[nodiscard]] SRect16 GetAbsRect() const { return abs; }
};

TEST_F(PortTest, ClipToPaneUsesTheAbsoluteRect)
{
    SPortClipSave save;
    save.ClipToPane(FakePane{&port, {2, 3, 6, 5}});
    EXPECT_EQ(port.ClipRect(), (SRect16{2, 3, 6, 5}));
    // A pane without a port leaves the clip as it is; Restore brings back the full image.
    save.ClipToPane(FakePane{nullptr, {0, 0, 1, 1}});
    EXPECT_EQ(port.ClipRect(), (SRect16{2, 3, 6, 5}));
    save.Restore();
    EXPECT_EQ(port.ClipRect(), (SRect16{0, 0, kW, kH}));
}

TEST(PortTextTest, CentredFieldCountsTheGap)
{
    // Four toolkit cells are 24 pixels; with the gap the pen moves back (24 + 1) / 2.
    EXPECT_TRUE(SameDrawing(
        [](CHMIGraphPort& p) {
            p.MoveTo(30, 0);
            p.DrawStringFieldCentered("AB", 4);
        },
        [](CHMIGraphPort& p) {
            p.MoveTo(18, 0);
            p.DrawString("AB  ");
        }));
}

TEST_F(PortTest, StateSavesRestoreWhatTheySaved)
{
    // A non-default font is set before the saves, so the check after them tells restoring from
    // resetting.
    port.SetFont(HMITextFontP());
    {
        SPortDrawStateSave draw(port);
        SPortOriginSave origin(port);
        port.SetColors(1, 2);
        port.SetTextInverse(true);
        port.SetPattern(kFillChecker);
        port.MoveTo(5, 6);
        port.SetFont(HMITextFont());
        port.SetOrigin(3, 3);
    }
    // The saves restore pen 9, background 0, normal text, the solid pattern, pen x 0, the font set
    // before them and origin 0.
    EXPECT_EQ(port.GetPenColor(), 9);
    EXPECT_EQ(port.GetBackColor(), 0);
    EXPECT_FALSE(port.TextInverse());
    EXPECT_TRUE(port.Pattern().IsSolid());
    EXPECT_EQ(port.PenPos().x, 0);
    EXPECT_EQ(&port.Font(), &HMITextFontP());
    EXPECT_EQ(port.Origin().x, 0);
    // Reset goes to the defaults instead: toolkit font and pen 254.
    port.Reset();
    EXPECT_EQ(&port.Font(), &HMITextFont());
    EXPECT_EQ(port.GetPenColor(), 254);
}

TEST_F(PortTest, ColourSettersAndPresets)
{
    // SetPenColor answers the previous pen, 9, and -1 leaves pen 254.
    EXPECT_EQ(port.SetPenColor(-1), 9);
    EXPECT_EQ(port.GetPenColor(), 254);
    // The pair reads back unchanged; preset 3 is pen 0, background 1, copies 1 and 0;
    // SetTransparentBack sets background 255.
    port.SetColorPair(0x0305);
    EXPECT_EQ(port.GetColorPair(), 0x0305);
    port.LoadColorPreset(3);
    EXPECT_EQ(port.GetColorState(), (SColorState{0, 1, 1, 0}));
    port.SetTransparentBack();
    EXPECT_EQ(port.GetBackColor(), 255);
}

// Fills and lines written by runs and bytes set exactly the pixels a
// pixel-by-pixel walk would: the clip rect, the visibility mask, the pattern
// and the device edges all cut them, on spans starting and ending at every
// bit of a byte.
struct SSpanCase {
    const char* name;
    // The pattern selects pixels by device position; on a 1-bit port pen 0 clears.
    const SFillPattern* pattern;
    int pen;
};

constexpr SSpanCase kSpanCases[] = {
    {"solid", &kFillSolid, 1},
    {"solid clearing", &kFillSolid, 0},
    {"checker", &kFillChecker, 1},
    {"checker clearing", &kFillChecker, 0},
    {"odd rows", &kFillOddRows, 1},
    {"even columns", &kFillEvenColumns, 1},
};

TEST(PortRunTest, OneBitLinesSetWhatThePatternSaysAtEveryBitOffset)
{
    constexpr int w = 40;
    for (const SSpanCase& c : kSpanCases) {
        SCOPED_TRACE(c.name);
        // Spans start from two pixels left of the device through column 17 and run up to 25 pixels
        // in steps of 3, so their ends fall on every bit of a byte and across byte boundaries.
        for (int x0 = -2; x0 < 18; ++x0) {
            for (int x1 = x0; x1 < x0 + 26; x1 += 3) {
                CHMIOffScreen1 mask(PackPoint16(w, 3));
                // Every other pixel set first, so that kept and written bits both show.
                for (int x = 0; x < w; x += 2) mask.Device1().PixelAddress(x, 1)[0] |= CHMIGraphDevice1::BitOf(x);
                std::vector<bool> expected(w);
                for (int x = 0; x < w; ++x) expected[static_cast<std::size_t>(x)] = mask.Device1().GetBit(x, 1);
                mask.SetPenColor(c.pen);
                mask.SetPattern(*c.pattern);
                mask.HLine(x0, 1, x1);
                // Inside the device every pixel of the span is written: where the pattern has the
                // pixel it gets the pen's bit, elsewhere the opposite bit, and pixels outside the
                // span keep their alternating start.
                for (int x = std::max(x0, 0); x <= std::min(x1, w - 1); ++x)
                    expected[static_cast<std::size_t>(x)] = c.pattern->Has(x, 1) == (c.pen != 0);
                for (int x = 0; x < w; ++x) {
                    ASSERT_EQ(mask.Device1().GetBit(x, 1), expected[static_cast<std::size_t>(x)])
                        << "span " << x0 << ".." << x1 << " pixel " << x;
                }
                // Rows 0 and 2 start clear and must stay so.
                EXPECT_FALSE(mask.Device1().GetBit(x0 < w ? std::max(x0, 0) : 0, 0));
                EXPECT_FALSE(mask.Device1().GetBit(x0 < w ? std::max(x0, 0) : 0, 2));
            }
        }
    }
}

TEST(PortRunTest, EightBitFillsAndLinesKeepToClipMaskAndPattern)
{
    constexpr int w = 48;
    constexpr int h = 12;
    // Visible are columns 3..28 with a hole at 9..10, rows 4..6, and the block at columns 35..45,
    // rows 2..8.
    CHMIOffScreen1 shapes(PackPoint16(w, h));
    shapes.SetPenColor(1);
    shapes.FillRectXY(3, 0, 29, h);
    shapes.FillRectXY(35, 2, 46, 9);
    shapes.SetPenColor(0);
    shapes.FillRectXY(9, 4, 11, 7);
    for (const SSpanCase& c : kSpanCases) {
        for (const bool masked : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (masked ? " masked" : ""));
            CHMIOffScreen8 port(w, h);
            // Bounds, clip and origin differ from each other and from the device, so that every
            // cut is tested.
            port.SetBounds({1, 1, w - 2, h});
            if (masked) port.CopyVisibilityMask(shapes);
            port.SetClip({2, 1, 44, 11});
            port.SetOrigin(-1, 1);
            port.SetPattern(*c.pattern);
            // Pens 5 and 6 keep drawn pixels nonzero, so the 0 pen case shows as well.
            port.SetPenColor(c.pen + 5);
            // With origin (-1,1) the fill covers device x -1..w and y -2..6, the lines device row
            // 8 from x -5 to 39 and row 9 from x 1 to 5; the loops below walk the same device
            // pixels.
            port.FillRectXY(0, -3, w + 2, 6);
            port.HLine(-4, 7, 40);
            port.HLine(6, 8, 2);
            std::vector<std::uint8_t> expected(static_cast<std::size_t>(w * h), 0);
            const auto expect = [&](int x, int y) {
                // The expectation takes IsPixelVisible as the whole of bounds, clip and mask, and
                // adds the device edges and the pattern.
                if (x >= 0 && y >= 0 && x < w && y < h && port.IsPixelVisible(x, y) && c.pattern->Has(x, y))
                    expected[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(c.pen + 5);
            };
            for (int y = -2; y < 7; ++y)
                for (int x = -1; x < w + 1; ++x) expect(x, y);
            for (int x = -5; x < 40; ++x) expect(x, 8);
            for (int x = 1; x < 6; ++x) expect(x, 9);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    ASSERT_EQ(*port.Device().PixelAddress(x, y), expected[static_cast<std::size_t>(y * w + x)])
                        << "pixel " << x << "," << y;
                }
            }
        }
    }
}

// Text under a visibility mask shows exactly the pixels of the same text
// drawn without one that the mask shows, at every column offset of a mask byte.
TEST(PortRunTest, TextUnderAMaskShowsWhatTheMaskShows)
{
    constexpr int w = 64;
    constexpr int h = 16;
    CHMIOffScreen1 shapes(PackPoint16(w, h));
    shapes.SetPattern(kFillChecker);
    shapes.SetPenColor(1);
    shapes.FillRectXY(0, 0, w, h);
    shapes.SetPattern(kFillSolid);
    shapes.FillRectXY(20, 0, 40, 8);
    shapes.SetPenColor(0);
    shapes.FillRectXY(40, 8, 52, h);
    // Nine start columns cover every offset within a mask byte and one past it.
    for (int x = 0; x < 9; ++x) {
        SCOPED_TRACE(x);
        CHMIOffScreen8 plain(w, h);
        CHMIOffScreen8 masked(w, h);
        masked.CopyVisibilityMask(shapes);
        for (CHMIOffScreen8* port : {&plain, &masked}) {
            port->SetColors(7, 3);
            port->MoveTo(x, 2);
            port->DrawString("Mg8#W");
        }
        for (int y = 0; y < h; ++y) {
            for (int col = 0; col < w; ++col) {
                // Where the mask hides a pixel the masked image must keep its initial 0; elsewhere
                // it must match the plain one exactly.
                const std::uint8_t shown = masked.IsPixelVisible(col, y) ? *plain.Device().PixelAddress(col, y) : 0;
                ASSERT_EQ(*masked.Device().PixelAddress(col, y), shown) << "pixel " << col << "," << y;
            }
        }
    }
}

TEST(PackedImageTest, RowBytesAndSwaps)
{
    // Each row rounds up to whole two-byte words: 17 one-bit pixels need 3 bytes and take 4, nine
    // 2-bit pixels 18 bits and take 4, five 8-bit pixels 6 bytes and five 16-bit pixels 10.
    EXPECT_EQ(PackedImageRowBytes(packed_image::kFormat1Bit, 17), 4);
    EXPECT_EQ(PackedImageRowBytes(packed_image::kFormat2Bit, 9), 4);
    EXPECT_EQ(PackedImageRowBytes(packed_image::kFormat8Bit, 5), 6);
    EXPECT_EQ(PackedImageRowBytes(packed_image::kFormat16Bit, 5), 10);
    // Width drops the two format bits and the 0x0800 flag and keeps 0x1234.
    EXPECT_EQ(packed_image::Width(0xC800 | 0x1234), 0x1234);
    std::uint16_t a = 0x1234;
    SwapBytes16(a);
    EXPECT_EQ(a, 0x3412);
    std::uint32_t b = 0x11223344;
    SwapBytes32(b);
    EXPECT_EQ(b, 0x44332211u);
}

} // namespace
