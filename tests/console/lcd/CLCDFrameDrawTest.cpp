/*
 * Tests for the LCD frame drawers: the 4-piece kind (corners, edges, optional inner lines and
 * stretched bars), the 3-piece kind (caps stretched to the height with edges between) and the
 * indexed 3-piece kind that switches cap variants and colour triples. Each test paints into a
 * 40x24 CImage8 that starts as kUntouched. It then checks regions with RectIs and At, or compares
 * against a second image painted by calls expected to give the same result. Test pictures paint
 * each piece in its own small code, so a corner or cap can be told apart by its value. The last
 * tests send the same calls through CHMIDrawScriptBuilder op codes and CLCDDrawScript::Interpret
 * and expect identical pixels.
 */
#include "console/lcd/CLCDFrameDraw.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/lcd/CLCDDrawScript.h"
#include "console/lcd/CLCDFramePicture.h"
#include "tests/console/lcd/DrawTestSupport.h"

namespace {

using test::CImage8;
using test::kUntouched;

// Test pictures: every piece painted in its own colour (1, 2, 3, ...) or clear.
constexpr auto kCodedCorners =
    lcd_picture::MakePicture<3, 12>(false, [](int, int y) { return static_cast<std::uint8_t>(1 + y / 3); });
// kCodedCorners stacks four 3x3 corners in a 3x12 picture with codes 1 to 4, which the tests read
// as top-left, top-right, bottom-left and bottom-right; kClearCorners has the same size but paints
// nothing, so only edges and inner lines show.
constexpr auto kClearCorners = lcd_picture::MakePicture<3, 12>(false, [](int, int) { return lcd_picture::kClear; });
// Two 2x3 caps stacked: rows 0 to 2 give code 1, read as the left cap, and rows 3 to 5 give code
// 2, the right cap.
constexpr auto kCodedCaps =
    lcd_picture::MakePicture<2, 6>(false, [](int, int y) { return static_cast<std::uint8_t>(1 + y / 3); });
// Two variants of caps of 3 rows: 1 and 2, then 3 and 4.
constexpr auto kTwoVariantCaps =
    lcd_picture::MakePicture<2, 12>(false, [](int, int y) { return static_cast<std::uint8_t>(1 + y / 3); });
// A horizontal bar of caps 2 x 4 (half 4 > 2).
constexpr auto kTallBar =
    lcd_picture::MakePicture<2, 8>(false, [](int, int y) { return static_cast<std::uint8_t>(y < 4 ? 1 : 2); });

// Keeps every blue B colour and inset and swaps in only the corner picture and the inner-line
// count, so expected colours such as 71 on top stay valid.
SLCDFrameDrawDesc Desc4p(std::span<const std::uint8_t> corner, int lines = 0)
{
    SLCDFrameDrawDesc d = LCDFrameDrawDesc(kLCDFrameBlueB); // 71 / 67 / 64, left 69, right 65
    d.corner = corner;
    d.extraLines = lines;
    return d;
}

// Both images have the same size so Pixels() of one can be compared to the other; drawers holds
// every drawer the system builds.
class FrameDrawTest : public testing::Test {
protected:
    CImage8 image{40, 24};
    CImage8 expected{40, 24};
    SLCDFrameDrawers drawers;
};

// --- the drawers of the system -------------------------------------------------------

struct SDrawerCase {
    const char* name;
    // Returns the member of the drawer set that this row describes.
    const CLCDFrameDraw* (*get)(const SLCDFrameDrawers&);
    // Expected width and height of the corner or cap picture.
    SPictureSize corner;
    // Expected TopColor, InsideColor and BottomColor.
    std::uint8_t top, inside, bottom;
    std::int16_t insetX, insetY;
    // Expected ExtraLines, the count of inner lines inside the edges.
    std::int32_t lines;
    // Expected bar picture sizes; a value-initialized size stands where the drawer's description
    // has no bar picture.
    SPictureSize vbar;
    SPictureSize hbar;
};

// BarPictures reads LCDFrameDrawDescs() by a row's position in this table, so the rows must keep
// the same order as those descriptions.
const SDrawerCase kDrawerCases[] = {
    {"blue B", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.blueB; }, {3, 12}, 71, 67, 64, 1, 1, 0,
        {}, {}},
    {"blue S 1", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.blueS1; }, {3, 12}, 64, 0, 71, 2, 2,
        1, {3, 5}, {2, 4}},
    {"blue S 2", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.blueS2; }, {3, 12}, 64, 0, 71, 3, 3,
        2, {3, 5}, {2, 4}},
    {"blue S 3", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.blueS3; }, {3, 12}, 64, 0, 71, 4, 4,
        3, {3, 5}, {2, 4}},
    {"blue S 4", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.blueS4; }, {3, 12}, 64, 0, 71, 5, 5,
        4, {3, 5}, {2, 4}},
    {"grey B", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.grayB; }, {3, 12}, 8, 96, 72, 1, 1, 0,
        {}, {}},
    {"grey S", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.grayS; }, {3, 12}, 73, 0, 79, 2, 2, 1,
        {3, 5}, {}},
    {"dark blue B", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.dblueB; }, {3, 12}, 70, 66, 64, 1,
        1, 0, {}, {}},
    {"dark blue S", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.dblueS; }, {3, 12}, 64, 0, 70, 2,
        2, 1, {}, {}},
    {"blue QB", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.blueQB; }, {2, 6}, 71, 67, 64, 2, 1,
        0, {}, {}},
    {"dark blue QS", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.dblueQS; }, {2, 10}, 64, 0, 70,
        2, 2, 1, {}, {}},
    {"blue QS", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.blueQS; }, {2, 10}, 64, 0, 71, 2, 2,
        1, {}, {}},
    {"light blue QS", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.lblueQS; }, {2, 10}, 64, 0, 71,
        2, 2, 1, {}, {}},
    {"blue SB", [](const SLCDFrameDrawers& d) -> const CLCDFrameDraw* { return &d.blueSB; }, {5, 22}, 64, 67, 71, 5, 3,
        0, {}, {}},
};

