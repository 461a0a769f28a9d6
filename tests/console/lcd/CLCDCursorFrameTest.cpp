/*
 * Tests the cursor frame carried by enter-action panes and value holders: its default colours,
 * line count and rectangles, the outline drawn and erased as the focus state changes, running the
 * action by Enter and by a click, the layout commands that set margins or attach an object, and
 * focusing through a mouse commander. OpenAction builds a window whose first child is a counting
 * action pane, and Pixel reads the group's 8-bit image so drawing can be checked at exact points.
 * The attachment tests build panes straight from a layout stream and use CRecAttachment's static
 * count to check that each attached object is deleted once.
 */
#include "console/lcd/CLCDCursorFrame.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIKeyHandler.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDCrsEnterAction.h"
#include "console/lcd/CLCDMouse.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using test::CTestWindow;

class CCountingAction : public CLCDCrsEnterAction {
public:
    using CLCDCrsEnterAction::CLCDCrsEnterAction;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CCountingAction>(stream, parent);
    }
    // Counts each run of the action.
    void OnEnter() override { ++enters; }
    int enters = 0;
};

// Records the values the frame forwards; reads one 16-bit field.
class CRecAttachment : public CLCDCursorAttachment {
public:
    // Counts deletions in the static gone, so a test can check the object was freed exactly once.
    ~CRecAttachment() override { ++gone; }
    // Takes the one 16-bit operand that follows the attach command in the stream.
    void ReadFromStream(CDataStream& stream) override { field = HMIReadS16(stream); }
    void OnValue(std::int32_t raw) override { values.push_back(raw); }
    std::int16_t field = 0;
    std::vector<std::int32_t> values;
    static inline int gone = 0;
};
// Returns a raw pointer that the attach command takes over; the tests see it deleted through gone.
CLCDCursorAttachment* MakeAttachment()
{
    return std::make_unique<CRecAttachment>().release();
}

// A holder pane with a cursor frame, as the value widgets are.
class CFramedHolder : public CHMIPaneCtrlHolder, public CLCDCursorFrame {
public:
    // The holder is both the pane and the cursor that its frame works with.
    CFramedHolder(CDataStream& stream, CHMIPane* parent)
        : CHMIPaneCtrlHolder(stream, parent), CLCDCursorFrame(this, this)
    {
        // Set as the build context's pane while the holder is built; the attach command later in
        // the test stream ends up on this holder.
        HMIBuildContext().pane = this;
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CFramedHolder>(stream, parent);
    }
};

class CursorFrameTest : public test::CUITest {
protected:
    // A window over the group with an enter-action pane at (10, 10), 10 x 6.
    CTestWindow* OpenAction(std::int16_t layer = 600)
    {
        CHMILayoutBuilder b;
        // Window 'w' of 40 by 32 pixels; the size command that follows makes the action pane 10 by
        // 6.
        b.Add<CTestWindow>('w', layer, SRect16{0, 0, 40, 32})
            .Children()
            .Add<CCountingAction>(10, 10)
            .Add<SetPaneSizeCmd>(10, 6)
            .End()
            .End();
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        auto* window = static_cast<CTestWindow*>(OpenWindow(layouts.back().get(), nullptr));
        // Draws once before any tick, so a test can read the background before the action is
        // focused.
        group.RedrawStep();
        return window;
    }
    std::uint8_t Pixel(int x, int y)
    {
        const CHMIGraphDevice& device = group.image.Device8();
        // Indexes rows by the device's stride rather than the image width.
        return device.Pixels()[y * device.Stride() + x];
    }
    static CCountingAction* Action(CHMIWindow* window)
    {
        // The action pane is the window's first child.
        return dynamic_cast<CCountingAction*>(window->GetChildren().Head());
    }

    std::vector<std::unique_ptr<CHMILayout>> layouts;
};

TEST_F(CursorFrameTest, TheFrameHasItsDefaultsAndGrowsThePaneRect)
{
    CTestWindow* w = OpenAction();
    CCountingAction* action = Action(w);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetHighlightColor(), 36);
    EXPECT_EQ(action->GetSecondColor(), 149);
    EXPECT_EQ(action->GetLineCount(), 2);
    EXPECT_EQ(action->GetDrawnState(), 0);
    // The pane covers 10 to 20 across and 10 to 16 down; two lines around it grow that by 2 on
    // each side, giving 8, 8, 22, 18.
    EXPECT_EQ(action->CLCDCursorFrame::GetRect(), (SRect16{8, 8, 22, 18}));
    SRect16 frame;
    // The same growth relative to the pane, returned with the line count 2.
    EXPECT_EQ(action->GetFrameRect(frame), 2);
    EXPECT_EQ(frame, (SRect16{-2, -2, 12, 8}));
    // The action is its own cursor.
    EXPECT_EQ(action->GetCursor(), static_cast<CHMICursor*>(action));
}

