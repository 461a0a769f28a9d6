/*
 * Tests for the KP-9 target server that holds the current port, unit, source and group, the
 * per-port view of units (CTargetZKT09List), and the per-unit synchronisers that store unit
 * images. Each test runs on CKp9Fixture: Report fills a port's unit list, SetMonitor names the
 * port-1 unit that is hidden, `sends` records what would go out, and `service.Tick` advances
 * timers. Listeners are attached to the server to count or record each notification it fires.
 */
#include "console/kp9/CTargetZKT09.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/stage/CZiraVirtualSplitUnitManager.h"
#include "tests/console/kp9/KP9TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace zkt09;
using test::CKp9Fixture;

namespace {

// Each override bumps its own counter, so a test can check how many notifications each setter
// fired.
class CCountingTargetListener : public CTargetZKT09Listener {
public:
    using CTargetZKT09Listener::CTargetZKT09Listener;
    int targets = 0;
    int sources = 0;
    int groups = 0;
    void OnTargetChanged() override { ++targets; }
    void OnSourceChanged() override { ++sources; }
    void OnGroupChanged() override { ++groups; }
};

// Keeps every indicator in arrival order, so one vector comparison checks both the values and how
// often the callback ran.
class CRecordingIndicator : public CZKT09IndicatorListener {
public:
    using CZKT09IndicatorListener::CZKT09IndicatorListener;
    std::vector<std::tuple<int, int, std::int32_t>> seen;
    void OnIndicator(int port, int unit, std::int32_t value) override { seen.emplace_back(port, unit, value); }
};

class CTargetZKT09Test : public testing::Test, public CKp9Fixture {
protected:
    CTargetZKT09Server& Server() { return Model().Server(); }
    // Dereferences the port's unit info without a check, so it is only used for ports the fixture
    // has built.
    CZiraSplitUnitInfoZKT09& ListOf(int port) { return *Model().Port(port); }
};

TEST_F(CTargetZKT09Test, SelectionRulesAndNotifications)
{
    // Start state: port 1 with no unit, source or group selected (-1).
    EXPECT_EQ(Server().GetPort(), 1);
    EXPECT_EQ(Server().GetUnit(), -1);
    EXPECT_EQ(Server().GetSource(), -1);
    EXPECT_EQ(Server().GetGroup(), -1);
    CCountingTargetListener listener(&Server());
    // Both ends are refused, -1 below and 128 above, and neither refusal notifies.
    EXPECT_FALSE(Server().SetUnit(-1));
    EXPECT_FALSE(Server().SetUnit(128));
    EXPECT_EQ(listener.targets, 0);
    // A refused port leaves both the port and the unit as they were.
    EXPECT_FALSE(Server().SetPortAndUnit(2, 5));
    EXPECT_EQ(Server().GetPort(), 1);
    EXPECT_EQ(Server().GetUnit(), -1);
    EXPECT_EQ(listener.targets, 0);
    // SetPortAndUnit reports success and notifies even when nothing changes, while SetUnit with
    // the same unit returns false and stays silent.
    EXPECT_TRUE(Server().SetPortAndUnit(0, 7));
    EXPECT_TRUE(Server().SetPortAndUnit(0, 7));
    EXPECT_EQ(listener.targets, 2);
    EXPECT_FALSE(Server().SetUnit(7));
    EXPECT_EQ(listener.targets, 2);
    // A repeated source and an out-of-range source (40) or group (16) are refused, so only the
    // first set of each is notified.
    EXPECT_TRUE(Server().SetSource(39));
    EXPECT_FALSE(Server().SetSource(39));
    EXPECT_FALSE(Server().SetSource(40));
    EXPECT_TRUE(Server().SetGroup(15));
    EXPECT_FALSE(Server().SetGroup(16));
    EXPECT_EQ(listener.sources, 1);
    EXPECT_EQ(listener.groups, 1);

    CTargetZKT09 copy;
    // The copy takes port, unit and source, so its address helpers build addresses for unit 7.
    copy.CopyFrom(Server());
    EXPECT_EQ(copy.GetPort(), 0);
    EXPECT_EQ(copy.GetUnit(), 7);
    EXPECT_EQ(copy.GetSource(), 39);
    // Worked value: 0x08000000 | 7<<20 (0x700000) | 3<<13 (0x6000) | 15 gives 0x0870600F; the unit
    // sits at bit 20 and the first argument at bit 13.
    EXPECT_EQ(copy.MakeSourcePrmAddress(3, 15, 0), 0x08000000u | 7 << 20 | 3 << 13 | 15);
    // Here the third argument goes in at bit 7, so 4 adds 0x200.
    EXPECT_EQ(copy.MakeGroupPrmAddress(2, 0, 4), 0x30000000u | 7 << 20 | 2 << 13 | 4 << 7);
    EXPECT_EQ(copy.MakeSourceAssignAddress(9, 0, 0), 0x38000000u | 7 << 20 | 9 << 13);
    // The unit parameter index goes into the low bits unshifted: 4 gives 0x50700004.
    EXPECT_EQ(copy.MakeUnitPrmAddress(4, 0), 0x50000004u | 7 << 20);
    // SendIndicator writes one value straight out; it does not go through the server's listeners.
    copy.SendIndicator(1);
    ASSERT_EQ(sends.values.size(), 1u);
    EXPECT_EQ(sends.values[0], std::make_pair(prm::Address{0x58000004u | 7 << 20}, 1));

    CRecordingIndicator indicator(&Server());
    // PostIndicator hands port, unit and value to each registered indicator listener unchanged.
    Server().PostIndicator(1, 3, 2);
    EXPECT_EQ(indicator.seen, (std::vector<std::tuple<int, int, std::int32_t>>{{1, 3, 2}}));
}

TEST_F(CTargetZKT09Test, PortBListHidesTheEngineersMonitor)
{
    // Both ports list 3, 7, 9, and the monitor is set to 7, which hides it on port 1 only.
    Report(1, {3, 7, 9});
    Report(0, {3, 7, 9});
    SetMonitor(7);
    const CTargetZKT09List portB(1);
    EXPECT_EQ(portB.GetCount(), 2);
    EXPECT_EQ(portB.GetUnitAt(0), 3);
    EXPECT_EQ(portB.GetUnitAt(1), 9);
    // Rows past either end, and a hidden or unknown unit, all give -1.
    EXPECT_EQ(portB.GetUnitAt(2), -1);
    EXPECT_EQ(portB.GetUnitAt(-1), -1);
    EXPECT_EQ(portB.GetRowOf(7), -1);
    EXPECT_EQ(portB.GetRowOf(9), 1);
    EXPECT_EQ(portB.GetRowOf(4), -1);
    // Next and previous walk the visible rows only and give -1 past the ends, so 3 and 9 are
    // neighbours here.
    EXPECT_EQ(portB.GetNextUnit(3), 9);
    EXPECT_EQ(portB.GetNextUnit(9), -1);
    EXPECT_EQ(portB.GetPrevUnit(9), 3);
    EXPECT_EQ(portB.GetPrevUnit(3), -1);
    CTargetZKT09List movable(1);
    // The hidden monitor unit can't be moved.
    EXPECT_FALSE(movable.MoveUnit(0, 7));

    const CTargetZKT09List portA(0);
    EXPECT_EQ(portA.GetCount(), 3);
    EXPECT_EQ(portA.GetUnitAt(1), 7);
    EXPECT_EQ(portA.GetRowOf(7), 1);

    // The same const list object reports three rows once the monitor is cleared, so each query
    // reads the current state and nothing is cached.
    SetMonitor(-1);
    EXPECT_EQ(portB.GetCount(), 3);
    EXPECT_EQ(portB.GetRowOf(9), 2);
}

TEST_F(CTargetZKT09Test, MovingAUnitSkipsTheMonitorsPlace)
{
    Report(1, {3, 7, 9, 11});
    SetMonitor(7);
    sends.Clear();
    CTargetZKT09List portB(1);
    // Visible rows 3, 9, 11: 11 to row 1 lands after the monitor's place.
    EXPECT_TRUE(portB.MoveUnit(1, 11));
    // The underlying list keeps 7 in its slot and places 11 right after it: 3, 7, 11, 9.
    EXPECT_EQ(ListOf(1).GetIdAt(0), 3);
    EXPECT_EQ(ListOf(1).GetIdAt(1), 7);
    EXPECT_EQ(ListOf(1).GetIdAt(2), 11);
    EXPECT_EQ(ListOf(1).GetIdAt(3), 9);
    // One move sends port 1's unit list once.
    EXPECT_EQ(sends.unitLists, (std::vector<int>{1}));
    // A unit that isn't listed is refused.
    EXPECT_FALSE(portB.MoveUnit(0, 42));
}

TEST_F(CTargetZKT09Test, RemovingTheSelectedUnitMovesTheSelection)
{
    Report(1, {2, 5, 8});
    ASSERT_TRUE(Server().SetPortAndUnit(1, 5));
    // The selected unit's removal moves the selection to the next listed unit.
    ListOf(1).OnUnitRemoved(5, true);
    EXPECT_EQ(Server().GetUnit(), 8);
    EXPECT_EQ(CTargetZKT09List(1).GetCount(), 2);

    // Selecting an unlisted unit is accepted; when that unit is removed, the selection lands on 5.
    Report(1, {5});
    ASSERT_TRUE(Server().SetPortAndUnit(1, 8));
    ListOf(1).OnUnitRemoved(8, true);
    EXPECT_EQ(Server().GetUnit(), 5);
}

// A unit missing from the console's list is removed as one: the selection
// moves to its neighbour, the unit is no longer synchronised, and the
// console's own list is not sent back to it.
TEST_F(CTargetZKT09Test, AUnitLeavingTheConsolesListIsRemoved)
{
    // listed: units reported before; selected: the unit the console drops; kept: the records the
    // console sends; expected: the selection afterwards.
    struct SCase {
        std::array<int, 3> listed;
        int selected;
        std::vector<std::uint8_t> kept;
        int expected;
    };
    // The next unit, or the previous one after the last.
    const SCase cases[] = {{{2, 5, 8}, 5, {2, 8}, 8}, {{12, 15, 18}, 18, {12, 15}, 15}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.selected);
        // Each case reports its own list and clears `sends`, so no state carries over between
        // cases.
        Report(1, {c.listed[0], c.listed[1], c.listed[2]});
        ASSERT_TRUE(Server().SetPortAndUnit(1, c.selected));
        sends.Clear();
        std::vector<std::uint8_t> wire;
        for (const std::uint8_t unit : c.kept) {
            // One wire record per kept unit, built the same way for each id.
            const std::uint8_t record[kZiraSplitDevWireSize] = {0, 0, 0x01, unit, 0, unit, 0, 0, 5, 0, 0, 0};
            wire.insert(wire.end(), std::begin(record), std::end(record));
        }
        // The record count is passed apart from the byte buffer; the selected unit is absent from
        // the records.
        CZiraSplitDevInfoManager::PostReplaceUnits(portB, 5, wire, static_cast<std::int32_t>(c.kept.size()));
        EXPECT_EQ(Server().GetUnit(), c.expected);
        // The dropped unit's synchroniser is gone as well as its row.
        EXPECT_FALSE(ListOf(1).IsSynchronized(c.selected));
        ASSERT_EQ(ListOf(1).GetCount(), 2);
        EXPECT_EQ(ListOf(1).GetIdAt(0), c.kept[0]);
        EXPECT_EQ(ListOf(1).GetIdAt(1), c.kept[1]);
        EXPECT_TRUE(sends.unitLists.empty());
    }
}