TEST_F(FrameDrawTest, DrawersOfTheSystem)
{
    for (const SDrawerCase& c : kDrawerCases) {
        SCOPED_TRACE(c.name);
        const CLCDFrameDraw& d = *c.get(drawers);
        const SPictureSize corner = PictureSizeOf(d.CornerPicture());
        EXPECT_EQ(corner.width, c.corner.width);
        EXPECT_EQ(corner.height, c.corner.height);
        // CornerWidth equals the corner picture's width for every drawer in the table.
        EXPECT_EQ(d.CornerWidth(), c.corner.width);
        EXPECT_EQ(d.TopColor(), c.top);
        EXPECT_EQ(d.InsideColor(), c.inside);
        EXPECT_EQ(d.BottomColor(), c.bottom);
        EXPECT_EQ(d.InsetX(), c.insetX);
        EXPECT_EQ(d.InsetY(), c.insetY);
        EXPECT_EQ(d.ExtraLines(), c.lines);
    }
    // Left and right colours differ too much between drawers to sit in the table, so they are
    // checked one by one.
    EXPECT_EQ(drawers.blueB.LeftColor(), 69);
    EXPECT_EQ(drawers.blueB.RightColor(), 65);
    EXPECT_EQ(drawers.grayB.LeftColor(), 6);
    EXPECT_EQ(drawers.grayB.RightColor(), 3);
    EXPECT_EQ(drawers.grayS.LeftColor(), 74);
    EXPECT_EQ(drawers.grayS.RightColor(), 78);
    EXPECT_EQ(drawers.dblueB.LeftColor(), 68);
    EXPECT_EQ(drawers.dblueB.RightColor(), 64);
    EXPECT_EQ(drawers.dblueS.LeftColor(), 64);
    EXPECT_EQ(drawers.dblueS.RightColor(), 69);
    EXPECT_EQ(drawers.blueS4.LeftColor(), 65);
    EXPECT_EQ(drawers.blueS4.RightColor(), 69);
    // A 3x12 picture holds four 3x3 corners stacked, so 12 / 4 gives 3.
    EXPECT_EQ(drawers.blueB.CornerHeight(), 3);
    // For 3-piece drawers PartHeight is the height of one cap: blueQB's 2x6 picture holds two caps
    // of 3 rows, blueQS's 2x10 two of 5, blueSB's 5x22 two of 11.
    EXPECT_EQ(drawers.blueQB.PartHeight(), 3);
    EXPECT_EQ(drawers.blueQS.PartHeight(), 5);
    EXPECT_EQ(drawers.blueSB.PartHeight(), 11);
    EXPECT_EQ(drawers.blueSB.SecondTopColor(), 71);
    EXPECT_EQ(drawers.blueSB.SecondBottomColor(), 64);
    // The four sunken blue drawers share their pictures.
    EXPECT_EQ(drawers.blueS1.CornerPicture().data(), drawers.blueS4.CornerPicture().data());
}

