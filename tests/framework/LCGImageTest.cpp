/*
 * Exercises the image classes: row sizes and bitmap info for each kind, clearing to the fill word,
 * contexts cut to a part of an image, and a failed file load that empties the image.
 */
#include "framework/LCGImage.h"

#include "platform/BitmapContext.h"

#include <gtest/gtest.h>

namespace {

TEST(LCGImageTest, RowBytesFollowTheKind)
{
    LCGImageARGB argb;
    ASSERT_TRUE(argb.Create({5, 3}));
    // Five ARGB pixels at 4 bytes each make 20 bytes per row.
    EXPECT_EQ(argb.RowBytes(), 20u);
    EXPECT_EQ(argb.GetBitmapInfo(), 2);
    LCGImageMask1Bit mask;
    ASSERT_TRUE(mask.Create({33, 2}));
    // Taken as a byte count, 33 rounds up to 64; counting bits would have needed only 5 bytes.
    EXPECT_EQ(mask.RowBytes(), 64u); // bytes rounded to 32, not bits
    EXPECT_EQ(mask.GetBitmapInfo(), 0);
    LCGImage plain;
    EXPECT_FALSE(plain.Create({4, 4})); // the base allocates nothing
    EXPECT_FALSE(plain.HasPixels());
}

TEST(LCGImageTest, ClearFillsWithTheFillWord)
{
    LCGImageARGB image;
    ASSERT_TRUE(image.Create({3, 2}));
    EXPECT_EQ(image.GetPixel(2, 1), 0u);
    image.SetFillWord(0xFF112233);
    image.Clear();
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF112233u);
    EXPECT_EQ(image.GetPixel(2, 1), 0xFF112233u);
    EXPECT_EQ(image.GetPixel(3, 1), 0u); // outside
}

TEST(LCGImageTest, SubContextStartsAtThePartsTopLeft)
{
    LCGImageARGB image;
    ASSERT_TRUE(image.Create({8, 8}));
    LCGContext context;
    const LRect part{2, 3, 20, 5};
    ASSERT_TRUE(context.CreateForImage(image, &part));
    // The part is given by its edges: cut to the 8x8 image, its width is 8 − 2 = 6 and its height
    // is 5 − 3 = 2.
    EXPECT_EQ(context.GetWidth(), 6.0f); // cut to the image
    EXPECT_EQ(context.GetHeight(), 2.0f);
    context.SetFillColour(0x00FF00);
    context.Get()->FillRect({0, 0, 100, 100});
    // The context's origin is the part's top-left, so the fill starting at (0,0) lands at image
    // (2,3) and stops at the cut edges.
    EXPECT_EQ(image.GetPixel(2, 3), 0xFF00FF00u);
    EXPECT_EQ(image.GetPixel(7, 4), 0xFF00FF00u);
    EXPECT_EQ(image.GetPixel(1, 3), 0u);
    EXPECT_EQ(image.GetPixel(2, 5), 0u);
    EXPECT_EQ(image.GetPixel(2, 2), 0u);
}

TEST(LCGImageTest, PartOutsideTheImageGetsAOnePixelContext)
{
    LCGImageARGB image;
    ASSERT_TRUE(image.Create({4, 4}));
    LCGContext context;
    const LRect outside{10, 10, 20, 20};
    ASSERT_TRUE(context.CreateForImage(image, &outside));
    // A part wholly outside the image still gets a context, 1x1, and the loop below confirms that
    // drawing into it touches no image pixel.
    EXPECT_EQ(context.GetWidth(), 1.0f);
    EXPECT_EQ(context.GetHeight(), 1.0f);
    context.SetFillColour(0xFFFFFF);
    context.Get()->FillRect({0, 0, 4, 4});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image.GetPixel(x, y), 0u);
}

TEST(LCGImageTest, FailedLoadLeavesTheImageEmpty)
{
    LCGImageARGB image;
    ASSERT_TRUE(image.Create({4, 4}));
    // The image had pixels before the load, and the failed load drops them rather than keeping the
    // old bitmap.
    EXPECT_FALSE(image.LoadFile("/nonexistent/folder/image.png"));
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetPlatformImage(), nullptr);
}

} // namespace
