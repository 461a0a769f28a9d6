/*
 * Checks the run-loop timer against a fake clock that starts at 1000 and a manual run loop. Start
 * fires once on the next RunPending and then once per interval as Advance moves time. Stop and
 * destruction take the timer off the loop. A timer without a handler calls itself when it also
 * derives from the handler interface, and otherwise fires with no effect.
 */
#include "framework/LCFTimer.h"

#include "platform/ManualRunLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CountingHandler : public LTimerHandler {
public:
    void OnTimer(LCFTimer* timer) override
    {
        ++count;
        last = timer;
    }
    int count = 0;
    LCFTimer* last = nullptr;
};

// A timer that is its own handler.
class SelfTimer : public LCFTimer, public LTimerHandler {
public:
    void OnTimer(LCFTimer*) override { ++count; }
    int count = 0;
};

class LCFTimerTest : public ::testing::Test {
protected:
    platform::FakeClock clock{1000};
    platform::ManualRunLoop loop{clock};
    // The scope makes this loop the current one for the timers each test creates; it is declared
    // after the loop, so it is destroyed first.
    platform::ScopedRunLoop scope{loop};
};

TEST_F(LCFTimerTest, FirstFiringIsImmediateThenEveryInterval)
{
    CountingHandler handler;
    LCFTimer timer(&handler);
    timer.Start(10);
    EXPECT_TRUE(timer.IsRunning());
    loop.RunPending();
    EXPECT_EQ(handler.count, 1);
    EXPECT_EQ(handler.last, &timer);
    loop.Advance(9);
    EXPECT_EQ(handler.count, 1);
    loop.Advance(1);
    EXPECT_EQ(handler.count, 2);
    loop.Advance(30);
    // Thirty more at an interval of 10 adds three firings: 2 + 3 = 5.
    EXPECT_EQ(handler.count, 5);
}

TEST_F(LCFTimerTest, StopEndsTheFiringsAndRestartFiresAtOnce)
{
    CountingHandler handler;
    LCFTimer timer(&handler);
    timer.Start(10);
    loop.RunPending();
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    loop.Advance(100);
    EXPECT_EQ(handler.count, 1);
    timer.Start(50);
    loop.RunPending();
    EXPECT_EQ(handler.count, 2);
    // After the restart the loop still holds a single timer rather than two.
    EXPECT_EQ(loop.TimerCount(), 1);
}

TEST_F(LCFTimerTest, ATimerWithoutHandlerFiresIntoItselfWhenItIsAHandler)
{
    SelfTimer timer;
    timer.Start(5);
    loop.Advance(10);
    // Advance(10) at interval 5 gives the immediate firing plus the ones at 5 and 10, hence 3.
    EXPECT_EQ(timer.count, 3);
    EXPECT_EQ(timer.GetHandler(), &timer);
}

TEST_F(LCFTimerTest, ATimerWithoutAnyHandlerFiresHarmlessly)
{
    LCFTimer timer;
    timer.Start(5);
    EXPECT_EQ(loop.Advance(10), 3);
}

TEST_F(LCFTimerTest, DestroyingARunningTimerRemovesIt)
{
    CountingHandler handler;
    {
        LCFTimer timer(&handler);
        timer.Start(10);
        EXPECT_EQ(loop.TimerCount(), 1);
    }
    EXPECT_EQ(loop.TimerCount(), 0);
    loop.Advance(50);
    EXPECT_EQ(handler.count, 0);
}

} // namespace
