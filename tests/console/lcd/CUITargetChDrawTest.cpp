/*
 * Tests the strip-name drawing helpers on an 8-bit off-screen image whose pixels start at
 * kUntouched, so any pixel a helper did not write still reads kUntouched. The fixture makes a
 * parameter scene current, gives kCh strip 2 a name and a colour in it, and opens the whole image
 * for drawing. The helpers draw from that scene. Count tallies pixels of one value in a rect,
 * which lets a test check both what was painted and what was left alone.
 */
#include "console/lcd/CUITargetChDraw.h"

#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetCh.h"
#include "tests/console/lcd/DrawTestSupport.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

namespace {

class TargetChDrawTest : public testing::Test, public test::CPrmModelFixture {
protected:
    TargetChDrawTest() : cur(Image(), extras.data())
    {
        // The scene has to be current before the two writes below, which go to the current scene.
        SetCurrentPrmRW(&cur);
        EXPECT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 2, "KICK"));
        EXPECT_TRUE(cur.SetClamped(0x04020001, 4)); // colour 27
        // Bounds and clip span the full 96 x 40 image, so no test's drawing is cut off by the
        // clip.
        image.SetBounds({0, 0, 96, 40});
        image.SetClip({0, 0, 96, 40});
    }
    // Pixels of the rect that have the value.
    int Count(const SRect16& r, std::uint8_t value) const
    {
        // The rect's right and bottom edges are exclusive, like everywhere else in these tests.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += image.At(x, y) == value ? 1 : 0;
        return n;
    }

    CCurSceneRW cur;
    test::CImage8 image{96, 40};
    SLCDFonts fonts;
};

TEST_F(TargetChDrawTest, TheNameStandsOnTheStripsColour)
{
    const SRect16 rect{4, 4, 64, 22};
    DrawTargetChName(image, CTargetCh(CTargetCh::kCh, 2), rect, {6, 6}, fonts.font14pl);
    // The corners (4, 4) and (63, 21) are the first and last pixels inside the rect.
    EXPECT_EQ(image.At(4, 4), 27);
    EXPECT_EQ(image.At(63, 21), 27);
    EXPECT_GT(Count(rect, ui::kNameTextColor), 0);
    // Every one of the 60 x 18 = 1080 pixels is either background or text, so the helper fills the
    // whole rect.
    EXPECT_EQ(Count(rect, 27) + Count(rect, ui::kNameTextColor), rect.Width() * rect.Height());
    // These three pixels lie one step outside the left, right and bottom edges.
    EXPECT_EQ(image.At(3, 4), test::kUntouched);
    EXPECT_EQ(image.At(64, 21), test::kUntouched);
    EXPECT_EQ(image.At(4, 22), test::kUntouched);
}

TEST_F(TargetChDrawTest, CentredTextStaysInItsBox)
{
    image.SetPenColor(34);
    DrawTargetChKindAndNumber(image, CTargetCh(CTargetCh::kAux, 7), {10, 10}, {45, 10}, fonts.font5x9pl);
    // The origin {10, 10} plus the size {45, 10} gives this box.
    const SRect16 box{10, 10, 55, 20};
    EXPECT_GT(Count(box, 34), 0);
    // All pen-coloured pixels in the whole image lie inside the box, so the centred text does not
    // spill out.
    EXPECT_EQ(Count({0, 0, 96, 40}, 34), Count(box, 34));
}

TEST_F(TargetChDrawTest, ListenerBoxesShowDashesWhileHidden)
{
    CPrmListenerChName name;
    image.SetPenColor(34);
    // A name that has no strip set draws as dashes.
    DrawChNameBox(image, name, {0, 0}, fonts.font5x9pl); // no strip: dashes
    const int dashes = Count({0, 0, 45, 10}, 34);
    EXPECT_GT(dashes, 0);
    ASSERT_TRUE(name.Set(CTargetCh::kCh, 2));
    image.Fill(test::kUntouched);
    DrawTargetChLabel(image, name, {20, 12}, 48, fonts.font14pl);
    // The label should fill {20, 12, 81, 30} with 48. This is checked at both corners and one
    // pixel past the right edge.
    EXPECT_EQ(image.At(20, 12), 48);
    EXPECT_EQ(image.At(80, 29), 48);
    EXPECT_EQ(image.At(81, 29), test::kUntouched);
    EXPECT_GT(Count({20, 12, 81, 30}, ui::kNameTextColor), 0);
}

} // namespace
