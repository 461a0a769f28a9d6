// The GTK glue's input translation with real toolkit events (run under
// xvfb-run): the display server produces the events, as a user would.

#include "framework/LDrawServices.h"
#include "framework/LFramework.h"
#include "framework/LKeyManager.h"
#include "framework/LMouseHandler.h"
#include "framework/LPaneRoot.h"
#include "framework/LWindow.h"
#include "platform/GtkWindowSystem.h"
#include "GtkTestSupport.h"
#include "platform/MyCocoaWindow.h"
#include "platform/MyAppMenuBar.h"
#include "platform/MyViewForPane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The few toolkit calls that drive the display server like a user; declared
// here so that this test needs no toolkit headers.
extern "C" {
// Toolkit handles travel as untyped pointers here; the widget from MyViewForPane::Widget goes in,
// and the window that the simulated events are sent to comes out.
void* gtk_widget_get_window(void* widget);
// Both simulate calls answer non-zero once the event has been sent; the tests assert that before
// they wait for the event to arrive.
int gdk_test_simulate_key(void* window, int x, int y, unsigned keyval, unsigned modifiers, int type);
int gdk_test_simulate_button(void* window, int x, int y, unsigned button, unsigned modifiers, int type);
int gdk_window_is_viewable(void* window);
}

namespace {

// Event type values passed as the last argument of the simulate calls. Every test sends press and
// release as a pair, so no key or button is left held for the next test.
constexpr int kKeyPress = 8;
constexpr int kKeyRelease = 9;
constexpr int kButtonPress = 4;
constexpr int kButtonRelease = 7;

// A 60 by 40 pane at 20,20 in the root that writes each mouse and key event it gets to the shared
// log as a short string, so a test compares the whole sequence in one assertion.
class Recorder : public LPane, public LMouseHandler, public LKeyHandler {
public:
    Recorder(LPaneRoot* root, const LRect& rect, std::vector<std::string>& log)
        : LPane(root, rect), LMouseHandler(this), LKeyHandler(root), m_log(log)
    {
    }
    bool OnMouseDown(uint32_t, LPoint p) override
    {
        // The point arrives in the pane's own coordinates: a press at 30,25 in the window is
        // logged as 10,5, because the pane starts at 20,20.
        m_log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
        return true;
    }
    bool OnSecondClick(uint32_t, LPoint) override
    {
        m_log.push_back("second");
        return true;
    }
    void OnRelease(uint32_t, LPoint) override { m_log.push_back("release"); }
    bool OnKeyDown(int32_t& code) override
    {
        // Codes 264 and 265 are kept out of the log, so the expected logs hold only the other
        // codes; every key counts as handled, whether it is logged or not.
        if (code != 264 && code != 265) m_log.push_back("key " + std::to_string(code));
        return true;
    }

private:
    // Borrowed from the fixture, which resets the window in TearDown while the log is still alive.
    std::vector<std::string>& m_log;
};

// A root that logs the wheel, and the window that makes it.
class WheelRoot : public LPaneRoot {
public:
    WheelRoot(LWindow* window, const LRect& rect, std::vector<std::string>& log) : LPaneRoot(window, rect), m_log(log) {}
    bool MouseWheel(uint32_t, double delta, LPoint) override
    {
        // The delta is cut to an int, so one notch up is logged as "wheel 1" and one notch down as
        // "wheel -1".
        m_log.push_back("wheel " + std::to_string(static_cast<int>(delta)));
        return true;
    }

private:
    std::vector<std::string>& m_log;
};

class WheelWindow : public LWindow {
public:
    explicit WheelWindow(std::vector<std::string>& log) : LWindow({}, nullptr), m_log(log) {}
    // The framework gets the window's root through this override, which is how a logging root ends
    // up under the real glue.
    std::unique_ptr<LPaneRoot> CreateRootPane(const LRect& rect) override
    {
        return std::make_unique<WheelRoot>(this, rect, m_log);
    }

private:
    std::vector<std::string>& m_log;
};

class GtkInputTest : public test::GtkFixture {
protected:
    void SetUp() override
    {
        GtkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_window = std::make_unique<WheelWindow>(m_log);
        m_window->SetContentRect(LRect::FromSize(0, 0, 160, 100));
        m_window->Show();
        // Created with new, and no pointer is kept; the tests reach it only through the events
        // that the display server delivers.
        new Recorder(m_window->GetRootPane(), LRect::FromSize(20, 20, 60, 40), m_log);
        // Events can only be sent once the window is on screen.
        (void)test::ProcessEventsUntil([this] {
            void* window = ViewWindow();
            // The result of this wait is ignored; each test checks ViewWindow itself before it
            // sends any event.
            return window != nullptr && gdk_window_is_viewable(window) != 0;
        });
    }