TEST_F(FrameDrawTest, BarPictures)
{
    for (const SDrawerCase& c : kDrawerCases) {
        SCOPED_TRACE(c.name);
        // The pointer difference gives the row's index, which picks the matching description.
        const SLCDFrameDrawDesc& desc = LCDFrameDrawDescs()[static_cast<std::size_t>(&c - kDrawerCases)];
        const SPictureSize vbar = PictureSizeOf(desc.vbar);
        const SPictureSize hbar = PictureSizeOf(desc.hbar);
        EXPECT_EQ(vbar.width, c.vbar.width);
        EXPECT_EQ(vbar.height, c.vbar.height);
        EXPECT_EQ(hbar.width, c.hbar.width);
        EXPECT_EQ(hbar.height, c.hbar.height);
    }
    // The grey bar is marked opaque.
    EXPECT_TRUE(packed_image::IsOpaque(static_cast<std::uint16_t>(
        LCDFrameDrawDesc(kLCDFrameGrayS).vbar[0] | (LCDFrameDrawDesc(kLCDFrameGrayS).vbar[1] << 8))));
}

// The corner pieces continue the edges, so a frame of any size has no seams.
TEST_F(FrameDrawTest, CornersContinueTheEdgesOfEvery4pDrawer)
{
    // Every 4-piece drawer is drawn over the whole 40x24 image so the edges run the full width and
    // height.
    const CLCDFrameDraw4p* all[] = {
        &drawers.blueB, &drawers.blueS1, &drawers.grayB, &drawers.grayS, &drawers.dblueB, &drawers.dblueS};
    for (const CLCDFrameDraw4p* d : all) {
        SCOPED_TRACE(d->TopColor());
        image.Fill(kUntouched);
        d->Draw(image, {0, 0, 40, 24});
        EXPECT_EQ(image.At(0, 0), kUntouched); // cut corners
        EXPECT_EQ(image.At(39, 23), kUntouched);
        // Columns 1 to 38 lie under the corners as well as between them, so the corner pictures
        // must paint the edge colours on the outer row.
        for (int x = 1; x < 39; ++x) {
            EXPECT_EQ(image.At(x, 0), d->TopColor());
            EXPECT_EQ(image.At(x, 23), d->BottomColor());
        }
        for (int y = 1; y < 23; ++y) {
            EXPECT_EQ(image.At(0, y), d->LeftColor());
            EXPECT_EQ(image.At(39, y), d->RightColor());
        }
        if (d->ExtraLines() > 0) { // the inner lines run round the corners too
            for (int x = 1; x < 39; ++x) EXPECT_EQ(image.At(x, 1), d->InsideColor());
            for (int y = 1; y < 22; ++y) EXPECT_EQ(image.At(1, y), d->InsideColor());
        }
    }
}

TEST_F(FrameDrawTest, CapsContinueTheEdgesOfEvery3pDrawer)
{
    // Every 3-piece drawer, including blueSB with its 5-wide caps.
    const CLCDFrameDraw3p* all[] = {
        &drawers.blueQB, &drawers.dblueQS, &drawers.blueQS, &drawers.lblueQS, &drawers.blueSB};
    for (const CLCDFrameDraw3p* d : all) {
        SCOPED_TRACE(d->TopColor());
        image.Fill(kUntouched);
        d->DrawFrameAndInside(image, {0, 0, 40, 24});
        EXPECT_EQ(image.At(0, 0), kUntouched);
        // Columns 2 to 37 must show the edge colours even where blueSB's 5-wide caps lie, so the
        // cap pictures carry the edges on.
        for (int x = 2; x < 38; ++x) {
            EXPECT_EQ(image.At(x, 0), d->TopColor());
            EXPECT_EQ(image.At(x, 23), d->BottomColor());
        }
        // The inside is closed: caps paint what the fill leaves out beside them.
        for (int x = 0; x < 40; ++x) EXPECT_NE(image.At(x, 12), kUntouched);
        // The last cap column at mid-height must already be the inside colour, so cap and fill
        // meet without a gap.
        EXPECT_EQ(image.At(d->CornerWidth() - 1, 12), d->InsideColor());
        EXPECT_EQ(image.At(20, 12), d->InsideColor());
    }
}

// --- 4p geometry -------------------------------------------------------------------------

