/*
 * Tests of the LED manager and the LED blinker. CRecLEDs records every LED write as "index:state"
 * and every mode change, so each test can compare what reached the hardware hooks. Use counts from
 * Acquire and Release, and queued RequestOn and RequestOff calls, only show on Flush. SetState
 * shows at once. The blinker's phases are driven with the tick service, at 10 ms per tick.
 */
#include "console/hmi/CHMILEDManager.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIKeyHandler.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::CTickService;

// Records what reaches the LEDs.
class CRecLEDs : public CHMILEDManager {
public:
    // Twelve LEDs, so index 40 below is out of range.
    CRecLEDs() : CHMILEDManager(12) {}
    void ShowLedState(int index, int state) override { shown.push_back(std::to_string(index) + ":" + std::to_string(state)); }
    void SetLedMode(int mode) override { modes.push_back(mode); }
    std::vector<std::string> shown;
    std::vector<int> modes;
};

TEST(LEDManagerTest, TwoAcquiresAndOneReleaseLeaveTheLEDOn)
{
    CRecLEDs leds;
    leds.Acquire(3);
    leds.Acquire(3);
    leds.Release(3);
    leds.Flush();
    // Two acquires and one release net to a count of 1, so the flush shows the LED once as on.
    EXPECT_EQ(leds.shown, std::vector<std::string>{"3:1"});
    EXPECT_EQ(leds.GetUseCount(3), 1);

    leds.Release(3);
    leds.Flush();
    EXPECT_EQ(leds.shown, (std::vector<std::string>{"3:1", "3:0"}));
    EXPECT_EQ(leds.GetUseCount(3), 0);

    // A release at count 0 changes nothing, so the flush writes nothing.
    leds.Release(3); // nothing at count 0
    leds.Flush();
    EXPECT_EQ(leds.shown.size(), 2u);
}

TEST(LEDManagerTest, RequestsResetTheCountAndFlushInLEDOrder)
{
    CRecLEDs leds;
    leds.Acquire(5);
    leds.Acquire(5);
    // RequestOn drops LED 5's count from 2 to 0. The flush writes the LEDs in index order (1, 5,
    // 9), not in request order, and the out-of-range request is not written.
    leds.RequestOff(9);
    leds.RequestOn(5);
    EXPECT_EQ(leds.GetUseCount(5), 0);
    leds.RequestOn(1);
    leds.RequestOn(40); // no such LED
    EXPECT_TRUE(leds.IsRequestPending());
    leds.Flush();
    EXPECT_EQ(leds.shown, (std::vector<std::string>{"1:1", "5:1", "9:0"}));
    EXPECT_FALSE(leds.IsRequestPending());
}

TEST(LEDManagerTest, SetStateShowsAtOnceAndTellsAListenerOfChangesOnly)
{
    struct SListener : CHMILEDListener {
        void OnLEDChanged(int led, int state) override { seen.push_back(std::to_string(led) + ":" + std::to_string(state)); }
        std::vector<std::string> seen;
    } listener;
    CRecLEDs leds;
    leds.SetListener(2, &listener);
    leds.Acquire(2);
    // Every SetState call writes the LED at once, so the repeated blink is shown twice. The
    // listener hears only the two real changes. SetState also clears the acquire, so the flush
    // adds nothing.
    leds.SetState(2, CHMILEDManager::kBlink);
    leds.SetState(2, CHMILEDManager::kBlink);
    leds.SetState(2, CHMILEDManager::kOff);
    leds.Flush(); // the acquire was cleared by the state
    EXPECT_EQ(leds.shown, (std::vector<std::string>{"2:2", "2:2", "2:0"}));
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"2:2", "2:0"}));
    EXPECT_EQ(leds.GetUseCount(2), 0);
}

TEST(LEDManagerTest, TheModeFollowsTheActiveWindowsKeysAndLatchedSoftKeys)
{
    CTickService service;
    test::CTestGroup group;
    SetCurrentWindowGroup(&group);
    CRecLEDs leds;
    SetCurrentLEDManager(&leds);
    auto layout = test::WindowLayout('w', 600);
    CHMIWindow* window = OpenWindow(layout.get(), nullptr);
    ASSERT_NE(window, nullptr);
    // Drops any refresh marked while the window was opened, so the first mode comes from the
    // explicit mark below.
    leds.ClearRefresh();

    // The first flush sets mode 0. The lit handler's own refresh then sets mode 2, and with the
    // window's key LED flag at 1 the marked flush gives 2 again. The last flush has nothing marked
    // and sets no mode.
    leds.MarkRefresh();
    leds.Flush();
    {
        CHMIKeyHandler handler(window); // SetLit marks the refresh by itself
        handler.SetLit(true);
        leds.Flush();
        window->SetKeyLedFlag(0);
    }
    window->SetKeyLedFlag(1);
    leds.MarkRefresh();
    leds.Flush();
    leds.Flush(); // no change marked: no mode set
    EXPECT_EQ(leds.modes, (std::vector<int>{0, 2, 2}));

    SetCurrentLEDManager(nullptr);
    SetCurrentWindowGroup(nullptr);
}

TEST(LEDBlinkerTest, BlinkingLEDsAreOn500MsAndOff300Ms)
{
    CTickService service;
    CHMILEDBlinker blinker;
    struct SListener : CHMILEDBlinkListener {
        void OnBlinkPhase(int phase) override { phases.push_back(phase); }
        std::vector<int> phases;
    } first, second;
    blinker.GetListeners(0).Append(&first);
    blinker.GetListeners(1).Append(&second);

    std::vector<int> changes; // tick numbers of the phase changes
    int last = blinker.GetPhase();
    // Over 200 ticks (two seconds), the phase starts off for 300 ms, changing at tick 30. It is
    // then on for 500 ms (tick 80), off for 300 ms (tick 110), and so on, and the listeners on
    // both lists hear each change.
    for (int tick = 1; tick <= 200; ++tick) {
        service.Ticks(1);
        if (blinker.GetPhase() != last) {
            changes.push_back(tick);
            last = blinker.GetPhase();
        }
    }
    // Off 300 ms at start, then on 500, off 300, on 500 ...
    EXPECT_EQ(changes, (std::vector<int>{30, 80, 110, 160, 190}));
    EXPECT_EQ(first.phases, (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_EQ(second.phases, first.phases);
    (void)blinker.GetListeners(0).Remove(&first);
    (void)blinker.GetListeners(1).Remove(&second);
}

} // namespace
