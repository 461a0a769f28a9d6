/*
 * Tests the periodic tick service: listeners join a service's list, and SetInterval turns
 * milliseconds into a reload of whole 10 ms ticks. Each TickAll counts down armed listeners and
 * calls OnPeriodic when a countdown runs out, then reloads it. Probe and Bare count callbacks on
 * the toolkit periodical and on the bare listener, and Visited also counts the ticks that reach
 * it. The cases cover arming and stopping rules, listeners built before the service runs, and
 * callbacks that destroy, stop, arm or attach listeners mid-walk. They also cover the order of
 * calls and a listener outliving its service.
 */
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CPeriodicalService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts callbacks, then runs an optional hook so a test can act from inside the walk.
class Probe : public CHMIPeriodical {
public:
    Probe(CPeriodicalService* service, bool attach) : CHMIPeriodical(service, attach) {}
    void OnPeriodic(std::int32_t /*ticks*/) override
    {
        ++calls;
        if (onPeriodic) {
            onPeriodic(*this);
        }
    }
    int calls = 0;
    std::function<void(Probe&)> onPeriodic;
};

// A bare listener, without the toolkit's default interval.
class Bare : public CPeriodicalListener {
public:
    Bare(CPeriodicalService* service, bool attach) : CPeriodicalListener(service, attach) {}
    void OnPeriodic(std::int32_t /*ticks*/) override { ++calls; }
    using CPeriodicalListener::SetCountdown;
    int calls = 0;
};

class CPeriodicalServiceTest : public ::testing::Test {
protected:
    CHMIPeriodicalService service;
};

TEST_F(CPeriodicalServiceTest, TheConsoleServiceTicksEvery10Ms)
{
    EXPECT_DOUBLE_EQ(service.GetTickPeriod(), 10.0);
    EXPECT_TRUE(service.IsRunning());
}

TEST_F(CPeriodicalServiceTest, ListenerWithoutIntervalIsNeverCalled)
{
    Bare bare(&service, true);
    // With no interval the countdown is -1 and nothing is called; SetInterval(0) gives reload and
    // countdown 0, the stopped state.
    EXPECT_EQ(bare.GetCountdown(), -1);
    for (int i = 0; i < 5; ++i) {
        service.TickAll();
    }
    EXPECT_EQ(bare.calls, 0);
    bare.SetInterval(0);
    EXPECT_EQ(bare.GetReload(), 0);
    EXPECT_EQ(bare.GetCountdown(), 0);
}

TEST_F(CPeriodicalServiceTest, SetIntervalZeroStopsARunningListener)
{
    Bare bare(&service, true);
    bare.SetInterval(50);
    ASSERT_EQ(bare.GetCountdown(), 5);
    bare.SetInterval(0);
    EXPECT_EQ(bare.GetCountdown(), 0);
}

TEST_F(CPeriodicalServiceTest, SetIntervalShortensOnlyALongerCountdown)
{
    Bare bare(&service, true);
    // SetInterval sets the reload and cuts a longer countdown (7 to 3) but leaves a shorter one
    // (2) alone.
    bare.SetCountdown(7);
    bare.SetInterval(30);
    EXPECT_EQ(bare.GetReload(), 3);
    EXPECT_EQ(bare.GetCountdown(), 3);
    bare.SetCountdown(2);
    bare.SetInterval(30);
    EXPECT_EQ(bare.GetCountdown(), 2);
    bare.Stop();
    bare.SetInterval(30);
    EXPECT_EQ(bare.GetCountdown(), 0); // a stopped listener stays stopped
}

TEST_F(CPeriodicalServiceTest, IntervalsBecomeWholeTicks)
{
    struct Case {
        double ms;
        std::int32_t reload;
    };
    // Milliseconds divide by the 10 ms tick and truncate, with at least one tick for a positive
    // interval: 32 gives 3; 15, 5 and 1 give 1; 0 gives 0.
    const Case cases[] = {{100, 10}, {500, 50}, {50, 5}, {15, 1}, {5, 1}, {1, 1}, {32, 3}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        Bare bare(&service, true);
        bare.SetInterval(c.ms);
        EXPECT_EQ(bare.GetReload(), c.reload);
    }
}

