/*
 * Exercises graph ports against a test canvas: fills, frames and lines with the offset applied,
 * and the default port, which draws nothing. It covers focus objects that move the origin, clip to
 * a pane and report the drawn area, and direct pixel access through SPortPixels. It also covers
 * eight-cell frame images, image placement and scaling, and the off-screen port that hands
 * invalidated areas to its owner pane. RecordingPort and LinePort override port hooks to capture
 * exactly what reaches them.
 */
#include "framework/LGraphPort.h"

#include "DrawTestSupport.h"
#include "framework/LGraphPortFocus.h"
#include "framework/LImageBank.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::Canvas;
using test::Opaque;

class LGraphPortTest : public test::DrawFixture {};

// A port that records what reaches it.
class RecordingPort : public LGraphPortCGImage {
public:
    using LGraphPortCGImage::LGraphPortCGImage;
    // Records each image cell's source and destination before drawing it, so the frame-image test
    // can compare the exact cell split.
    void DrawImageRect(LCGImage& image, const LRect& source, const LRect& destination) override
    {
        images.push_back({source, destination});
        LGraphPortCGImage::DrawImageRect(image, source, destination);
    }
    // Collects invalidated areas instead of passing them on, so focus tests can see the area the
    // port reports.
    void Invalidate(const LRect& rect) override { invalidated.push_back(rect); }

    std::vector<std::pair<LRect, LRect>> images;
    std::vector<LRect> invalidated;
};

// A base port that only counts lines: shows the base class's own algorithms.
class LinePort : public LGraphPort {
public:
    // Stores each line's two end points as an LRect; the base FillRect reaches here once per row.
    void DrawLine(LPoint from, LPoint to, int32_t) override { lines.push_back({from.x, from.y, to.x, to.y}); }
    std::vector<LRect> lines;
};

TEST_F(LGraphPortTest, NewPortHasTheDefaults)
{
    Canvas c(10, 6);
    EXPECT_EQ(c.port.GetBounds(), (LRect{0, 0, 10, 6}));
    EXPECT_EQ(c.port.GetTextColour(), 0);
    EXPECT_EQ(c.port.GetBackColour(), 0xFFFFFF);
    EXPECT_EQ(c.port.GetFont(), &m_services.FixedFont());
    EXPECT_EQ(c.port.GetOffset(), (LPoint{0, 0}));
}

TEST_F(LGraphPortTest, FillUsesTheOffsetAndEmptyRectsDrawNothing)
{
    Canvas c;
    c.port.SetOffset({10, 2});
    // With offset (10, 2) the 2 x 2 fill lands on x 10..11, y 2..3: four pixels, and (12, 2) stays
    // clear.
    c.port.FillRect({0, 0, 2, 2}, 0x0000FF);
    EXPECT_EQ(c.At(10, 2), Opaque(0x0000FF));
    EXPECT_EQ(c.At(11, 3), Opaque(0x0000FF));
    EXPECT_EQ(c.At(12, 2), 0u);
    EXPECT_EQ(c.Count(Opaque(0x0000FF)), 4);
    c.port.FillRect({0, 5, 8, 5}, 0xFF0000); // bottom == top
    EXPECT_EQ(c.Count(Opaque(0xFF0000)), 0);

    LinePort base;
    base.FillRect({0, 5, 8, 5}, 0);
    EXPECT_TRUE(base.lines.empty());
    // The base FillRect draws one horizontal line per row from top to bottom - 1, here rows 2 and
    // 3, each from x 1 to 4.
    base.FillRect({1, 2, 4, 4}, 0);
    ASSERT_EQ(base.lines.size(), 2u);
    EXPECT_EQ(base.lines[0], (LRect{1, 2, 4, 2}));
    EXPECT_EQ(base.lines[1], (LRect{1, 3, 4, 3}));
}

TEST_F(LGraphPortTest, FrameAndLines)
{
    Canvas c;
    // Right and bottom are exclusive, so the frame's edge pixels run from (1, 1) to (4, 3), and
    // neither (2, 2) inside nor x 5 is touched.
    c.port.FrameRect({1, 1, 5, 4}, 0xFF0000);
    EXPECT_EQ(c.At(1, 1), Opaque(0xFF0000));
    EXPECT_EQ(c.At(4, 3), Opaque(0xFF0000));
    EXPECT_EQ(c.At(2, 2), 0u);
    EXPECT_EQ(c.At(5, 1), 0u);
    // The length counts pixels from the start point: x 0..3 and y 0..2, so (4, 10) and (20, 3)
    // stay clear.
    c.port.DrawHLine({0, 10}, 4, 0x00FF00);
    c.port.DrawVLine({20, 0}, 3, 0x00FF00);
    EXPECT_EQ(c.Count(Opaque(0x00FF00)), 4 + 3);
    EXPECT_EQ(c.At(4, 10), 0u);
    EXPECT_EQ(c.At(20, 3), 0u);
}

