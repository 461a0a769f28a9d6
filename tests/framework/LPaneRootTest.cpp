/*
 * These tests exercise the pane root of a headless window. Off-screen panes get a bitmap whose
 * size is fixed at ReadProperties. Drawing travels through nested off-screen bitmaps to the view,
 * and mouse and wheel input goes from the view through the root to LMouseHandler panes and the
 * current cursor group. Fill paints its whole rect in one colour. Clickable logs each mouse call
 * with its point in the pane's own coordinates, and its capture flag decides whether a mouse down
 * captures. RootTest adds draw services to the window fixture. MouseTest creates a 100 x 60 window
 * and keeps its root and the last view the fixture made.
 */
#include "framework/LPaneRoot.h"

#include "framework/LValueCtrl.h"

#include "framework/LDrawServices.h"
#include "framework/LMouseHandler.h"
#include "framework/LWindow.h"
#include "WindowTestSupport.h"

#include <string>
#include <vector>

namespace {

// These are the pixels as read back from the view. Fill is given 0xFF0000, and the view returns
// 0xFFFF0000.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// A pane that fills itself with a colour.
class Fill : public LPane {
public:
    Fill(LPane* parent, const LRect& rect, int32_t colour) : LPane(parent, rect), colour(colour) {}
    void OnDraw(LGraphPort& port) override { port.FillRect(GetLocalRect(), colour); }
    int32_t colour;
};

// A pane with a mouse handler that records what it gets.
class Clickable : public LPane, public LMouseHandler {
public:
    Clickable(LPane* parent, const LRect& rect, std::vector<std::string>& log, std::string name, bool capture = true)
        : LPane(parent, rect), LMouseHandler(this), m_log(log), m_name(std::move(name)), m_capture(capture)
    {
    }
    // The return value decides capture. When it is true, a press and later drags and releases
    // follow. When it is false, only the down is logged.
    bool OnMouseDown(uint32_t, LPoint p) override
    {
        m_log.push_back(m_name + " down " + Text(p));
        return m_capture;
    }
    bool OnSecondClick(uint32_t, LPoint p) override
    {
        m_log.push_back(m_name + " second " + Text(p));
        return m_capture;
    }
    void OnPress(uint32_t, LPoint p) override { m_log.push_back(m_name + " press " + Text(p)); }
    void OnDrag(uint32_t, LPoint p) override { m_log.push_back(m_name + " drag " + Text(p)); }
    void OnRelease(uint32_t, LPoint p) override { m_log.push_back(m_name + " release " + Text(p)); }
    void OnCancel() override { m_log.push_back(m_name + " cancel"); }

private:
    static std::string Text(LPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_capture;
};

class RootTest : public test::WindowFixture {
protected:
    LDrawServices m_draw;
};

TEST_F(RootTest, OffScreenBitmapIsFixedAtFirstReadProperties)
{
    LPaneRoot root(nullptr, {0, 0, 64, 32});
    // A zero-size pane still gets a 1 x 1 bitmap.
    LPaneOffScreen empty(&root, LRect::FromSize(0, 0, 0, 0));
    LDataStreamPane none({}, LPaneScriptRefs{});
    empty.ReadProperties(none);
    EXPECT_EQ(empty.OffScreenPort().GetSize(), (LSize{1, 1}));

    LPaneOffScreen pane(&root, LRect::FromSize(4, 4, 10, 8));
    pane.ReadProperties(none);
    EXPECT_EQ(pane.GetBitmapSize(), (LSize{10, 8}));
    // The bitmap size is fixed when ReadProperties runs, so resizing the pane later leaves it at
    // 10 x 8.
    pane.SetSize(20, 16, true);
    EXPECT_EQ(pane.GetBitmapSize(), (LSize{10, 8}));
    EXPECT_EQ(pane.OffScreenPort().GetSize(), (LSize{10, 8}));
}

TEST_F(RootTest, DrawingReachesTheViewThroughNestedBitmaps)
{
    LWindow window({}, nullptr);
    window.SetContentRect(LRect::FromSize(0, 0, 64, 32));
    window.Create();
    LPaneRoot* root = window.GetRootPane();
    ASSERT_NE(root, nullptr);
    platform::HeadlessView* view = m_windows.LastView();
    ASSERT_NE(view, nullptr);
    auto* native = static_cast<platform::HeadlessWindow*>(window.GetCocoaWindow());
    EXPECT_EQ(native->ContentView(), view);
    // A plain window uses the view directly as its content, without a scroll view.
    EXPECT_FALSE(native->HasScrollView());

    LDataStreamPane none({}, LPaneScriptRefs{});
    auto* frame = new LPaneOffScreen(root, LRect::FromSize(10, 5, 20, 10));
    frame->ReadProperties(none);
    auto* fill = new Fill(frame, LRect::FromSize(2, 3, 4, 4), 0xFF0000);
    view->ClearDisplayRequests();
    // PaintPending copies the frame's bitmap into the view at the frame's offset, so the fill
    // lands at the sum of both offsets.
    frame->RedrawTree();
    fill->Refresh();
    ASSERT_FALSE(view->DisplayRequests().empty());
    view->PaintPending();
    // The red square sits at (10 + 2, 5 + 3) of the view, 4 x 4.
    EXPECT_EQ(view->Pixel(12, 8), kRed);
    // The square covers x 12..15 and y 8..11, so 16, 12 and 11 fall one pixel outside each edge.
    EXPECT_EQ(view->Pixel(15, 11), kRed);
    EXPECT_NE(view->Pixel(16, 11), kRed);
    EXPECT_NE(view->Pixel(12, 12), kRed);
    EXPECT_NE(view->Pixel(11, 8), kRed);

    fill->colour = 0x0000FF;
    view->ClearDisplayRequests();
    fill->Refresh();
    // Only the frame's area (the copied bitmap) is asked for, never the whole view.
    for (const auto& request : view->DisplayRequests()) {
        // The frame spans x 10..30 and y 5..15 in the view.
        EXPECT_LE(request.Right(), 30);
        EXPECT_LE(request.Bottom(), 15);
    }
    view->PaintPending();
    EXPECT_EQ(view->Pixel(13, 9), kBlue);
}

TEST_F(RootTest, PaneDrawnWithoutViewChangesTheBitmapOnly)
{
    LPaneRoot root(nullptr, {0, 0, 16, 16});
    LDataStreamPane none({}, LPaneScriptRefs{});
    // Calling the base ReadProperties gives a root with no window its bitmap. Refresh then paints
    // only into that bitmap because there is no view.
    root.LPaneOffScreen::ReadProperties(none);
    Fill fill(&root, LRect::FromSize(0, 0, 4, 4), 0xFF0000);
    fill.Refresh();
    EXPECT_EQ(root.GetView(), nullptr);
    EXPECT_EQ(root.Bitmap().GetPixel(1, 1), kRed);
}

TEST_F(RootTest, ScrollingWindowShrinksTo100AndGrowsToTheRoot)
{
    class Scrolling : public LWindow {
    public:
        Scrolling() : LWindow({}, nullptr) {}
        // With a scroll view, the minimum width is 100 and the minimum height is the content's 80.
        // The maximum is the content size, 300 x 80.
        bool WantsScrollView() const override { return true; }
    };
    auto* window = new Scrolling;
    window->SetContentRect(LRect::FromSize(0, 0, 300, 80));
    window->Create();
    auto* native = static_cast<platform::HeadlessWindow*>(window->GetCocoaWindow());
    EXPECT_TRUE(native->HasScrollView());
    EXPECT_EQ(native->MinWidth(), 100);
    EXPECT_EQ(native->MinHeight(), 80);
    EXPECT_EQ(native->MaxWidth(), 300);
    EXPECT_EQ(native->MaxHeight(), 80);
    window->Destroy();
}

class MouseTest : public RootTest {
protected:
    MouseTest()
    {
        m_window.SetContentRect(LRect::FromSize(0, 0, 100, 60));
        m_window.Create();
        m_root = m_window.GetRootPane();
        m_view = m_windows.LastView();
    }