TEST_F(CPeriodicalServiceTest, ReapplyIntervalsArmsListenersBuiltBeforeTheServiceRan)
{
    // While this service does not run, SetInterval leaves reload 0 and countdown -1 and ticks call
    // nothing. After SetRunning(true), ReapplyIntervals converts the stored intervals, and the
    // toolkit default gives slow 10 ticks.
    CHMIPeriodicalService early(true, false);
    Probe slow(&early, true);
    Probe fast(&early, true);
    fast.SetInterval(15);
    EXPECT_EQ(slow.GetCountdown(), -1);
    EXPECT_EQ(fast.GetReload(), 0);
    early.TickAll();
    EXPECT_EQ(slow.calls + fast.calls, 0);

    early.SetRunning(true);
    early.ReapplyIntervals();
    EXPECT_EQ(slow.GetReload(), 10);
    EXPECT_EQ(slow.GetCountdown(), 10);
    EXPECT_EQ(fast.GetReload(), 1);
    for (int i = 0; i < 10; ++i) {
        early.TickAll();
    }
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(fast.calls, 10);
}

TEST_F(CPeriodicalServiceTest, TickCallsBackOncePerReloadPeriod)
{
    Probe probe(&service, true);
    // 30 ms is a reload of 3, so nine ticks bring three calls and leave the countdown reloaded at
    // 3.
    probe.SetPeriodAndArm(30);
    for (int i = 0; i < 9; ++i) {
        service.TickAll();
    }
    EXPECT_EQ(probe.calls, 3);
    EXPECT_EQ(probe.GetCountdown(), 3);
}

TEST_F(CPeriodicalServiceTest, ListenerStoppingItselfStaysStopped)
{
    Probe probe(&service, true);
    // Halting inside the callback leaves countdown 0, so no reload follows and the second tick
    // calls nothing; Arm then starts from the reload of 1.
    probe.onPeriodic = [](Probe& p) { p.Halt(); };
    probe.SetPeriodAndArm(10);
    service.TickAll();
    service.TickAll();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.GetCountdown(), 0);
    probe.Arm();
    EXPECT_EQ(probe.GetCountdown(), 1);
}

TEST_F(CPeriodicalServiceTest, ArmOnlyStartsAStoppedCountdown)
{
    Probe probe(&service, true);
    // A toolkit periodical starts armed at its default of 10 ticks; Arm leaves a running countdown
    // (6 after 4 ticks) alone, while Restart reloads it.
    ASSERT_EQ(probe.GetCountdown(), 10);
    probe.Tick(4);
    probe.Arm();
    EXPECT_EQ(probe.GetCountdown(), 6);
    probe.Restart();
    EXPECT_EQ(probe.GetCountdown(), 10);
    CHMIPeriodicalService idle(false, false);
    Probe waiting(&idle, true);
    // On a service that does not run, Arm keeps the countdown at -1.
    waiting.Arm();
    EXPECT_EQ(waiting.GetCountdown(), -1);
}

TEST_F(CPeriodicalServiceTest, ListenerMayDestroyItselfDuringTheWalk)
{
    auto doomed = std::make_unique<Probe>(&service, true);
    Probe after(&service, true);
    doomed->SetPeriodAndArm(10);
    after.SetPeriodAndArm(10);
    // The walk survives the running listener destroying itself: the next one is still called and
    // the list keeps one member.
    doomed->onPeriodic = [&doomed](Probe&) { doomed.reset(); };
    service.TickAll();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(service.GetListeners().Count(), 1);
}

