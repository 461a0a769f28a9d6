/*
 * Tests for the engineer's-monitor manager. Once the selection moves to a port-1 unit, the manager
 * copies that unit's parameters from the remote store into monitor unit B-2 in the local store and
 * sends B-2 one image. After that, a set of parameter pairs copies each later change between the
 * two units on ticks, once per change. Online, each selection change is also written to the
 * console as a system value. The fixture reports B-2, B-6 and A-6, and StartWithMonitor fixes the
 * order: select A-9, create the manager, set the monitor, clear sends, then select.
 */
#include "console/kp9/CZKT09EngMonPrmManager.h"
#include "tests/console/kp9/KP9TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace zkt09;
using test::CKp9Fixture;
using Bulk = test::SRecordedSends::SBulk;

namespace {

// Puts a parameter address on a given port and unit.
prm::Address At(int port, int unit, prm::Address address) { return address | UnitOffset(port, unit); }
constexpr prm::Address kSourcePan3 = 0x08000000 | 3 << 13 | 15;
constexpr prm::Address kSourcePan4 = 0x08000000 | 4 << 13 | 15;
constexpr prm::Address kSourceP1 = 0x08000000 | 3 << 13 | 1;
constexpr prm::Address kGroupSolo = 0x30000000 | 1 << 13 | 1;
constexpr prm::Address kGroupChar3 = 0x30000000 | 1 << 13 | 3 << 7;
constexpr prm::Address kMixOnly = 0x50000007;

class CZKT09EngMonTest : public testing::Test, public CKp9Fixture {
protected:
    CZKT09EngMonTest()
    {
        Report(1, {2, 6});
        Report(0, {6});
    }
    CPrmRW& Store() { return GetCurZKT09PrmRW(); }
    CRemoteZKT09PrmRW& Remote() { return Model().Remote(); }
    // The manager (on A-9) with monitor B-2, then the given selection.
    void StartWithMonitor(int port, int unit)
    {
        // Selecting A-9 first makes the later selection a change the manager sees; a manager
        // created after the selection copies nothing.
        ASSERT_TRUE(Model().Server().SetPortAndUnit(0, 9));
        manager = std::make_unique<CZKT09EngMonPrmManager>(&Model().Server());
        SetMonitor(2);
        sends.Clear();
        ASSERT_TRUE(Model().Server().SetPortAndUnit(port, unit));
    }

    std::unique_ptr<CZKT09EngMonPrmManager> manager;
};

TEST_F(CZKT09EngMonTest, SelectingAUnitCopiesItsListIntoTheMonitor)
{
    ASSERT_TRUE(Remote().SetClamped(At(1, 6, kSourcePan3), 10));
    ASSERT_TRUE(Remote().SetClamped(At(1, 2, kSourceP1), 1));
    ASSERT_TRUE(Remote().SetClamped(At(1, 6, kGroupSolo), 1));
    StartWithMonitor(1, 6);
    // 1017 parameter pairs are watched between the selected unit and the monitor.
    EXPECT_EQ(manager->GetPairCount(), 1017);
    // Source parameters are copied to the monitor, but the group solo value is not.
    EXPECT_EQ(Store().Get(At(1, 2, kSourcePan3)), 10);
    EXPECT_EQ(Store().Get(At(1, 2, kSourceP1)), 1);
    EXPECT_EQ(Store().Get(At(1, 2, kGroupSolo)), 0);
    // The first copy goes out as one image bulk to B-2; no single values are sent, even after
    // ticks.
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{{1, 2, 4, 0, -1}}));
    EXPECT_TRUE(sends.values.empty());
    service.Tick(3);
    EXPECT_TRUE(sends.values.empty());

    // Afterwards each change on either unit is copied to the other, once.
    ASSERT_TRUE(Remote().SetClamped(At(1, 6, kSourcePan4), 20));
    // One tick is enough to copy a remote change on B-6 to B-2 and send it as one value.
    service.Tick();
    EXPECT_EQ(Store().Get(At(1, 2, kSourcePan4)), 20);
    EXPECT_EQ(sends.values, (std::vector<std::pair<prm::Address, std::int32_t>>{{At(1, 2, kSourcePan4), 20}}));
    // A change made on the monitor goes the other way, back to B-6.
    ASSERT_TRUE(Store().SetClamped(At(1, 2, kSourcePan3), 90));
    service.Tick(3);
    EXPECT_EQ(Store().Get(At(1, 6, kSourcePan3)), 90);
    EXPECT_EQ(sends.values.size(), 3u);

    // The pairs watch element 0 of a name only.
    ASSERT_TRUE(Remote().SetClamped(At(1, 6, kGroupChar3), 'Q'));
    service.Tick(2);
    EXPECT_NE(Store().Get(At(1, 2, kGroupChar3)), 'Q');
}

