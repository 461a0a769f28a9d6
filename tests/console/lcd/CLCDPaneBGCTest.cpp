/*
 * Tests the LCD colour panes: background panes that show their own colour or their parent's, a
 * framed background that outlines and fills itself, scroll frames with and without a title band,
 * where the model icon is placed, and how the model name is aligned. Each test builds a layout
 * through Open and walks the window's children in the order they were added. It then draws the
 * window and samples pixels with At(x, y, colour).
 */
#include "console/lcd/CLCDPaneBGC.h"

#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneModelInfo.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ColourPaneTest : public test::CLCDWidgetTest {};

using CMarkingBox = test::CContentRecorder<CLCDPanePrmBox>;

TEST_F(ColourPaneTest, BackgroundPanesGiveTheirColourOrTheirParents)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{255});
                  b.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{77});
                  b.Add<CLCDPaneBGCFrame>(std::int16_t{10}, std::int16_t{10}, std::uint8_t{90});
                  b.Add<CMarkingBox>(std::int16_t{200}, std::int16_t{10});
              }),
              nullptr);
    // Children are linked in the order they were added, so following the CObjLinker chain from the
    // head reaches the two background panes, then the frame, then the box.
    CHMIPane* first = window->GetChildren().Head();
    CHMIPane* second = first->CObjLinker<CHMIPane>::GetNextLinked();
    CHMIPane* frame = second->CObjLinker<CHMIPane>::GetNextLinked();
    auto* box = dynamic_cast<CMarkingBox*>(frame->CObjLinker<CHMIPane>::GetNextLinked());
    ASSERT_NE(box, nullptr);
    // A colour of 255 in the record makes the pane report its parent's colour, here the window's,
    // while any other value such as 77 is reported as given.
    EXPECT_EQ(first->GetBackColor(), window->GetBackColor());
    EXPECT_EQ(second->GetBackColor(), 77);
    EXPECT_EQ(frame->Width(), 120);
    EXPECT_EQ(frame->Height(), 42);
    EXPECT_EQ(box->Width(), 132);
    EXPECT_EQ(box->Height(), 46);

    window->Draw();
    // The frame's outline is its outer edge in colour 0, and its corners follow from its size:
    // (10, 10) and (10 + 120 - 1, 10 + 42 - 1) = (129, 51). The fill in the record's colour 90
    // starts one pixel in.
    EXPECT_TRUE(At(10, 10, 0));       // the outline
    EXPECT_TRUE(At(129, 51, 0));
    EXPECT_TRUE(At(11, 11, 90));      // the inside
    EXPECT_TRUE(At(128, 50, 90));
    // (130, 52) is one pixel past the frame in both directions, so it must not carry the fill.
    EXPECT_FALSE(At(130, 52, 90));    // nothing beyond
    // The box: the outline inset by 2, the content from inside it in pen 34.
    EXPECT_TRUE(At(202, 12, 0));
    // The box's outline sits 2 pixels in (202 = 200 + 2), so its content starts one pixel further
    // in, at (3, 3) relative to the box.
    EXPECT_EQ(box->pen.x, 3);
    EXPECT_EQ(box->pen.y, 3);
    EXPECT_EQ(box->penColor, 34);
}

TEST_F(ColourPaneTest, ABandlessTitleScriptFrameFillsBeforeItsTitle)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneScrollFrameTSH>(std::int16_t{0}, std::int16_t{0}, std::int16_t{200},
                                                std::int16_t{100}, static_cast<const SHMIDrawScript*>(nullptr),
                                                std::uint8_t{0}, std::uint8_t{2});
                  b.Add<CLCDPaneScrollFrameTSH>(std::int16_t{300}, std::int16_t{0}, std::int16_t{200},
                                                std::int16_t{100}, static_cast<const SHMIDrawScript*>(nullptr),
                                                std::uint8_t{10}, std::uint8_t{4});
              }),
              nullptr);
    // The first frame is built with 0 in the argument that gives the second frame its band, and
    // the test expects it to draw no band.
    CHMIPane* flat = window->GetChildren().Head();
    CHMIPane* banded = flat->CObjLinker<CHMIPane>::GetNextLinked();
    EXPECT_EQ(flat->GetLocalRect().top, 5);
    EXPECT_EQ(banded->GetLocalRect().top, 17);
    window->Draw();
    // With no band, the area colour reaches row 4, just above the content top of 5; in the banded
    // frame the band colour is at row 8 and the area colour is below the band at row 14.
    EXPECT_TRUE(At(100, 4, CLCDPaneScrollFrame::kAreaColor));
    EXPECT_TRUE(At(400, 8, CLCDPaneScrollFrame::kBandColor));
    EXPECT_TRUE(At(400, 14, CLCDPaneScrollFrame::kAreaColor));
}

