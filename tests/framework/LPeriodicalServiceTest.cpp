/*
 * Checks how LHMIPeriodicalService turns clock readings into countdown ticks. Each OnTimer reads
 * the fake clock and takes the elapsed milliseconds off the countdown of every armed listener. A
 * listener whose countdown reaches zero or below gets OnPeriodic with the elapsed units, and its
 * countdown is reloaded from the period with the overshoot kept. Listener records the units of
 * each call and can run a hook, which the later tests use to start, stop or destroy listeners in
 * the middle of a tick. TickAfter advances the clock before ticking, and the first OnTimer of a
 * test only takes the starting time.
 */
#include "framework/LPeriodicalService.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class Listener : public LPeriodicalListener {
public:
    // SetPeriod comes before StartCountdown, so the start loads the new period. A listener that is
    // not started keeps a countdown of 0.
    Listener(LPeriodicalService& service, double periodMs, bool start = true) : LPeriodicalListener(service, true)
    {
        (void)SetPeriod(periodMs);
        if (start) {
            StartCountdown();
        }
    }
    void OnPeriodic(int32_t units) override
    {
        calls.push_back(units);
        if (onPeriodic) {
            onPeriodic();
        }
    }
    std::vector<int32_t> calls;
    std::function<void()> onPeriodic;
};

class PeriodicalTest : public ::testing::Test {
protected:
    // Ticks the service with the clock moved forward by ms.
    void TickAfter(uint32_t ms)
    {
        clock.Advance(ms);
        service.OnTimer(nullptr);
    }

    // The clock starts at 5000, and the service reads it on every OnTimer.
    platform::FakeClock clock{5000};
    LHMIPeriodicalService service{clock};
};

TEST_F(PeriodicalTest, FirstTickOnlyTakesTheTime)
{
    Listener listener(service, 5);
    service.OnTimer(nullptr);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(listener.GetCountdown(), 5);
}

TEST_F(PeriodicalTest, FiveMillisecondListenerOnTenMillisecondTicksFiresOncePerTick)
{
    Listener listener(service, 5);
    service.OnTimer(nullptr);
    for (int i = 0; i < 4; ++i) {
        TickAfter(10);
        // 5 - 10 = -5, reloaded to max(1, -5 + 5); later 1 - 10 = -9 -> max(1, -4).
        EXPECT_EQ(listener.GetCountdown(), 1);
    }
    EXPECT_EQ(listener.calls, (std::vector<int32_t>{10, 10, 10, 10}));
}

TEST_F(PeriodicalTest, OverShootIsKeptWhenReloading)
{
    Listener listener(service, 100);
    service.OnTimer(nullptr);
    TickAfter(60);
    EXPECT_EQ(listener.GetCountdown(), 40);
    TickAfter(70); // 40 - 70 = -30 -> 70
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.GetCountdown(), 70);
}

TEST_F(PeriodicalTest, PeriodZeroNeverFiresAndHalfAMillisecondBecomesOneTick)
{
    Listener never(service, 0);
    Listener half(service, 0.5);
    EXPECT_EQ(never.GetTickPeriod(), 0);
    // A period of 0 loads nothing, so the listener is never armed. Half a millisecond rounds up to
    // one tick and fires on both ticks.
    EXPECT_EQ(never.GetCountdown(), 0);
    EXPECT_EQ(half.GetTickPeriod(), 1);
    service.OnTimer(nullptr);
    TickAfter(10);
    TickAfter(10);
    EXPECT_TRUE(never.calls.empty());
    EXPECT_EQ(half.calls.size(), 2u);
}

TEST_F(PeriodicalTest, TwoTicksInTheSameMillisecondTheSecondDoesNothing)
{
    Listener listener(service, 1);
    service.OnTimer(nullptr);
    TickAfter(3);
    // No time has passed since the last tick, so no countdown moves and nothing fires.
    service.OnTimer(nullptr);
    EXPECT_EQ(listener.calls, (std::vector<int32_t>{3}));
}

