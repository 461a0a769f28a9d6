/*
 * Checks the segment image pairs and gradient images through their header words and row pixels,
 * and pins the level-to-rows laws at their boundaries. Scale painters are exercised by building a
 * one-routine draw script and running it on a test port, then inspecting inked pixels and column
 * bands. The graphics object's medium scale scripts and its frame, lamp and clip images are
 * checked for which indices exist and for their header sizes.
 */
#include "console/meter/CLevelMeterGraphics.h"

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/MeterScalePainters.h"
#include "tests/console/lcd/DrawTestSupport.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Width comes from the low byte of header word 0, so a word of 0xC80B yields rows of 11 pixels.
std::vector<std::uint16_t> Row(const std::uint8_t* image, int y)
{
    const int width = CLevelMeterSegImg::HeaderWord(image, 0) & 0xFF;
    std::vector<std::uint16_t> row;
    for (int x = 0; x < width; ++x) row.push_back(CLevelMeterSegImg::PixelOf(image, x, y));
    return row;
}

// Width must be at least one, since the first and last entries are overwritten after the fill.
std::vector<std::uint16_t> Pattern(int width, std::uint16_t first, std::uint16_t middle, std::uint16_t last)
{
    std::vector<std::uint16_t> row(static_cast<std::size_t>(width), middle);
    row.front() = first;
    row.back() = last;
    return row;
}

TEST(LevelMeterSegImg, LargePairFromItsRowPatterns)
{
    const CLevelMeterSegImgVL vl;
    for (const std::uint8_t* image : {vl.GetUpper(), vl.GetLower()}) {
        // The low byte 0x0B is the width of 11 that Row reads, and header word 1 matches the 301
        // rows, 0 to 300, checked below.
        EXPECT_EQ(CLevelMeterSegImg::HeaderWord(image, 0), 0xC80B);
        EXPECT_EQ(CLevelMeterSegImg::HeaderWord(image, 1), 301);
    }
    const std::uint8_t* lower = vl.GetLower();
    // The lower image has a uniform first and last row, one edge pattern for rows 1 to 150 and
    // another for rows 151 to 299.
    EXPECT_EQ(Row(lower, 0), Pattern(11, 0xE0E7, 0xE0E7, 0xE0E7));
    for (int y : {1, 75, 150}) EXPECT_EQ(Row(lower, y), Pattern(11, 0xFF0B, 0xFE85, 0xCD24)) << y;
    for (int y : {151, 250, 299}) EXPECT_EQ(Row(lower, y), Pattern(11, 0x352C, 0x04C8, 0x03C6)) << y;
    EXPECT_EQ(Row(lower, 300), Pattern(11, 0x03C6, 0x03C6, 0x03C6));
    EXPECT_EQ(Row(vl.GetUpper(), 0), Pattern(11, 0x3021, 0x3021, 0x3021));
    EXPECT_EQ(Row(vl.GetUpper(), 151), Pattern(11, 0x0102, 0x0102, 0x0102));
}

TEST(LevelMeterSegImg, ColourZonesOfEveryPair)
{
    const struct {
        const CLevelMeterSegImg& pair;
        int width;
        int height;
        int firstGreen; // first green row of the lower image
        int redRows;
    } cases[] = {{CLevelMeterSegImgVS(), 7, 37, 19, 1},         {CLevelMeterSegImgVM(), 7, 121, 61, 1},
                 {CLevelMeterSegImgVL_BBC(), 11, 301, 121, 41},   {CLevelMeterSegImgVL_NORDIC(), 11, 301, 101, 51}};
    // Column 1 must change value exactly at redRows and at firstGreen; for the BBC pair, rows 40
    // and 41 and rows 120 and 121 straddle the changes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(c.pair.Width(), c.width);
        EXPECT_EQ(c.pair.Height(), c.height);
        EXPECT_EQ(Row(c.pair.GetLower(), c.redRows - 1)[1], 0xE0E7);
        EXPECT_EQ(Row(c.pair.GetLower(), c.redRows)[1], 0xFE85);
        EXPECT_EQ(Row(c.pair.GetLower(), c.firstGreen - 1)[1], 0xFE85);
        EXPECT_EQ(Row(c.pair.GetLower(), c.firstGreen)[1], 0x04C8);
    }
    const CLevelMeterSegImgGrVSS small;
    // The small gradient pair is 4 pixels wide and its rows differ at the edges, so whole rows are
    // compared.
    EXPECT_EQ(Row(small.GetUpper(), 0), (std::vector<std::uint16_t>{0xEBB0, 0xEAAD, 0xEAAD, 0xE989}));
    EXPECT_EQ(Row(small.GetUpper(), 12), (std::vector<std::uint16_t>{0xC8A6, 0x9884, 0x9884, 0x9884}));
    EXPECT_EQ(Row(small.GetLower(), 6), Pattern(4, 0x3021, 0x3021, 0x3021));
    const CLevelMeterSegImgGrVM medium;
    EXPECT_EQ(Row(medium.GetUpper(), 60), Pattern(7, 0xEACB, 0xE0E7, 0xC8A6));
}

