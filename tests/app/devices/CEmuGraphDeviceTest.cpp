#include "app/devices/CEmuGraphDevice.h"

#include "console/hmi/CHMIGraphDevice.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/runtime/CHMIPeriodical.h"
#include "framework/LPane.h"
#include "tests/app/devices/EmuLcdCanvasPane.h"

#include <gtest/gtest.h>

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

} // namespace
