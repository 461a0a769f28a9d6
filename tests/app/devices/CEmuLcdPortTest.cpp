// The console's 32-bit LCD port as the emulated LCD uses it: what reaches the
// frame buffer, and what the desktop image shows after the hand-over.

#include "app/devices/CEmuGraphDevice.h"

#include "console/lcd/CHMIGraphics.h"
#include "framework/LPane.h"
#include "tests/app/devices/EmuLcdCanvasPane.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Palette entry 67 holds this colour; the tests read it wherever nothing was drawn, so it is what
// the frame buffer holds before any drawing.
constexpr std::uint32_t kBackground = 0x385670;
constexpr std::uint32_t kRed = 0xFF0000;

class EmuLcdPortTest : public ::testing::Test {
protected:
    // The LCD device comes from the built graphics, so the emulator and the port share one frame
    // buffer. The dirty rectangle is reset last so each test sees only its own drawing.
    EmuLcdPortTest()
    {
        m_palette[20] = kRed;
        m_palette[67] = kBackground;
        m_graphics = BuildHMIGraphics(m_palette, &m_service);
        m_emu = std::make_unique<CEmuGraphDeviceLCD>(m_graphics->lcdDevice);
        m_pane = std::make_unique<test::EmuLcdCanvasPane>(*m_emu);
        (void)m_emu->Attach(m_pane.get());
        Device().ResetDirtyRect();
    }
    CLCDGraphDevice& Device() { return m_graphics->lcdDevice; }
    CLCDGraphPort& Port() { return m_graphics->lcdPort; }
    // The colour value at a pixel of the frame buffer (0xTTRRGGBB).
    std::uint32_t At(int x, int y)
    {
        const std::uint8_t* p = Device().PixelAddress(x, y);
        // Byte 0 is stored inverted: an opaque pixel has 255 there and so reads with a zero top
        // byte, equal to a plain 0xRRGGBB such as kRed.
        return static_cast<std::uint32_t>(255 - p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    }
    void HandOver()
    {
        // Four ticks of the periodical service bring the device to its hand-over of the dirty
        // rectangle to the pane.
        for (int i = 0; i < 4; ++i) m_service.TickAll();
    }

    CHMIPeriodicalService m_service;
    std::array<std::uint32_t, 256> m_palette{};
    std::unique_ptr<CHMIGraphics> m_graphics;
    std::unique_ptr<CEmuGraphDeviceLCD> m_emu;
    std::unique_ptr<test::EmuLcdCanvasPane> m_pane;
};

TEST_F(EmuLcdPortTest, OneBitRowOf20PixelsReadsTwoWordsAndIgnoresTheRest)
{
    // Packed 1-bit image, width 20, two rows of two little-endian 16-bit words.
    const std::array<std::uint8_t, 12> image{20, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00};
    // Colour 20 is used for set bits and 255 for clear ones; clear bits leave the pixel at
    // kBackground, as pixel 101 of the second row shows.
    Port().SetColors(20, 255);
    Port().MoveTo(100, 50);
    Port().DrawImage(image.data());
    for (int x = 100; x < 120; ++x) EXPECT_EQ(At(x, 50), kRed) << x;
    // Bits 20 to 31 of the row's two words lie past the width and draw nothing.
    for (int x = 120; x < 132; ++x) EXPECT_EQ(At(x, 50), kBackground) << x;
    EXPECT_EQ(At(100, 51), kRed); // the second row starts after two words
    EXPECT_EQ(At(101, 51), kBackground);
}

TEST_F(EmuLcdPortTest, ImageAtY470WithHeight20DrawsTenRows)
{
    std::vector<std::uint8_t> image{2, 0x80, 20, 0}; // 8-bit, width 2, height 20
    for (int i = 0; i < 2 * 20; ++i) image.push_back(20);
    // Only rows 470 to 479 fit on the 480-row display; the other ten are cut, and the dirty
    // rectangle ends at the exclusive bottom 480.
    Port().MoveTo(0, 470);
    Port().DrawImage(image.data());
    EXPECT_EQ(At(0, 470), kRed);
    EXPECT_EQ(At(1, 479), kRed);
    EXPECT_EQ(At(2, 479), kBackground);
    EXPECT_EQ(Device().DirtyRect(), (SRect16{0, 470, 2, 480}));
}

TEST_F(EmuLcdPortTest, LineWithPattern0xAALightsEveryOtherPixel)
{
    Port().SetPenColor(20);
    Port().SetPattern(kLCDFillEvenColumns);
    Port().HLine(0, 5, 15);
    for (int x = 0; x <= 15; ++x) EXPECT_EQ(At(x, 5), x % 2 == 0 ? kRed : kBackground) << x;
}

TEST_F(EmuLcdPortTest, GlyphOnTransparentBackgroundChangesOnlyItsSetBits)
{
    Port().SetFont(m_graphics->fonts.font12f);
    Port().SetColors(20, 255);
    Port().MoveTo(200, 200);
    Port().DrawChar('A');
    int red = 0;
    for (int y = 195; y < 220; ++y) {
        for (int x = 195; x < 215; ++x) {
            const std::uint32_t c = At(x, y);
            EXPECT_TRUE(c == kRed || c == kBackground) << x << "," << y;
            red += c == kRed ? 1 : 0;
        }
    }
    EXPECT_GT(red, 0);
}

TEST_F(EmuLcdPortTest, WhatThePortDrawsReachesTheDesktopImageInItsRectangle)
{
    HandOver(); // nothing drawn yet
    EXPECT_TRUE(m_pane->drawn.empty());
    Port().SetPenColor(20);
    // Right and bottom are exclusive: the fill covers x 10..29 and y 20..24, exactly the rectangle
    // handed to the pane.
    Port().FillRectXY(10, 20, 30, 25);
    HandOver();
    ASSERT_EQ(m_pane->drawn.size(), 1u);
    EXPECT_EQ(m_pane->drawn[0], (LRect{10, 20, 30, 25}));
    EXPECT_EQ(m_pane->Shown(10, 20), 0xFF000000u | kRed);
    EXPECT_EQ(m_pane->Shown(29, 24), 0xFF000000u | kRed);
    EXPECT_EQ(m_pane->Shown(30, 24), 0u); // outside the hand-over: not drawn
    // A redraw shows the whole frame buffer, so pixel 30, which the hand-over did not carry, now
    // shows the background.
    m_pane->Redraw();
    EXPECT_EQ(m_pane->Shown(30, 24), 0xFF000000u | kBackground);
}

} // namespace