TEST_F(FrameDrawTest, BlueButtonEdgesLeaveRoomForTheCorners)
{
    const CLCDFrameDraw4p d(Desc4p(kClearCorners));
    // With 3x3 corners on a 20x10 rect the top and bottom edges cover x 3 to 17, so they take one
    // column of the right corners, while the side edges cover y 3 to 6 only, from top + 3 to
    // bottom - 3.
    d.Draw(image, {0, 0, 20, 10});
    EXPECT_TRUE(image.RectIs({3, 0, 18, 1}, 71)); // top: x 3 to 17
    EXPECT_EQ(image.At(2, 0), kUntouched);
    EXPECT_EQ(image.At(18, 0), kUntouched);
    EXPECT_TRUE(image.RectIs({0, 3, 1, 7}, 69)); // left: y 3 to 6
    EXPECT_EQ(image.At(0, 2), kUntouched);
    EXPECT_EQ(image.At(0, 7), kUntouched);
    EXPECT_TRUE(image.RectIs({19, 3, 20, 7}, 65));
    EXPECT_TRUE(image.RectIs({3, 9, 18, 10}, 64));
    // Draw paints no fill: the inside keeps its old pixels.
    EXPECT_TRUE(image.RectIs({1, 1, 19, 9}, kUntouched));
}

TEST_F(FrameDrawTest, CornersAreDrawnAtTheFourCornersInOrder)
{
    // The rect is offset to {2, 1, 22, 11}, so the corners land at x 2 and 19 and at y 1 and 8.
    const CLCDFrameDraw4p d(Desc4p(kCodedCorners));
    d.Draw(image, {2, 1, 22, 11});
    EXPECT_TRUE(image.RectIs({2, 1, 5, 4}, 1));
    EXPECT_TRUE(image.RectIs({2, 8, 5, 11}, 3));
    // The top and bottom edges end on the right corners' first column.
    EXPECT_TRUE(image.RectIs({20, 1, 22, 4}, 2));
    EXPECT_TRUE(image.RectIs({19, 2, 20, 4}, 2));
    // At (19, 1) the edge colour 71 stands where the corner code would be, and at (19, 10) the
    // bottom colour 64 does the same.
    EXPECT_EQ(image.At(19, 1), 71);
    EXPECT_TRUE(image.RectIs({20, 8, 22, 11}, 4));
    EXPECT_TRUE(image.RectIs({19, 8, 20, 10}, 4));
    EXPECT_EQ(image.At(19, 10), 64);
}

TEST_F(FrameDrawTest, InnerLinesRunInsideEveryEdge)
{
    const CLCDFrameDraw4p d(Desc4p(kClearCorners, 2));
    // Two inner lines on a 20x12 rect fill rows 1 to 2 and 9 to 10 from x 2 to 17, and columns 1
    // to 2 and 17 to 18 from y 3 to 8, in the inside colour 67.
    d.Draw(image, {0, 0, 20, 12});
    EXPECT_TRUE(image.RectIs({2, 1, 18, 3}, 67)); // from l + cw - 1 to r - cw
    EXPECT_TRUE(image.RectIs({2, 9, 18, 11}, 67));
    EXPECT_TRUE(image.RectIs({1, 3, 3, 9}, 67));
    EXPECT_TRUE(image.RectIs({17, 3, 19, 9}, 67));
    // Inside the inner lines nothing is painted.
    EXPECT_TRUE(image.RectIs({3, 3, 17, 9}, kUntouched));
}

TEST_F(FrameDrawTest, SidesLeftAndTopDrawFullEdgesAndOnlyTheirCorner)
{
    CLCDFrameDraw4p coded(Desc4p(kCodedCorners));
    CLCDFrameDraw4p clearSides(Desc4p(kClearCorners));
    // With two sides chosen, the edges run the whole length of the rect: the top covers x 0 to 19
    // and the left y 1 to 9, with no gap left for clear corners.
    clearSides.DrawSides(image, {0, 0, 20, 10}, kLCDSideLeft | kLCDSideTop);
    EXPECT_TRUE(image.RectIs({0, 0, 20, 1}, 71)); // the whole top, the left over it
    EXPECT_TRUE(image.RectIs({0, 1, 1, 10}, 69));
    EXPECT_TRUE(image.RectIs({1, 1, 20, 10}, kUntouched));
    // DrawSides must leave CornerWidth and CornerHeight at the picture's 3 once it returns.
    EXPECT_EQ(clearSides.CornerWidth(), 3); // the corner size is back
    EXPECT_EQ(clearSides.CornerHeight(), 3);

    image.Fill(kUntouched);
    coded.DrawSides(image, {0, 0, 20, 10}, kLCDSideLeft | kLCDSideTop);
    // Only the top-left corner, code 1, shows where the two chosen sides meet.
    EXPECT_TRUE(image.RectIs({0, 0, 3, 3}, 1));
    for (std::uint8_t p : image.Pixels()) EXPECT_TRUE(p != 2 && p != 3 && p != 4);
}

