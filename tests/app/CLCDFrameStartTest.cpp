/*
 * Starts the emulated console system, runs it for a few ticks and reads the LCD frame buffer pixel
 * by pixel, comparing against palette entry 0 to find the frame lines around the start-up screen.
 * A second test posts a key to the HMI task and checks which screen becomes current. gtest builds
 * a new fixture for each test, so each test gets its own system from the member initialiser.
 */
#include "app/CEmuConsoleSystem.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDScreen.h"

#include <string>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LCDFrameStartTest : public ::testing::Test {
protected:
    // Runs n system ticks in a row; an n of zero or less runs none.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            system->Tick();
        }
    }
    // The colour at a pixel (0xRRGGBB).
    std::uint32_t At(int x, int y)
    {
        // Reads bytes 1 to 3 at the pixel's address as red, green and blue and skips byte 0, so
        // bytes {any, 0x12, 0x34, 0x56} give 0x123456.
        const std::uint8_t* p = system->GetLcdDevice().PixelAddress(x, y);
        return static_cast<std::uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
    }
    // Masks the entry to its low 24 bits so it compares directly with At, which never sets the top
    // byte.
    std::uint32_t Palette(int index) { return LCDPalette()[static_cast<std::size_t>(index)] & 0xFFFFFF; }

    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

TEST_F(LCDFrameStartTest, StartUpShowsTheFrameLinesAroundAnEmptyScreen)
{
    system->Start();
    Ticks(10);
    const std::uint32_t line = Palette(0);
    // Rows 45 and 427 hold lines across the full width, checked at both edges and in the middle.
    for (int x : {0, 400, 799}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(At(x, 45), line);
        EXPECT_EQ(At(x, 427), line);
    }
    // A line at column 721 is checked at both ends, rows 46 and 426, just inside the two
    // horizontal lines.
    EXPECT_EQ(At(721, 46), line);
    EXPECT_EQ(At(721, 426), line);
    // The soft keys cover the row; the meter column and the top bar are drawn.
    EXPECT_NE(At(10 + 39, 427 + 24), line);
    EXPECT_NE(At(760, 200), line);
    EXPECT_NE(At(300, 20), line);
    // The start-up screen must sit on the base layer CLCDScreen::kLayer.
    ASSERT_NE(GetCurrentLCDScreen(), nullptr);
    EXPECT_EQ(GetCurrentLCDScreen()->GetLayer(), CLCDScreen::kLayer);
}

TEST_F(LCDFrameStartTest, TheSystemKeyOpensTheSystemScreen)
{
    system->Start();
    Ticks(2);
    ASSERT_NE(GetHMITask(), nullptr);
    GetHMITask()->PostKey(264);
    Ticks(10);
    ASSERT_NE(GetCurrentLCDScreen(), nullptr);
    ASSERT_NE(GetCurrentLCDScreen()->GetTitle(), nullptr);
    EXPECT_EQ(std::string(GetCurrentLCDScreen()->GetTitle()), "SYSTEM");
    EXPECT_EQ(GetCurrentLCDScreen()->GetScreenKey(), 264);
}

} // namespace
