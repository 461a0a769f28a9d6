#include "app/devices/CEmuGraphDevice.h"

#include "console/hmi/CHMIGraphDevice.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/runtime/CHMIPeriodical.h"
#include "framework/LGraphPortFocus.h"
#include "framework/LPane.h"
#include "tests/app/devices/EmuLcdCanvasPane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class EmuLcdTest : public ::testing::Test {
protected:
    // 32 ms at 10 ms per console tick: the device hands over on the fourth.
    void TickDevice()
    {
        for (int i = 0; i < 4; ++i) m_service.TickAll();
    }
    void Paint(int x, int y, std::uint32_t colour) { ColorToARGBBytes(m_device.PixelAddress(x, y), colour); }
    std::uint32_t Shown(int x, int y) { return pane.Shown(x, y); }

    CHMIPeriodicalService m_service;
    CLCDGraphDevice m_device{&m_service};
    CEmuGraphDeviceLCD m_emu{m_device};
    test::EmuLcdCanvasPane pane{m_emu};
};

TEST(EmuPixel, ConsoleBytesBecomePremultipliedWords)
{
    struct Case {
        std::uint8_t bytes[4];
        std::uint32_t word;
    };
    const Case cases[] = {
        {{0xFF, 0x12, 0x34, 0x56}, 0xFF123456u}, // opaque 0x00123456
        {{0x00, 0xFF, 0xFF, 0xFF}, 0x00000000u}, // the console's -1: fully transparent
        {{0x00, 0x12, 0x34, 0x56}, 0x00000000u}, // any alpha 0
        {{0x80, 0xFF, 0x80, 0x00}, 0x80804000u}, // half alpha premultiplies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(EmuPixelToDesktop(c.bytes), c.word);
    }
}

// Rows of every alpha, alone and among opaque and transparent pixels, and
// rows of only those two: each pixel as the single-pixel conversion makes it.
TEST(EmuPixel, RowsConvertAsSinglePixels)
{
    constexpr std::size_t kWidth = 37; // not a whole number of vectors
    for (int alpha = 0; alpha < 256; ++alpha) {
        SCOPED_TRACE(alpha);
        std::vector<std::uint8_t> bytes(3 * kWidth * 4);
        for (std::size_t i = 0; i < kWidth; ++i) {
            for (std::size_t row = 0; row < 3; ++row) {
                std::uint8_t* p = bytes.data() + (row * kWidth + i) * 4;
                // Row 0: this alpha throughout; row 1: this alpha at one pixel among
                // 0 and 255; row 2: 0 and 255 only.
                const std::uint8_t plain = i % 3 == 0 ? 0 : 255;
                p[0] = row == 0 || (row == 1 && i == 20) ? static_cast<std::uint8_t>(alpha) : plain;
                p[1] = static_cast<std::uint8_t>(i * 7 + row);
                p[2] = static_cast<std::uint8_t>(255 - i);
                p[3] = static_cast<std::uint8_t>(i * 31);
            }
        }
        std::vector<std::uint32_t> words(3 * (kWidth + 3), 0xDEADBEEFu);
        ConvertRows({bytes.data(), kWidth * 4, words.data(), kWidth + 3, kWidth, 3});
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t i = 0; i < kWidth; ++i) {
                ASSERT_EQ(words[row * (kWidth + 3) + i], EmuPixelToDesktop(bytes.data() + (row * kWidth + i) * 4))
                    << "row " << row << " pixel " << i;
            }
            EXPECT_EQ(words[row * (kWidth + 3) + kWidth], 0xDEADBEEFu); // past the row: untouched
        }
    }
}

TEST_F(EmuLcdTest, GlobalDeviceIs800By480AndBecomesTheDisplay)
{
    EXPECT_EQ(CEmuGraphDeviceLCD::Get(), &m_emu);
    EXPECT_EQ(m_emu.GetWidth(), 800);
    EXPECT_EQ(m_emu.GetHeight(), 480);
    EXPECT_EQ(m_emu.GetRowBytes(), 3200);
}

