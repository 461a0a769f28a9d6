/*
 * Tests what BuildHMIGraphics makes from a palette and a periodical service. That is an 800 × 480
 * LCD device with four bytes per pixel, two LCD ports that draw palette indexes or direct colours
 * into it, and a null device and port that draw nothing. Drawing through a port marks areas of the
 * device changed. On each periodical tick the device passes those areas to its display sink as
 * rects and then clears them. The direct fill writes the frame buffer without clipping or marking
 * anything.
 */
#include "console/lcd/CHMIGraphics.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Returns a pixel's four bytes in memory order, which the expectations below show to be alpha,
// red, green, blue.
std::array<std::uint8_t, 4> PixelBytes(const CHMIGraphDevice& device, int x, int y)
{
    const std::uint8_t* p = device.PixelAddress(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Keeps every rect the device hands over, in order.
class RecordingDisplay : public CLCDDisplaySink {
public:
    void ShowRect(const SRect16& rect) override { shown.push_back(rect); }
    std::vector<SRect16> shown;
};

class GraphicsTest : public testing::Test {
protected:
    GraphicsTest()
    {
        // Only three entries are set: 15, the default pen; 20, red; and 67, the window background
        // the LCD is cleared with. All others stay 0.
        palette[15] = 0xDFDFDF;
        palette[20] = 0xFF0000;
        palette[67] = 0x385670;
        graphics = BuildHMIGraphics(palette, &service);
    }
    CHMIPeriodicalService service;
    std::array<std::uint32_t, 256> palette{};
    std::unique_ptr<CHMIGraphics> graphics;
};

TEST_F(GraphicsTest, LcdDeviceStartsClearedAndChanged)
{
    const CLCDGraphDevice& lcd = graphics->lcdDevice;
    EXPECT_EQ(lcd.Width(), 800);
    EXPECT_EQ(lcd.Height(), 480);
    // 3200 bytes per row: 800 pixels of 4 bytes.
    EXPECT_EQ(lcd.Stride(), 3200);
    EXPECT_EQ(lcd.BitsPerPixel(), 32);
    // The whole screen starts changed, so the first hand-over to a display covers everything.
    EXPECT_EQ(lcd.DirtyRect(), (SRect16{0, 0, 800, 480}));
    const std::array<std::uint8_t, 4> background{0xFF, 0x38, 0x56, 0x70};
    EXPECT_EQ(PixelBytes(lcd, 0, 0), background);
    EXPECT_EQ(PixelBytes(lcd, 799, 479), background);
    EXPECT_EQ(CLCDGraphDevice::kIntervalMs, 32);
}

TEST_F(GraphicsTest, TickHandsTheDirtyRectToTheDisplayOnce)
{
    RecordingDisplay display;
    CLCDGraphDevice& lcd = graphics->lcdDevice;
    lcd.OnPeriodical(); // nobody shows it yet: dropped
    lcd.SetDisplay(&display);
    lcd.OnPeriodical();
    // The dropped tick already took the start-up whole-screen change, so with nothing drawn this
    // tick shows nothing.
    EXPECT_TRUE(display.shown.empty());
    graphics->lcdPort.SetPenColor(20);
    graphics->lcdPort.FillRectXY(10, 20, 30, 25);
    lcd.OnPeriodical();
    lcd.OnPeriodical();
    ASSERT_EQ(display.shown.size(), 1u);
    // The fill's rect arrives as given, right and bottom exclusive, and the second tick adds
    // nothing.
    EXPECT_EQ(display.shown[0], (SRect16{10, 20, 30, 25}));
}

// The console's 10 ms ticks drive the hand-over every 32 ms.
TEST_F(GraphicsTest, PeriodicalServiceDrivesTheHandOver)
{
    RecordingDisplay display;
    graphics->lcdDevice.SetDisplay(&display);
    EXPECT_EQ(graphics->lcdDevice.GetInterval(), 32.0);
    // Four 10 ms ticks make 40 ms, which passes the 32 ms interval once.
    for (int i = 0; i < 4; ++i) service.TickAll();
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0], (SRect16{0, 0, 800, 480}));
    for (int i = 0; i < 8; ++i) service.TickAll();
    // Nothing changed after the first hand-over, so eight more ticks bring no second rect.
    EXPECT_EQ(display.shown.size(), 1u);
}