TEST_F(CZKT09EngMonTest, AnOlderUnitClearsTheMonitorsParameter7)
{
    // Writes an older version into B-6's image in host byte order before the selection.
    std::uint8_t* image = Model().Current().GetUnitImage(1, 6);
    const std::uint16_t older = 0x1002;
    std::memcpy(image + kSystemVersion, &older, 2);
    ASSERT_EQ(Store().Get(At(1, 2, kMixOnly)), 1);
    StartWithMonitor(1, 6);
    // With the older version, the monitor's parameter 7 is cleared to 0 while B-6 keeps 1, and
    // that difference is never sent.
    EXPECT_EQ(Store().Get(At(1, 2, kMixOnly)), 0);
    service.Tick(2);
    EXPECT_EQ(Store().Get(At(1, 6, kMixOnly)), 1);
    EXPECT_TRUE(sends.values.empty());
}

TEST_F(CZKT09EngMonTest, AnotherPortCopiesNothing)
{
    StartWithMonitor(0, 6);
    EXPECT_TRUE(sends.bulks.empty());
    ASSERT_TRUE(Remote().SetClamped(At(0, 6, kSourcePan4), 33));
    ASSERT_TRUE(Store().SetClamped(At(1, 2, kSourcePan3), 44));
    service.Tick(2);
    // Both stay at 64, so neither change crossed between A-6 and the monitor.
    EXPECT_EQ(Store().Get(At(1, 2, kSourcePan4)), 64);
    EXPECT_EQ(Store().Get(At(0, 6, kSourcePan3)), 64);
}

TEST_F(CZKT09EngMonTest, NoMonitorNoPairCopies)
{
    StartWithMonitor(1, 6);
    // The monitor is cleared after the first copy, which also stops the pairs.
    SetMonitor(-1);
    sends.Clear();
    ASSERT_TRUE(Remote().SetClamped(At(1, 6, kSourcePan4), 21));
    service.Tick(2);
    EXPECT_EQ(Store().Get(At(1, 2, kSourcePan4)), 64);
    EXPECT_TRUE(sends.values.empty());
}

TEST_F(CZKT09EngMonTest, NothingIsCopiedBeforeTheFirstChange)
{
    SetMonitor(2);
    ASSERT_TRUE(Model().Server().SetPortAndUnit(1, 6));
    manager = std::make_unique<CZKT09EngMonPrmManager>(&Model().Server());
    sends.Clear();
    ASSERT_TRUE(Remote().SetClamped(At(1, 6, kSourcePan4), 22));
    service.Tick(2);
    EXPECT_EQ(Store().Get(At(1, 2, kSourcePan4)), 64);
    EXPECT_TRUE(sends.values.empty());
    EXPECT_TRUE(sends.bulks.empty());
}

TEST_F(CZKT09EngMonTest, OnlineTheConsoleIsToldTheSelection)
{
    manager = std::make_unique<CZKT09EngMonPrmManager>(&Model().Server());
    SetMonitor(2);
    SetOnline(true);
    sys.writes.clear();
    sends.Clear();
    ASSERT_TRUE(Model().Server().SetPortAndUnit(0, 4));
    // Each selection change is written to 0x1700003B as port in the high byte and unit in the low
    // byte: 0x0004 for A-4, 0x0104 for B-4.
    ASSERT_TRUE(Model().Server().SetPortAndUnit(1, 4));
    ASSERT_EQ(sys.writes.size(), 2u);
    EXPECT_EQ(sys.writes[0].address, 0x1700003Bu);
    EXPECT_EQ(sys.writes[0].value, 0x0004);
    EXPECT_EQ(sys.writes[1].value, 0x0104);
    EXPECT_EQ(sys.writes[1].flags & kPrmFlagForward, kPrmFlagForward);
    // Online there is no image copy, and the mirrored unit key stays 0x106 (B-6) in the same
    // port/unit layout.
    EXPECT_TRUE(sends.bulks.empty());
    EXPECT_EQ(manager->GetMirroredUnit().GetKey(), 0x106);
}

TEST_F(CZKT09EngMonTest, ReevaluationOnlyOnANonZeroValue)
{
    StartWithMonitor(1, 6);
    sends.Clear();
    // A non-zero write to 0x1700003A makes the manager evaluate the selection again.
    ASSERT_TRUE(SetPrmWithFlags(sys, 0x1700003A, 1, 8));
    service.Tick();
    // The selection did not move: nothing to copy again.
    EXPECT_TRUE(sends.bulks.empty());
    EXPECT_EQ(manager->GetMirroredUnit().GetKey(), 0x106);
    EXPECT_EQ(manager->GetMonitorUnit().GetKey(), 0x102);
}

} // namespace