TEST_F(CursorFrameTest, TheOutlineIsDrawnOnFocusAndErasedWhenTheWindowIsNoLongerActive)
{
    CTestWindow* w = OpenAction();
    // Read before the tick, while nothing is outlined yet.
    const std::uint8_t back = Pixel(8, 8);
    service.Ticks(1); // the group settles: the action is focused
    ASSERT_EQ(Action(w)->GetHighlightState(), CHMICursor::kFocused);
    // Two one-pixel lines, the outer at 8 and the inner at 9, reaching the corner at 21, 17 just
    // inside the frame rect's right and bottom.
    EXPECT_EQ(Pixel(8, 8), 36);
    EXPECT_EQ(Pixel(9, 9), 36);
    EXPECT_EQ(Pixel(21, 17), 36);
    EXPECT_EQ(Pixel(10, 10), back); // inside the two outlines
    EXPECT_EQ(Pixel(7, 7), back);   // just outside

    // A window in front becomes active: state 2, the outline is erased.
    layouts.push_back(test::WindowLayout('f', 500, SRect16{40, 0, 64, 32}));
    ASSERT_NE(OpenWindow(layouts.back().get(), nullptr), nullptr);
    ASSERT_EQ(Action(w)->GetHighlightState(), CHMICursor::kFocusedInactive);
    EXPECT_EQ(Pixel(8, 8), back);
    EXPECT_EQ(Pixel(9, 9), back);

    // 2 to 0 is not drawn: a marker on the frame line stays.
    group.image.Device8().Pixels()[8 * group.image.Device8().Stride() + 8] = 99;
    static_cast<CHMICrsGroup*>(w)->DropFocus(true);
    EXPECT_EQ(Action(w)->GetHighlightState(), CHMICursor::kPlain);
    EXPECT_EQ(Pixel(8, 8), 99);
}

TEST_F(CursorFrameTest, EnterAndAClickRunTheAction)
{
    CTestWindow* w = OpenAction();
    service.Ticks(1);
    // Enter goes through the group to the focused action.
    EXPECT_TRUE(group.KeyDown(test::kKeyEnter));
    CLCDMouse mouse;
    SetCurrentMouse(&mouse);
    // Position and movement at 12, 12 fall inside the pane, so the press and release that follow
    // count as the second run.
    mouse.SetPosition({12, 12});
    mouse.PointerMoved({12, 12});
    mouse.ButtonDown(0);
    mouse.ButtonUp(0);
    SetCurrentMouse(nullptr);
    EXPECT_EQ(Action(w)->enters, 2);
}

TEST_F(CursorFrameTest, MarginCommandsAndPresetsTuneTheCurrentFrame)
{
    struct SPresetCase {
        std::int8_t preset;
        SRect16 margins;
    };
    // Presets 0 to 6 replace the margins set just before with fixed values; 7 and -1 keep the 1,
    // 2, 3, 4 from the margins command.
    const SPresetCase cases[] = {
        {0, {-16, -2, 16, 22}}, {1, {-2, -2, 59, 2}}, {2, {-17, -8, 17, 40}}, {3, {-7, -8, 69, 8}},
        {4, {-4, -5, 84, 5}},   {5, {-2, -2, 60, 2}}, {6, {-23, -2, 22, 40}}, {7, {1, 2, 3, 4}},
        {-1, {1, 2, 3, 4}},
    };
    for (const SPresetCase& c : cases) {
        SCOPED_TRACE(c.preset);
        CHMILayoutBuilder b;
        // Each case builds a fresh tree in which both commands follow the action pane, so they
        // apply to its frame.
        b.Add<test::CRecPane>('R')
            .Children()
            .Add<CCountingAction>(0, 0)
            .Add<LayoutCmdCursorMargins>(std::int16_t{1}, std::int16_t{2}, std::int16_t{3}, std::int16_t{4})
            .Add<LayoutCmdCursorMarginPreset>(c.preset)
            .End()
            .End();
        CHMILayout layout(b.Take());
        std::unique_ptr<CHMIPane> root(BuildStream(&layout));
        ASSERT_NE(root, nullptr);
        auto* action = dynamic_cast<CCountingAction*>(root->GetChildren().Head());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->GetMargins(), c.margins);
    }
}