    void TearDown() override
    {
        // The window is destroyed before the base TearDown uninstalls the window system, so its
        // glue is torn down while the system is still installed.
        m_window.reset();
        GtkFixture::TearDown();
    }

    void* ViewWindow()
    {
        auto* view = dynamic_cast<platform::MyViewForPane*>(m_window->GetRootPane()->GetView());
        // Null when the root's view is not the GTK pane view or has no window yet; the tests turn
        // that into a failed ASSERT_NE.
        return view != nullptr ? gtk_widget_get_window(view->Widget()) : nullptr;
    }

    // Waits, with a deadline, for the log to reach the size.
    void WaitFor(std::size_t entries)
    {
        (void)test::ProcessEventsUntil([&] { return m_log.size() >= entries; });
    }

    std::unique_ptr<LWindow> m_window;
    std::vector<std::string> m_log;
};

TEST_F(GtkInputTest, DoubleClickGivesAPressAndASecondClick)
{
    void* window = ViewWindow();
    ASSERT_NE(window, nullptr);
    // Two clicks at the same point: the second press is expected to reach OnSecondClick instead of
    // OnMouseDown, and both releases are logged.
    ASSERT_TRUE(gdk_test_simulate_button(window, 30, 25, 1, 0, kButtonPress));
    ASSERT_TRUE(gdk_test_simulate_button(window, 30, 25, 1, 0, kButtonRelease));
    ASSERT_TRUE(gdk_test_simulate_button(window, 30, 25, 1, 0, kButtonPress));
    ASSERT_TRUE(gdk_test_simulate_button(window, 30, 25, 1, 0, kButtonRelease));
    // WaitFor also returns at its deadline, so an entry that never arrives shows up as a mismatch
    // in the next line.
    WaitFor(4);
    EXPECT_EQ(m_log, (std::vector<std::string>{"down 10,5", "release", "second", "release"}));
}

TEST_F(GtkInputTest, KeysBecomeFrameworkCodes)
{
    void* window = ViewWindow();
    ASSERT_NE(window, nullptr);
    struct KeyCase {
        unsigned keyval;
        int code;
    };
    // Each pair maps a toolkit keyval to the framework code expected in the log; a plain letter
    // comes through as 1024 plus its character.
    const KeyCase keys[] = {{0xFF0D, 262}, {0xFFBE, 768}, {0xFF52, 0}, {0x61, 1024 + 'a'}, {0xFF08, 261}};
    std::vector<std::string> expected;
    for (const auto& key : keys) {
        ASSERT_TRUE(gdk_test_simulate_key(window, 40, 30, key.keyval, 0, kKeyPress));
        ASSERT_TRUE(gdk_test_simulate_key(window, 40, 30, key.keyval, 0, kKeyRelease));
        expected.push_back("key " + std::to_string(key.code));
    }
    WaitFor(expected.size());
    EXPECT_EQ(m_log, expected);
}

TEST_F(GtkInputTest, ShiftAloneOnlyRefreshesTheModifiers)
{
    void* window = ViewWindow();
    ASSERT_NE(window, nullptr);
    constexpr unsigned kShiftL = 0xFFE1;
    // A modifier pressed alone is expected to update only the key manager's shift state, with
    // nothing logged.
    ASSERT_TRUE(gdk_test_simulate_key(window, 40, 30, kShiftL, 0, kKeyPress));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return m_keys->IsShiftDown(); }));
    ASSERT_TRUE(gdk_test_simulate_key(window, 40, 30, kShiftL, 1, kKeyRelease));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !m_keys->IsShiftDown(); }));
    EXPECT_TRUE(m_log.empty());  // no key code of its own
}