// Redrawn for any other reason than a hand-over (the window built, uncovered),
// the pane shows the whole frame buffer as it is.
TEST_F(EmuLcdTest, ARedrawOfThePaneShowsTheWholeFrameBuffer)
{
    Paint(799, 479, 0xFF000000u); // transparent corner
    Paint(400, 300, 0x00FF0000u);
    ASSERT_TRUE(m_emu.Attach(&pane));
    EXPECT_EQ(m_emu.GetPane(), &pane);
    EXPECT_EQ(m_emu.GetImage().GetWidth(), 800);
    EXPECT_EQ(m_emu.GetImage().GetHeight(), 480);
    EXPECT_EQ(Shown(0, 0), 0u); // nothing drawn yet
    pane.Redraw();
    EXPECT_EQ(Shown(0, 0), 0xFF000000u | CLCDGDeviceBase::kClearColour);
    EXPECT_EQ(Shown(400, 300), 0xFFFF0000u);
    EXPECT_EQ(Shown(799, 479), 0u);
    EXPECT_EQ(Shown(799, 478), 0xFF000000u | CLCDGDeviceBase::kClearColour);
}

// The pixels go through a buffer of a few rows: a rectangle taller than it,
// starting and ending inside a band, shows every row and nothing around it.
TEST_F(EmuLcdTest, ATallRectangleShowsEveryRowThroughTheBands)
{
    ASSERT_TRUE(m_emu.Attach(&pane));
    constexpr int kTop = CImageDataEmuLCD::kBandRows / 2;
    constexpr int kBottom = kTop + 3 * CImageDataEmuLCD::kBandRows + 5; // exclusive
    for (int y = kTop - 1; y <= kBottom; ++y) {
        for (int x = 99; x <= 103; ++x) Paint(x, y, 0x00010000u * static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(x));
    }
    m_emu.ShowRect({100, kTop, 103, kBottom});
    for (int y = kTop - 1; y <= kBottom; ++y) {
        SCOPED_TRACE(y);
        const bool inside = y >= kTop && y < kBottom;
        EXPECT_EQ(Shown(99, y), 0u);
        EXPECT_EQ(Shown(103, y), 0u);
        for (int x = 100; x < 103; ++x) {
            EXPECT_EQ(Shown(x, y), inside ? EmuPixelToDesktop(m_device.PixelAddress(x, y)) : 0u) << x;
        }
    }
}

TEST_F(EmuLcdTest, OnlyTheDirtyRectangleIsConvertedAndRedrawn)
{
    ASSERT_TRUE(m_emu.Attach(&pane));
    TickDevice(); // the device's first clear: the whole screen
    ASSERT_EQ(pane.drawn.size(), 1u);
    EXPECT_EQ(pane.drawn[0], (LRect{0, 0, 800, 480}));
    pane.drawn.clear();
    Paint(10, 20, 0x00FF0000u);
    Paint(12, 21, 0x000000FFu);
    m_device.MarkDirty(10, 20, 12, 21);
    Paint(100, 100, 0x0000FF00u); // drawn behind the device's back: not reported

    EXPECT_EQ(Shown(10, 20), 0xFF000000u | CLCDGDeviceBase::kClearColour); // not before the hand-over
    TickDevice();
    ASSERT_EQ(pane.drawn.size(), 1u);
    EXPECT_EQ(pane.drawn[0], (LRect{10, 20, 13, 22}));
    EXPECT_FALSE(pane.viaParents[0]);
    EXPECT_EQ(Shown(10, 20), 0xFFFF0000u);
    EXPECT_EQ(Shown(12, 21), 0xFF0000FFu);
    EXPECT_EQ(Shown(100, 100), 0xFF000000u | CLCDGDeviceBase::kClearColour);
    EXPECT_FALSE(m_device.IsDirty());

    TickDevice(); // nothing new: no redraw
    EXPECT_EQ(pane.drawn.size(), 1u);
}

// Two changes far apart in one hand-over: each is converted and redrawn on
// its own, the screen between them is neither.
TEST_F(EmuLcdTest, ChangesApartAreConvertedAndRedrawnApart)
{
    ASSERT_TRUE(m_emu.Attach(&pane));
    TickDevice();
    pane.drawn.clear();
    Paint(10, 20, 0x00FF0000u);
    Paint(700, 400, 0x000000FFu);
    Paint(300, 200, 0x0000FF00u); // between them, behind the device's back
    m_device.MarkDirty(10, 20, 10, 20);
    m_device.MarkDirty(700, 400, 701, 401);
    TickDevice();
    EXPECT_EQ(pane.drawn, (std::vector<LRect>{{10, 20, 11, 21}, {700, 400, 702, 402}}));
    EXPECT_EQ(Shown(10, 20), 0xFFFF0000u);
    EXPECT_EQ(Shown(700, 400), 0xFF0000FFu);
    EXPECT_EQ(Shown(300, 200), 0xFF000000u | CLCDGDeviceBase::kClearColour);
}