TEST_F(GraphicsTest, LcdPortsStartWithTheirDefaults)
{
    for (const CLCDGraphPort* port : {&graphics->lcdPort, &graphics->lcdPort2}) {
        EXPECT_EQ(port->GetPenColor(), 15);
        EXPECT_EQ(port->GetBackColor(), 0);
        EXPECT_EQ(port->WindowBack(), 67);
        EXPECT_EQ(port->Bounds(), (SRect16{0, 0, 800, 480}));
        EXPECT_EQ(port->ClipRect(), (SRect16{0, 0, 800, 480}));
        EXPECT_EQ(&port->Font(), &graphics->fonts.font14pl);
        EXPECT_EQ(&port->DefaultFont(), &graphics->fonts.font14pl);
        EXPECT_EQ(&port->Device(), &graphics->lcdDevice);
    }
}

TEST_F(GraphicsTest, LcdColours)
{
    const CLCDGraphPort& port = graphics->lcdPort;
    // Index 255 is never painted. 0xF81F expands its 5-6-5 fields to red 0xF8, green 0 and blue
    // 0xF8. With the flag set, the same value comes back unpainted.
    EXPECT_FALSE(port.ColorOfIndex(255).IsPainted());
    EXPECT_EQ(port.ColorOfIndex(67), SColorARGB::Opaque(0x38, 0x56, 0x70));
    EXPECT_EQ(port.ColorOf16Bit(0xF81F, false), SColorARGB::Opaque(0xF8, 0x00, 0xF8));
    EXPECT_FALSE(port.ColorOf16Bit(0xF81F, true).IsPainted());
    EXPECT_TRUE(CLCDGPortBase::Index16(255).transparent);
    EXPECT_FALSE(CLCDGPortBase::Index16(67).transparent);
}

TEST_F(GraphicsTest, LcdPortPaintsIndexesAsColoursAndNever255)
{
    CLCDGraphPort& port = graphics->lcdPort;
    port.SetPenColor(20);
    port.HLine(0, 0, 3);
    // HLine(0, 0, 3) paints through x = 3 but leaves x = 4 at the background.
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 3, 0), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 4, 0), (std::array<std::uint8_t, 4>{0xFF, 0x38, 0x56, 0x70}));
    port.SetPenColor(255);
    // A pen of 255 paints nothing, so pixel 0 keeps the red from the line.
    port.FillRectXY(0, 0, 4, 1);
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 0, 0), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0x00, 0x00}));

    // Text on a transparent background changes only the glyph's set bits.
    port.SetColors(20, 255);
    port.MoveTo(100, 100);
    port.DrawString("l");
    int red = 0;
    int other = 0;
    // Scans a 6 × 12 cell from (100, 100); any pixel neither red nor background would mean the
    // transparent back was painted.
    for (int y = 100; y < 112; ++y)
        for (int x = 100; x < 106; ++x) {
            const auto px = PixelBytes(graphics->lcdDevice, x, y);
            if (px == std::array<std::uint8_t, 4>{0xFF, 0xFF, 0x00, 0x00})
                ++red;
            else if (px != std::array<std::uint8_t, 4>{0xFF, 0x38, 0x56, 0x70})
                ++other;
        }
    EXPECT_GT(red, 5);
    EXPECT_EQ(other, 0);
}

TEST_F(GraphicsTest, InverseTextAndDirectFillOnTheLcd)
{
    CLCDGraphPort& port = graphics->lcdPort;
    port.SetColors(20, 67);
    port.SetTextInverse(true);
    port.MoveTo(0, 0);
    port.DrawString("l");
    // Inverse: the clear glyph column 0 takes the pen colour.
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 0, 5), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0x00, 0x00}));
}

