/*
 * Drives CLEDBlinkServer through an LHMIPeriodicalService fed by a fake clock: each RunMs step
 * advances the clock 10 ms and then fires the service's timer. The tests check the 400 ms phase
 * toggle, listener order, overshoot carried into the next period, keys that join between toggles,
 * a key that destroys itself while being told, and joining the global server.
 */
#include "app/CLEDBlinkServer.h"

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
        // ms is walked in 10 ms steps, so a value that is not a multiple of 10 rounds up: RunMs(5)
        // still advances 10 ms.
        for (int t = 0; t < ms; t += 10) {
            mClock.Advance(10);
            mService.OnTimer(nullptr);
        }
    }

    // Declaration order matters: the service is built from mClock and the server from mService, so
    // each must exist before the next.
    platform::FakeClock mClock{1000};
    LHMIPeriodicalService mService{mClock};
    CLEDBlinkServer mServer{mService};

    void SetUp() override { mService.OnTimer(nullptr); } // the first tick only takes the time
};

// Logs its id on each blink, so the log shows both how many toggles reached it and the order
// listeners were called in.
struct CountingKey : CLEDBlinkListener {
    CountingKey(CLEDBlinkServer& s, std::vector<int>& log, int id) : CLEDBlinkListener(s), log(log), id(id) {}
    void OnBlink() override { log.push_back(id); }
    std::vector<int>& log;
    int id;
};

TEST_F(BlinkTest, PhaseTogglesEvery400MsAndListenersHearEachToggleInOrder)
{
    std::vector<int> log;
    CountingKey a(mServer, log, 1);
    CountingKey b(mServer, log, 2);
    EXPECT_EQ(mServer.GetPhase(), 0);
    // 390 ms is one step short of the 400 ms period, so no toggle yet.
    RunMs(390);
    EXPECT_EQ(mServer.GetPhase(), 0);
    EXPECT_TRUE(log.empty());
    RunMs(10);
    EXPECT_EQ(mServer.GetPhase(), 1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    RunMs(400);
    EXPECT_EQ(mServer.GetPhase(), 0);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(BlinkTest, OvershootIsCarriedIntoTheNextPeriod)
{
    std::vector<int> log;
    CountingKey a(mServer, log, 1);
    // One late tick of 450 ms toggles once; the next toggle comes 350 ms later.
    mClock.Advance(450);
    mService.OnTimer(nullptr);
    EXPECT_EQ(log.size(), 1u);
    RunMs(340);
    EXPECT_EQ(log.size(), 1u);
    RunMs(10);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(BlinkTest, AKeyThatStartsBetweenTogglesReadsTheCurrentPhaseAndFollowsTheNext)
{
    RunMs(400);
    ASSERT_EQ(mServer.GetPhase(), 1);
    std::vector<int> log;
    RunMs(200);
    CountingKey late(mServer, log, 7);
    EXPECT_EQ(mServer.GetPhase(), 1);
    RunMs(200);
    EXPECT_EQ(mServer.GetPhase(), 0);
    EXPECT_EQ(log, (std::vector<int>{7}));
}

// A key that destroys itself while being told (a strip rebuild).
struct SelfDestroyingKey : CLEDBlinkListener {
    // Keeps a reference to the unique_ptr that owns it so OnBlink can reset it while the server is
    // still walking its listeners.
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
    CountingKey first(mServer, log, 1);
    std::unique_ptr<SelfDestroyingKey> doomed;
    // Assigned after construction, so the key's reference is the same unique_ptr that then holds
    // it.
    doomed = std::make_unique<SelfDestroyingKey>(mServer, doomed);
    CountingKey last(mServer, log, 3);
    RunMs(400);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    // Only first and last remain registered once the doomed key is gone.
    EXPECT_EQ(mServer.ListenerCount(), 2);
    RunMs(400);
    EXPECT_EQ(log, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(BlinkTest, ListenersJoinTheGlobalServerAndLeaveWhenDestroyed)
{
    ASSERT_EQ(CLEDBlinkServer::Get(), &mServer);
    {
        // A listener built without a server joins the one CLEDBlinkServer::Get() returns, which
        // the assert above shows is mServer.
        CLEDBlinkListener l;
        EXPECT_EQ(mServer.ListenerCount(), 1);
    }
    EXPECT_EQ(mServer.ListenerCount(), 0);
}

} // namespace