TEST_F(CTargetZKT09Test, RebuildKeepsTheSelectionOnAListedUnit)
{
    ASSERT_TRUE(Server().SetPortAndUnit(1, 40));
    Report(1, {4, 6});
    // The selected unit is not listed: the first listed unit is selected.
    EXPECT_EQ(Server().GetUnit(), 4);
    ASSERT_TRUE(Server().SetPortAndUnit(1, 6));
    Report(1, {9});
    EXPECT_EQ(Server().GetUnit(), 6);
    // A rebuild of the other port moves the unit id to that port's first unit.
    Report(0, {12});
    EXPECT_EQ(Server().GetPort(), 1);
    EXPECT_EQ(Server().GetUnit(), 12);
}

TEST_F(CTargetZKT09Test, AUnitThatWaitsForItsImage)
{
    // The unit is added in the state where it waits for its image, so it has a synchroniser but no
    // row.
    SZiraSplitDevInfo entry;
    entry.serial = 77;
    entry.id = 12;
    entry.model = 5;
    CZiraSplitDevInfoManager::PostAddUnit(portB, entry, true);
    ListOf(1).Rebuild(false);
    EXPECT_EQ(CTargetZKT09List(1).GetRowOf(12), -1);
    CZKT09PrmSynchronizer* sync = ListOf(1).GetSynchronizer(12);
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->GetState(), CZKT09PrmSynchronizerBase::kWaitingForImage);
    EXPECT_TRUE(sync->IsWatching());
    // A watch lasts 1000 ticks; when the first one runs out it is renewed once, and after the
    // second one the watching stops while the state stays waiting.
    service.Tick(999);
    EXPECT_TRUE(sync->IsWatching());
    service.Tick(1);
    EXPECT_TRUE(sync->IsWatching()); // watched once more
    service.Tick(1000);
    EXPECT_FALSE(sync->IsWatching());
    EXPECT_EQ(sync->GetState(), CZKT09PrmSynchronizerBase::kWaitingForImage);
    EXPECT_EQ(CTargetZKT09List(1).GetRowOf(12), -1);

    // The image arrives from the console: stored without a send, the unit listed.
    std::array<std::uint8_t, kImageSize> image{};
    ASSERT_TRUE(InitZKT09UnitImage(image.data(), kModeDefault, "LATE"));
    // An image one byte short is ignored, and the state does not move.
    sync->ReceiveUnitImage(3, std::span<const std::uint8_t>(image.data(), kImageSize - 1));
    EXPECT_EQ(sync->GetState(), CZKT09PrmSynchronizerBase::kWaitingForImage);
    sync->ReceiveUnitImage(3, image);
    EXPECT_EQ(sync->GetState(), CZKT09PrmSynchronizerBase::kReady);
    EXPECT_EQ(CTargetZKT09List(1).GetRowOf(12), 0);
    // The image's name is stored in the unit's parameters: its first character, 'L', is read at
    // the name address.
    EXPECT_EQ(GetCurZKT09PrmRW().Get(0x50000000 | UnitOffset(1, 12)), 'L');
    // An image from the console is not sent back, but the newly listed unit causes one unit-list
    // send for port 1.
    EXPECT_TRUE(sends.bulks.empty());
    EXPECT_EQ(sends.unitLists, (std::vector<int>{1}));

    // Parts while ready; the wrong sizes are dropped.
    std::array<std::uint8_t, kMixPartSize> mix{};
    std::copy_n(image.begin(), kMixPartSize, mix.begin());
    // The value at kSourceRecords+3 in the mix part shows up at 0x0800000F for this unit.
    mix[kSourceRecords + 3] = 5;
    // A part from device -1 is forwarded as one bulk.
    sync->ReceiveMixPart(-1, mix);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(0x0800000F | UnitOffset(1, 12)), 5);
    EXPECT_EQ(sends.bulks.size(), 1u);
    // A 31-byte system part is the wrong size: it is dropped and no bulk is added.
    sync->ReceiveSystemPart(-1, std::span<const std::uint8_t>(mix.data(), 31));
    EXPECT_EQ(sends.bulks.size(), 1u);
}

