/*
 * Tests the blink server, which flips a 0/1 phase every 400 ms of a fake clock and calls each
 * registered listener's OnBlink in registration order. RunMs drives time by advancing the clock
 * and ticking the periodic service, which in turn moves the server. The cases cover overshoot
 * being carried into the next period, listeners that join mid-period, a listener destroying itself
 * during the walk, and default-constructed listeners joining the global server.
 */
#include "app/panel/CLEDBlinkServer.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class BlinkTest : public ::testing::Test {
protected:
    // Advances the fake clock by 10 ms steps, ticking the service each time,
    // as the main frame's timer does.
    void RunMs(int ms)
    {
        // Each step adds 10 ms, so a call with a count that is not a multiple of 10 still runs
        // whole steps: RunMs(395) would run 40 ticks, or 400 ms.
        for (int t = 0; t < ms; t += 10) {
            m_clock.Advance(10);
            m_service.OnTimer(nullptr);
        }
    }

    // The clock starts at 1000 ms rather than zero, so the first tick in SetUp records a nonzero
    // base time.
    platform::FakeClock m_clock{1000};
    LHMIPeriodicalService m_service{m_clock};
    CLEDBlinkServer m_server{m_service};

    void SetUp() override { m_service.OnTimer(nullptr); } // the first tick only takes the time
};

struct CountingKey : CLEDBlinkListener {
    CountingKey(CLEDBlinkServer& s, std::vector<int>& log, int id) : CLEDBlinkListener(s), log(log), id(id) {}
    void OnBlink() override { log.push_back(id); }
    std::vector<int>& log;
    int id;
};

TEST_F(BlinkTest, PhaseTogglesEvery400MsAndListenersHearEachToggleInOrder)
{
    std::vector<int> log;
    CountingKey a(m_server, log, 1);
    CountingKey b(m_server, log, 2);
    EXPECT_EQ(m_server.GetPhase(), 0);
    // 39 ticks bring 390 ms, one step short of the 400 ms period, so the phase is still 0 and
    // nobody has been told.
    RunMs(390);
    EXPECT_EQ(m_server.GetPhase(), 0);
    EXPECT_TRUE(log.empty());
    RunMs(10);
    EXPECT_EQ(m_server.GetPhase(), 1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    RunMs(400);
    EXPECT_EQ(m_server.GetPhase(), 0);
    // Two listeners times two toggles gives four entries: 1, 2, 1, 2.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(BlinkTest, OvershootIsCarriedIntoTheNextPeriod)
{
    std::vector<int> log;
    CountingKey a(m_server, log, 1);
    // One late tick of 450 ms toggles once; the next toggle comes 350 ms later.
    m_clock.Advance(450);
    m_service.OnTimer(nullptr);
    EXPECT_EQ(log.size(), 1u);
    // The first 400 ms of the 450 ms step toggle, and the 50 ms left over count toward the next
    // period, so 340 ms more reaches 390 and the 10 ms after that reaches 400.
    RunMs(340);
    EXPECT_EQ(log.size(), 1u);
    RunMs(10);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(BlinkTest, AKeyThatStartsBetweenTogglesReadsTheCurrentPhaseAndFollowsTheNext)
{
    RunMs(400);
    ASSERT_EQ(m_server.GetPhase(), 1);
    std::vector<int> log;
    RunMs(200);
    // The key is made 200 ms into a phase-1 period, so it is not called until the next toggle 200
    // ms later.
    CountingKey late(m_server, log, 7);
    EXPECT_EQ(m_server.GetPhase(), 1);
    RunMs(200);
    EXPECT_EQ(m_server.GetPhase(), 0);
    EXPECT_EQ(log, (std::vector<int>{7}));
}

// A key that destroys itself while being told (a strip rebuild).
struct SelfDestroyingKey : CLEDBlinkListener {
    SelfDestroyingKey(CLEDBlinkServer& s, std::unique_ptr<SelfDestroyingKey>& owner)
        : CLEDBlinkListener(s), owner(owner)
    {
    }
    void OnBlink() override { owner.reset(); }
    std::unique_ptr<SelfDestroyingKey>& owner;
};

TEST_F(BlinkTest, DestroyingAKeyInsideItsOwnBlinkKeepsTheWalkGoing)
{
    std::vector<int> log;
    CountingKey first(m_server, log, 1);
    std::unique_ptr<SelfDestroyingKey> doomed;
    // The object keeps a reference to the very pointer that owns it, so resetting that pointer
    // inside OnBlink destroys the listener while the server is still walking its list.
    doomed = std::make_unique<SelfDestroyingKey>(m_server, doomed);
    CountingKey last(m_server, log, 3);
    RunMs(400);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    // Only the two counting keys remain registered after the self-destroying one is gone.
    EXPECT_EQ(m_server.ListenerCount(), 2);
    RunMs(400);
    EXPECT_EQ(log, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(BlinkTest, ListenersJoinTheGlobalServerAndLeaveWhenDestroyed)
{
    ASSERT_EQ(CLEDBlinkServer::Get(), &m_server);
    {
        // A listener built with no server argument registers with the server that Get returns.
        CLEDBlinkListener l;
        EXPECT_EQ(m_server.ListenerCount(), 1);
    }
    EXPECT_EQ(m_server.ListenerCount(), 0);
}

} // namespace
