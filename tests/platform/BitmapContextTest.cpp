/*
 * Checks the drawing context over a wrapped ARGB pixel buffer: which pixels fills, outlines and
 * lines cover, how saved clips nest and unwind, unsmoothed image scaling, mask drawing in the fill
 * colour, PNG save and load, and refusal of unusable buffer shapes.
 */
#include "platform/BitmapContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Opaque ARGB values as the context writes them for the fill and stroke colours used below.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// A 32 x 16 bitmap with a context over it.
struct Bitmap {
    static constexpr int W = 32;
    static constexpr int H = 16;
    // Members are built in order, pixels first, then the surface over them, then the context over
    // the surface, and torn down the other way round.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(W * H, 0);
    // Rows are W * 4 bytes apart, one 32-bit pixel per column.
    std::unique_ptr<platform::ImageSurface> surface = platform::ImageSurface::WrapARGB(pixels.data(), W, H, W * 4);
    std::unique_ptr<platform::BitmapContext> context = platform::BitmapContext::Create(*surface);

    // Row-major: pixel (x, y) is at y * W + x.
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * W + x)]; }
    int Count(uint32_t value) const
    {
        int n = 0;
        for (uint32_t p : pixels) n += p == value;
        return n;
    }
};

std::filesystem::path TempDir()
{
    // An empty KQ_TEST_TMP counts as unset, and the system's temporary folder is used.
    const char* env = std::getenv("KQ_TEST_TMP");
    auto dir = std::filesystem::path(env && *env ? env : std::filesystem::temp_directory_path().string()) /
               "platform-bitmap";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(BitmapContextTest, FillCoversExactlyTheBox)
{
    Bitmap b;
    ASSERT_TRUE(b.context);
    b.context->SetFillColour(platform::Colour::FromRGB(0xFF0000));
    // Boxes are x, y, width, height: this one covers x 2 to 5 and y 3 to 7, 4 * 5 = 20 pixels.
    b.context->FillRect({2, 3, 4, 5});
    EXPECT_EQ(b.At(2, 3), kRed);
    EXPECT_EQ(b.At(5, 7), kRed);
    EXPECT_EQ(b.At(1, 3), 0u);
    EXPECT_EQ(b.At(6, 3), 0u);
    EXPECT_EQ(b.At(2, 8), 0u);
    EXPECT_EQ(b.Count(kRed), 20);
}

TEST(BitmapContextTest, FillAtTheEdgesIsCutToTheBitmap)
{
    Bitmap b;
    b.context->SetFillColour(platform::Colour::FromRGB(0x0000FF));
    b.context->FillRect({-4, -4, 6, 6});
    b.context->FillRect({30, 14, 10, 10});
    EXPECT_EQ(b.At(0, 0), kBlue);
    EXPECT_EQ(b.At(1, 1), kBlue);
    EXPECT_EQ(b.At(2, 2), 0u);
    EXPECT_EQ(b.At(31, 15), kBlue);
    // Each box is cut to the bitmap: the first keeps x and y 0 to 1, the second x 30 to 31 and y
    // 14 to 15, 2 * 2 pixels apiece.
    EXPECT_EQ(b.Count(kBlue), 4 + 4);
}

TEST(BitmapContextTest, OutlineIsOnePixelInsideTheBox)
{
    Bitmap b;
    b.context->SetStrokeColour(platform::Colour::FromRGB(0xFF0000));
    b.context->StrokeRect({1, 1, 5, 4});
    EXPECT_EQ(b.At(1, 1), kRed);
    EXPECT_EQ(b.At(5, 4), kRed);
    EXPECT_EQ(b.At(3, 1), kRed);
    EXPECT_EQ(b.At(1, 3), kRed);
    EXPECT_EQ(b.At(2, 2), 0u);
    EXPECT_EQ(b.At(6, 1), 0u);
    EXPECT_EQ(b.At(1, 5), 0u);
    // The 5 x 4 box is outlined along its own outer pixels: two rows of 5 and two columns of the 2
    // pixels between them.
    EXPECT_EQ(b.Count(kRed), 2 * 5 + 2 * 2);
}

TEST(BitmapContextTest, LinesHaveButtEnds)
{
    Bitmap b;
    b.context->SetStrokeColour(platform::Colour::FromRGB(0xFF0000));
    b.context->StrokeLine(2, 4, 7, 4);
    b.context->StrokeLine(10, 1, 10, 3);
    EXPECT_EQ(b.At(2, 4), kRed);
    EXPECT_EQ(b.At(6, 4), kRed);
    EXPECT_EQ(b.At(7, 4), 0u);
    EXPECT_EQ(b.At(10, 2), kRed);
    EXPECT_EQ(b.At(10, 3), 0u);
    // The end point is left out: x 2 to 6 is 5 pixels, y 1 to 2 is 2.
    EXPECT_EQ(b.Count(kRed), 5 + 2);
}

TEST(BitmapContextTest, ClipLimitsDrawingUntilRestored)
{
    Bitmap b;
    b.context->SaveState();
    b.context->Clip({4, 4, 2, 2});
    const platform::Box box = b.context->ClipBox();
    EXPECT_EQ(box.x, 4);
    EXPECT_EQ(box.y, 4);
    EXPECT_EQ(box.width, 2);
    EXPECT_EQ(box.height, 2);
    b.context->SetFillColour(platform::Colour::FromRGB(0xFF0000));
    b.context->FillRect({0, 0, 32, 16});
    EXPECT_EQ(b.Count(kRed), 4);
    b.context->RestoreState();
    EXPECT_EQ(b.context->ClipBox().width, 32);
    b.context->Clip({0, 0, 0, 0});
    // A clip of zero size leaves nothing to draw into.
    EXPECT_EQ(b.context->ClipBox().width, 0);
}

// The clip reaches cairo only when something is drawn: each drawing uses the
// clip of its moment, however the clip changed since the last one.
TEST(BitmapContextTest, EachDrawingUsesTheClipOfItsMoment)
{
    Bitmap b;
    b.context->SetFillColour(platform::Colour::FromRGB(0xFF0000));
    b.context->SaveState();
    b.context->Clip({2, 2, 10, 10});
    b.context->SaveState();
    b.context->Clip({8, 0, 10, 4}); // nested: cut to {8, 2, 4, 2}
    EXPECT_EQ(b.context->ClipBox().x, 8);
    EXPECT_EQ(b.context->ClipBox().width, 4);
    EXPECT_EQ(b.context->ClipBox().height, 2);
    b.context->FillRect({0, 0, 32, 16});
    EXPECT_EQ(b.Count(kRed), 4 * 2);
    b.context->RestoreState(); // back to {2, 2, 10, 10}
    b.context->SetFillColour(platform::Colour::FromRGB(0x0000FF));
    b.context->FillRect({0, 0, 32, 16});
    // The blue fill covers the whole 10 x 10 clip, including the 8 red pixels inside it.
    EXPECT_EQ(b.Count(kBlue), 10 * 10);
    EXPECT_EQ(b.At(2, 2), kBlue);
    EXPECT_EQ(b.At(12, 2), 0u);
    b.context->RestoreState(); // the whole bitmap again
    b.context->RestoreState(); // one too many: nothing changes
    b.context->SetStrokeColour(platform::Colour::FromRGB(0x0000FF));
    b.context->StrokeLine(0, 15, 32, 15);
    // Row 15 lies below the square's rows 2 to 11, so all 32 new blue pixels add to the count.
    EXPECT_EQ(b.Count(kBlue), 10 * 10 + 32);
    b.context->Clip({40, 0, 5, 5}); // outside the bitmap: nothing passes
    const platform::Box none = b.context->ClipBox();
    EXPECT_EQ(none.x + none.y + none.width + none.height, 0);
    b.context->FillRect({0, 0, 32, 16});
    EXPECT_EQ(b.Count(kBlue), 10 * 10 + 32);
}

TEST(BitmapContextTest, ImagesScaleWithoutSmoothing)
{
    std::vector<uint32_t> src = {kRed, kBlue, 0xFF00FF00, 0xFF00FF00};
    auto image = platform::ImageSurface::WrapARGB(src.data(), 2, 2, 8);
    ASSERT_TRUE(image);
    Bitmap b;
    // Only the top row of the source, doubled in both directions.
    b.context->DrawImage(*image, {0, 0, 2, 1}, {3, 3, 4, 2});
    EXPECT_EQ(b.At(3, 3), kRed);
    EXPECT_EQ(b.At(4, 4), kRed);
    // Each source pixel becomes a 2 x 2 block with hard edges: red over x 3 to 4, blue over x 5 to
    // 6.
    EXPECT_EQ(b.At(5, 3), kBlue);
    EXPECT_EQ(b.At(6, 4), kBlue);
    EXPECT_EQ(b.At(7, 3), 0u);
    EXPECT_EQ(b.At(3, 5), 0u);
    // The second source row is never drawn, and nothing lands outside the 4 x 2 target.
    EXPECT_EQ(b.Count(kRed) + b.Count(kBlue), 8);
}

TEST(BitmapContextTest, MaskPaintsWhereTheBitIsClear)
{
    // One row of 8 pixels: 0b10100000, so pixels 1 and 3 to 7 paint.
    const uint8_t bits[4] = {0xA0, 0, 0, 0};
    // Rows are 4 bytes apart, while only the first byte holds this row's 8 bits.
    auto mask = platform::ImageSurface::MaskFromClearBits(bits, 8, 1, 4);
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->IsMask());
    Bitmap b;
    // The mask takes its colour from the fill colour.
    b.context->SetFillColour(platform::Colour::FromRGB(0xFF0000));
    b.context->DrawImage(*mask, {0, 0, 8, 1}, {0, 0, 8, 1});
    EXPECT_EQ(b.At(0, 0), 0u);
    EXPECT_EQ(b.At(1, 0), kRed);
    EXPECT_EQ(b.At(2, 0), 0u);
    EXPECT_EQ(b.At(3, 0), kRed);
    EXPECT_EQ(b.At(7, 0), kRed);
    EXPECT_EQ(b.Count(kRed), 6);
}