TEST_F(PeriodicalTest, ElapsedTimeIsRightAcrossTheClockWrap)
{
    clock.Set(0xFFFFFFF0u);
    Listener listener(service, 1000);
    service.OnTimer(nullptr);
    TickAfter(0x20); // wraps to 0x10
    // Unsigned subtraction gives 0x10 - 0xFFFFFFF0 = 0x20 across the wrap, which is 32 ms, leaving
    // a countdown of 1000 - 32.
    EXPECT_EQ(listener.GetCountdown(), 1000 - 0x20);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(PeriodicalTest, AListenerNotStartedIsNotTickedUntilStarted)
{
    Listener listener(service, 10, false);
    EXPECT_EQ(listener.GetCountdown(), 0);
    service.OnTimer(nullptr);
    TickAfter(20);
    EXPECT_TRUE(listener.calls.empty());
    listener.StartCountdown();
    // Starting the listener loads the period, and the next 20 ms tick fires it once.
    EXPECT_EQ(listener.GetCountdown(), 10);
    TickAfter(20);
    EXPECT_EQ(listener.calls.size(), 1u);
    listener.StopCountdown();
    TickAfter(20);
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(PeriodicalTest, SetPeriodClipsALongerCountdown)
{
    Listener listener(service, 400);
    // SetPeriod returns the countdown: 400 is clipped to the new period of 100.
    EXPECT_EQ(listener.SetPeriod(100), 100);
    EXPECT_EQ(listener.SetPeriod(1000), 100); // a shorter countdown is kept
}

TEST_F(PeriodicalTest, AListenerLeavingDuringItsTickDoesNotSkipTheNext)
{
    Listener first(service, 1);
    auto leaving = std::make_unique<Listener>(service, 1);
    Listener last(service, 1);
    leaving->onPeriodic = [&] { leaving.reset(); };
    service.OnTimer(nullptr);
    TickAfter(5);
    EXPECT_EQ(first.calls.size(), 1u);
    // The listener destroyed itself during its own call, yet the listener after it still got its
    // tick.
    EXPECT_EQ(leaving, nullptr);
    EXPECT_EQ(last.calls.size(), 1u);
    EXPECT_EQ(service.ActiveCount(), 2);
}

TEST_F(PeriodicalTest, ListenersAreTickedInJoiningOrder)
{
    std::vector<int> order;
    Listener a(service, 1);
    Listener b(service, 1);
    a.onPeriodic = [&] { order.push_back(1); };
    b.onPeriodic = [&] { order.push_back(2); };
    b.Attach(); // moves b to the end again
    a.Attach(); // a now last
    service.OnTimer(nullptr);
    TickAfter(1);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(PeriodicalTest, ADestroyedListenerLeavesTheService)
{
    {
        Listener listener(service, 1);
        EXPECT_EQ(service.ActiveCount(), 1);
    }
    EXPECT_EQ(service.ActiveCount(), 0);
    service.OnTimer(nullptr);
    // Ticking after the destruction must not reach the dead listener.
    TickAfter(1);
}

// Counts the ticks that reach it, armed or not.
class VisitedListener : public Listener {
public:
    using Listener::Listener;
    void Tick(int32_t units) override
    {
        ++visits;
        Listener::Tick(units);
    }
    int visits = 0;
};

TEST_F(PeriodicalTest, ATickVisitsOnlyArmedListeners)
{
    VisitedListener stopped(service, 10, false);
    VisitedListener zero(service, 0);
    VisitedListener halted(service, 10);
    halted.StopCountdown();
    VisitedListener running(service, 10);
    service.OnTimer(nullptr);
    TickAfter(10);
    TickAfter(10);
    EXPECT_EQ(stopped.visits, 0);
    EXPECT_EQ(zero.visits, 0);
    EXPECT_EQ(halted.visits, 0);
    EXPECT_EQ(running.visits, 2);
    // Only the running listener is armed. A listener never started, one with period 0 and one that
    // was stopped are all skipped.
    EXPECT_EQ(service.ArmedCount(), 1);
    halted.StartCountdown();
    TickAfter(10);
    // Starting the halted listener arms it, and the next tick visits it.
    EXPECT_EQ(halted.visits, 1);
    EXPECT_EQ(service.ArmedCount(), 2);
}

TEST_F(PeriodicalTest, ListenersStartedInAnyOrderAreTickedInJoiningOrder)
{
    std::vector<int> order;
    Listener a(service, 1, false);
    Listener b(service, 1, false);
    Listener c(service, 1, false);
    a.onPeriodic = [&] { order.push_back(1); };
    b.onPeriodic = [&] { order.push_back(2); };
    c.onPeriodic = [&] { order.push_back(3); };
    c.StartCountdown();
    a.StartCountdown();
    b.StartCountdown();
    service.OnTimer(nullptr);
    TickAfter(1);
    // The start order c, a, b does not matter: ticks follow the order in which the listeners
    // joined.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(PeriodicalTest, AListenerStartedDuringTheTickIsTickedWhenItComesLater)
{
    std::vector<int> order;
    Listener a(service, 1, false);
    Listener b(service, 1);
    Listener c(service, 1, false);
    a.onPeriodic = [&] { order.push_back(1); };
    c.onPeriodic = [&] { order.push_back(3); };
    b.onPeriodic = [&] {
        order.push_back(2);
        a.StartCountdown();
        c.StartCountdown();
    };
    service.OnTimer(nullptr);
    TickAfter(1);
    // Pane a comes before b, which the pass has already passed, so a waits for the next tick. Pane
    // c comes after b and fires in this same pass.
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
}

TEST_F(PeriodicalTest, AListenerStoppingTheNextSkipsIt)
{
    std::vector<int> order;
    Listener a(service, 1);
    Listener b(service, 1);
    Listener c(service, 1);
    a.onPeriodic = [&] {
        order.push_back(1);
        b.StopCountdown();
    };
    b.onPeriodic = [&] { order.push_back(2); };
    c.onPeriodic = [&] { order.push_back(3); };
    service.OnTimer(nullptr);
    TickAfter(1);
    // Pane b was stopped before the pass reached it, so it does not fire.
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

// A service that owns a listener: the member is built before the service's
// constructor body, so it waits in the pending list until the first tick.
class ServiceWithMember : public LPeriodicalService {
public:
    ServiceWithMember() : member(*this, 10)
    {
        pendingAtConstruction = PendingCount();
        MarkConstructed();
    }
    double GetUnitMs() const override { return 10.0; }

    Listener member;
    int pendingAtConstruction = 0;
};

TEST(LPeriodicalPendingTest, AListenerJoiningBeforeConstructionIsTickedFromTheFirstTick)
{
    ServiceWithMember service;
    EXPECT_EQ(service.pendingAtConstruction, 1);
    EXPECT_EQ(service.member.GetCountdown(), -1); // start requested
    // The period stays at 0 ticks until the first OnTimer moves the listener out of the pending
    // list.
    EXPECT_EQ(service.member.GetTickPeriod(), 0);
    // One 10 ms unit per tick: the period of 10 ms becomes 1 tick.
    service.OnTimer(nullptr);
    EXPECT_EQ(service.PendingCount(), 0);
    EXPECT_EQ(service.ActiveCount(), 1);
    // 10 ms divided by the 10 ms unit gives a period of 1 tick.
    EXPECT_EQ(service.member.GetTickPeriod(), 1);
    EXPECT_EQ(service.member.calls, (std::vector<int32_t>{1}));
    service.OnTimer(nullptr);
    EXPECT_EQ(service.member.calls.size(), 2u);
}

TEST(LPeriodicalPendingTest, PendingListenersMoveOverInReverseJoiningOrder)
{
    struct Service : LPeriodicalService {
        Service() : a(*this, 1), b(*this, 1)
        {
            a.onPeriodic = [this] { order.push_back(1); };
            b.onPeriodic = [this] { order.push_back(2); };
            MarkConstructed();
        }
        double GetUnitMs() const override { return 1.0; }
        std::vector<int> order;
        Listener a;
        Listener b;
    } service;
    service.OnTimer(nullptr);
    // Pane b joined last but is moved first, so it is ticked before a.
    EXPECT_EQ(service.order, (std::vector<int>{2, 1}));
}

TEST(LHMIPeriodicalTest, ListenersOfTheFrameworkServiceJoinIt)
{
    platform::FakeClock clock;
    {
        LHMIPeriodicalService service(clock);
        EXPECT_EQ(LHMIPeriodicalService::Get(), &service);
        struct Blink : LHMIPeriodical {
            void OnPeriodic(int32_t) override { ++count; }
            int count = 0;
        } blink;
        EXPECT_EQ(&blink.GetService(), &service);
        (void)blink.SetPeriod(400);
        blink.StartCountdown();
        service.OnTimer(nullptr);
        for (int i = 0; i < 80; ++i) {
            clock.Advance(10);
            service.OnTimer(nullptr);
        }
        // Eighty ticks of 10 ms cover 800 ms, so the 400 ms period fires at 400 and at 800.
        EXPECT_EQ(blink.count, 2);
    }
    // Once the service is gone, Get no longer returns it.
    EXPECT_EQ(LHMIPeriodicalService::Get(), nullptr);
}

TEST(MillisecondClockTest, NeverStepsBack)
{
    const uint32_t a = MillisecondClock();
    const uint32_t b = MillisecondClock();
    // The signed difference stays correct across a wrap, so the second reading is never before the
    // first.
    EXPECT_LE(static_cast<int32_t>(a - b), 0);
}

} // namespace
