/*
 * Drives the HMI mouse dispatch through a fixture window of small test panes. Each pane logs what
 * it receives into one shared event list, and each test compares that list with an expected
 * sequence. The fixture makes a CLCDMouse the current mouse, and its MoveTo helper stores a
 * position and reports the move, so hover, press, tracking, auto-repeat and drag-and-drop all
 * follow from pointer coordinates. Further tests cover panes destroyed in the middle of an
 * operation, windows behind the active one, shaped windows, wheel encoding, button status polling
 * and the fixed-point position.
 */
#include "console/hmi/CHMIMouse.h"

#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIMouseHandler.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDMouse.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::CTestWindow;

// A function-local static, so every pane class and every test write into the same log; the fixture
// constructor clears it before each test.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// Formats a point as "x,y", the form the expected event strings use.
std::string Pt(SPoint16 p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// A sized pane with a mouse part of kind Part, named by a byte of its record.
template <class Part>
class CPartPane : public CHMIPaneRect, public Part {
public:
    // Reads the rectangle through CHMIPaneRect first and then the single name byte, the order
    // WriteRecord writes them in; the mouse part gets this pane as its owner.
    CPartPane(CDataStream& stream, CHMIPane* parent)
        : CHMIPaneRect(stream, parent), Part(this), name(static_cast<char>(HMIReadU8(stream)))
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CPartPane>(stream, parent); }
    static void WriteRecord(CHMILayoutBuilder& b, char name, SRect16 rect)
    {
        // Turns the rectangle's edges into left, top, width and height; for b at {20,0,30,10} that
        // is 20, 0, 10, 10.
        CHMIPaneRect::WriteRecord(b, rect.left, rect.top, rect.Width(), rect.Height());
        b.U8(static_cast<std::uint8_t>(name));
    }
    // Prefixes each entry with the pane's name, so "a enter" is pane a entering.
    void Log(const std::string& what) { Events().push_back(std::string(1, name) + " " + what); }

    char name;
};

class CClickPane : public CPartPane<CHMIMouseCommander> {
public:
    using CPartPane::CPartPane;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CClickPane>(stream, parent); }
    void Enter() override { Log("enter"); }
    void Leave() override { Log("leave"); }
    // Logs the button number and the point local to the pane; returning true reports the press as
    // taken.
    bool ButtonDown(int button, SPoint16 local) override
    {
        Log("down" + std::to_string(button) + " " + Pt(local));
        // When set, the pane deletes itself inside its own handler, and nothing of the object is
        // touched after that; ACommanderThatDestroysItselfOnAPressIsNotCalledAgain uses this.
        if (closeOnDown) {
            std::unique_ptr<CHMIPane> self(this);
        }
        return true;
    }
    bool ButtonUp(int button, SPoint16 local) override
    {
        Log("up" + std::to_string(button) + " " + Pt(local));
        return true;
    }
    bool closeOnDown = false;
};

class CTrackPane : public CPartPane<CHMIMouseTracker> {
public:
    using CPartPane::CPartPane;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CTrackPane>(stream, parent); }
    // Positions arrive in pane-local coordinates, which may lie outside the pane while tracking.
    bool TrackTo(SPoint16 local) override
    {
        Log("track " + Pt(local));
        return true;
    }
    void OnTrackStarted() override
    {
        Log("start");
        // Auto-repeat starts only when a test sets a nonzero repeatValue, and that value comes
        // back in each RepeatStep.
        if (repeatValue != 0) {
            (void)StartAutoRepeat(repeatValue);
        }
    }
    void OnTrackEnded(SPoint16 local) override { Log("end " + Pt(local)); }
    void OnTrackCancelled() override { Log("cancel"); }
    void OnAfterTrack() override { Log("after"); }
    void RepeatStep(std::int32_t value, SPoint16 local) override { Log("repeat " + std::to_string(value) + " " + Pt(local)); }
    std::int32_t repeatValue = 0;
};

// Logs its moves and its destruction, so tests see when the dragged object is freed.
class CDragObject : public CHMIDragObject {
public:
    ~CDragObject() override { Events().push_back("object gone"); }
    void MoveTo(SPoint16 point) override { Events().push_back("object at " + Pt(point)); }
};