// The direct fill takes a colour value, moves with the origin, passes the clip
// and is cut only by the frame buffer; nothing is marked changed.
TEST_F(GraphicsTest, DirectFillWritesColourValuesPastTheClip)
{
    CLCDGraphPort& port = graphics->lcdPort;
    CLCDGraphDevice& lcd = graphics->lcdDevice;
    lcd.ResetDirtyRect();
    port.SetClip({0, 0, 10, 10});
    // The origin moves the rect by (5, 2), so {785, 468} lands at (790, 470). The 10 × 10 clip is
    // passed over, and the frame buffer cuts the rect at 800 × 480.
    port.SetOrigin(5, 2);
    port.FillRectDirect({785, 468, 900, 900}, 0x00123456);
    const std::array<std::uint8_t, 4> opaque{0xFF, 0x12, 0x34, 0x56};
    const std::array<std::uint8_t, 4> background{0xFF, 0x38, 0x56, 0x70};
    // A top byte of 0x00 gives alpha 0xFF, as alpha is 255 minus the colour's top byte.
    EXPECT_EQ(PixelBytes(lcd, 790, 470), opaque);
    EXPECT_EQ(PixelBytes(lcd, 799, 479), opaque);
    EXPECT_EQ(PixelBytes(lcd, 789, 470), background);
    EXPECT_EQ(PixelBytes(lcd, 790, 469), background);
    port.FillRectDirect({0, 0, 2, 1}, -1); // no colour: fully transparent pixels
    // −1 is 0xFFFFFFFF: alpha 255 − 0xFF = 0 and colour bytes 0xFF. The 2 × 1 rect at origin (5,
    // 2) covers x 5 and 6 only.
    EXPECT_EQ(PixelBytes(lcd, 5, 2), (std::array<std::uint8_t, 4>{0x00, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(PixelBytes(lcd, 6, 2), (std::array<std::uint8_t, 4>{0x00, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(PixelBytes(lcd, 7, 2), background);
    port.FillRectDirect({0, 0, 1, 1}, 0x40FF0000); // partly transparent: A = 255 - 0x40
    EXPECT_EQ(PixelBytes(lcd, 5, 2), (std::array<std::uint8_t, 4>{0xBF, 0xFF, 0x00, 0x00}));
    // ResetDirtyRect emptied the changed area first, so it stays empty after all three fills.
    EXPECT_FALSE(lcd.IsDirty());
}

// The LCD never paints palette index 255: not even a single pixel, and a
// transparent pen still moves along a line.
TEST_F(GraphicsTest, TransparentPenLeavesTheLcdAsItIs)
{
    CLCDGraphPort& port = graphics->lcdPort;
    const std::array<std::uint8_t, 4> background{0xFF, 0x38, 0x56, 0x70};
    port.SetPenColor(255);
    port.SetPixel(3, 3);
    port.HLine(0, 4, 9);
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 3, 3), background);
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 5, 4), background);
    EXPECT_EQ(port.PenPos().x, 9);
    port.SetPenColor(20);
    port.SetPixel(3, 3);
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 3, 3), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0x00, 0x00}));
}

// A direct colour fills both pixels of its pair, so inverse text uses it too.
TEST_F(GraphicsTest, DirectColoursServeInverseText)
{
    CLCDGraphPort& port = graphics->lcdPort;
    port.SetPenRGB(SColorARGB::Opaque(0x10, 0x20, 0x30));
    port.SetBackRGB(SColorARGB::Opaque(0x40, 0x50, 0x60));
    port.SetTextInverse(true);
    port.MoveTo(0, 0);
    port.DrawString("l");
    // Column 0 of an LCD glyph is clear: inverse paints it with the pen.
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 0, 5), (std::array<std::uint8_t, 4>{0xFF, 0x10, 0x20, 0x30}));
    // The back colour must appear somewhere in columns 1..3 of the first 12 rows, where inverse
    // paints the glyph's set bits with it.
    bool backSeen = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 1; x < 4; ++x)
            backSeen = backSeen
                || PixelBytes(graphics->lcdDevice, x, y) == std::array<std::uint8_t, 4>{0xFF, 0x40, 0x50, 0x60};
    EXPECT_TRUE(backSeen);
}

