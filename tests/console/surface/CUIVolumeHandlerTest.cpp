/*
 * Tests the volume handlers that the fixture builds into a table, with talkback gain first and
 * monitor level second. Each handler turns a 0–127 knob position into a value with KnobToValue.
 * OnKnob writes that value into the live scene store. The monitor handler also watches a system
 * lock parameter. While the lock is set, it keeps the knob's value aside, and it writes that value
 * once the lock is cleared.
 */
#include "console/surface/CUIVolumeHandler.h"

#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class VolumeHandlerTest : public testing::Test, public test::CSurfaceFixture {
protected:
    // The table is filled before each test body runs, so table[0] and table[1] always exist.
    VolumeHandlerTest() { BuildVolumeHandlers(table); }

    // The notifiers flush: listeners hear of the marked changes.
    void Flush()
    {
        // Three ticks let the notifiers deliver changes marked by a system write. The lock tests
        // rely on this before they read the result.
        for (int i = 0; i < 3; ++i) {
            service.Tick();
        }
    }

    VolumeHandlerTable table;
};

TEST_F(VolumeHandlerTest, TheTableHoldsTalkbackThenMonitor)
{
    ASSERT_NE(dynamic_cast<CUIVolumeHandlerTalkbackGain*>(table[0].get()), nullptr);
    ASSERT_NE(dynamic_cast<CUIVolumeHandlerMonitorLevel*>(table[1].get()), nullptr);
    // A bare handler has no control, refuses the knob and passes the position through unchanged.
    CUIVolumeHandler none;
    EXPECT_EQ(none.GetControl(), nullptr);
    EXPECT_FALSE(none.OnKnob(64));
    EXPECT_EQ(none.KnobToValue(64), 64);
}

TEST_F(VolumeHandlerTest, TalkbackKnobPositionsAndTheirGain)
{
    // Talkback gain rises by one for every two positions from 10 upward: 10 gives 1 and 12 gives
    // 2. It reaches 55 at 118 and stays there through 127.
    const std::pair<int, std::int32_t> cases[] = {
        {0, 0}, {9, 0}, {10, 1}, {11, 1}, {12, 2}, {117, 54}, {118, 55}, {127, 55},
    };
    for (const auto& [position, gain] : cases) {
        SCOPED_TRACE(position);
        EXPECT_EQ(table[0]->KnobToValue(position), gain);
        EXPECT_TRUE(table[0]->OnKnob(position));
        EXPECT_EQ(live.Get(CUIVolumeHandlerTalkbackGain::kAddress), gain);
    }
}

TEST_F(VolumeHandlerTest, MonitorKnobPositionsAndTheirLevel)
{
    const std::pair<int, std::int32_t> cases[] = {
        {0, -32768}, {1, -800}, {57, -113}, {112, -2}, {113, 0}, {127, 100}, {128 + 113, 0},
    };
    for (const auto& [position, level] : cases) {
        SCOPED_TRACE(position);
        EXPECT_EQ(table[1]->KnobToValue(position), level);
    }
    ASSERT_TRUE(table[1]->OnKnob(113));
    EXPECT_EQ(live.Get(CUIVolumeHandlerMonitorLevel::kAddress), 0);
    ASSERT_TRUE(table[1]->OnKnob(127));
    EXPECT_EQ(live.Get(CUIVolumeHandlerMonitorLevel::kAddress), 100);
    ASSERT_TRUE(table[1]->OnKnob(0));
    EXPECT_EQ(live.Get(CUIVolumeHandlerMonitorLevel::kAddress), -32768);
}

TEST_F(VolumeHandlerTest, TheMonitorLockHoldsTheKnobUntilReleased)
{
    ASSERT_TRUE(table[1]->OnKnob(113));
    // Locking after the knob set 0 means the later move to 127 is accepted but only held. Live
    // stays at 0 until the lock is cleared and flushed.
    PutSysAddress(CUIVolumeHandlerMonitorLevel::kLockAddress, 1);
    Flush();
    ASSERT_TRUE(table[1]->OnKnob(127));
    EXPECT_EQ(live.Get(CUIVolumeHandlerMonitorLevel::kAddress), 0);
    auto* monitor = static_cast<CUIVolumeHandlerMonitorLevel*>(table[1].get());
    EXPECT_EQ(monitor->GetHeld(), 100);
    PutSysAddress(CUIVolumeHandlerMonitorLevel::kLockAddress, 0);
    Flush();
    EXPECT_EQ(live.Get(CUIVolumeHandlerMonitorLevel::kAddress), 100);
}

TEST_F(VolumeHandlerTest, TheGeneralConversionSpansTheParameterRange)
{
    CUIVolumeHandlerCtrlPrm plain(CUIVolumeHandlerTalkbackGain::kAddress);
    EXPECT_EQ(plain.KnobToValue(0), 0);
    EXPECT_EQ(plain.KnobToValue(127), 55);
    // This is a plain linear scale onto 0..55. Position 64 gives 64 * 55 / 127 = 3520 / 127, which
    // truncates to 27.
    EXPECT_EQ(plain.KnobToValue(64), 64 * 55 / 127);
    EXPECT_EQ(plain.GetControl(), &plain);
}

} // namespace