class CDragPane : public CPartPane<CHMIDnDSender> {
public:
    using CPartPane::CPartPane;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CDragPane>(stream, parent); }
    // Called when a drag begins; ownership of the returned object passes to the caller.
    [[nodiscard]] std::unique_ptr<CHMIDragObject> CreateDragObject() override
    {
        Log("create");
        return std::make_unique<CDragObject>();
    }
};

// Both a mouse commander and a drop target; only the drop calls are logged.
class CDropPane : public CPartPane<CHMIMouseCommander>, public CHMIDropTarget {
public:
    using CPartPane::CPartPane;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CDropPane>(stream, parent); }
    void Drop(CHMIDragObject& /*object*/, SPoint16 point) override { Log("drop " + Pt(point)); }
    void DropLeave() override { Log("drop leave"); }
};

class MouseTest : public test::CUITest {
protected:
    // Starts each test with an empty log, so entries from earlier tests do not leak in, and makes
    // the fixture's mouse current.
    MouseTest()
    {
        Events().clear();
        SetCurrentMouse(&mouse);
    }
    // Unsets the current mouse so nothing keeps using this fixture's mouse after it is destroyed.
    ~MouseTest() override { SetCurrentMouse(nullptr); }

    // A window over the whole 64 x 32 group: a click pane a at (0,0)-(10,10),
    // b at (20,0)-(30,10), a tracker t at (0,20)-(10,30), a sender s at
    // (20,20)-(30,30) and a drop target d at (40,20)-(50,30).
    CTestWindow* OpenPanes()
    {
        // Children() opens the window's child list, and each End() closes one level: first the
        // children, then the window.
        CHMILayoutBuilder b;
        b.Add<CTestWindow>('w', std::int16_t{600}, SRect16{0, 0, 64, 32})
            .Children()
            .Add<CClickPane>('a', SRect16{0, 0, 10, 10})
            .Add<CClickPane>('b', SRect16{20, 0, 30, 10})
            .Add<CTrackPane>('t', SRect16{0, 20, 10, 30})
            .Add<CDragPane>('s', SRect16{20, 20, 30, 30})
            .Add<CDropPane>('d', SRect16{40, 20, 50, 30})
            .End()
            .End();
        // The layout stays in the fixture for the whole test, alongside the window built from it.
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        CTestWindow* window = static_cast<CTestWindow*>(OpenWindow(layouts.back().get(), nullptr));
        group.RedrawStep();
        return window;
    }
    template <class T>
    T* Find(CHMIWindow* window, char name)
    {
        // Looks only at the window's direct children and matches both the pane type and the name
        // byte; returns nullptr when none matches.
        for (CHMIPane* p = window->GetChildren().Head(); p != nullptr; p = p->GetNextLinked()) {
            if (auto* part = dynamic_cast<T*>(p); part != nullptr && part->name == name) {
                return part;
            }
        }
        return nullptr;
    }
    void MoveTo(std::int16_t x, std::int16_t y)
    {
        // Stores the new position, then reports the move at the same point; the test with its own
        // mouse makes the same two calls.
        mouse.SetPosition({x, y});
        mouse.PointerMoved({x, y});
    }

    // Lives for the whole test; tests call IsIdle on it to see that auto-repeat has stopped.
    CHMIMouseBtnRepeat repeat;
    CLCDMouse mouse;
    std::vector<std::unique_ptr<CHMILayout>> layouts;
};

TEST_F(MouseTest, ThePointerHoversOneCommanderAtATime)
{
    OpenPanes();
    MoveTo(5, 5);
    MoveTo(6, 6);
    MoveTo(25, 5);
    MoveTo(15, 5);
    // (5,5) enters a, (6,6) stays in a and logs nothing, and (25,5) moves from a into b. (15,5)
    // lies between the panes, so b leaves and nothing is hovered.
    EXPECT_EQ(Events(), (std::vector<std::string>{"a enter", "a leave", "b enter", "b leave"}));
    EXPECT_EQ(HMIMouseState().hover, nullptr);
    EXPECT_EQ(mouse.GetPoint().x, 15);
    // The fixed-point x has 15 fraction bits: 15 << 15 is 491520.
    EXPECT_EQ(mouse.GetFixedX(), 15 << 15);
}