TEST_F(CTargetZKT09Test, ImagesMadeHereAreForwarded)
{
    // Unit 1 has a synchroniser without being reported; 128 gets none, which matches the unit
    // range the server accepts.
    CZKT09PrmSynchronizer* sync = ListOf(1).GetSynchronizer(1);
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(ListOf(1).GetSynchronizer(128), nullptr);
    std::array<std::uint8_t, kImageSize> image{};
    ASSERT_TRUE(InitZKT09UnitImage(image.data(), kModeDefault, "Virtual"));
    // Device -1 marks an image made here, so it is forwarded as a kind-4 bulk to device -1.
    sync->ReceiveUnitImage(-1, image);
    ASSERT_EQ(sends.bulks.size(), 1u);
    EXPECT_EQ(sends.bulks[0].kind, 4);
    EXPECT_EQ(sends.bulks[0].device, -1);
}

// A console's unit list (12-byte big-endian records) lists its KP-9 units at once, in its order.
TEST_F(CTargetZKT09Test, UnitsFromTheConsoleAreListedAtOnce)
{
    const std::vector<std::uint8_t> wire{
        0x00, 0x01, 0x02, 0x09, 0x00, 0x09, 0x00, 0x00, 0x05, 0, 0, 0,
        0x00, 0x01, 0x02, 0x04, 0x00, 0x04, 0x00, 0x01, 0x05, 0, 0, 0,
        0x00, 0x01, 0x02, 0x05, 0x00, 0x05, 0x00, 0x02, 0x03, 0, 0, 0,
    };
    // The third record differs from the first two in one field, and it is the one left out of the
    // list.
    CZiraSplitDevInfoManager::PostReplaceUnits(portB, 5, wire, 3);
    const CTargetZKT09List list(1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetUnitAt(0), 9);
    EXPECT_EQ(list.GetUnitAt(1), 4);
    // The selection goes to the first unit listed.
    EXPECT_EQ(Server().GetUnit(), 9);
    // What came from the console is not sent back.
    EXPECT_TRUE(sends.unitLists.empty());
}

TEST_F(CTargetZKT09Test, OfflinePortBListsTheVirtualUnitOnly)
{
    Report(1, {3, 4});
    CZiraVirtualSplitUnitManager virtualUnit(portB);
    (void)virtualUnit.CreateVirtualUnit(nullptr);
    const CTargetZKT09List list(1);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetUnitAt(0), 1);
    EXPECT_EQ(Server().GetUnit(), 1);
    char name[9];
    // Each name character sits at its own index shifted left by 7 within the unit's name address;
    // eight of them are read and a terminator is added.
    for (int i = 0; i < 8; ++i) name[i] = static_cast<char>(GetCurZKT09PrmRW().Get(0x50000000 | i << 7 | UnitOffset(1, 1)));
    name[8] = '\0';
    EXPECT_STREQ(name, "Virtual ");
    // The image was made here: it goes to the unit once.
    EXPECT_EQ(sends.bulks, (std::vector<test::SRecordedSends::SBulk>{{1, 1, 4, 0, -1}}));
}

} // namespace