TEST_F(GraphicsTest, SixteenBitImagesOnTheLcd)
{
    // Width 2, one row: pure red, then pure blue.
    const std::array<std::uint8_t, 8> image{2, 0xC8, 1, 0, 0x00, 0xF8, 0x1F, 0x00};
    CLCDGraphPort& port = graphics->lcdPort;
    port.MoveTo(0, 470);
    port.DrawImage(image.data());
    // Each 16-bit pixel lands opaque: the red one gives R 0xF8, the blue one B 0xF8.
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 0, 470), (std::array<std::uint8_t, 4>{0xFF, 0xF8, 0x00, 0x00}));
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 1, 470), (std::array<std::uint8_t, 4>{0xFF, 0x00, 0x00, 0xF8}));
}

TEST_F(GraphicsTest, NullPortDrawsNothing)
{
    CHMIGraphPortNull& port = graphics->nullPort;
    // The null device has no size and no pixel memory, so none of the calls below writes or marks
    // anything.
    EXPECT_EQ(graphics->nullDevice.Width(), 0);
    EXPECT_EQ(graphics->nullDevice.Pixels(), nullptr);
    port.FillRectXY(0, 0, 10, 10);
    port.DrawString("hidden");
    port.DrawLine(0, 0, 5, 9);
    port.ClearDevice();
    EXPECT_FALSE(graphics->nullDevice.IsDirty());
}

// The start-up ports outlive every user: giving them back ends nothing.
TEST_F(GraphicsTest, StartUpPortsIgnoreRelease)
{
    graphics->lcdPort.Release();
    graphics->nullPort.Release();
    graphics->lcdPort.SetPenColor(20);
    graphics->lcdPort.SetPixel(1, 1);
    // The pixel still turns red after Release.
    EXPECT_EQ(PixelBytes(graphics->lcdDevice, 1, 1), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0x00, 0x00}));
}

TEST(FillPatternTest, LcdStripesMatchTheToolkitRows)
{
    for (int y = 0; y < 8; ++y) {
        // The LCD even-column pattern repeats the toolkit pattern row for row. Odd rows are 0x00
        // on even y and 0xFF on odd y, even rows the reverse, and odd columns 0x55 (01010101) in
        // every row.
        EXPECT_EQ(
            kLCDFillEvenColumns.rows[static_cast<std::size_t>(y)], kFillEvenColumns.rows[static_cast<std::size_t>(y)]);
        EXPECT_EQ(kLCDFillOddRows.RowByte(y), y % 2 == 0 ? 0x00 : 0xFF);
        EXPECT_EQ(kLCDFillEvenRows.RowByte(y), y % 2 == 0 ? 0xFF : 0x00);
        EXPECT_EQ(kLCDFillOddColumns.RowByte(y), 0x55);
    }
    EXPECT_TRUE(kFillSolid.IsSolid());
    EXPECT_FALSE(kFillChecker.IsSolid());
}

// What the LCD device hands to its display: the areas that changed since the
// last hand-over, as few rects as cover them without taking in the screen
// between them.
class LcdDeviceTest : public testing::Test {
protected:
    LcdDeviceTest()
    {
        device.SetDisplay(&display);
        // The first tick hands over the start-up whole-screen change; clearing the record leaves
        // each test only its own rects.
        device.OnPeriodical(); // the first clear
        display.shown.clear();
    }
    // Right and bottom exclusive, as the display gets them.
    void Mark(const SRect16& r) { device.MarkDirty(r.left, r.top, r.right - 1, r.bottom - 1); }
    // Sums width × height of every rect handed over, which shows whether screen outside the marked
    // rects was included.
    [[nodiscard]] int ShownArea() const
    {
        int area = 0;
        for (const SRect16& r : display.shown) area += r.Width() * r.Height();
        return area;
    }

