/*
 * Tests the background frame window: its four top-level panes and their children, its frame lines,
 * which dirty rects make it redraw, the mapping from meter scale to layout type, and a soft-key
 * pane that shows a commander and runs it. OpenFrame builds the frame, reads its properties from
 * an empty stream and opens it, in that order. The fixture's title server and frame layouts live
 * as members, so the frame's panes can find them while it is open. CountPress and g_pressed record
 * calls made through a soft key.
 */
#include "console/surface/CLCDWindowBG.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDScrTitle.h"
#include "console/surface/CLCDFrameLayout.h"
#include "console/surface/CLCDFramePanes.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LCDFrameTest : public test::CLCDTest {
protected:
    CLCDWindowBG* OpenFrame()
    {
        // release takes the raw pointer out of the unique_ptr before Build.
        auto* frame = std::make_unique<CLCDWindowBG>(&Group()).release();
        frame->Build();
        // A stream with no data, so the frame reads no properties beyond its built-in ones.
        CHMIPaneStream empty(nullptr);
        frame->ReadProperties(empty);
        frame->Open();
        return frame;
    }
    template <class T>
    static T* ChildAt(CHMIPane& parent, int n)
    {
        return dynamic_cast<T*>(parent.GetChildren().At(n));
    }

    CLCDScrTitleServer titles;
    CLCDFrameLayouts layouts{objects};
};

TEST_F(LCDFrameTest, StreamBuildsFourTopLevelPanesInOrder)
{
    CLCDWindowBG* frame = OpenFrame();
    EXPECT_EQ(frame->GetLayer(), 1000);
    EXPECT_EQ(frame->GetRect(), (SRect16{0, 0, 800, 480}));
    ASSERT_EQ(frame->CountChildren(), 4);
    const struct {
        SRect16 rect;
    } cases[] = {{{1, 1, 799, 45}}, {{636, 428, 799, 479}}, {{722, 46, 799, 427}}, {{1, 427, 634, 479}}};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(frame->GetChildren().At(n)->GetRect(), cases[n].rect);
    }
    EXPECT_NE(ChildAt<CLCDPaneFrameTop>(*frame, 0), nullptr);
    EXPECT_NE(ChildAt<CLCDPaneFrameHelp>(*frame, 1), nullptr);
    EXPECT_NE(ChildAt<CLCDPaneFrameMeter>(*frame, 2), nullptr);
    auto* row = ChildAt<CLCDPaneFrameFKey>(*frame, 3);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->CountChildren(), 8);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        auto* key = ChildAt<CLCDPaneFKey>(*row, k);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetSoftKey(), k);
        // Keys are 78 wide and start at x 8; for example key 2 spans x 164 to 242.
        EXPECT_EQ(key->GetRect(), (SRect16{static_cast<std::int16_t>(8 + 78 * k), 0,
                                           static_cast<std::int16_t>(86 + 78 * k), 48}));
    }
    auto* top = ChildAt<CLCDPaneFrameTop>(*frame, 0);
    ASSERT_EQ(top->CountChildren(), 8);
    EXPECT_NE(ChildAt<CLCDPaneScrTitle>(*top, 0), nullptr);
    EXPECT_EQ(ChildAt<CLCDPaneScrTitle>(*top, 0)->GetRect(), (SRect16{5, 10, 119, 34}));
    EXPECT_EQ(ChildAt<CLCDPaneSelChName>(*top, 1)->GetRect(), (SRect16{202, 4, 382, 26}));
    EXPECT_EQ(ChildAt<CLCDPaneSelChAsgn>(*top, 2)->GetRect(), (SRect16{202, 28, 382, 38}));
    EXPECT_NE(ChildAt<CLCDPaneZiraStatus>(*top, 3), nullptr);
    EXPECT_NE(ChildAt<CLCDPaneZiraStatus>(*top, 4), nullptr);
    EXPECT_NE(ChildAt<CLCDPaneCurTime>(*top, 5), nullptr);
    EXPECT_EQ(ChildAt<CLCDPaneCurUser>(*top, 6)->GetRect(), (SRect16{566, 27, 640, 41}));
    EXPECT_NE(ChildAt<CLCDPaneCurScene>(*top, 7), nullptr);
    // The frame registers exactly one title with the server.
    EXPECT_EQ(titles.Count(), 1);
}