// Rows of opaque pixels take the quick way; a row with any other alpha is
// converted pixel by pixel, and the two meet in one rectangle.
TEST_F(EmuLcdTest, RowsOfMixedAlphaConvertLikeSinglePixels)
{
    ASSERT_TRUE(m_emu.Attach(&pane));
    const std::uint32_t colours[] = {0x00123456u, 0xFF000000u, 0x7F80FF00u, 0x00ABCDEFu};
    for (int x = 0; x < 40; ++x) {
        Paint(x, 50, colours[0]);
        Paint(x, 51, colours[static_cast<std::size_t>(x) % 4]);
    }
    m_emu.ShowRect({0, 50, 40, 52});
    for (int x = 0; x < 40; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Shown(x, 50), EmuPixelToDesktop(m_device.PixelAddress(x, 50)));
        EXPECT_EQ(Shown(x, 51), EmuPixelToDesktop(m_device.PixelAddress(x, 51)));
    }
    EXPECT_EQ(Shown(0, 50), 0xFF123456u);
    EXPECT_EQ(Shown(1, 51), 0u);
}

TEST_F(EmuLcdTest, RectanglesWithoutAPaneAreDroppedAndDetachStopsTheHandOver)
{
    Paint(0, 0, 0x00FFFFFFu);
    m_device.MarkDirty(0, 0, 0, 0);
    TickDevice();
    EXPECT_FALSE(m_device.IsDirty());

    test::EmuLcdCanvasPane other{m_emu};
    ASSERT_TRUE(m_emu.Attach(&pane));
    pane.Redraw();
    EXPECT_EQ(Shown(0, 0), 0xFFFFFFFFu); // a redraw shows what was drawn before the attach
    pane.drawn.clear();
    m_emu.Detach(&other);
    EXPECT_EQ(m_emu.GetPane(), &pane);
    m_emu.Detach(&pane);
    EXPECT_EQ(m_emu.GetPane(), nullptr);
    m_device.MarkDirty(0, 0, 5, 5);
    TickDevice();
    EXPECT_TRUE(pane.drawn.empty());
}

TEST_F(EmuLcdTest, RectanglesAtTheEdgesAreCutToTheImage)
{
    ASSERT_TRUE(m_emu.Attach(&pane));
    Paint(799, 0, 0x00ABCDEFu);
    Paint(799, 1, 0x00ABCDEFu);
    m_emu.ShowRect({790, -5, 900, 1});
    EXPECT_EQ(Shown(799, 0), 0xFFABCDEFu);
    EXPECT_EQ(Shown(799, 1), 0u);
}

// A port over a bitmap that keeps its pixels to itself: the LCD pane draws
// into it as into any port, band by band through the drawing layer.
class ImageOnlyPort : public LGraphPortCGImage {
public:
    using LGraphPortCGImage::LGraphPortCGImage;
    [[nodiscard]] bool GetPixels(SPortPixels&) override { return false; }
};

// The pane that shows the emulated LCD, placed anywhere in its parent.
class LcdPane : public LPane {
public:
    LcdPane(LPane* parent, const LRect& frame, CEmuGraphDevice& device) : LPane(parent, frame), m_device(device) {}
    void OnDraw(LGraphPort& port) override { m_device.Draw(port); }

private:
    CEmuGraphDevice& m_device;
};

// A window's bitmap, filled with premultiplied colours of every alpha, a
// port over (part of) it and the LCD pane in a top pane there.
struct PresentTarget {
    static constexpr int32_t kWidth = 840;
    static constexpr int32_t kHeight = 520;