TEST_F(CursorFrameTest, WithoutAFrameTheCommandsStillReadTheirOperands)
{
    // The count is static, so it is reset before the build.
    CRecAttachment::gone = 0;
    CHMILayoutBuilder b;
    // Pane A has no cursor frame, yet the commands still consume their operands, including the 5
    // read by the attachment, so B is still read as the next pane.
    b.Add<test::CRecPane>('R')
        .Children()
        .Add<test::CRecPane>('A')
        .Add<LayoutCmdCursorMargins>(std::int16_t{1}, std::int16_t{2}, std::int16_t{3}, std::int16_t{4})
        .Add<LayoutCmdCursorMarginPreset>(std::int8_t{2})
        .Add<LayoutCmdAttachCursorObject>(&MakeAttachment)
        .S16(5)
        .Add<test::CRecPane>('B')
        .End()
        .End();
    CHMILayout layout(b.Take());
    // No cursor is left in the build context from earlier builds.
    HMIBuildContext().cursor = nullptr;
    std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    ASSERT_NE(root, nullptr);
    // A and B are the only panes; the commands add none.
    EXPECT_EQ(root->CountChildren(), 2);
    // The attachment made for the frameless pane is still deleted, exactly once.
    EXPECT_EQ(CRecAttachment::gone, 1);
}

TEST_F(CursorFrameTest, AnAttachedObjectIsToldTheValueOnRefreshAndAtTheLimits)
{
    CRecAttachment::gone = 0;
    CHMILayoutBuilder b;
    b.Add<test::CRecPane>('R').Children();
    b.Add<CFramedHolder>(0, 0, &CHMICtrlShort::Create);
    // A short value record whose limit of 50 is where the later value 70 is held.
    CHMICtrlShort::WriteRecord(b, nullptr, 0, 50);
    // The 321 after the command is the field that the attachment reads.
    b.Add<LayoutCmdAttachCursorObject>(&MakeAttachment).S16(321);
    b.End().End();
    CHMILayout layout(b.Take());
    std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    ASSERT_NE(root, nullptr);
    auto* holder = dynamic_cast<CFramedHolder*>(root->GetChildren().Head());
    ASSERT_NE(holder, nullptr);
    auto* object = dynamic_cast<CRecAttachment*>(holder->GetAttached());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->field, 321);
    EXPECT_EQ(object->GetHolder(), static_cast<CHMICtrlHolder*>(holder));

    std::int32_t v = 20;
    holder->SetValue(v); // changed: the cursor refreshes
    v = 70;
    holder->SetValue(v); // changed and at the limit
    // 20 is reported once; 70 is held at 50 and reported twice, once for the change and once at
    // the limit.
    EXPECT_EQ(object->values, (std::vector<std::int32_t>{20, 50, 50}));
    // Deleting the tree also deletes the attachment, once.
    root.reset();
    EXPECT_EQ(CRecAttachment::gone, 1);
}

TEST_F(CursorFrameTest, AClickFocusesOnlyAnEnabledTargetCursor)
{
    CTestWindow* w = OpenAction();
    // A second focusable pane to start from.
    CHMILayoutBuilder b;
    // A 4 by 4 cursor pane added to w's children from its own stream, so that it holds the focus
    // first.
    b.Add<test::CCrsPane>(std::int16_t{5}, SRect16{0, 0, 4, 4}).End();
    layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
    CHMIPaneStream stream(layouts.back().get());
    auto* other = dynamic_cast<test::CCrsPane*>(BuildPanesFromStream(stream, w, nullptr));
    ASSERT_NE(other, nullptr);
    CHMICrsGroup* crs = w;
    crs->SetFocus(other);

    CCountingAction* action = Action(w);
    CLCDMouseCommander commander(action);
    commander.FocusOwnerPane(); // no cursor set: nothing
    EXPECT_EQ(crs->GetFocused(), other);
    commander.SetTargetCursor(action);
    // A disabled target is not focused either; once it is enabled, the same call moves the focus
    // from other to the action.
    action->SetEnabled(false);
    commander.FocusOwnerPane();
    EXPECT_EQ(crs->GetFocused(), other);
    action->SetEnabled(true);
    commander.FocusOwnerPane();
    EXPECT_EQ(crs->GetFocused(), action);
}

} // namespace