TEST(LvMeterLaw, LevelsToRows)
{
    const struct {
        ELvMeterLaw law;
        std::uint16_t level;
        int rows;
    } cases[] = {
        {ELvMeterLaw::kSmall, 20481, 19},      {ELvMeterLaw::kSmall, 32769, 37},     {ELvMeterLaw::kSmall, 0, 0},
        {ELvMeterLaw::kSmall, 1, 1},           {ELvMeterLaw::kTiny, 16385, 5},       {ELvMeterLaw::kTiny, 32769, 13},
        {ELvMeterLaw::kMedium, 16385, 41},     {ELvMeterLaw::kMedium, 32769, 121},   {ELvMeterLaw::kLarge, 16385, 101},
        {ELvMeterLaw::kLarge, 32769, 301},     {ELvMeterLaw::kLargeBBC, 28673, 301}, {ELvMeterLaw::kLargeBBC, 28672, 300},
        {ELvMeterLaw::kLargeBBC, 32769, 301},  {ELvMeterLaw::kLargeNordic, 28673, 301}, {ELvMeterLaw::kLargeNordic, 8193, 51},
        {ELvMeterLaw::kLargeBBC, 12289, 61},
    };
    // The cases pin the boundaries: kLargeBBC gives 300 rows at 28672 and 301 at 28673 and at
    // 32769, so higher levels saturate, while kSmall maps 0 to 0 and 1 to 1, so any nonzero level
    // fills at least one row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LvMeterLevelToRows(c.law, c.level), c.rows);
    }
}

// Each Paint call gets its own port, so results of several painters can be compared side by side.
class ScalePaintersTest : public test::CLCDTest {
protected:
    // Runs one painter at a point on a fresh 40 x 340 port.
    std::unique_ptr<test::CLCDTestPort> Paint(HMIDrawRoutine routine, std::int16_t x, std::uint16_t y, int pen = 10)
    {
        auto port = std::make_unique<test::CLCDTestPort>(40, 340);
        CHMIDrawScriptBuilder b;
        // The script is a text style with the pen colour, the routine and its anchor point, closed
        // by End; without End the builder is not finished.
        b.LCDTextStyle().Pen(static_cast<std::uint8_t>(pen)).Routine(routine).Point(x, static_cast<std::int16_t>(y)).End();
        CHMIDrawScriptData script;
        b.BuildInto(script);
        RunHMIDrawScript(*script.Script(), port->port);
        return port;
    }
    // The inked columns of a band of rows: leftmost and rightmost (-1 when none).
    static std::pair<int, int> InkedColumns(const test::CLCDTestPort& port, int top, int bottom, int color)
    {
        // Both start at -1, so a band with no pixel in the colour reports (-1, -1).
        int left = -1;
        int right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 40; ++x)
                if (port.Is(x, y, color)) {
                    // The left < 0 test lets the first hit replace the -1 start.
                    if (left < 0 || x < left) left = x;
                    right = std::max(right, x);
                }
        return {left, right};
    }
    CLevelMeterGraphics graphics;
};

TEST_F(ScalePaintersTest, TicksAndTheShiftedColumn)
{
    const auto plain = Paint(&DrawTicks25, 5, 3);
    // OR-ing the shift bit into y leaves the row at 3 but moves the mark one column right, from
    // columns 5 and 6 to 6 and 7.
    const auto shifted = Paint(&DrawTicks25, 5, 3 | meter_scale::kShiftBit);
    EXPECT_TRUE(plain->Is(5, 3, 213));
    EXPECT_TRUE(plain->Is(6, 3, 213));
    EXPECT_TRUE(plain->Untouched(7, 3));
    EXPECT_TRUE(shifted->Untouched(5, 3));
    EXPECT_TRUE(shifted->Is(6, 3, 213));
    EXPECT_TRUE(shifted->Is(7, 3, 213));
    // The seventh tick is three pixels long in colour 15; the thirteenth is the last.
    EXPECT_TRUE(plain->Is(7, 3 + 150, 15));
    // Ticks repeat every 25 rows, so the thirteenth lies at 3 + 12 × 25 = 303, and nothing is
    // drawn at 3 + 325.
    EXPECT_TRUE(plain->Is(6, 3 + 300, 213));
    EXPECT_TRUE(plain->Untouched(5, 3 + 325));
    // Drawn at the origin, DrawTicks20 inks row 240 and leaves row 250 untouched.
    const auto bbc = Paint(&DrawTicks20, 0, 0);
    EXPECT_TRUE(bbc->Is(0, 240, 213));
    EXPECT_TRUE(bbc->Untouched(0, 250));
}