    PresentTarget(bool straight, const LRect& bounds, const LRect& paneFrame, CEmuGraphDevice& device)
    {
        (void)bitmap.Create({kWidth, kHeight});
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const auto alpha = static_cast<std::uint32_t>(x + 3 * y) & 0xFFu;
                const std::uint32_t channel = alpha * static_cast<std::uint32_t>(x % 7) / 6;
                bitmap.Pixels()[y * kWidth + x] = alpha << 24 | channel << 16 | (alpha - channel) << 8 | alpha / 2;
            }
        }
        if (straight) {
            port = std::make_unique<LGraphPortCGImage>(&bitmap);
        } else {
            port = std::make_unique<ImageOnlyPort>(&bitmap);
        }
        port->SetBounds(bounds);
        top = std::make_unique<test::PortPane>(*port, LRect{0, 0, kWidth, kHeight});
        pane = std::make_unique<LcdPane>(top.get(), paneFrame, device);
    }

    LCGImageARGB bitmap;
    std::unique_ptr<LGraphPortCGImage> port;
    std::unique_ptr<test::PortPane> top;
    std::unique_ptr<LcdPane> pane;
};

// The LCD pane converts the frame buffer straight into a bitmap port's rows:
// the window's bitmap ends up exactly as when the pixels are drawn through
// the port as images (source over what is there), wherever the pane is, for
// whatever the port and its clip let through.
TEST_F(EmuLcdTest, PixelsWrittenStraightAreThoseDrawnThroughThePort)
{
    // Mostly opaque, some transparent and some of other alphas, in runs.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) {
            std::uint8_t* p = m_device.PixelAddress(x, y);
            const int kind = (x / 5 + y * 3) % 13;
            p[0] = kind < 9 ? 255 : kind < 11 ? 0 : static_cast<std::uint8_t>(x * 11 + y);
            p[1] = static_cast<std::uint8_t>(x);
            p[2] = static_cast<std::uint8_t>(y);
            p[3] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    struct Case {
        const char* name;
        LRect bounds;   // the port's part of the bitmap
        LRect frame;    // the LCD pane's, in the top pane
        SRect16 shown;  // handed over by the console
        LRect covering; // when not empty, drawn inside a focus on the top pane's area
        bool drawsAny;
    };
    const Case cases[] = {
        {"a rectangle", {0, 0, 840, 520}, {11, 11, 811, 491}, {100, 50, 301, 203}, {}, true},
        {"the whole display", {0, 0, 840, 520}, {11, 11, 811, 491}, {0, 0, 800, 480}, {}, true},
        {"a rectangle over the display's edge", {0, 0, 840, 520}, {11, 11, 811, 491}, {700, 400, 900, 600}, {}, true},
        {"the pane partly off the bitmap", {0, 0, 840, 520}, {200, -30, 1000, 450}, {0, 0, 800, 480}, {}, true},
        {"a port over part of the bitmap", {50, 40, 600, 400}, {-20, -10, 780, 470}, {3, 7, 797, 333}, {}, true},
        {"the pane partly covered", {0, 0, 840, 520}, {11, 11, 811, 491}, {0, 0, 800, 480}, {300, 200, 517, 301}, true},
        {"a rectangle the cover hides", {0, 0, 840, 520}, {11, 11, 811, 491}, {0, 0, 40, 40}, {300, 200, 517, 301},
         false},
    };
    constexpr std::size_t kWords = PresentTarget::kWidth * PresentTarget::kHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresentTarget straight(true, c.bounds, c.frame, m_emu);
        PresentTarget drawn(false, c.bounds, c.frame, m_emu);
        const std::vector<std::uint32_t> before(straight.bitmap.Pixels(), straight.bitmap.Pixels() + kWords);
        SPortPixels pixels;
        ASSERT_TRUE(straight.port->GetPixels(pixels));
        ASSERT_FALSE(drawn.port->GetPixels(pixels));
        for (PresentTarget* target : {&straight, &drawn}) {
            ASSERT_TRUE(m_emu.Attach(target->pane.get()));
            if (c.covering.IsEmpty()) {
                m_emu.ShowRect(c.shown);
            } else {
                LGPFocusDraw cover(*target->port, *target->top, &c.covering);
                m_emu.ShowRect(c.shown);
            }
            m_emu.Detach(target->pane.get());
        }
        EXPECT_EQ(std::memcmp(before.data(), straight.bitmap.Pixels(), kWords * 4) != 0, c.drawsAny);
        if (std::memcmp(straight.bitmap.Pixels(), drawn.bitmap.Pixels(), kWords * 4) == 0) continue;
        for (std::size_t i = 0; i < kWords; ++i) {
            ASSERT_EQ(straight.bitmap.Pixels()[i], drawn.bitmap.Pixels()[i])
                << "at " << i % PresentTarget::kWidth << ", " << i / PresentTarget::kWidth;
        }
    }
}

} // namespace