TEST_F(FrameDrawTest, SidesTopAloneDrawsNoCorner)
{
    CLCDFrameDraw4p coded(Desc4p(kCodedCorners));
    // A single side meets no other, so only the top row from x 0 to 19 is painted.
    coded.DrawSides(image, {0, 0, 20, 10}, kLCDSideTop);
    EXPECT_TRUE(image.RectIs({0, 0, 20, 1}, 71));
    EXPECT_TRUE(image.RectIs({0, 1, 40, 24}, kUntouched));
    EXPECT_TRUE(image.RectIs({20, 0, 40, 1}, kUntouched));
}

struct SSidesCase {
    // A combination of kLCDSide flags; 15 in the cases below gets all four corners.
    int flags;
    int corners; // which coded corners appear, as a bit mask of 1 << code
};

TEST_F(FrameDrawTest, SidesPickTheCornersWhereTwoChosenSidesMeet)
{
    // A corner appears only where two chosen sides meet, so left with right, which never meet,
    // shows none.
    constexpr SSidesCase kCases[] = {
        {kLCDSideTop | kLCDSideRight, 1 << 2},
        {kLCDSideLeft | kLCDSideBottom, 1 << 3},
        {kLCDSideRight | kLCDSideBottom, 1 << 4},
        {kLCDSideLeft | kLCDSideRight, 0},
        {15, (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4)},
    };
    for (const SSidesCase& c : kCases) {
        SCOPED_TRACE(c.flags);
        image.Fill(kUntouched);
        CLCDFrameDraw4p coded(Desc4p(kCodedCorners));
        coded.DrawSides(image, {0, 0, 20, 10}, c.flags);
        // Collects a bit for each corner code 1 to 4 found; edge colours in the 60s and 70s fall
        // outside that range.
        int seen = 0;
        for (std::uint8_t p : image.Pixels())
            if (p >= 1 && p <= 4) seen |= 1 << p;
        EXPECT_EQ(seen, c.corners);
    }
}

TEST_F(FrameDrawTest, SidesNeverPaintOutsideTheRect)
{
    // An offset rect with inner lines and every side chosen, so every part of DrawSides is
    // exercised.
    CLCDFrameDraw4p d(Desc4p(kClearCorners, 2));
    d.DrawSides(image, {5, 4, 15, 10}, 15);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 5 || x >= 15 || y < 4 || y >= 10) {
                EXPECT_EQ(image.At(x, y), kUntouched) << x << "," << y;
            }
    // Unlike Draw, whose clear corners left the rect's first pixel untouched, DrawSides with every
    // side puts the top colour on the rect's first pixel and the bottom colour on its last.
    EXPECT_EQ(image.At(5, 4), 71);
    EXPECT_EQ(image.At(14, 9), 64);
}

TEST_F(FrameDrawTest, RectSmallerThanTwoCornersGetsOverlappingCornersOnly)
{
    // The right corners start at x 4 - 3 = 1 and the bottom ones at y 1, so the four 3x3 pieces
    // overlap and no room is left for edges; (0, 0) lies in the top-left piece alone and (3, 3) in
    // the bottom-right alone.
    const CLCDFrameDraw4p d(Desc4p(kCodedCorners));
    d.Draw(image, {0, 0, 4, 4});
    d.DrawCorners(expected, {0, 0, 4, 4});
    EXPECT_EQ(image.Pixels(), expected.Pixels());
    EXPECT_EQ(image.At(0, 0), 1);
    EXPECT_EQ(image.At(3, 3), 4);
}

// --- fills and bars --------------------------------------------------------------------------

TEST_F(FrameDrawTest, FillInsideErasesTheInsetRectInTheInsideColour)
{
    // blueS2 has insets 3 and 3 and inside colour 0, so a 20x12 rect is filled from x 3 to 16 and
    // y 3 to 8.
    drawers.blueS2.FillInside(image, {0, 0, 20, 12});
    EXPECT_TRUE(image.RectIs({3, 3, 17, 9}, 0));
    EXPECT_EQ(image.At(2, 3), kUntouched);
    EXPECT_EQ(image.At(3, 2), kUntouched);
    EXPECT_EQ(image.At(17, 8), kUntouched);
    EXPECT_EQ(image.At(16, 9), kUntouched);
    // After the fill the image's back colour reads 0, the inside colour.
    EXPECT_EQ(image.GetBackColor(), 0);
}

TEST_F(FrameDrawTest, FrameAndInsideFillsFirst)
{
    // DrawFrameAndInside must match FillInside followed by Draw on the same rect.
    drawers.blueB.DrawFrameAndInside(image, {0, 0, 20, 10});
    drawers.blueB.FillInside(expected, {0, 0, 20, 10});
    drawers.blueB.Draw(expected, {0, 0, 20, 10});
    EXPECT_EQ(image.Pixels(), expected.Pixels());
    // The middle pixel shows the fill and the edge shows the frame, so the frame ends up over the
    // fill.
    EXPECT_EQ(image.At(10, 5), 67);
    EXPECT_EQ(image.At(10, 0), 71);
}