    CHMIPeriodicalService service;
    CLCDGraphDevice device{&service};
    RecordingDisplay display;
};

TEST_F(LcdDeviceTest, ChangesApartAreHandedOnApart)
{
    Mark({10, 20, 30, 25});
    Mark({700, 400, 720, 410});
    device.OnPeriodical();
    // Rects far apart arrive separately, in the order marked; the device is then clean and a
    // further tick adds none.
    EXPECT_EQ(display.shown, (std::vector<SRect16>{{10, 20, 30, 25}, {700, 400, 720, 410}}));
    EXPECT_FALSE(device.IsDirty());
    device.OnPeriodical();
    EXPECT_EQ(display.shown.size(), 2u);
}

TEST_F(LcdDeviceTest, ChangesThatMakeOneRectAreJoined)
{
    struct Case {
        const char* what;
        std::vector<SRect16> marked;
        SRect16 shown;
    };
    // Each case marks rects that touch, overlap or contain one another, and they must arrive as
    // their single bounding rect. A rect past the screen is cut to 800 × 480.
    const Case cases[] = {
        {"a fill line by line", {{50, 60, 90, 61}, {50, 61, 90, 62}, {50, 62, 90, 63}}, {50, 60, 90, 63}},
        {"glyphs side by side", {{100, 8, 106, 20}, {106, 8, 112, 20}, {112, 8, 118, 20}}, {100, 8, 118, 20}},
        {"a rect inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {0, 0, 100, 100}},
        {"a rect around another", {{10, 10, 20, 20}, {0, 0, 100, 100}}, {0, 0, 100, 100}},
        {"two joined rects join a third", {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}}, {0, 0, 30, 10}},
        {"cut to the screen", {{790, 470, 900, 900}}, {790, 470, 800, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the record so each case checks only its own hand-over; the tick at its end leaves
        // the device clean for the next case.
        display.shown.clear();
        for (const SRect16& r : c.marked) Mark(r);
        device.OnPeriodical();
        EXPECT_EQ(display.shown, (std::vector<SRect16>{c.shown}));
    }
}

TEST_F(LcdDeviceTest, TooManyRectsBecomeTheirBoundingRect)
{
    // n runs from 0 to kMaxDirtyRects inclusive, marking one rect more than the device keeps. Each
    // rect is 2 px wide and 40 px from the next, so none would join.
    for (int n = 0; n <= static_cast<int>(CLCDGraphDevice::kMaxDirtyRects); ++n) {
        const auto x = static_cast<std::int16_t>(n * 40);
        Mark({x, 100, static_cast<std::int16_t>(x + 2), 102});
    }
    device.OnPeriodical();
    const auto lastX = static_cast<std::int16_t>(CLCDGraphDevice::kMaxDirtyRects * 40 + 2);
    // Past the limit the device sends one bounding rect, from x 0 to kMaxDirtyRects × 40 + 2.
    EXPECT_EQ(display.shown, (std::vector<SRect16>{{0, 100, lastX, 102}}));
}

// Rects kept before the dirty rect was emptied by someone else are not shown.
TEST_F(LcdDeviceTest, AResetDirtyRectForgetsTheKeptRects)
{
    Mark({0, 0, 400, 240});
    device.ResetDirtyRect();
    Mark({500, 300, 510, 310});
    device.OnPeriodical();
    // Only the 10 × 10 rect marked after the reset arrives; an area of 100 shows that nothing of
    // the 400 × 240 rect remains.
    EXPECT_EQ(display.shown, (std::vector<SRect16>{{500, 300, 510, 310}}));
    EXPECT_EQ(ShownArea(), 100);
}

} // namespace