TEST_F(CPeriodicalServiceTest, CallbackDestroyingTheNextListenerSkipsIt)
{
    Probe first(&service, true);
    auto second = std::make_unique<Probe>(&service, true);
    Probe third(&service, true);
    for (Probe* p : {&first, second.get(), &third}) {
        p->SetPeriodAndArm(10);
    }
    // Destroying the next listener from a callback makes the walk skip it and go on to the third.
    first.onPeriodic = [&second](Probe&) { second.reset(); };
    service.TickAll();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(third.calls, 1);
}

TEST_F(CPeriodicalServiceTest, ToolkitStopLeavesTheListAndAttachReturns)
{
    Probe probe(&service, true);
    probe.SetPeriodAndArm(10);
    // The toolkit Stop also leaves the service's list; Attach(true) puts it back at the head,
    // ahead of a listener that joined meanwhile.
    probe.Stop();
    service.TickAll();
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(service.GetListeners().Count(), 0);
    Probe other(&service, true);
    probe.Attach(true);
    EXPECT_EQ(service.GetListeners().Head(), &probe);
    service.TickAll();
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(CPeriodicalServiceTest, NotAttachedPeriodicalIsNotTicked)
{
    Probe loose(&service, false);
    loose.SetPeriodAndArm(10);
    service.TickAll();
    EXPECT_EQ(loose.calls, 0);
    loose.Attach();
    service.TickAll();
    EXPECT_EQ(loose.calls, 1);
}

TEST_F(CPeriodicalServiceTest, DefaultConstructionJoinsTheCurrentService)
{
    // Default construction joins the current service, which is cleared at the end so that later
    // periodicals do not join this fixture's service after it is destroyed.
    CHMIPeriodicalService::SetCurrent(&service);
    struct Plain : CHMIPeriodical {
        void OnPeriodic(std::int32_t) override {}
    } plain;
    EXPECT_EQ(plain.GetService(), &service);
    EXPECT_EQ(plain.GetReload(), 10);
    EXPECT_TRUE(service.GetListeners().Contains(&plain));
    CHMIPeriodicalService::SetCurrent(nullptr);
}

// A listener that counts the ticks that reach it, armed or not, and names
// itself in a shared log when its countdown runs out.
class Visited : public CPeriodicalListener {
public:
    Visited(CPeriodicalService* service, bool attach, int name = 0, std::vector<int>* log = nullptr)
        : CPeriodicalListener(service, attach), name(name), log(log)
    {
    }
    // Counts every tick that reaches this listener before the base countdown runs.
    void Tick(std::int32_t ticks) override
    {
        ++visits;
        CPeriodicalListener::Tick(ticks);
    }
    void OnPeriodic(std::int32_t /*ticks*/) override
    {
        if (log != nullptr) {
            log->push_back(name);
        }
        if (onPeriodic) {
            onPeriodic();
        }
    }
    using CPeriodicalListener::SetCountdown;
    int visits = 0;
    int name;
    std::vector<int>* log;
    std::function<void()> onPeriodic;
};

TEST_F(CPeriodicalServiceTest, ATickVisitsOnlyArmedListeners)
{
    struct Case {
        const char* what;
        std::function<void(Visited&)> make;
        bool armed;
    };
    // Only a running listener and one stopped then armed again stay visited. A countdown of 1 with
    // reload 0 runs out in the first tick and is not armed after.
    const Case cases[] = {
        {"no interval", [](Visited&) {}, false},
        {"interval 0", [](Visited& v) { v.SetInterval(0); }, false},
        {"stopped", [](Visited& v) { v.SetInterval(20); v.Stop(); }, false},
        {"left the list", [](Visited& v) { v.SetInterval(20); (void)v.GetService()->RemoveListener(&v); }, false},
        {"ran out with no reload", [](Visited& v) { v.SetCountdown(1); }, false},
        {"running", [](Visited& v) { v.SetInterval(20); }, true},
        {"stopped and armed again", [](Visited& v) { v.SetInterval(20); v.Stop(); v.Arm(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHMIPeriodicalService fresh;
        Visited listener(&fresh, true);
        c.make(listener);
        // The first tick may still find a listener whose countdown runs out
        // in it; from the second on only armed ones are visited.
        fresh.TickAll();
        const int before = listener.visits;
        fresh.TickAll();
        fresh.TickAll();
        EXPECT_EQ(listener.visits - before, c.armed ? 2 : 0);
        EXPECT_EQ(listener.IsArmed(), c.armed);
        EXPECT_EQ(fresh.CountArmed(), c.armed ? 1 : 0);
    }
}

TEST_F(CPeriodicalServiceTest, ListenersArmedInAnyOrderAreTickedInListOrder)
{
    std::vector<int> log;
    Visited first(&service, true, 1, &log);
    Visited second(&service, true, 2, &log);
    Visited third(&service, true, 3, &log);
    Visited head(&service, false, 0, &log);
    // Attach(true) puts head first; calls follow this list order, not the order of arming.
    head.Attach(true);
    for (Visited* v : {&third, &head, &first, &second}) {
        v->SetInterval(10);
        v->Arm();
    }
    service.TickAll();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CPeriodicalServiceTest, AListenerArmedDuringTheTickIsTickedWhenItComesLater)
{
    std::vector<int> log;
    Visited first(&service, true, 1, &log);
    Visited second(&service, true, 2, &log);
    Visited third(&service, true, 3, &log);
    second.SetInterval(10);
    // The second arms the first (before it) and the third (after it).
    second.onPeriodic = [&] {
        first.SetInterval(10);
        third.SetInterval(10);
    };
    service.TickAll();
    // Third is armed ahead of the walk and called in the same tick; first, already passed, waits
    // for the next tick.
    EXPECT_EQ(log, (std::vector<int>{2, 3}));
    log.clear();
    service.TickAll();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(CPeriodicalServiceTest, AListenerRearmingItselfIsTickedOncePerTick)
{
    std::vector<int> log;
    Visited self(&service, true, 1, &log);
    Visited after(&service, true, 2, &log);
    self.SetInterval(10);
    after.SetInterval(10);
    // Stopping and arming itself from its callback does not bring a second visit in the same tick.
    self.onPeriodic = [&] {
        self.Stop();
        self.Arm();
    };
    service.TickAll();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(self.visits, 1);
}

TEST_F(CPeriodicalServiceTest, AListenerAppendedByTheLastIsTickedFromTheNextTick)
{
    std::vector<int> log;
    Visited last(&service, true, 1, &log);
    Visited late(&service, false, 2, &log);
    late.SetInterval(10);
    last.SetInterval(10);
    // The last member attaches late during the tick; the walk has ended, so late is first called
    // on the next tick.
    last.onPeriodic = [&] { late.Attach(); };
    service.TickAll();
    EXPECT_EQ(log, (std::vector<int>{1}));
    last.onPeriodic = nullptr;
    service.TickAll();
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2}));
}

TEST_F(CPeriodicalServiceTest, StoppingTheNextArmedListenerSkipsIt)
{
    std::vector<int> log;
    Visited first(&service, true, 1, &log);
    Visited second(&service, true, 2, &log);
    Visited third(&service, true, 3, &log);
    for (Visited* v : {&first, &second, &third}) {
        v->SetInterval(10);
    }
    // Stopping second from first's callback skips it without even a visit.
    first.onPeriodic = [&] { second.Stop(); };
    service.TickAll();
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_EQ(second.visits, 0);
}

TEST(CPeriodicalServiceLifetimeTest, ListenerOutlivingItsServiceIsSafe)
{
    auto service = std::make_unique<CHMIPeriodicalService>();
    Probe probe(service.get(), true);
    // Destroying the service clears the listener's pointer to it; a later SetInterval only stores
    // the value.
    service.reset();
    EXPECT_EQ(probe.GetService(), nullptr);
    probe.SetInterval(100); // only stored
    EXPECT_DOUBLE_EQ(probe.GetInterval(), 100.0);
}

} // namespace
