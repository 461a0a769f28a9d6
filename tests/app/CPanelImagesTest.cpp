/*
 * Checks the table of numbered panel images. Every listed number must have a unique file entry in
 * the range 130 to 189, draw at the size PanelImageSize gives, and come out opaque. Sizes are
 * checked against the panel layout, and the cells of key strips must differ between dark, pressed
 * and lit. RegisterPanelImages must let an LImageBank find an image by number, loaded from its
 * named file.
 */
#include "app/panel/CPanelImages.h"

#include "AppTestSupport.h"
#include "framework/LCGImage.h"
#include "framework/LDrawServices.h"
#include "framework/LImageBank.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class PanelImagesTest : public ::testing::Test {
protected:
    // The fixture keeps drawing services, built on a temporary folder, alive for each test.
    PanelImagesTest() : m_services(test::AppTempDir("images-unused").string()) {}
    LDrawServices m_services;
};

// The colour at the centre of a cell of a vertical strip of cells.
uint32_t CellCentre(const LCGImageARGB& image, int cells, int cell)
{
    // Integer division splits the height into equal cells; for 29x96 and 6 cells, h is 16, so cell
    // 2 is sampled at (14, 40).
    const int h = image.GetHeight() / cells;
    // Masking keeps only the RGB bits, so alpha does not affect the comparison.
    return image.GetPixel(image.GetWidth() / 2, cell * h + h / 2) & 0xFFFFFF;
}

TEST_F(PanelImagesTest, EveryNumberHasAFileAndAPicture)
{
    std::set<int32_t> numbers;
    for (const SPanelImageFile& file : PanelImageFiles()) {
        SCOPED_TRACE(file.number);
        EXPECT_TRUE(numbers.insert(file.number).second);
        EXPECT_GE(file.number, 130);
        EXPECT_LE(file.number, 189);
        LCGImageARGB image;
        ASSERT_TRUE(DrawPanelImage(file.number, image));
        EXPECT_EQ(image.GetSize(), PanelImageSize(file.number));
        // A nonzero top byte means the top-left pixel has some alpha.
        EXPECT_NE(image.GetPixel(0, 0) >> 24, 0u); // opaque
    }
    EXPECT_EQ(numbers.size(), 31u);
    LCGImageARGB none;
    // 132 lies in the range but has no picture: drawing fails and its size is empty.
    EXPECT_FALSE(DrawPanelImage(132, none));
    EXPECT_EQ(PanelImageSize(132), (LSize{}));
}

TEST_F(PanelImagesTest, SizesFitThePanel)
{
    struct Case {
        int32_t number;
        LSize size;
    };
    // Strips fit their frames (36 apart, 2 pixels in); keys are one cell of the strip.
    const Case cases[] = {
        {130, {35, 157}}, {131, {15, 22}}, {156, {29, 96}}, {157, {29, 96}}, {158, {29, 96}},
        {165, {965, 183}}, {167, {11, 502}}, {164, {800, 11}}, {168, {154, 502}}, {166, {800, 11}},
        {170, {151, 452}}, {172, {151, 452}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(PanelImageSize(c.number), c.size);
    }
    // The backdrop covers the panel above the strip section.
    EXPECT_EQ(PanelImageSize(167).width + PanelImageSize(164).width + PanelImageSize(168).width, 965);
}

TEST_F(PanelImagesTest, LitKeysLookLit)
{
    for (const int32_t number : {134, 135, 136, 155, 159, 160, 181, 182}) {
        SCOPED_TRACE(number);
        LCGImageARGB image;
        ASSERT_TRUE(DrawPanelImage(number, image));
        // Key images are four-cell strips; cell 0 is compared with cells 1 and 2.
        EXPECT_NE(CellCentre(image, 4, 0), CellCentre(image, 4, 2)); // dark and lit
        EXPECT_NE(CellCentre(image, 4, 0), CellCentre(image, 4, 1)); // pressed
    }
    for (const int32_t number : {156, 157, 158}) {
        SCOPED_TRACE(number);
        LCGImageARGB image;
        ASSERT_TRUE(DrawPanelImage(number, image));
        // These images are six-cell strips, so 96 pixels give 16 per cell.
        EXPECT_NE(CellCentre(image, 6, 0), CellCentre(image, 6, 2));
        EXPECT_NE(CellCentre(image, 6, 0), CellCentre(image, 6, 4)); // no target
    }
}

TEST_F(PanelImagesTest, RegisteredImagesLoadOnFirstUse)
{
    LImageBank bank(test::PanelImageFolder());
    RegisterPanelImages(bank);
    // Find returns the image data for 130 registered from the test image folder, with the image
    // loaded at its panel size.
    LImageData* strip = bank.Find(130);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetImage().GetSize(), (LSize{35, 157}));
    EXPECT_STREQ(strip->GetFileName().c_str(), "ChStrip.png");
}

} // namespace
