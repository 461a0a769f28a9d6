/*
 * Checks how level meter listeners bind to meter slots. An optional offset shifts the slot and
 * rebinds at once. Slots outside the manager's table bind nothing. An offset command read from a
 * layout record attaches its offset to the listener constructed last.
 */
#include "console/meter/CLevelMeterListener.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "MeterTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::CMeterProbe;

class LevelMeterListenerTest : public testing::Test, public test::CMeterFixture {};

TEST_F(LevelMeterListenerTest, OffsetMovesTheListenerAtOnce)
{
    SLvMeterOfst odd;
    CMeterProbe probe(50);
    probe.SetOffset(&odd);
    EXPECT_EQ(probe.GetMeter(), &Meter(50));
    odd.Set(1);
    EXPECT_EQ(probe.GetMeter(), &Meter(51));
    // Moving away releases the old meter, so slot 50 loses its only listener and becomes inactive.
    EXPECT_FALSE(Meter(50).IsActive());
    EXPECT_TRUE(Meter(51).IsActive());
    odd.Set(0);
    EXPECT_EQ(probe.GetMeter(), &Meter(50));
}

TEST_F(LevelMeterListenerTest, SlotsOutsideTheTableBindNothing)
{
    CMeterProbe probe(422);
    // 422 plus one is 423, which is past the table, so no meter is bound. Dropping the offset
    // rebinds slot 422.
    probe.SetOffset(&GetMeterOffsetOne());
    EXPECT_EQ(probe.GetSlot(), 423);
    EXPECT_EQ(probe.GetMeter(), nullptr);
    probe.SetOffset(nullptr);
    EXPECT_EQ(probe.GetMeter(), &Meter(422));
    // Slot 0 has no meter either.
    probe.SetMeterIndex(0);
    EXPECT_EQ(probe.GetMeter(), nullptr);
}

TEST_F(LevelMeterListenerTest, PanelBindingFollowsWithoutShowing)
{
    CLevelMeterListenerP panel(3);
    // A panel listener binds to the meter but neither displays nor activates it.
    panel.SetMeterIndex(21);
    EXPECT_EQ(panel.GetMeter(), &Meter(21));
    EXPECT_FALSE(Meter(21).IsDisplayed());
    EXPECT_FALSE(Meter(21).IsActive());
    EXPECT_EQ(panel.GetStrip(), 3);
}

TEST_F(LevelMeterListenerTest, OffsetCommandReachesOnlyALiveListener)
{
    SLvMeterOfst offset;
    offset.Set(1);
    CHMILayoutBuilder b;
    AttachMeterOffsetCmd::WriteRecord(b, &offset);
    CHMILayout record;
    b.BuildInto(record);
    {
        CMeterProbe probe(60);
        CHMIPaneStream stream(&record);
        // The command creates no pane. It attaches the offset to the live probe, which moves the
        // probe from slot 60 to 61.
        EXPECT_EQ(AttachMeterOffsetCmd::Create(stream, nullptr), nullptr);
        EXPECT_EQ(probe.GetOffset(), &offset);
        EXPECT_EQ(probe.GetMeter(), &Meter(61));
    }
    // The listener constructed last is gone: the command does nothing.
    EXPECT_EQ(CLevelMeterListener::GetLastConstructed(), nullptr);
    CHMIPaneStream stream(&record);
    EXPECT_EQ(AttachMeterOffsetCmd::Create(stream, nullptr), nullptr);
    // With no listener left to attach to, nothing watches the offset.
    EXPECT_EQ(offset.watchers.Count(), 0);
}

TEST_F(LevelMeterListenerTest, DeleteAllLeavesBoundListenersHarmless)
{
    CMeterProbe probe(30);
    // The probe still exists after DeleteAll, so DeleteAll must unbind it. Build then recreates
    // the table while the probe is alive.
    manager.DeleteAll();
    EXPECT_EQ(probe.GetMeter(), nullptr);
    EXPECT_EQ(manager.GetMeter(30), nullptr);
    manager.Build();
}

} // namespace