TEST_F(LCDFrameTest, FrameLinesAreDrawnInColourZero)
{
    (void)OpenFrame();
    // Three ticks give the frame time to draw.
    Ticks(3);
    for (int x : {0, 300, 799}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(PixelIs(x, 45, 0));
        EXPECT_TRUE(PixelIs(x, 427, 0));
    }
    EXPECT_TRUE(PixelIs(721, 46, 0));
    EXPECT_TRUE(PixelIs(721, 426, 0));
    EXPECT_TRUE(PixelIs(4, 450, 0));
    EXPECT_TRUE(PixelIs(634, 450, 0));
    // Inside the screen area nothing of the frame is drawn.
    EXPECT_FALSE(PixelIs(300, 200, 0));
}

TEST_F(LCDFrameTest, OnlyDirtAroundTheScreenAreaRedrawsTheFrame)
{
    CLCDWindowBG frame(&Group());
    const struct {
        SRect16 dirty;
        bool redraws;
    } cases[] = {
        {{1, 46, 721, 427}, false}, {{100, 100, 200, 200}, false}, {{100, 40, 200, 200}, true},
        {{700, 100, 722, 200}, true}, {{0, 100, 10, 200}, true}, {{100, 400, 200, 428}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirty.top);
        EXPECT_EQ(frame.IntersectsDirty(c.dirty), c.redraws);
    }
}

TEST_F(LCDFrameTest, MeterLayoutFollowsTheScale)
{
    const struct {
        std::int32_t scale;
        int type;
    } cases[] = {{0, 1}, {1, 3}, {2, 5}, {3, 1}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(CLCDPaneFrameMeter::TypeOfScale(c.scale), c.type);
    }
    // Meter script 9 is the same script as script 0.
    EXPECT_EQ(layouts.GetMeterScript(9), layouts.GetMeterScript(0));
    EXPECT_NE(layouts.GetMeterScript(1), layouts.GetMeterScript(3));
}

int g_pressed = 0;
// Counts each press and reports it as handled.
bool CountPress(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    ++g_pressed;
    return true;
}

TEST_F(LCDFrameTest, SoftKeyPaneDrawsItsCommanderAndPressesItsKey)
{
    CLCDWindowBG* frame = OpenFrame();
    CHMILayout screen;
    CHMILayoutBuilder b;
    // A screen window inside the frame, holding a commander on soft key 2 labelled "GO" that calls
    // CountPress.
    b.Add<CLCDWindow>(std::int16_t{1}, std::int16_t{46}, std::int16_t{720}, std::int16_t{381}, nullptr,
                      static_cast<const SHMIDrawScript*>(nullptr))
        .Children()
        .Add<AddLCDFKeyCmdrCmd>(std::uint8_t{2}, "GO", &CountPress, 0)
        .End()
        .End();
    b.BuildInto(screen);
    ASSERT_NE(OpenWindowFromStream(&screen), nullptr);
    // Rebuilds the soft keys so that the row takes up the new commander.
    FKeys().Rebuild();
    Ticks(3);
    // Soft key 2 stands at x 1 + 8 + 156; its label is drawn in colour 15.
    bool inked = false;
    // Scans rows 445 to 458 across key 2's width for label ink.
    for (int y = 427 + 18; y < 427 + 32 && !inked; ++y) {
        for (int x = 165; x < 243 && !inked; ++x) {
            inked = PixelIs(x, y, 15);
        }
    }
    EXPECT_TRUE(inked);
    // The blank key 0 has no label.
    for (int x = 9; x < 87; ++x) {
        EXPECT_FALSE(PixelIs(x, 427 + 24, 15)) << x;
    }
    auto* key = ChildAt<CLCDPaneFKey>(*ChildAt<CLCDPaneFrameFKey>(*frame, 3), 2);
    ASSERT_NE(key, nullptr);
    g_pressed = 0;
    // Pressing key 2 calls CountPress exactly once.
    EXPECT_TRUE(key->ButtonDown(0, {}));
    EXPECT_EQ(g_pressed, 1);
}

} // namespace
