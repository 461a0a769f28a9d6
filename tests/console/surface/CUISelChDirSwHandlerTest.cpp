/*
 * Tests for the direct switch handlers grouped in SUISelChDirSwitches: the EQ, HPF, talkback,
 * phantom, pad and solo-clear keys. Each test presses a handler with a key code, advances the
 * fixture's service by ticks and checks the live parameter store and the states recorded by the
 * LED manager. The fixture starts the selected channel, so the EQ and HPF switches have a channel
 * to follow. It registers its recording LED manager for the test's lifetime and clears the
 * registration in the destructor, so no later test writes into a destroyed recorder.
 */
#include "console/surface/CUISelChDirSwHandler.h"

#include "console/hmi/CHMILEDManager.h"
#include "console/surface/CUISelectedCh.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class DirSwTest : public testing::Test, public test::CSurfaceFixture {
protected:
    DirSwTest()
    {
        // This runs in the body, after leds, selected and switches are already constructed.
        SetCurrentLEDManager(&leds);
        selected.Start();
    }
    ~DirSwTest() override { SetCurrentLEDManager(nullptr); }

    // A press and a release after the given number of 10 ms ticks.
    void Press(CUIGlobalKeyHandler& handler, std::int32_t key, int ticks)
    {
        EXPECT_TRUE(handler.OnKeyDown(key));
        service.Tick(ticks);
        (void)handler.OnKeyUp(key);
        service.Tick();
    }

    test::CRecLeds leds;
    CUISelectedCh selected{&service};
    SUISelChDirSwitches switches{selected, &service};
};

// Selection requests apply on the next tick, so each Set and PutLive is followed by a Tick before
// the LED is checked.
TEST_F(DirSwTest, TheEqKeyTogglesTheSelectedChannelsEqAndLightsItsLed)
{
    const prm::Address eqCh2 = prm::MakeAddress(prm::kBlockCh, 1, 0, 54);
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 1));
    service.Tick();
    PutLive(eqCh2, 0);
    service.Tick();
    EXPECT_EQ(leds.states[18], CHMILEDManager::kOff);
    EXPECT_FALSE(switches.eq.OnKeyDown(1280));  // the HPF key is not its own
    EXPECT_TRUE(switches.eq.OnKeyDown(1281));
    EXPECT_EQ(live.Get(eqCh2), 1);
    EXPECT_TRUE(SubDisplayShown());
    service.Tick();
    EXPECT_EQ(leds.states[18], CHMILEDManager::kOn);

    // A user without access to the channel: taken, refused, unchanged.
    PutUser(user_rights::WithSub(user_rights::kChannelAccess, 1), 0);
    // The key is still reported as taken, but the refused write leaves the EQ value at 1.
    EXPECT_TRUE(switches.eq.OnKeyDown(1281));
    EXPECT_EQ(live.Get(eqCh2), 1);
}

// The test reads the starting value instead of assuming one, because the key toggles whatever
// value the selected CH 7 holds.
TEST_F(DirSwTest, TheHpfSwitchFollowsTheSelection)
{
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 6));
    service.Tick();
    const prm::Address hpf = prm::MakeAddress(prm::kBlockCh, 6, 0, 11);
    const std::int32_t before = live.Get(hpf);
    EXPECT_TRUE(switches.hpf.OnKeyDown(1280));
    EXPECT_NE(live.Get(hpf), before);
}

TEST_F(DirSwTest, TheTalkbackKeyLatchesOnAShortPressAndActsWhileHeld)
{
    // Latching depends on how long the key is held: short presses toggle the value, and a long
    // press holds it on only until release.
    constexpr prm::Address kTalkback = 0x05000004;
    Press(switches.talkback, 1282, 10);  // 100 ms: stays on
    EXPECT_EQ(live.Get(kTalkback), 1);
    EXPECT_EQ(leds.states[20], CHMILEDManager::kOn);
    Press(switches.talkback, 1282, 5);  // a press while on switches off
    EXPECT_EQ(live.Get(kTalkback), 0);
    Press(switches.talkback, 1282, 30);  // 300 ms: off on release
    EXPECT_EQ(live.Get(kTalkback), 0);
    EXPECT_EQ(leds.states[20], CHMILEDManager::kOff);
}

TEST_F(DirSwTest, PhantomAndPadFollowThePatchedInputPort)
{
    // No port patched: unbound, LEDs off.
    EXPECT_FALSE(switches.phantom.GetOfstAddr().IsValid());
    EXPECT_EQ(leds.states[21], CHMILEDManager::kOff);
    EXPECT_EQ(leds.states[22], CHMILEDManager::kOff);

    PutLive(prm::MakeAddress(prm::kBlockInPort, 2, 0, 0), 1);  // port 2 is a kind-1 board
    PutLive(prm::MakeAddress(prm::kBlockInPatch, 0, 0, 0), 2);  // CH 1 from port 2
    service.Tick();
    // With a kind-1 board on port 2, phantom binds to parameter 3 of that port and pad to
    // parameter 2.
    EXPECT_EQ(switches.phantom.GetAddress(), prm::MakeAddress(prm::kBlockInPort, 2, 0, 3));
    EXPECT_EQ(switches.pad.GetAddress(), prm::MakeAddress(prm::kBlockInPort, 2, 0, 2));
    EXPECT_TRUE(switches.phantom.OnKeyDown(1283));
    EXPECT_EQ(live.Get(prm::MakeAddress(prm::kBlockInPort, 2, 0, 3)), 1);
    service.Tick();
    EXPECT_EQ(leds.states[21], CHMILEDManager::kOn);

    PutLive(prm::MakeAddress(prm::kBlockInPort, 2, 0, 0), 3);  // a kind-3 board: parameters 13 and 12
    service.Tick();
    EXPECT_EQ(switches.phantom.GetAddress(), prm::MakeAddress(prm::kBlockInPort, 2, 0, 13));
    EXPECT_EQ(switches.pad.GetAddress(), prm::MakeAddress(prm::kBlockInPort, 2, 0, 12));
}

TEST_F(DirSwTest, SoloClearIsAlwaysTakenAndBlinksWhileASoloLayerIsActive)
{
    // The key is taken even with no solo active, and its LED stays off until the watched parameter
    // is set.
    EXPECT_TRUE(switches.soloClear.OnKeyDown(1925));
    EXPECT_EQ(leds.states[73], CHMILEDManager::kOff);
    PutLive(0x09000003, 1);
    service.Tick();
    EXPECT_EQ(leds.states[73], CHMILEDManager::kBlink);
}

} // namespace