TEST_F(FrameDrawTest, VerticalBarStretchesItsMiddleRow)
{
    const std::span<const std::uint8_t> bar = LCDFrameDrawDesc(kLCDFrameBlueS1).vbar;
    drawers.blueS1.DrawVBar(image, 4, 2, 11); // 10 rows from a picture of 5
    // 10 rows from a 5-row picture: rows 0 and 1 once, the middle row 2 six times (10 - 4), then
    // rows 3 and 4; the bottom argument 11 is inclusive.
    constexpr int kRowOf[10] = {0, 1, 2, 2, 2, 2, 2, 2, 3, 4};
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 3; ++x) {
            const int row = kRowOf[y];
            // The lookup skips a 4-byte header, steps 4 bytes per row and takes the byte at x ^ 1,
            // so pixels 0 and 1 trade places and pixel 2 reads byte 3.
            const std::uint8_t want = bar[4 + static_cast<std::size_t>(row) * 4 + static_cast<std::size_t>(x ^ 1)];
            // A byte of 255 paints nothing, so the pixel stays kUntouched.
            EXPECT_EQ(image.At(4 + x, 2 + y), want == 255 ? kUntouched : want) << x << "," << y;
        }
    }
    EXPECT_TRUE(image.RectIs({4, 12, 7, 24}, kUntouched));
    EXPECT_TRUE(image.RectIs({4, 0, 7, 2}, kUntouched));
}

TEST_F(FrameDrawTest, VerticalBarShorterThanItsPictureOrWithoutOneDrawsNothing)
{
    // Rows 2 to 5 are 4, fewer than the picture's 5, so nothing is drawn; blueB has no bar picture
    // at all.
    drawers.blueS1.DrawVBar(image, 4, 2, 5); // 4 rows
    drawers.blueB.DrawVBar(image, 10, 2, 20);
    EXPECT_TRUE(image.RectIs({0, 0, 40, 24}, kUntouched));
}

TEST_F(FrameDrawTest, HorizontalBarTooShortForItsMiddleDrawsTheCapsOnly)
{
    // The arguments are left, row and exclusive right; blueS1's caps are 2 wide, so the caps cover
    // x 2 to 3 and 5 to 6, and the one-pixel gap at x 4 stays untouched.
    drawers.blueS1.DrawHBar(image, 2, 3, 7); // right - left = 2w + 1
    EXPECT_NE(image.At(3, 3), kUntouched);
    EXPECT_NE(image.At(5, 3), kUntouched);
    EXPECT_EQ(image.At(4, 3), kUntouched);
    EXPECT_EQ(image.At(4, 4), kUntouched);

    image.Fill(kUntouched);
    drawers.blueS1.DrawHBar(image, 2, 3, 8); // two pixels between the caps
    // From two pixels up the middle is drawn: its two rows take blueS1's top colour 64 and bottom
    // colour 71.
    EXPECT_TRUE(image.RectIs({4, 3, 6, 4}, 64));
    EXPECT_TRUE(image.RectIs({4, 4, 6, 5}, 71));
    EXPECT_TRUE(image.RectIs({0, 5, 40, 24}, kUntouched));
    EXPECT_TRUE(image.RectIs({8, 0, 40, 24}, kUntouched));
}

TEST_F(FrameDrawTest, TallHorizontalBarFillsBetweenItsLines)
{
    // kTallBar makes the bar 4 rows high and inside 40 makes the middle easy to spot: row 2 takes
    // the top colour, rows 3 to 4 the inside and row 5 the bottom colour.
    SLCDFrameDrawDesc desc = LCDFrameDrawDesc(kLCDFrameBlueS1);
    desc.hbar = kTallBar;
    desc.inside = 40;
    const CLCDFrameDraw4p d(desc);
    d.DrawHBar(image, 0, 2, 20);
    EXPECT_TRUE(image.RectIs({0, 2, 2, 6}, 1));   // left cap
    EXPECT_TRUE(image.RectIs({18, 2, 20, 6}, 2)); // right cap
    EXPECT_TRUE(image.RectIs({2, 2, 18, 3}, 64));
    EXPECT_TRUE(image.RectIs({2, 3, 18, 5}, 40));
    EXPECT_TRUE(image.RectIs({2, 5, 18, 6}, 71));
    EXPECT_TRUE(image.RectIs({0, 6, 40, 24}, kUntouched));
}