TEST(BitmapContextTest, PngRoundTripAndDamagedFiles)
{
    Bitmap b;
    b.context->SetFillColour(platform::Colour::FromRGB(0x0000FF));
    b.context->FillRect({0, 0, 3, 2});
    const auto path = (TempDir() / "roundtrip.png").string();
    ASSERT_TRUE(b.surface->SavePng(path));
    auto loaded = platform::ImageSurface::LoadPng(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 32);
    EXPECT_EQ(loaded->Height(), 16);
    EXPECT_EQ(loaded->Pixels()[0], kBlue);
    // The 3 x 2 blue block covers pixels 0 to 2 of the top row, so pixel 3 stays clear.
    EXPECT_EQ(loaded->Pixels()[3], 0u);

    EXPECT_FALSE(platform::ImageSurface::LoadPng((TempDir() / "missing.png").string()));
    const auto damaged = (TempDir() / "damaged.png").string();
    std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";
    // A file with a PNG signature but no valid data after it fails to load rather than giving an
    // image.
    EXPECT_FALSE(platform::ImageSurface::LoadPng(damaged));
}

TEST(BitmapContextTest, UnusableSizesAreRefused)
{
    uint32_t pixel = 0;
    // A zero width is refused; a row of 2 pixels needs 8 bytes, more than the 4-byte stride given;
    // and a null buffer is refused too.
    EXPECT_FALSE(platform::ImageSurface::WrapARGB(&pixel, 0, 1, 4));
    EXPECT_FALSE(platform::ImageSurface::WrapARGB(&pixel, 2, 1, 4));
    EXPECT_FALSE(platform::ImageSurface::WrapARGB(nullptr, 1, 1, 4));
}

} // namespace