TEST_F(MouseTest, AButtonACommanderDoesNotAcceptGoesToTheNoCommanderOperation)
{
    // A mouse that logs the no-commander call and declines it by returning false.
    struct SMouse : CLCDMouse {
        bool ButtonDownNoCommander(int button) override
        {
            Events().push_back("none " + std::to_string(button));
            return false;
        }
    } own;
    SetCurrentMouse(&own);
    OpenPanes();
    own.SetPosition({3, 4});
    own.PointerMoved({3, 4});
    // Button 1 is not taken by a's commander and goes to ButtonDownNoCommander, while button 0
    // reaches a at local point 3,4.
    own.ButtonDown(1);
    own.ButtonDown(0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a enter", "none 1", "a down0 3,4"}));
    // Restores the fixture's mouse before own goes out of scope.
    SetCurrentMouse(&mouse);
}

TEST_F(MouseTest, DraggingOntoAnotherCommanderActsAsANewPress)
{
    OpenPanes();
    MoveTo(5, 5);
    mouse.ButtonDown(0);
    MoveTo(25, 5);
    // The press starts on a. Moving onto b while the button is held ends a's hover, and ButtonHeld
    // then presses b at its local 5,5 from (25,5).
    mouse.ButtonHeld(0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a enter", "a down0 5,5", "a leave", "b enter", "b down0 5,5"}));
}

TEST_F(MouseTest, ATrackerFollowsTheDragAndEndsOnRelease)
{
    OpenPanes();
    // (2,22) lies in t, whose top-left is (0,20), so the local point starts at 2,2.
    MoveTo(2, 22);
    mouse.ButtonDown(0);
    MoveTo(40, 2); // far outside: the tracker keeps the pointer
    mouse.ButtonUp(0);
    // At (40,2) the local point is 40 - 0, 2 - 20, that is 40,-18; the release ends the track
    // there, before OnAfterTrack.
    EXPECT_EQ(Events(), (std::vector<std::string>{"t start", "t track 40,-18", "t end 40,-18", "t after"}));
    EXPECT_EQ(HMIMouseState().tracking, nullptr);
}

TEST_F(MouseTest, HoldingARepeatingTrackerRepeatsAfter400MsThenEvery70)
{
    CTestWindow* w = OpenPanes();
    Find<CTrackPane>(w, 't')->repeatValue = 3;
    MoveTo(2, 22);
    mouse.ButtonDown(0);
    Events().clear();
    // With the 400 ms reached at tick 40, each tick counts 10 ms here, so 39 ticks are too few for
    // the first repeat.
    service.Ticks(39);
    EXPECT_TRUE(Events().empty());
    service.Ticks(1);
    // The 40th tick gives the first step, and 14 more ticks hold two 70 ms periods: three steps in
    // all, each with value 3 at local point 2,2.
    service.Ticks(14);
    EXPECT_EQ(Events(), (std::vector<std::string>{"t repeat 3 2,2", "t repeat 3 2,2", "t repeat 3 2,2"}));
    mouse.ButtonUp(0);
    Events().clear();
    // After the release, 20 more ticks give no step and the repeater is idle.
    service.Ticks(20);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(repeat.IsIdle());
}

TEST_F(MouseTest, ADragStartsOnlyPastTheThresholdAndDropsOnTheTarget)
{
    CTestWindow* w = OpenPanes();
    Find<CDragPane>(w, 's')->SetThreshold(5);
    MoveTo(22, 22);
    mouse.ButtonDown(0);
    MoveTo(25, 26); // distance 5: not above the threshold
    EXPECT_EQ(HMIMouseState().dragObject, nullptr);
    // From (22,22) to (26,26) the distance is the square root of 32, about 5.66, which is above
    // the threshold of 5, so the drag object is created.
    MoveTo(26, 26);
    EXPECT_NE(HMIMouseState().dragObject, nullptr);
    MoveTo(45, 25);
    mouse.ButtonUp(0);
    // The drop leaves the target before the object goes.
    EXPECT_EQ(Events(), (std::vector<std::string>{"s create", "object at 45,25", "object at 45,25", "d drop 45,25",
                                                  "d drop leave", "object gone"}));
    EXPECT_EQ(HMIMouseState().dragSender, nullptr);
}

TEST_F(MouseTest, DestroyingTheHoverCommanderClearsItWithoutCallingIt)
{
    CTestWindow* w = OpenPanes();
    MoveTo(5, 5);
    mouse.ButtonDown(0);
    // Deletes a while it is both hovered and pressed; its pointers are dropped without calling it,
    // so no "a leave" is logged.
    std::unique_ptr<CHMIPane> gone(Find<CClickPane>(w, 'a'));
    gone.reset();
    EXPECT_EQ(HMIMouseState().hover, nullptr);
    EXPECT_EQ(HMIMouseState().pressed, nullptr);
    // The held and released button now reach no pane and log nothing, and moving to (25,5) enters
    // b.
    mouse.ButtonHeld(0);
    mouse.ButtonUp(0);
    MoveTo(25, 5);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a enter", "a down0 5,5", "b enter"}));
}

TEST_F(MouseTest, DestroyingATrackerOrASenderClearsTrackingRepeatAndDrag)
{
    CTestWindow* w = OpenPanes();
    // A nonzero value makes t start auto-repeat on the press.
    Find<CTrackPane>(w, 't')->repeatValue = 1;
    MoveTo(2, 22);
    mouse.ButtonDown(0);
    ASSERT_FALSE(repeat.IsIdle());
    std::unique_ptr<CHMIPane> tracker(Find<CTrackPane>(w, 't'));
    // Deleting the tracker clears the tracking pointer and stops the repeater, so the 60 ticks
    // after it run with no tracker left.
    tracker.reset();
    EXPECT_EQ(HMIMouseState().tracking, nullptr);
    EXPECT_TRUE(repeat.IsIdle());
    service.Ticks(60);

    MoveTo(22, 22);
    mouse.ButtonDown(0);
    MoveTo(30, 25); // the drag starts
    MoveTo(45, 25); // over the target
    ASSERT_NE(HMIMouseState().dragSender, nullptr);
    ASSERT_NE(HMIMouseState().dropTarget, nullptr);
    // Deleting the drop target clears only dropTarget; deleting the sender afterwards clears the
    // sender, the dragged object and the hover.
    std::unique_ptr<CHMIPane> target(Find<CDropPane>(w, 'd'));
    target.reset();
    EXPECT_EQ(HMIMouseState().dropTarget, nullptr);
    std::unique_ptr<CHMIPane> sender(Find<CDragPane>(w, 's'));
    sender.reset();
    EXPECT_EQ(HMIMouseState().dragSender, nullptr);
    EXPECT_EQ(HMIMouseState().dragObject, nullptr);
    EXPECT_EQ(HMIMouseState().hover, nullptr);
    mouse.ButtonUp(0);
}

TEST_F(MouseTest, ACommanderThatDestroysItselfOnAPressIsNotCalledAgain)
{
    CTestWindow* w = OpenPanes();
    // a deletes itself in ButtonDown, so the release and the next move must not reach it; only
    // enter and down are logged.
    Find<CClickPane>(w, 'a')->closeOnDown = true;
    MoveTo(5, 5);
    mouse.ButtonDown(0);
    mouse.ButtonUp(0);
    MoveTo(6, 6);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a enter", "a down0 5,5"}));
}

TEST_F(MouseTest, BehindTheActiveWindowOnlyCommandersForInactiveInputAnswer)
{
    // back holds all the panes; the window opened next covers x 32 to 64 and becomes the active
    // one.
    CTestWindow* back = OpenPanes();
    // An active window in front covering the right half.
    layouts.push_back(test::WindowLayout('f', 500, SRect16{32, 0, 64, 32}));
    CHMIWindow* front = OpenWindow(layouts.back().get(), nullptr);
    ASSERT_NE(front, nullptr);
    group.RedrawStep();
    ASSERT_EQ(group.GetActiveWindow(), front);
    // (5,5) is over a in the inactive back window, so a plain commander gets no enter.
    MoveTo(5, 5);
    EXPECT_TRUE(Events().empty());
    // Once a accepts input while inactive, the next move enters it.
    Find<CClickPane>(back, 'a')->SetAcceptsWhileInactive(true);
    MoveTo(6, 6);
    EXPECT_EQ(Events(), std::vector<std::string>{"a enter"});
}

TEST_F(MouseTest, AWindowThatLosesTheActivationLetsItsHoverCommanderLeave)
{
    struct SLeaveCase {
        const char* name;
        bool acceptsInactive;
        std::vector<std::string> events;
    };
    // Each case gives the events expected by the time the popup takes the activation: a plain
    // commander leaves, and one for inactive input stays hovered.
    const SLeaveCase cases[] = {
        {"plain commander", false, {"a enter", "a leave"}},
        {"commander for inactive input", true, {"a enter"}},
    };
    for (const SLeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Events().clear();
        CTestWindow* back = OpenPanes();
        Find<CClickPane>(back, 'a')->SetAcceptsWhileInactive(c.acceptsInactive);
        MoveTo(5, 5);
        // A popup opens in front, away from the pointer, and takes the activation.
        layouts.push_back(test::WindowLayout('f', 500, SRect16{40, 0, 64, 10}));
        CHMIWindow* front = OpenWindow(layouts.back().get(), nullptr);
        ASSERT_EQ(group.GetActiveWindow(), front);
        // The popup at (40,0)-(64,10) does not cover (5,5), so a leave comes only from the change
        // of activation.
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(HMIMouseState().hover != nullptr, c.acceptsInactive);
        (void)group.CloseLayerRange(-1, -1);
    }
}

TEST_F(MouseTest, WheelStepsEncodeSignAndMagnitude)
{
    // The sign goes into the top bit and the magnitude into the low bits: -3 becomes 0x8000 | 3.
    EXPECT_EQ(mouse.EncodeWheelStep(-3), 0x8003);
    EXPECT_EQ(mouse.EncodeWheelStep(3), 0x0003);
    EXPECT_EQ(mouse.EncodeWheelStep(0), 0x0000);
    mouse.AddWheel(2);
    mouse.AddWheel(3);
    // Added steps sum up and come out negated, so 2 + 3 gives -5; taking them resets the sum to 0.
    EXPECT_EQ(mouse.TakeWheel(), -5);
    EXPECT_EQ(mouse.TakeWheel(), 0);
}

TEST(MouseBtnStatTest, PollReportsPressesReleasesAndDoublePresses)
{
    struct SPollCase {
        const char* name;
        std::uint8_t flags;
        int result;
        std::uint8_t after;
    };
    using S = CHMIMouseBtnStat;
    // Each case posts flags, polls once, and checks the result (0 nothing, 1 press, 2 release, 3
    // double press) and the flags left. A polled press sets kPressed and drops kDouble, and a
    // release drops kPressed and kDouble. With kKeepPending set, the pending flags survive and a
    // release keeps kDouble.
    const SPollCase cases[] = {
        {"nothing pending", 0, 0, 0},
        {"a press", S::kPending, 1, S::kPressed},
        {"a double press", S::kPending | S::kDouble, 3, S::kPressed},
        {"a release", S::kPending | S::kPressed | S::kDouble, 2, 0},
        {"a press kept pending", S::kPending | S::kKeepPending, 1, S::kPending | S::kKeepPending | S::kPressed},
        {"a release kept pending", S::kPending | S::kKeepPending | S::kPressed | S::kDouble, 2,
         S::kPending | S::kKeepPending | S::kDouble},
    };
    for (const SPollCase& c : cases) {
        SCOPED_TRACE(c.name);
        CHMIMouseBtnStat stat;
        stat.Post(c.flags);
        EXPECT_EQ(stat.Poll(), c.result);
        EXPECT_EQ(stat.GetFlags(), c.after);
    }
}

} // namespace

namespace {

// A shape whose mask fills the window's absolute rectangle in color 1, while GetRect reports the
// fixed area {0,0,20,10} in window coordinates.
class CRectShape : public CHMIWindowShape {
public:
    void DrawMask(CHMIWindow& window, CHMIGraphPort& port) override
    {
        port.ClearOrigin();
        (void)port.SetPenColor(1);
        port.FillRect(window.GetAbsRect());
    }
    [[nodiscard]] SRect16 GetRect(const CHMIWindow& /*window*/) const override { return {0, 0, 20, 10}; }
};

class CShapedWindow : public CTestWindow {
public:
    using CTestWindow::CTestWindow;
    // Constructs the window, runs Build on it, and hands the raw pointer to the caller.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
    {
        auto window = std::make_unique<CShapedWindow>(stream);
        window->Build();
        return window.release();
    }
    // Gives every shaped window a CRectShape.
    [[nodiscard]] std::unique_ptr<CHMIWindowShape> CreateShape() override { return std::make_unique<CRectShape>(); }
};

TEST_F(MouseTest, AClickThatNoCommanderTakesPressesTheClickPaneOfAShapedWindow)
{
    CHMILayoutBuilder b;
    // The window spans (10,10)-(40,30) and holds click pane c at its local (0,0)-(5,5).
    // SetPaneIdCmd gives c the id kHMIShapeClickPaneId, which makes it the shape's click pane.
    b.Add<CShapedWindow>('w', std::int16_t{600}, SRect16{10, 10, 40, 30})
        .Children()
        .Add<CClickPane>('c', SRect16{0, 0, 5, 5})
        .Add<SetPaneIdCmd>(kHMIShapeClickPaneId)
        .End()
        .End();
    layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
    CHMIWindow* shaped = OpenWindow(layouts.back().get(), nullptr);
    ASSERT_NE(shaped, nullptr);
    // The click area is hidden, so the pointer hovers over no commander;
    // a plain window of the same layer opened later is in front.
    Find<CClickPane>(shaped, 'c')->SetShown(false);
    layouts.push_back(test::WindowLayout('p', 600, SRect16{30, 0, 64, 32}));
    CHMIWindow* plain = OpenWindow(layouts.back().get(), nullptr);
    ASSERT_EQ(group.GetFront(), plain);

    // Outside the shape: the window comes to the front, nothing is pressed.
    MoveTo(25, 25);
    // (25,25) is inside the window rectangle but below the shape, which covers y 10 to 20 in the
    // group.
    mouse.ButtonDown(0);
    mouse.ButtonUp(0);
    EXPECT_EQ(group.GetFront(), shaped);
    EXPECT_TRUE(Events().empty());

    // Inside the shape: the click pane's commander hovers and is pressed.
    (void)plain->RequestClose();
    // With p closed, q opens in the same place, so a plain window is in front again.
    layouts.push_back(test::WindowLayout('q', 600, SRect16{30, 0, 64, 32}));
    ASSERT_NE(OpenWindow(layouts.back().get(), nullptr), nullptr);
    // (12,13) is inside the shape and inside c, at local 2,3; the press on c also brings the
    // shaped window to the front.
    MoveTo(12, 13);
    mouse.ButtonDown(0);
    EXPECT_EQ(group.GetFront(), shaped);
    EXPECT_EQ(Events(), (std::vector<std::string>{"c enter", "c down0 2,3"}));

    // A plain window does nothing with a click no commander takes.
    mouse.ButtonUp(0);
    // (50,5) is over q, a plain window, so the press changes nothing and the shaped window stays
    // in front.
    MoveTo(50, 5);
    Events().clear();
    mouse.ButtonDown(0);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(group.GetFront(), shaped);
}

TEST_F(MouseTest, TheLCDMouseKeepsThePositionInFixedPoint)
{
    // The dummy mouse keeps no fixed-point position, so GetFixedX stays 0.
    CHMIMouseDummy dummy;
    dummy.SetPosition({7, 9});
    EXPECT_EQ(dummy.GetFixedX(), 0);
    mouse.SetPosition({7, -9});
    // 7 * 32768 is 7 with 15 fraction bits, and a negative y comes back unchanged.
    EXPECT_EQ(mouse.GetFixedX(), 7 * 32768);
    EXPECT_EQ(mouse.GetPoint().y, -9);
    EXPECT_EQ(mouse.Width(), 800);
    EXPECT_EQ(mouse.Height(), 480);
}

} // namespace