TEST_F(LGraphPortTest, DefaultPortDrawsNothing)
{
    LGraphPort& port = LGraphPort::GetDefaultPort();
    EXPECT_EQ(port.GetCGContext(), nullptr);
    EXPECT_EQ(port.GetBounds(), (LRect{}));
    EXPECT_EQ(port.GetSize(), (LSize{}));
    EXPECT_EQ(port.GetFont(), &m_services.FixedFont());
    port.FillRect({0, 0, 10, 10}, 0); // must not fail
    port.DrawText("abc");
    // Even with no context to draw into, the text still moves the pen by 18 for three characters.
    EXPECT_EQ(port.GetPen().x, 18); // the font still advances the pen
}

TEST_F(LGraphPortTest, FocusMovesTheOriginClipsAndReportsTheArea)
{
    Canvas c;
    RecordingPort port(&c.bitmap);
    test::PortPane top(port, {0, 0, 32, 16});
    LPane pane(&top, {4, 2, 10, 8}); // 6 x 6 at (4, 2)
    {
        // While the focus lives, the origin sits at the pane's corner and the fill far beyond the
        // pane is clipped to its 6 x 6 area, 36 pixels.
        LGPFocusDraw focus(port, pane);
        EXPECT_EQ(port.GetOffset(), (LPoint{4, 2}));
        EXPECT_EQ(port.GetBackColour(), -1);
        port.FillRect({-10, -10, 100, 100}, 0xFF0000);
    }
    EXPECT_EQ(c.Count(Opaque(0xFF0000)), 36);
    EXPECT_EQ(c.At(4, 2), Opaque(0xFF0000));
    EXPECT_EQ(c.At(3, 2), 0u);
    EXPECT_EQ(c.At(10, 7), 0u);
    // Ending the focus reports the pane's area once, in port coordinates, and puts the offset back
    // to (0, 0).
    ASSERT_EQ(port.invalidated.size(), 1u);
    EXPECT_EQ(port.invalidated[0], (LRect{4, 2, 10, 8}));
    EXPECT_EQ(port.GetOffset(), (LPoint{0, 0}));

    // The clip does not leak into the next drawing.
    port.FillRect({0, 0, 2, 1}, 0x00FF00);
    EXPECT_EQ(c.Count(Opaque(0x00FF00)), 2);
}

TEST_F(LGraphPortTest, FocusOnAHiddenPaneDrawsNothingAndReportsNothing)
{
    Canvas c;
    RecordingPort port(&c.bitmap);
    test::PortPane top(port, {0, 0, 32, 16});
    LPane pane(&top, {4, 2, 10, 8});
    pane.Show(false);
    {
        // A hidden pane gives an empty clip, so the fill draws nothing and the single reported
        // area is empty.
        LGPFocusDraw focus(port, pane);
        port.FillRect({0, 0, 6, 6}, 0xFF0000);
    }
    EXPECT_EQ(c.Count(Opaque(0xFF0000)), 0);
    ASSERT_EQ(port.invalidated.size(), 1u);
    EXPECT_TRUE(port.invalidated[0].IsEmpty());
}

// A port over a bitmap hands a pane the bitmap's rows from its bounds' corner
// on and the clip of the moment; a port without a bitmap hands out nothing.
TEST_F(LGraphPortTest, ABitmapPortHandsOutItsRowsAndTheClip)
{
    Canvas c;
    RecordingPort port(&c.bitmap);
    // The origin then sits at bitmap row 1, column 2, which is Pixels() + 32 + 2 for a 32-wide
    // bitmap.
    port.SetBounds({2, 1, 40, 15}); // cut to the bitmap: 30 x 14 from (2, 1)
    test::PortPane top(port, {0, 0, 30, 14});
    LPane pane(&top, {4, 2, 10, 8});
    SPortPixels pixels;
    ASSERT_TRUE(port.GetPixels(pixels));
    EXPECT_EQ(pixels.origin, c.bitmap.Pixels() + 32 + 2);
    EXPECT_EQ(pixels.stride, 32u);
    EXPECT_EQ(pixels.clip, (LRect{0, 0, 30, 14}));
    {
        const LRect area{1, 1, 20, 3};
        LGPFocusDraw focus(port, pane, &area);
        ASSERT_TRUE(port.GetPixels(pixels));
        // The area (1, 1)-(20, 3) plus the pane origin (4, 2) gives (5, 3)-(24, 5), relative to
        // the bounds' corner.
        EXPECT_EQ(pixels.clip, (LRect{5, 3, 24, 5})); // the pane's area at its origin (4, 2)
        // Row 3, column 5 from the origin is bitmap pixel (7, 4), since the origin already sits at
        // (2, 1).
        pixels.origin[3 * pixels.stride + 5] = Opaque(0x123456);
        port.PixelsWritten({5, 3, 6, 4});
        // Pane point (1, 2) plus pane origin (4, 2) plus bounds corner (2, 1) is bitmap pixel (7,
        // 5).
        port.FillRect({1, 2, 2, 3}, 0xFF0000); // drawing on through the port still works
    }
    EXPECT_EQ(c.At(7, 4), Opaque(0x123456));
    EXPECT_EQ(c.At(7, 5), Opaque(0xFF0000));
    EXPECT_EQ(c.Count(Opaque(0xFF0000)), 1);
    ASSERT_TRUE(port.GetPixels(pixels));
    EXPECT_EQ(pixels.clip, (LRect{0, 0, 30, 14}));

    LinePort lines;
    // A port with no bitmap gives no pixels, and neither does one whose bounds lie wholly outside
    // its bitmap.
    EXPECT_FALSE(lines.GetPixels(pixels));
    RecordingPort outside(&c.bitmap);
    outside.SetBounds({40, 0, 50, 10});
    EXPECT_FALSE(outside.GetPixels(pixels));
}