TEST_F(ColourPaneTest, TheModelIconIsCentredAndOptionZeroIsTheConsolesUnitPicture)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  // Option 1 is the 48 x 24 icon, so centring it in a 68 x 44 pane puts it at ((68
                  // - 48) / 2, (44 - 24) / 2) = (10, 10).
                  b.Add<CLCDPaneModelIcon>(std::int16_t{0}, std::int16_t{0}, std::int16_t{68}, std::int16_t{44},
                                           std::uint8_t{1});
                  // The 47 x 47 console picture in a 51 x 57 pane at x 100 lands at (100 + (51 -
                  // 47) / 2, (57 - 47) / 2) = (102, 5), and its last pixel is at (102 + 46, 5 +
                  // 46) = (148, 51).
                  b.Add<CLCDPaneModelIcon>(std::int16_t{100}, std::int16_t{0}, std::int16_t{51}, std::int16_t{57},
                                           std::uint8_t{0});
                  // This pane is only 10 rows high, so centring would need a negative offset; the
                  // picture is placed at the pane's top, row 20, and reaches row 20 + 46 = 66.
                  b.Add<CLCDPaneModelIcon>(std::int16_t{200}, std::int16_t{20}, std::int16_t{51}, std::int16_t{10},
                                           std::uint8_t{0});
              }),
              nullptr);
    window->Draw();
    // The 48 x 24 icon from (10, 10): its screen's top edge at row 12.
    EXPECT_TRUE(At(10 + 20, 10 + 2, 15));
    EXPECT_FALSE(At(10 + 20, 10 + 1, 15));
    // The 47 x 47 console picture from (102, 5): its case, then its panel.
    EXPECT_TRUE(At(102, 5, 40));
    EXPECT_TRUE(At(148, 51, 40));
    EXPECT_TRUE(At(103, 6 + 10, 44));
    EXPECT_FALSE(At(101, 5, 40));
    EXPECT_FALSE(At(102, 4, 40));
    // In a pane lower than the picture it starts at the pane's top.
    EXPECT_TRUE(At(202, 20, 40));
    EXPECT_TRUE(At(202, 66, 40));
    EXPECT_FALSE(At(202, 19, 40));
}

TEST_F(ColourPaneTest, TheModelNameIsCentredOrLeftAligned)
{
    struct SModel : CUIModelInfo {
        const char* GetModelName() const override { return "KQ-52"; }
        int GetModelCode() const override { return 2; }
        unsigned GetVersionWord() const override { return 0x1500; }
        unsigned GetBuildNumber() const override { return 0; }
    } model;
    // The model-name panes read the model through this global binding, so it is set before Open
    // and cleared at the end while the local model still exists.
    BindUIModelInfo(&model);
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneModelName>(std::int16_t{0}, std::int16_t{0}, std::int16_t{200}, std::int16_t{40},
                                           std::uint8_t{15}, std::uint8_t{255});
                  // A width of -1 selects the left-aligned case that the ink check from x 0 relies
                  // on.
                  b.Add<CLCDPaneModelName>(std::int16_t{0}, std::int16_t{100}, std::int16_t{-1}, std::int16_t{40},
                                           std::uint8_t{15}, std::uint8_t{255});
              }),
              nullptr);
    window->Draw();
    // Returns whether any pixel in colour 15 lies in columns left to right - 1 across the 40 rows
    // starting at top.
    auto ink = [this](int left, int right, int top) {
        for (int y = top; y < top + 40; ++y) {
            for (int x = left; x < right; ++x) {
                if (At(x, y, 15)) {
                    return true;
                }
            }
        }
        return false;
    };
    // A centred name in the 200-wide pane leaves columns 0 to 59 bare and has ink on both sides of
    // x 100.
    EXPECT_FALSE(ink(0, 60, 0)); // centred on x 100
    EXPECT_TRUE(ink(80, 100, 0));
    EXPECT_TRUE(ink(100, 120, 0));
    EXPECT_TRUE(ink(0, 10, 100)); // from the left edge
    BindUIModelInfo(nullptr);
}

} // namespace