TEST_F(FrameDrawTest, BaseDrawerDrawsNoFrame)
{
    // A drawer from an empty description has no pictures, and none of its calls paints anything.
    CLCDFrameDraw base(SLCDFrameDrawDesc{});
    base.Draw(image, {0, 0, 20, 10});
    base.DrawSides(image, {0, 0, 20, 10}, 15);
    base.DrawVBar(image, 0, 0, 20);
    base.DrawHBar(image, 0, 0, 20);
    EXPECT_TRUE(image.RectIs({0, 0, 40, 24}, kUntouched));
}

// --- 3p geometry -------------------------------------------------------------------------------

TEST_F(FrameDrawTest, CapsStretchToTheHeightWithEdgesBetween)
{
    SLCDFrameDrawDesc desc = LCDFrameDrawDesc(kLCDFrameBlueQB);
    desc.corner = kCodedCaps;
    const CLCDFrameDraw3p d(desc);
    // Both insets come from the blueQB description.
    EXPECT_EQ(d.InsetX(), 2);
    EXPECT_EQ(d.InsetY(), 1);
    // Caps from the 3-row coded picture stretch over the rect's full height of 9, at x 1 to 2 and
    // 29 to 30.
    d.Draw(image, {1, 1, 31, 10});
    EXPECT_TRUE(image.RectIs({1, 1, 3, 10}, 1));
    EXPECT_TRUE(image.RectIs({29, 1, 31, 10}, 2));
    EXPECT_TRUE(image.RectIs({3, 1, 29, 2}, 71)); // l + w to r - w - 1
    EXPECT_TRUE(image.RectIs({3, 9, 29, 10}, 64));
    EXPECT_TRUE(image.RectIs({3, 2, 29, 9}, kUntouched));

    image.Fill(kUntouched);
    d.Draw(image, {0, 0, 30, 2}); // caps taller than the frame are left out
    // The cap columns stay untouched, yet the top edge still starts at x 2 and ends before 28,
    // keeping the caps' room.
    EXPECT_TRUE(image.RectIs({0, 0, 2, 2}, kUntouched));
    EXPECT_TRUE(image.RectIs({2, 0, 28, 1}, 71));
}

TEST_F(FrameDrawTest, RoundSunkenInnerLinesReachIntoTheCaps)
{
    // blueQS's inner lines, in colour 0, start at x 1, inside its 2-wide caps, and run to x 28.
    drawers.blueQS.Draw(image, {0, 0, 30, 12});
    EXPECT_TRUE(image.RectIs({1, 1, 29, 2}, 0));
    EXPECT_TRUE(image.RectIs({1, 10, 29, 11}, 0));
}

TEST_F(FrameDrawTest, BevelDrawerHasThreeLinesAtTopAndBottom)
{
    // Row 0 takes TopColor 64 and row 2 SecondTopColor 71; at the bottom row 21 takes
    // SecondBottomColor 64 and row 23 BottomColor 71, with colour 0 between each pair; all span x
    // 5 to 34, inside the 5-wide caps.
    drawers.blueSB.Draw(image, {0, 0, 40, 24});
    EXPECT_TRUE(image.RectIs({5, 0, 35, 1}, 64));
    EXPECT_TRUE(image.RectIs({5, 1, 35, 2}, 0));
    EXPECT_TRUE(image.RectIs({5, 2, 35, 3}, 71));
    EXPECT_TRUE(image.RectIs({5, 21, 35, 22}, 64));
    EXPECT_TRUE(image.RectIs({5, 22, 35, 23}, 0));
    EXPECT_TRUE(image.RectIs({5, 23, 35, 24}, 71));
    EXPECT_TRUE(image.RectIs({5, 3, 35, 21}, kUntouched));
}

