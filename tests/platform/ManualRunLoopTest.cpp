/*
 * Tests a run loop driven by hand against a fake clock that starts at 100 ms. RunPending runs
 * signalled sources and due timers and returns how many calls it made. Advance moves the clock and
 * fires timers along the way, and Run keeps going until it is stopped or idle. Timers fire
 * immediately and then on a grid anchored at their start time.
 */
#include "platform/ManualRunLoop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class ManualRunLoopTest : public ::testing::Test {
protected:
    platform::FakeClock clock{100};
    // The loop reads time from clock, so clock is declared first and outlives it.
    platform::ManualRunLoop loop{clock};
};

TEST_F(ManualRunLoopTest, SignalsBeforeARunCollapseIntoOneCall)
{
    int calls = 0;
    auto source = loop.AddSource([&] { ++calls; });
    EXPECT_FALSE(loop.HasPendingWork());
    source->Signal();
    source->Signal();
    EXPECT_TRUE(loop.HasPendingWork());
    // Two signals before a pass give one call; the second RunPending finds nothing and returns 0.
    EXPECT_EQ(loop.RunPending(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loop.RunPending(), 0);
}

TEST_F(ManualRunLoopTest, ASignalFromAnotherThreadIsSeenByTheDriver)
{
    int calls = 0;
    auto source = loop.AddSource([&] { ++calls; });
    std::thread other([&] { source->Signal(); });
    other.join();
    loop.RunPending();
    EXPECT_EQ(calls, 1);
}

TEST_F(ManualRunLoopTest, ASourceSignallingItselfRunsAgainInTheSamePass)
{
    int calls = 0;
    std::unique_ptr<platform::RunLoopSource> source;
    // A signal made inside the source's own work is picked up by the same RunPending, giving three
    // calls.
    source = loop.AddSource([&] {
        if (++calls < 3) {
            source->Signal();
        }
    });
    source->Signal();
    loop.RunPending();
    EXPECT_EQ(calls, 3);
}

TEST_F(ManualRunLoopTest, TimersFireAtOnceThenOnTheirGridAsTimeAdvances)
{
    std::vector<uint32_t> times;
    auto timer = loop.AddTimer(10, [&] { times.push_back(clock.NowMs()); });
    loop.RunPending();
    // Advancing 35 ms from 100 fires at 110, 120 and 130, each recorded at its grid time rather
    // than at 135.
    loop.Advance(35);
    EXPECT_EQ(times, (std::vector<uint32_t>{100, 110, 120, 130}));
    EXPECT_EQ(clock.NowMs(), 135u);
}

TEST_F(ManualRunLoopTest, AClockJumpSkipsMissedFirings)
{
    int calls = 0;
    auto timer = loop.AddTimer(10, [&] { ++calls; });
    loop.RunPending();
    // The clock jumps 55 ms without the loop stepping through it; the pass fires once rather than
    // five times, and the next firing stays on the grid at 160.
    clock.Advance(55);
    EXPECT_EQ(loop.RunPending(), 1);
    EXPECT_EQ(calls, 2);
    loop.Advance(4);
    EXPECT_EQ(calls, 2);
    loop.Advance(1); // on the 10 ms grid again
    EXPECT_EQ(calls, 3);
}

TEST_F(ManualRunLoopTest, DestroyedSourcesAndTimersLeaveTheLoop)
{
    int calls = 0;
    auto source = loop.AddSource([&] { ++calls; });
    auto timer = loop.AddTimer(5, [&] { ++calls; });
    source->Signal();
    source.reset();
    timer.reset();
    EXPECT_EQ(loop.SourceCount(), 0);
    EXPECT_EQ(loop.TimerCount(), 0);
    loop.Advance(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(ManualRunLoopTest, ATimerStoppingItselfWhileFiringIsSafe)
{
    int calls = 0;
    std::unique_ptr<platform::RunLoopTimer> timer;
    timer = loop.AddTimer(5, [&] {
        ++calls;
        // Destroying the timer inside its own callback must stop every further firing during the
        // 20 ms advance.
        timer.reset();
    });
    loop.Advance(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(ManualRunLoopTest, RunReturnsWhenStopped)
{
    int calls = 0;
    std::unique_ptr<platform::RunLoopSource> source;
    source = loop.AddSource([&] {
        ++calls;
        if (calls % 4 != 0) {
            source->Signal();
        } else {
            loop.Stop();
        }
    });
    source->Signal();
    loop.Run();
    EXPECT_EQ(calls, 4);
    // Run clears the stop request before it returns, so the next Run is not stopped at once.
    EXPECT_FALSE(loop.StopRequested());
}

TEST_F(ManualRunLoopTest, RunReturnsWhenIdle)
{
    int calls = 0;
    auto source = loop.AddSource([&] { ++calls; });
    source->Signal();
    loop.Run();
    EXPECT_EQ(calls, 1);
    // With nothing pending, Run returns at once instead of waiting.
    loop.Run();
    EXPECT_EQ(calls, 1);
}

TEST_F(ManualRunLoopTest, ScopedRunLoopMakesItCurrentForTheScope)
{
    platform::RunLoop* before = &platform::CurrentRunLoop();
    {
        platform::ScopedRunLoop scope(loop);
        EXPECT_EQ(&platform::CurrentRunLoop(), &loop);
    }
    EXPECT_EQ(&platform::CurrentRunLoop(), before);
}

} // namespace
