/*
 * Drives LWindow over the fixture's headless window system: creation and centring, refused and
 * allowed closes, teardown of child windows and of the key target, translation of platform key
 * events into key codes, and control actions posted as commands to the run loop.
 */
#include "framework/LWindow.h"

#include "framework/LDrawServices.h"
#include "framework/LPaneRoot.h"
#include "WindowTestSupport.h"

#include <string>
#include <vector>

namespace {

// Logs attach and detach so a test can check that a window told its listeners it was going.
class Listener : public LWindowListener {
public:
    explicit Listener(std::vector<std::string>& log) : m_log(log) {}
    void OnAttached(LWindow&) override { m_log.push_back("attached"); }
    void OnDetached() override { m_log.push_back("detached"); }

private:
    std::vector<std::string>& m_log;
};

// Records each key code the root pane passes on, with key-ups negated so the down and up of one
// code can be told apart.
class Keys : public LKeyHandler {
public:
    Keys(LPaneRoot* root, std::vector<int32_t>& codes) : LKeyHandler(root), m_codes(codes) {}
    bool OnKeyDown(int32_t& code) override
    {
        m_codes.push_back(code);
        return true;
    }
    bool OnKeyUp(int32_t& code) override
    {
        m_codes.push_back(-code);
        return true;
    }

private:
    std::vector<int32_t>& m_codes;
};

// A window whose CanClose answers with allow, so a test can refuse and then permit a user's close.
class Refusing : public LWindow {
public:
    Refusing() : LWindow({}, nullptr) {}
    bool CanClose() override { return allow; }
    bool allow = false;
};

class WindowTest : public test::WindowFixture {
protected:
    LDrawServices m_draw;
};

TEST_F(WindowTest, CreateSizesAndCentresThePlatformWindow)
{
    m_windows.SetWorkArea({0, 0, 1000, 800});
    LWindow window({}, nullptr);
    window.SetContentRect(LRect::FromSize(0, 0, 200, 100));
    window.Show();
    LRect frame;
    ASSERT_TRUE(window.GetFrame(frame));
    // Centred in the 1000 x 800 work area: (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350.
    EXPECT_EQ(frame, LRect::FromSize(400, 350, 200, 100));
    auto* native = static_cast<platform::HeadlessWindow*>(window.GetCocoaWindow());
    EXPECT_TRUE(native->IsVisible());
    EXPECT_TRUE(native->IsKey());
    EXPECT_EQ(native->Style(), 3u);
    // Showing makes the window key, and its root pane becomes the key manager's target.
    EXPECT_EQ(m_keys.GetTarget(), window.GetRootPane());
}

TEST_F(WindowTest, EmptyContentRectKeepsThePlatformFrame)
{
    LWindow window({}, nullptr);
    window.SetContentRect({});
    window.SetCenterOnCreate(false);
    window.Create();
    LRect frame;
    ASSERT_TRUE(window.GetFrame(frame));
    EXPECT_EQ(frame, LRect{});
    LWindow unmade({}, nullptr);
    // Before Create, GetFrame reports failure.
    EXPECT_FALSE(unmade.GetFrame(frame));
}

TEST_F(WindowTest, RefusedCloseLeavesTheWindowOpen)
{
    auto* window = new Refusing;
    window->Show();
    auto* native = static_cast<platform::HeadlessWindow*>(window->GetCocoaWindow());
    // CanClose refuses, so the close is ignored and the release below has nothing to free.
    native->UserClose();
    m_windows.ReleaseClosedWindows();
    EXPECT_TRUE(native->IsVisible());
    EXPECT_FALSE(native->IsClosed());
    window->allow = true;
    native->UserClose();
    EXPECT_FALSE(native->IsVisible());
    std::vector<std::string> log;
    Listener listener(log);
    listener.Attach(*window);
    m_windows.ReleaseClosedWindows();  // the platform window goes: so does the window
    EXPECT_EQ(log, (std::vector<std::string>{"attached", "detached"}));
    // The test never deletes the window: the release takes it, and the listener hears it go.
    EXPECT_TRUE(m_windows.LiveWindows().empty());
}

TEST_F(WindowTest, ChildWindowsGoWithTheirParent)
{
    auto* parent = new LWindow({}, nullptr);
    auto* child = new LWindow({}, parent);
    std::vector<std::string> log;
    Listener listener(log);
    listener.Attach(*child);
    EXPECT_EQ(parent->CountChildren(), 1);
    // Destroying the parent takes the child with it, and the child's listener is told.
    parent->Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"attached", "detached"}));
}

TEST_F(WindowTest, KeyEventsBecomeCodesForTheKeyWindowsRoot)
{
    LWindow window({}, nullptr);
    window.Show();
    std::vector<int32_t> codes;
    Keys keys(window.GetRootPane(), codes);
    auto* native = static_cast<platform::HeadlessWindow*>(window.GetCocoaWindow());
    native->UserKeyDown(0xFFBE, 0);  // F1
    native->UserKeyUp(0xFFBE, 0);
    // Releases show as negated codes; the F1 down and up arrive among other code pairs in this
    // fixed order.
    EXPECT_EQ(codes, (std::vector<int32_t>{264, -264, 265, -265, 768, 264, -264, 265, -265, -768}));
    codes.clear();
    native->UserKeyDown(0xFFE1, 0);  // shift alone
    EXPECT_EQ(codes, (std::vector<int32_t>{264, -264, 265, -265}));
    // A modifier alone reaches the handler only as those pairs, and the key manager tracks it as
    // held until its release.
    EXPECT_TRUE(m_keys.IsShiftDown());
    native->UserKeyUp(0xFFE1, 0);
    EXPECT_FALSE(m_keys.IsShiftDown());
}

TEST_F(WindowTest, TeardownClearsTheKeyTarget)
{
    auto* window = new LWindow({}, nullptr);
    window->Show();
    EXPECT_NE(m_keys.GetTarget(), nullptr);
    window->Destroy();
    // Destroying the window takes it off the key manager as target.
    EXPECT_EQ(m_keys.GetTarget(), nullptr);
}

TEST_F(WindowTest, ControlActionsArePostedAsCommands)
{
    class Commands : public LWindow {
    public:
        Commands() : LWindow({}, nullptr) {}
        LMsgResult Dispatch(LCmdMessage& message) override
        {
            ids.push_back(static_cast<int>(message.GetId()));
            return 0;
        }
        void Act(int tag) { OnControlAction(tag); }
        std::vector<int> ids;
    };
    Commands window;
    window.Act(1029);
    // OnControlAction only queues the command; Dispatch sees it once the manual run loop runs what
    // is pending.
    EXPECT_TRUE(window.ids.empty());  // queued, not run
    m_loop.RunPending();
    EXPECT_EQ(window.ids, (std::vector<int>{1029}));
}

} // namespace