TEST_F(FrameDrawTest, IndexedDrawerSwitchesCapsAndColours)
{
    // Each triple gives the top, inside and bottom colours of one index: 10, 11 and 12 for index
    // 0, and 20, 21 and 22 for index 1.
    static constexpr std::array<SLCDColorTriple, 2> kColours{{{10, 11, 12, 0}, {20, 21, 22, 0}}};
    SLCDFrameDrawDesc desc;
    desc.corner = kTwoVariantCaps;
    CLCDIndexFrmDraw3p d(desc, kColours, 2);
    // The 12-row picture holds 2 variants of 2 caps each, so one cap is 12 / 4 = 3 rows.
    EXPECT_EQ(d.PartHeight(), 3);
    EXPECT_EQ(d.TopColor(), 10);
    EXPECT_EQ(d.GetVariantOffset(), 0);
    d.Draw(image, {0, 0, 20, 6});
    EXPECT_EQ(image.At(0, 3), 1);
    EXPECT_EQ(image.At(19, 3), 2);
    EXPECT_EQ(image.At(10, 0), 10);

    ASSERT_TRUE(d.SetIndex(1));
    // Index 1 moves 6 rows down, past the 2 caps of 3 rows of variant 0, to caps coded 3 and 4.
    EXPECT_EQ(d.GetVariantOffset(), 6);
    EXPECT_EQ(d.InsideColor(), 21);
    d.DrawFrameAndInside(image, {0, 0, 20, 6});
    EXPECT_EQ(image.At(0, 3), 3);
    EXPECT_EQ(image.At(19, 3), 4);
    EXPECT_EQ(image.At(10, 0), 20);
    EXPECT_EQ(image.At(10, 3), 21);
    EXPECT_EQ(image.At(10, 5), 22);

    // Indexes outside 0 to count - 1 return false and leave the current index at 1.
    EXPECT_FALSE(d.SetIndex(2));
    EXPECT_FALSE(d.SetIndex(-1));
    EXPECT_EQ(d.GetIndex(), 1);
}

// --- the LCD op codes --------------------------------------------------------------------------

TEST_F(FrameDrawTest, LCDOpCodesCallTheDrawers)
{
    SLCDFonts fonts;
    const CLCDDrawScript lcd(fonts.font14pl, fonts.font5x9pl);
    CHMIDrawScriptBuilder b;
    b.FrameDraw(&drawers.blueB, {0, 0, 12, 8})
        .FrameSides(&drawers.grayB, {14, 0, 26, 8}, kLCDSideTop | kLCDSideRight)
        .FrameAndInside(&drawers.dblueS, {28, 0, 40, 8})
        .VBar(&drawers.blueS1, 0, 10, 20)
        .HBar(&drawers.blueS1, 4, 10, 30)
        .End();
    // A result of 0 and a position at the end show every op, End included, was read.
    CHMIStream stream(b.Bytes());
    lcd.Interpret(image, stream);
    EXPECT_EQ(stream.GetResult(), 0);
    EXPECT_EQ(stream.GetPosition(), b.Bytes().size());

    // The expected image repeats each op by direct calls; FrameAndInside becomes FillInside
    // followed by Draw.
    drawers.blueB.Draw(expected, {0, 0, 12, 8});
    drawers.grayB.DrawSides(expected, {14, 0, 26, 8}, kLCDSideTop | kLCDSideRight);
    drawers.dblueS.FillInside(expected, {28, 0, 40, 8});
    drawers.dblueS.Draw(expected, {28, 0, 40, 8});
    drawers.blueS1.DrawVBar(expected, 0, 10, 20);
    drawers.blueS1.DrawHBar(expected, 4, 10, 30);
    EXPECT_EQ(image.Pixels(), expected.Pixels());
}

TEST_F(FrameDrawTest, LCDOpCodeWithABaseDrawerDrawsNothingAndGoesOn)
{
    SLCDFonts fonts;
    const CLCDDrawScript lcd(fonts.font14pl, fonts.font5x9pl);
    CLCDFrameDraw base(SLCDFrameDrawDesc{});
    CHMIDrawScriptBuilder b;
    // HLine(0, 20, 3) after the frame op still paints x 0 to 3 on row 20 in pen 5, so the op with
    // the base drawer is read through without stopping the script.
    b.FrameDraw(&base, {0, 0, 12, 8}).Pen(5).HLine(0, 20, 3).End();
    CHMIStream stream(b.Bytes());
    lcd.Interpret(image, stream);
    EXPECT_TRUE(image.RectIs({0, 0, 40, 20}, kUntouched));
    EXPECT_TRUE(image.RectIs({0, 20, 4, 21}, 5));
}

TEST_F(FrameDrawTest, LCDOpCodeWithoutADrawerEndsTheScript)
{
    SLCDFonts fonts;
    const CLCDDrawScript lcd(fonts.font14pl, fonts.font5x9pl);
    CHMIDrawScriptBuilder b;
    // A drawer word of 0 makes Interpret stop with kDrawScriptResultMissingObject, so the HLine
    // after it never paints.
    b.Op(kDrawOpFrameDraw).U32(0).Rect({0, 0, 12, 8}).HLine(0, 20, 3).End();
    CHMIStream stream(b.Bytes());
    lcd.Interpret(image, stream);
    EXPECT_EQ(stream.GetResult(), kDrawScriptResultMissingObject);
    EXPECT_TRUE(image.RectIs({0, 0, 40, 24}, kUntouched));
}

} // namespace