TEST_F(ScalePaintersTest, NordicLabelsEndAtNineAndTheTestLevelStartsAtX)
{
    const auto port = Paint(&DrawScaleNordic, 10, 4);
    // A 9-row band 75 rows below the anchor must be inked and end within 8 columns of x = 10.
    const auto plusThree = InkedColumns(*port, 4 + 75, 4 + 75 + 9, 10);
    ASSERT_GE(plusThree.first, 0);
    EXPECT_LE(plusThree.second, 10 + 8);
    EXPECT_LT(plusThree.first, 10 + 3); // a plus sign and a digit
    // "T" written from x: the same columns as the letter drawn at x.
    test::CLCDTestPort reference(40, 340);
    // The reference draws the same letter with the same font, pen and anchor that the painter's
    // label is expected to use.
    reference.port.SetFont(objects.fonts.font5x9pl);
    reference.port.SetPenColor(10);
    reference.port.MoveTo(10, 4 + 100);
    reference.port.DrawString("T");
    const auto letter = InkedColumns(reference, 4 + 100, 4 + 100 + 9, 10);
    ASSERT_GE(letter.first, 10);
    // Equal leftmost and rightmost columns show that the label is written from x itself, with no
    // offset.
    EXPECT_EQ(InkedColumns(*port, 4 + 100, 4 + 100 + 9, 10), letter);
}

TEST_F(ScalePaintersTest, DbfsLabelsEveryTwentyFivePixels)
{
    // Thirteen labels at rows 0, 25, … 300, each within 8 columns of x = 20.
    const auto port = Paint(&DrawScaleDbfs, 20, 0);
    for (int i = 0; i < 13; ++i) {
        const auto band = InkedColumns(*port, 25 * i, 25 * i + 9, 10);
        EXPECT_GE(band.first, 0) << i;
        EXPECT_LE(band.second, 20 + 8) << i;
    }
    // Pen 37 tells these marks apart from the default pen 10; the band at row 240 must be inked
    // from column 3 on, and the band at 280 must be empty.
    const auto bbc = Paint(&DrawScaleBbc, 0, 0, 37);
    EXPECT_GE(InkedColumns(*bbc, 240, 249, 37).first, 3);
    EXPECT_LT(InkedColumns(*bbc, 280, 289, 37).first, 0); // seven marks only
}

TEST_F(ScalePaintersTest, MediumScaleScriptsAndSmallImages)
{
    for (int n = 1; n <= 4; ++n) EXPECT_NE(graphics.GetMediumScaleScript(n), nullptr) << n;
    EXPECT_EQ(graphics.GetMediumScaleScript(5), nullptr);
    test::CLCDTestPort port(40, 140);
    // Script 2 inks row 11 at column 0 and at 23, the mark given as 22 and shifted right by one,
    // leaving 22 untouched.
    RunHMIDrawScript(*graphics.GetMediumScaleScript(2), port.port);
    EXPECT_TRUE(port.Is(0, 11, 213));
    EXPECT_TRUE(port.Is(23, 11, 213)); // 22, shifted right by one
    EXPECT_TRUE(port.Untouched(22, 11));
    for (int width = 8; width <= 14; ++width) {
        // Frame images exist only for widths 8 to 14; each header carries 0x88 in the high byte,
        // the width in the low byte and a height of 5.
        const std::uint8_t* frame = graphics.GetFrameImage(width);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(CLevelMeterSegImg::HeaderWord(frame, 0), 0x8800 | width);
        EXPECT_EQ(CLevelMeterSegImg::HeaderWord(frame, 1), 5);
    }
    EXPECT_EQ(graphics.GetFrameImage(15), nullptr);
    // Lamp images are 40 rows high and clip images 20.
    EXPECT_EQ(CLevelMeterSegImg::HeaderWord(graphics.GetLampImage(), 1), 40);
    EXPECT_EQ(CLevelMeterSegImg::HeaderWord(graphics.GetClipImage(), 1), 20);
}

} // namespace