TEST_F(GtkInputTest, WheelNotchesTurnByOne)
{
    void* window = ViewWindow();
    ASSERT_NE(window, nullptr);
    // Core events: buttons 4 and 5 are one notch up and down.
    ASSERT_TRUE(gdk_test_simulate_button(window, 100, 70, 4, 0, kButtonPress));
    ASSERT_TRUE(gdk_test_simulate_button(window, 100, 70, 4, 0, kButtonRelease));
    ASSERT_TRUE(gdk_test_simulate_button(window, 100, 70, 5, 0, kButtonPress));
    ASSERT_TRUE(gdk_test_simulate_button(window, 100, 70, 5, 0, kButtonRelease));
    // Four events are sent but only two entries are expected, one per press.
    WaitFor(2);
    EXPECT_EQ(m_log, (std::vector<std::string>{"wheel 1", "wheel -1"}));
}

// Records the tag of each menu command and reports every item as enabled, so an accelerator is not
// refused as disabled.
struct MenuSink : platform::MenuCommandSink {
    void OnMenuCommand(int tag) override { tags.push_back(tag); }
    bool IsMenuItemEnabled(int) override { return true; }
    std::vector<int> tags;
};

// The menu of the shortcut tests: Quit (tag 7) and Extra Keys (tag 9).
constexpr platform::MenuItemSpec kMenuItems[] = {{"_Quit", 7, "<Control>q"}, {"_Extra Keys", 9, "<Control>k"}};
constexpr platform::MenuSpec kMenus[] = {{"_File", kMenuItems}};

TEST_F(GtkInputTest, MenuAcceleratorsGoBeforeThePanes)
{
    MenuSink sink;
    // The bar is installed on the glue of the fixture's window, so its accelerators belong to that
    // window.
    auto bar = platform::MyAppMenuBar::Install(*m_window->GetCocoaWindow(), kMenus, sink);
    ASSERT_NE(bar, nullptr);
    void* window = nullptr;
    ASSERT_TRUE(test::ProcessEventsUntil([&] {
        window = ViewWindow();
        return window != nullptr && gdk_window_is_viewable(window) != 0;
    }));
    // Sent in the event's modifier state, so that the key matches the "<Control>" accelerators in
    // the spec.
    constexpr unsigned kControlMask = 1u << 2;
    ASSERT_TRUE(gdk_test_simulate_key(window, 40, 30, 'q', kControlMask, kKeyPress));
    ASSERT_TRUE(gdk_test_simulate_key(window, 40, 30, 'q', kControlMask, kKeyRelease));
    ASSERT_TRUE(gdk_test_simulate_key(window, 40, 30, 'a', 0, kKeyPress));
    ASSERT_TRUE(gdk_test_simulate_key(window, 40, 30, 'a', 0, kKeyRelease));
    // The plain 'a' is sent last and is the only entry the log should get; the menu wait below
    // checks the Control+q separately.
    WaitFor(1);
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !sink.tags.empty(); }));
    EXPECT_EQ(sink.tags, (std::vector<int>{7}));
    // Control+q went only to the menu: the panes never saw it.
    EXPECT_EQ(m_log, (std::vector<std::string>{"key " + std::to_string(1024 + 'a')}));
}

TEST_F(GtkInputTest, MenuAcceleratorsWorkInAnotherPaneWindowToo)
{
    MenuSink sink;
    auto bar = platform::MyAppMenuBar::Install(*m_window->GetCocoaWindow(), kMenus, sink);
    ASSERT_NE(bar, nullptr);
    // A second window, as the Extra Keys window stands beside the main one.
    std::vector<std::string> otherLog;
    // A second pane window with its own log; it lives on the stack and is destroyed when the test
    // ends.
    WheelWindow other(otherLog);
    other.SetContentRect(LRect::FromSize(0, 200, 160, 60));
    other.Show();
    auto* view = dynamic_cast<platform::MyViewForPane*>(other.GetRootPane()->GetView());
    ASSERT_NE(view, nullptr);
    void* window = nullptr;
    ASSERT_TRUE(test::ProcessEventsUntil([&] {
        window = gtk_widget_get_window(view->Widget());
        return window != nullptr && gdk_window_is_viewable(window) != 0;
    }));
    constexpr unsigned kControlMask = 1u << 2;
    // Control+k goes to the second window, yet the bar installed on the main window is expected to
    // deliver tag 9.
    ASSERT_TRUE(gdk_test_simulate_key(window, 20, 20, 'k', kControlMask, kKeyPress));
    ASSERT_TRUE(gdk_test_simulate_key(window, 20, 20, 'k', kControlMask, kKeyRelease));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !sink.tags.empty(); }));
    EXPECT_EQ(sink.tags, (std::vector<int>{9}));
}

} // namespace
