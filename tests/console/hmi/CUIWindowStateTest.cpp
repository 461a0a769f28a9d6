/*
 * Tests window-state notification and the bit-map control. The fixture builds an LCD window whose
 * child is a state holder tied to the fixture's server, and a uni window built from that layout
 * notifies every listener registered with the server when it opens and when it closes. Listeners
 * register with a server when constructed, and their server pointer is cleared when that server
 * goes.
 */
#include "console/hmi/CUIWindowState.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CUICtrlVarBitMap.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CCountingStateListener : public CUIWindowStateListener {
public:
    using CUIWindowStateListener::CUIWindowStateListener;
    int told = 0;
    void OnWindowStateChanged() override { ++told; }
};

class WindowStateTest : public test::CLCDTest {
protected:
    WindowStateTest()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindow>(std::int16_t{1}, std::int16_t{46}, std::int16_t{200}, std::int16_t{100}, nullptr,
                          static_cast<const SHMIDrawScript*>(nullptr))
            .Children()
            .Add<CUIWindowStateHolder>(&server)
            .End()
            .End();
        b.BuildInto(layout);
    }

    CUIWindowStateServer server;
    // Declared after server, so the layout is destroyed before the server it refers to.
    CHMILayout layout;
};

TEST_F(WindowStateTest, OpeningAndClosingTellTheListeners)
{
    CCountingStateListener first(&server);
    CCountingStateListener second(&server);
    CLCDUniWindowWithState uni(&layout, server);
    ASSERT_TRUE(uni.Open(nullptr, 0));
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
    ASSERT_TRUE(uni.Close());
    // The close notice arrives only after ticks, so two are run before counting.
    Ticks(2);
    EXPECT_EQ(first.told, 2);
    EXPECT_EQ(second.told, 2);
}

TEST_F(WindowStateTest, ListenerOutlivingItsServerIsLeftAlone)
{
    auto other = std::make_unique<CUIWindowStateServer>();
    CCountingStateListener listener(other.get());
    EXPECT_EQ(other->GetListeners().Count(), 1);
    other.reset();
    // Destroying the server clears the listener's pointer to it.
    EXPECT_EQ(listener.GetServer(), nullptr);
}

TEST_F(WindowStateTest, BitMapControlReadsAndWritesItsBit)
{
    std::uint8_t bits[2]{0x00, 0x00};
    CHMILayoutBuilder b;
    // The record ties the control to bits at bit index 9, which is bit 1 of bits[1], as the 0x02
    // check shows.
    CUICtrlVarBitMap::WriteRecord(b, bits, 9, 16);
    CHMILayout record;
    b.BuildInto(record);
    CHMIPaneStream stream(&record);
    CUICtrlVarBitMap control(stream, nullptr);
    std::int32_t minimum = -1;
    std::int32_t maximum = -1;
    // A single bit gives a range of 0 to 1.
    control.GetRange(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 1);
    control.SetRaw(1);
    EXPECT_EQ(bits[1], 0x02);
    EXPECT_EQ(control.GetRaw(), 1);
}

} // namespace
