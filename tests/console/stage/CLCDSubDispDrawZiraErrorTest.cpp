/*
 * Draws the error screen for a port and an error number onto the sub-display's blank layer, then
 * checks the placement by scanning pixels. Rows 0-16 hold the port title, and rows 18 to the
 * bottom hold the error text, which ends at the same right edge whatever its length. The fixture
 * finds the leftmost and rightmost pen pixels in a band of rows. It also compares whole bands to
 * see which part a change redraws.
 */
#include "console/stage/CLCDSubDispDrawZiraError.h"

#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class SubDispZiraErrorTest : public testing::Test {
protected:
    // Reads the byte of the blank layer's device, which is the layer the drawer paints on; the
    // first test checks that it is the current layer.
    std::uint8_t Pixel(int x, int y) { return *display.blank.Device().PixelAddress(x, y); }
    // Leftmost and rightmost column of pen pixels in rows [top, bottom).
    std::pair<int, int> Columns(int top, int bottom)
    {
        // Both stay -1 when the band holds no pen pixel, so a blank band is easy to tell apart.
        int left = -1;
        int right = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x) {
                if (Pixel(x, y) != CLCDSubDispDrawZiraError::kPen) continue;
                if (left < 0 || x < left) left = x;
                right = std::max(right, x);
            }
        }
        return {left, right};
    }
    std::vector<std::uint8_t> Rows(int top, int bottom)
    {
        std::vector<std::uint8_t> pixels;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x) pixels.push_back(Pixel(x, y));
        }
        return pixels;
    }

    test::CManualService service;
    SLCDFonts fonts;
    CLCDSubDisplay display{fonts.font14pl, &service};
    CLCDSubDispDrawZiraError& drawer = GetLCDSubDispDrawZiraError();
};

TEST_F(SubDispZiraErrorTest, ThePortsTitleStandsAtTheLeftAndTheTextEndsAtX139)
{
    // The first argument picks the port (0 or 1) and the second the error text; text 1 is the long
    // one.
    drawer.Draw(1, 1);
    const auto [titleLeft, titleRight] = Columns(0, 17);
    EXPECT_GE(titleLeft, 3);
    EXPECT_LE(titleLeft, 5);
    EXPECT_GT(titleRight, titleLeft);
    const auto [textLeft, textRight] = Columns(18, CLCDSubDispLayer::kHeight);
    EXPECT_LE(textRight, 139);
    EXPECT_GE(textRight, 135);
    // Both texts end near x 139, so a long text is told apart only by how far left it starts.
    EXPECT_LT(textLeft, textRight - 60) << "the long text reaches far to the left";
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.blank);

    // The other port changes only the title; the other text only the second line.
    const auto title = Rows(0, 17);
    const auto text = Rows(18, CLCDSubDispLayer::kHeight);
    // Port 0 with the same text: only the title band may differ from the saved rows.
    drawer.Draw(0, 1);
    EXPECT_NE(Rows(0, 17), title);
    EXPECT_EQ(Rows(18, CLCDSubDispLayer::kHeight), text);
    drawer.Draw(0, 0);
    EXPECT_NE(Rows(18, CLCDSubDispLayer::kHeight), text);
    // The short text ends at the same edge as the long one, so it starts at least 40 columns
    // further right.
    EXPECT_GE(Columns(18, CLCDSubDispLayer::kHeight).first, textLeft + 40) << "Packet. is the short text";
}

TEST_F(SubDispZiraErrorTest, AnUnknownTextDrawsNothing)
{
    const auto before = Rows(0, CLCDSubDispLayer::kHeight);
    // Text 2 lies past the two known texts and -1 below them, so neither call may touch a single
    // pixel.
    drawer.Draw(0, 2);
    drawer.Draw(1, -1);
    EXPECT_EQ(Rows(0, CLCDSubDispLayer::kHeight), before);
    EXPECT_STREQ(CLCDSubDispDrawZiraError::ErrorText(0), "Packet.");
    EXPECT_STREQ(CLCDSubDispDrawZiraError::ErrorText(1), "Packet. (I/O unit Rx)");
}

} // namespace