    LWindow m_window{{}, nullptr};
    LPaneRoot* m_root = nullptr;
    platform::HeadlessView* m_view = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(MouseTest, OverlappingHandlersGoToTheFirstConstructed)
{
    new Clickable(m_root, LRect::FromSize(10, 10, 20, 20), m_log, "a");
    new Clickable(m_root, LRect::FromSize(15, 15, 20, 20), m_log, "b");
    m_view->UserPress(20, 20);
    // Both panes contain 20,20, and a, built first, takes the click. Its local point is 20 - 10 =
    // 10 on each axis.
    EXPECT_EQ(m_log, (std::vector<std::string>{"a down 10,10", "a press 10,10"}));
}

TEST_F(MouseTest, CapturedHandlerGetsDragsAndReleaseOutsideItself)
{
    new Clickable(m_root, LRect::FromSize(10, 10, 20, 20), m_log, "a");
    m_view->UserPress(11, 12);
    m_view->UserDrag(80, 50);
    m_view->UserRelease(90, 55);
    // Once captured, a gets drags and the release even outside its rect, in its own coordinates:
    // 80 - 10, 50 - 10 = 70,40 and 90 - 10, 55 - 10 = 80,45. Capture is cleared on release.
    EXPECT_EQ(m_log, (std::vector<std::string>{"a down 1,2", "a press 1,2", "a drag 70,40", "a release 80,45"}));
    EXPECT_EQ(LMouseHandler::GetCaptured(), nullptr);
}

TEST_F(MouseTest, ReleaseWithoutCaptureGoesToNobody)
{
    new Clickable(m_root, LRect::FromSize(10, 10, 20, 20), m_log, "a", false);
    m_view->UserPress(11, 12);
    m_view->UserRelease(11, 12);
    m_view->UserRelease(15, 15);
    // Without capture, neither release reaches the pane, whichever point it has.
    EXPECT_EQ(m_log, (std::vector<std::string>{"a down 1,2"}));
}

TEST_F(MouseTest, SecondClickOfADoubleClickAndNestedBridges)
{
    LDataStreamPane none({}, LPaneScriptRefs{});
    auto* frame = new LPaneOffScreen(m_root, LRect::FromSize(30, 20, 40, 30));
    frame->ReadProperties(none);
    new Clickable(frame, LRect::FromSize(5, 6, 10, 10), m_log, "inner");
    // The third argument is the click count. 36,27 minus the frame's 30,20 and the inner pane's
    // 5,6 gives 1,1. A count of 2 calls OnSecondClick instead of OnMouseDown, and a press still
    // follows.
    m_view->UserPress(36, 27, 1);
    m_view->UserRelease(36, 27);
    m_view->UserPress(36, 27, 2);
    EXPECT_EQ(m_log, (std::vector<std::string>{"inner down 1,1", "inner press 1,1", "inner release 1,1",
                                              "inner second 1,1", "inner press 1,1"}));
}

TEST_F(MouseTest, HiddenPanesAreNotHit)
{
    auto* a = new Clickable(m_root, LRect::FromSize(10, 10, 20, 20), m_log, "a");
    a->Show(false);
    m_view->UserPress(20, 20);
    // A hidden pane is skipped in hit testing, so nothing is logged.
    EXPECT_TRUE(m_log.empty());
}

TEST_F(MouseTest, NewCaptureCancelsTheOldAndDestructionCancelsItsOwn)
{
    auto* a = new Clickable(m_root, LRect::FromSize(10, 10, 20, 20), m_log, "a");
    new Clickable(m_root, LRect::FromSize(50, 10, 20, 20), m_log, "b");
    m_view->UserPress(20, 20);
    m_view->UserPress(60, 20);
    // The second press first asks b, then cancels a's capture, then sends b its press.
    EXPECT_EQ(m_log, (std::vector<std::string>{"a down 10,10", "a press 10,10", "b down 10,10", "a cancel",
                                              "b press 10,10"}));
    m_log.clear();
    m_view->UserRelease(60, 20);
    // This press captures a again, so the Destroy below must end a's own capture.
    m_view->UserPress(20, 20);
    a->Destroy();
    EXPECT_EQ(LMouseHandler::GetCaptured(), nullptr);
}

// A cursor that is also a value control, as the wheel expects.
class ValueCursor : public LCursor, public LValueCtrlShort {
public:
    // The value range is 0..100.
    explicit ValueCursor(LCrsGroup* group) : LCursor(group), LValueCtrlShort(0, 100) {}
    LRect GetCursorRect() const override { return {}; }
};

TEST_F(MouseTest, WheelTurnsTheCurrentValueCursorByTenPerNotch)
{
    // With no current group, the wheel is ignored.
    m_view->UserWheel(1, 5, 5);  // no group: not handled, nothing happens
    LCrsGroup group(m_root);
    ValueCursor cursor(&group);
    ASSERT_TRUE(group.SetCurrent(&cursor));
    m_root->SetCurrentGroup(&group);
    m_view->UserWheel(1, 5, 5);
    EXPECT_EQ(cursor.GetValue(0), 10);
    m_view->UserWheel(-0.25, 5, 5);
    // Each notch is worth 10, and the result is truncated after adding: 10 + (-2.5) = 7.5, which
    // becomes 7.
    EXPECT_EQ(cursor.GetValue(0), 7);  // 10 - 2.5, toward zero
    EXPECT_TRUE(m_root->MouseWheel(0, 20, {0, 0}));
    // 20 notches add 200, and the value stops at the maximum of 100.
    EXPECT_EQ(cursor.GetValue(0), 100);
}

class Editor : public LRootPopupEditor {
public:
    void EndPopupEdit() override { ++ends; }
    int ends = 0;
};

TEST_F(MouseTest, FirstClickAndResizeCloseThePopupEditor)
{
    Editor editor;
    m_root->SetPopupEditor(&editor);
    m_view->UserPress(1, 1, 2);
    // A press with count 2 leaves the editor open. A single click ends it and clears the root's
    // pointer, and a window resize ends it too.
    EXPECT_EQ(editor.ends, 0);  // a second click leaves it open
    m_view->UserPress(1, 1);
    EXPECT_EQ(editor.ends, 1);
    EXPECT_EQ(m_root->GetPopupEditor(), nullptr);
    m_root->SetPopupEditor(&editor);
    static_cast<platform::HeadlessWindow*>(m_window.GetCocoaWindow())->UserResize(80, 50);
    EXPECT_EQ(editor.ends, 2);
}

} // namespace