TEST_F(LGraphPortTest, FrameImageDrawsEightCells)
{
    Canvas c(64, 64);
    RecordingPort port(&c.bitmap);
    LImageDataRGB entry(1, nullptr);
    ASSERT_TRUE(entry.Create({30, 30}));
    // The 30 x 30 image is cut into 10 x 10 thirds. Corner cells keep their size at the
    // destination's corners, and edge cells stretch between them (the top edge runs 10..50). The
    // centre cell is skipped, giving eight draws.
    port.DrawFrameImage(entry, {0, 0, 60, 40});
    const std::vector<std::pair<LRect, LRect>> expected = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}},     {{10, 0, 20, 10}, {10, 0, 50, 10}},
        {{20, 0, 30, 10}, {50, 0, 60, 10}},   {{0, 10, 10, 20}, {0, 10, 10, 30}},
        {{20, 10, 30, 20}, {50, 10, 60, 30}}, {{0, 20, 10, 30}, {0, 30, 10, 40}},
        {{10, 20, 20, 30}, {10, 30, 50, 40}}, {{20, 20, 30, 30}, {50, 30, 60, 40}},
    };
    EXPECT_EQ(port.images, expected);

    // Smaller than two thirds of the image: cells overlap, nothing fails.
    port.images.clear();
    port.DrawFrameImage(entry, {0, 0, 12, 12});
    EXPECT_EQ(port.images.size(), 8u);
    // With a 12-wide destination, the top edge's rectangle runs from x 10 back to 2; it is still
    // passed on rather than dropped.
    EXPECT_EQ(port.images[1].second, (LRect{10, 0, 2, 10}));
}

TEST_F(LGraphPortTest, ImageAtAPointAndScaledIntoARect)
{
    Canvas c;
    LCGImageARGB image;
    ASSERT_TRUE(image.Create({2, 2}));
    image.SetFillWord(0xFF0000FF);
    image.Clear();
    const LPoint at{3, 1};
    // Given only a point, the image keeps its own size, 2 x 2 at (3, 1). Given only a rectangle,
    // it is scaled to fill it: 4 x 2 = 8 pixels on x 10..13, y 10..11.
    c.port.DrawImageAt(image, nullptr, &at);
    EXPECT_EQ(c.Count(0xFF0000FF), 4);
    EXPECT_EQ(c.At(3, 1), 0xFF0000FFu);
    const LRect into{10, 10, 14, 12};
    c.port.DrawImageAt(image, &into, nullptr);
    EXPECT_EQ(c.Count(0xFF0000FF), 4 + 8);
    EXPECT_EQ(c.At(13, 11), 0xFF0000FFu);
    EXPECT_EQ(c.At(14, 11), 0u);
}

TEST_F(LGraphPortTest, OffScreenPortResizesAndReportsToItsOwner)
{
    LGraphPortOffScr port(nullptr);
    // Sizes below one are raised to 1 x 1, and the resize still succeeds.
    ASSERT_TRUE(port.Resize(0, -5));
    EXPECT_EQ(port.GetSize(), (LSize{1, 1}));
    ASSERT_TRUE(port.Resize(20, 10));
    EXPECT_EQ(port.GetSize(), (LSize{20, 10}));
    EXPECT_EQ(port.GetBounds(), (LRect{0, 0, 20, 10}));
    port.FillRect({0, 0, 1, 1}, 0x00FF00);
    EXPECT_EQ(port.GetBitmap().GetPixel(0, 0), Opaque(0x00FF00));
    port.Invalidate({0, 0, 5, 5}); // no owner: nothing to tell
}

TEST_F(LGraphPortTest, OffScreenPortHandsDrawnAreasToItsOwner)
{
    struct Owner : LPane {
        using LPane::LPane;
        void DrawRect(const LRect& rect, bool viaParent) override
        {
            rects.push_back(rect);
            via.push_back(viaParent);
        }
        std::vector<LRect> rects;
        std::vector<bool> via;
    } owner(nullptr, LRect{0, 0, 20, 10});
    LGraphPortOffScr port(&owner);
    EXPECT_EQ(port.GetOwnerPane(), &owner);
    port.SetContentOffset({2, 3});
    port.Invalidate({5, 5, 10, 10});
    ASSERT_EQ(owner.rects.size(), 1u);
    // The invalidated (5, 5)-(10, 10) minus content offset (2, 3) gives (3, 2)-(8, 7) in owner
    // coordinates, handed over with viaParent false.
    EXPECT_EQ(owner.rects[0], (LRect{3, 2, 8, 7}));
    EXPECT_FALSE(owner.via[0]);
}

} // namespace
