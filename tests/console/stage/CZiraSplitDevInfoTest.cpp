/*
 * Tests the split-device table, which holds up to 128 units per port, and the unit list a manager
 * builds from it for one model. It also covers the memory record that stores both ports' tables,
 * the 12-byte wire records, and the virtual unit that appears when the console goes offline. The
 * fixture resets its own memory, builds a port-1 manager on it and feeds unit lists through
 * PostReplaceUnits, which fills the table and the list. Its helpers read positions back from the
 * table and serials from the list. The virtual-unit test uses the global memory, manager and
 * services, so it binds and unbinds them itself.
 */
#include "console/stage/CZKT09StageServices.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "console/stage/CZiraVirtualSplitUnitManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The list keeps only units of this model; units of another model stay in the table but not in the
// list, as NeighboursOfTheEnds checks.
constexpr std::uint8_t kKP9 = 5;

// Builds a unit with the given serial, id and model, which is KP-9 unless another model is named.
SZiraSplitDevInfo Unit(std::uint32_t serial, std::int16_t id, std::uint8_t model = kKP9)
{
    SZiraSplitDevInfo unit;
    unit.serial = serial;
    unit.id = id;
    unit.model = model;
    unit.position = 77; // never used by the table
    return unit;
}

// Packs the units back to back, kZiraSplitDevWireSize bytes each, in the layout PostReplaceUnits
// reads; three units give 36 bytes.
std::vector<std::uint8_t> Wire(const std::vector<SZiraSplitDevInfo>& units)
{
    std::vector<std::uint8_t> wire(units.size() * kZiraSplitDevWireSize);
    for (std::size_t i = 0; i < units.size(); ++i) {
        ZiraSplitDevToWire(units[i], std::span<std::uint8_t, kZiraSplitDevWireSize>(
                                         wire.data() + i * kZiraSplitDevWireSize, kZiraSplitDevWireSize));
    }
    return wire;
}

class SplitDevTest : public testing::Test {
protected:
    // A fresh record is not intact (see the first test), so both ports' tables are reset to start
    // empty and pass CheckRecord.
    SplitDevTest() { memory.ResetTables(CZiraSplitDevInfoMemory::kBothPorts); }

    void Replace(const std::vector<SZiraSplitDevInfo>& units)
    {
        const std::vector<std::uint8_t> wire = Wire(units);
        // The unit count passed matches the records in the buffer, so the message announces
        // exactly what it holds.
        CZiraSplitDevInfoManager::PostReplaceUnits(manager, kKP9, wire, static_cast<std::int32_t>(units.size()));
    }
    std::int16_t PositionOf(std::uint32_t serial)
    {
        // Scans every table index, 0 to 127; -2 is returned when no entry has the serial, so it
        // can't be mistaken for a position.
        for (std::int32_t i = 0; i < 128; ++i) {
            SZiraSplitDevInfo entry;
            if (table().GetEntry(i, entry) && entry.serial == serial) return entry.position;
        }
        return -2;
    }
    std::vector<std::uint32_t> ListSerials()
    {
        std::vector<std::uint32_t> serials;
        for (std::int32_t n = 0; n < list().GetCount(); ++n) serials.push_back(list().At(n)->serial);
        return serials;
    }
    CZiraSplitDevInfo& table() { return manager.GetTable(); }
    CZiraSplitUnitInfo& list() { return manager.GetUnitList(); }

    CZiraSplitDevInfoMemory memory;
    // Manager for port 1 on the fixture's memory, so its table lands in PortArea(1).
    CZiraSplitDevInfoManager manager{1, memory};
};

TEST(ZiraSplitDevMemoryTest, ResetWritesTagsAndEmptyTables)
{
    CZiraSplitDevInfoMemory memory;
    EXPECT_FALSE(memory.CheckRecord()); // an empty record is not intact: it is reset
    const auto record = memory.Record();
    // CheckRecord tests the tag at both offsets, 0 and 1548, as the corruption at 1549 below
    // shows.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), 4), "DEVI");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 1548), 4), "DEVI");
    // The port areas start at 8 and 778; each holds 768 bytes of 0xFF for empty entries, followed
    // by one write-flag byte.
    for (const std::size_t from : {std::size_t{8}, std::size_t{778}}) {
        for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(record[from + i], 0xFF) << from + i;
        EXPECT_EQ(record[from + 768], 0); // write flag
    }
    EXPECT_TRUE(memory.CheckRecord());

    // A set write flag or a changed byte 4 makes CheckRecord fail and clear them, after which the
    // record counts as intact again.
    memory.PortArea(0)[768] = 1; // a write of port A never finished
    record[4] = 9;
    EXPECT_FALSE(memory.CheckRecord());
    EXPECT_EQ(memory.PortArea(0)[768], 0);
    EXPECT_EQ(record[4], 0);
    EXPECT_TRUE(memory.CheckRecord());

    // A damaged trailing tag fails the check; ResetTables with only port A's bit then leaves port
    // B's data in place.
    record[1549] = 'X';
    EXPECT_FALSE(memory.CheckRecord());
    memory.PortArea(1)[0] = 0x12;
    memory.ResetTables(CZiraSplitDevInfoMemory::kPortBitA); // port B stays
    EXPECT_EQ(memory.PortArea(1)[0], 0x12);
}

TEST_F(SplitDevTest, TwoListsInARowKeepPositionsAndCount)
{
    // Feeding the same list twice neither duplicates nor moves units: positions follow list order,
    // and GetIdAt past the last unit gives -1.
    const std::vector<SZiraSplitDevInfo> units{Unit(0x100, 3), Unit(0x200, 4), Unit(0x300, 5)};
    Replace(units);
    Replace(units);
    EXPECT_EQ(table().GetCount(), 3);
    EXPECT_EQ(PositionOf(0x100), 0);
    EXPECT_EQ(PositionOf(0x200), 1);
    EXPECT_EQ(PositionOf(0x300), 2);
    EXPECT_EQ(ListSerials(), (std::vector<std::uint32_t>{0x100, 0x200, 0x300}));
    EXPECT_EQ(list().GetIdAt(1), 4);
    EXPECT_EQ(list().GetIdAt(3), -1);
    // The table reached the memory record: index 0 is the unit added last, its
    // serial most significant byte first.
    EXPECT_EQ(memory.PortArea(1)[0], 0x00);
    EXPECT_EQ(memory.PortArea(1)[1], 0x03);
    EXPECT_EQ(memory.PortArea(1)[3], kKP9);
}

TEST_F(SplitDevTest, AKnownSerialWithAnotherIdKeepsItsPlace)
{
    table().AddUnit(Unit(0x10, 1));
    table().AddUnit(Unit(0x20, 2));
    // Re-adding serial 0x10 with id 9 updates its entry, so the count stays 2 and its position
    // stays 0, while its table index becomes 0, the index of the entry touched last.
    table().AddUnit(Unit(0x10, 9));
    EXPECT_EQ(table().GetCount(), 2);
    EXPECT_EQ(PositionOf(0x10), 0);
    SZiraSplitDevInfo first;
    ASSERT_TRUE(table().GetEntry(0, first)); // updated last: index 0
    EXPECT_EQ(first.id, 9);
    // GetEntryByOrder looks up by position, not by table index, and rejects any position outside
    // 0..count-1.
    ASSERT_TRUE(table().GetEntryByOrder(0, first));
    EXPECT_EQ(first.serial, 0x10u);
    EXPECT_FALSE(table().GetEntryByOrder(2, first));
    EXPECT_FALSE(table().GetEntryByOrder(-1, first));
}

TEST_F(SplitDevTest, RemovingTheMiddleUnitClosesTheGap)
{
    table().AddUnit(Unit(0x10, 1, 2));
    table().AddUnit(Unit(0x20, 2, 3));
    table().AddUnit(Unit(0x30, 3, 4));
    // RemoveKind removes the units of model 3, here only 0x20, and a second call finds none and
    // returns false; 0x30 then moves up from position 2 to 1.
    EXPECT_TRUE(table().RemoveKind(3));
    EXPECT_FALSE(table().RemoveKind(3));
    EXPECT_EQ(table().GetCount(), 2);
    EXPECT_EQ(PositionOf(0x10), 0);
    EXPECT_EQ(PositionOf(0x30), 1);
    EXPECT_EQ(PositionOf(0x20), -2);
}

TEST_F(SplitDevTest, AFullTableDropsItsOldestUnitAndNeverCountsPastItsSize)
{
    // Serials 0x1000 to 0x107F fill every index, and the first one added, 0x1000, ends at index
    // 127.
    for (std::uint32_t n = 0; n < 128; ++n) table().AddUnit(Unit(0x1000 + n, static_cast<std::int16_t>(n % 100)));
    EXPECT_EQ(table().GetCount(), 128);
    EXPECT_EQ(table().FindFreeIndex(), -1);
    // With no free index, the add drops the unit at position 0, shifts the others up by one and
    // appends the new unit at position 127, so the count stays 128.
    table().AddUnit(Unit(0x9999, 7));
    EXPECT_EQ(table().GetCount(), 128);
    EXPECT_EQ(PositionOf(0x9999), 127);
    EXPECT_EQ(PositionOf(0x1000), -2); // dropped: it sat at index 127
    EXPECT_EQ(PositionOf(0x1001), 0);  // the gap closed
    SZiraSplitDevInfo last;
    EXPECT_TRUE(table().GetEntryByOrder(127, last));
    EXPECT_EQ(last.serial, 0x9999u);
    EXPECT_FALSE(table().GetEntryByOrder(128, last));
}

TEST_F(SplitDevTest, OneListOf130UnitsLeavesTheCountAt128)
{
    std::vector<SZiraSplitDevInfo> units;
    for (std::uint32_t n = 0; n < 130; ++n) units.push_back(Unit(0x5000 + n, static_cast<std::int16_t>(n)));
    // Only 128 fit, so the first two of the 130 are dropped and the list ends with serial 0x5000 +
    // 129.
    Replace(units);
    EXPECT_EQ(table().GetCount(), 128);
    EXPECT_EQ(list().GetCount(), 128);
    EXPECT_EQ(list().At(127)->serial, 0x5000u + 129);
}

TEST_F(SplitDevTest, MoveReordersTheList)
{
    Replace({Unit(0xA, 1), Unit(0xB, 2), Unit(0xC, 3)});
    // Move(from, to) takes the unit at list position from and inserts it at to: [A,B,C] with
    // Move(0,2) gives [B,C,A].
    list().Move(0, 2);
    EXPECT_EQ(ListSerials(), (std::vector<std::uint32_t>{0xB, 0xC, 0xA}));
    list().Move(2, 0);
    EXPECT_EQ(ListSerials(), (std::vector<std::uint32_t>{0xA, 0xB, 0xC}));
    list().Move(2, 0);
    EXPECT_EQ(ListSerials(), (std::vector<std::uint32_t>{0xC, 0xA, 0xB}));
    // A place past the last unit is the last unit: no cleared entry is added.
    list().Move(3, 0);
    EXPECT_EQ(ListSerials(), (std::vector<std::uint32_t>{0xB, 0xC, 0xA}));
    EXPECT_EQ(table().GetCount(), 3);
    // Both arguments clamp, -4 to 0 and 9 to 2, so B moves from the front of [B,C,A] to its end.
    list().Move(-4, 9);
    EXPECT_EQ(ListSerials(), (std::vector<std::uint32_t>{0xC, 0xA, 0xB}));
}

TEST_F(SplitDevTest, MoveOnAnEmptyListDoesNothing)
{
    list().Move(0, 0);
    list().Move(0, 1);
    EXPECT_EQ(list().GetCount(), 0);
    EXPECT_EQ(table().GetCount(), -1); // never even loaded
}

TEST_F(SplitDevTest, NeighboursOfTheEnds)
{
    Replace({Unit(0xA, 1), Unit(0xB, 2), Unit(0xC, 3), Unit(0xD, 4, 2)}); // the last is no KP-9
    EXPECT_EQ(list().GetCount(), 3);
    // NextId and PrevId return the id of the neighbouring unit in list order, and -1 past either
    // end or for an id not in the list.
    EXPECT_EQ(list().NextId(1), 2);
    EXPECT_EQ(list().NextId(3), -1);
    EXPECT_EQ(list().PrevId(1), -1);
    EXPECT_EQ(list().PrevId(3), 2);
    EXPECT_EQ(list().NextId(42), -1);
    // Id 4 belongs to the model-2 unit, which the list leaves out, so AtId gives nullptr for it.
    EXPECT_EQ(list().IndexOfId(3), 2);
    EXPECT_EQ(list().AtId(2)->serial, 0xBu);
    EXPECT_EQ(list().AtId(4), nullptr);
}

TEST_F(SplitDevTest, OtherKindsAndShortMessagesAreHandledSafely)
{
    const std::vector<std::uint8_t> wire = Wire({Unit(0xA, 1), Unit(0xB, 2)});
    CZiraSplitDevInfoManager::PostReplaceUnits(manager, 4, wire, 2); // not a personal-mixer list
    EXPECT_EQ(list().GetCount(), 0);
    // The count claims 9 but the buffer holds 2 records, and only those 2 are read.
    CZiraSplitDevInfoManager::PostReplaceUnits(manager, kKP9, wire, 9); // announces more than it holds
    EXPECT_EQ(list().GetCount(), 2);
    // An empty list clears the list and leaves the table loaded with 0 units, not the -1 of a
    // never-loaded table.
    CZiraSplitDevInfoManager::PostReplaceUnits(manager, kKP9, {}, 0);
    EXPECT_EQ(list().GetCount(), 0);
    EXPECT_EQ(table().GetCount(), 0);
}

TEST(ZiraSplitDevWireTest, RecordsAreBigEndian)
{
    // The serial 0x00123456 takes 4 bytes, id 7 and position 2 take 2 bytes each and model 5 takes
    // one byte, followed by 3 padding bytes.
    const std::array<std::uint8_t, 12> wire{0x00, 0x12, 0x34, 0x56, 0x00, 0x07, 0x00, 0x02, 0x05, 0xEE, 0xEE, 0xEE};
    const SZiraSplitDevInfo entry = ZiraSplitDevFromWire(wire);
    EXPECT_EQ(entry.serial, 0x123456u);
    EXPECT_EQ(entry.id, 7);
    EXPECT_EQ(entry.position, 2);
    EXPECT_EQ(entry.model, 5);
    std::array<std::uint8_t, 12> back{};
    ZiraSplitDevToWire(entry, back);
    // Writing the entry back reproduces the 9 data bytes and zeroes the padding, whatever the
    // padding held on read.
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 9, wire.begin()));
    EXPECT_EQ(back[9] | back[10] | back[11], 0);
}

TEST(ZiraSplitDevIdTest, KeysAndValidity)
{
    // The key is the first part shifted left by 8, or-ed with the second: 1 and 5 give 0x105.
    CZiraSplitDevID id(1, 5);
    EXPECT_EQ(id.GetKey(), 0x105);
    EXPECT_TRUE(id.IsValid());
    CZiraSplitDevID other;
    other.Copy(id);
    EXPECT_TRUE(other.Equals(id));
    // A second part of 0x80 makes the id invalid, and an invalid id's key is -1.
    other.Set(1, 0x80);
    EXPECT_FALSE(other.IsValid());
    EXPECT_EQ(other.GetKey(), -1);
    // Each accessor hands out one instance per index; index 7 gives port 1 for split managers but
    // port 0 for peer managers, and peer manager 1 reports peer id 255.
    EXPECT_EQ(&GetZiraSplitDevManager(0), &GetZiraSplitDevManager(0));
    EXPECT_EQ(GetZiraSplitDevManager(7).GetPort(), 1);
    EXPECT_EQ(GetZiraPeerDevPrmManager(7).GetPort(), 0);
    EXPECT_EQ(GetZiraPeerDevPrmManager(1).GetPort(), 1);
    EXPECT_EQ(GetZiraPeerDevPrmManager(1).GetPeerId(), 255);
}

// A personal-mixer model that records the image given to unit 1.
class RecordingReceiver : public CZKT09UnitImageReceiver {
public:
    // Records the origin of each image handed to unit 1 and reads the name from the image's start
    // as a NUL-terminated string.
    void ReceiveUnitImage(std::int32_t origin, std::span<const std::uint8_t> image) override
    {
        origins.push_back(origin);
        name.assign(reinterpret_cast<const char*>(image.data()));
    }
    std::vector<std::int32_t> origins;
    std::string name;
};

class RecordingServices : public CZKT09StageServices {
public:
    // Runs the default image setup, then writes the name into the image's first 16 bytes, where
    // RecordingReceiver reads it back.
    void InitZKT09UnitImage(std::span<std::uint8_t, kZKT09UnitImageSize> image, std::int32_t mode,
                            const char* name) override
    {
        CZKT09StageServices::InitZKT09UnitImage(image, mode, name);
        std::strncpy(reinterpret_cast<char*>(image.data()), name, 16);
    }
    // Only unit 1 on port 1 gets a receiver; every other unit and port gets nullptr.
    CZKT09UnitImageReceiver* FindZKT09Synchronizer(CZiraSplitUnitInfo& list, std::int32_t id) override
    {
        return list.GetManager().GetPort() == 1 && id == 1 ? &receiver : nullptr;
    }
    RecordingReceiver receiver;
};

TEST(ZiraVirtualUnitTest, GoingOfflineLeavesExactlyOneKP9OnPortB)
{
    // This test works on the global memory and port-1 manager, so it resets both tables itself.
    GetZiraSplitDevInfoMemory().ResetTables(CZiraSplitDevInfoMemory::kBothPorts);
    CZiraSplitDevInfoManager& b = GetZiraSplitDevManager(1);
    RecordingServices services;
    BindZKT09StageServices(&services);
    // Creating the manager sends one image to unit 1, with origin -1 and the name Virtual, as the
    // next two checks show.
    CreateZiraVirtualSplitUnitManager();
    ASSERT_NE(GetZiraVirtualSplitUnitManager(), nullptr);
    EXPECT_EQ(services.receiver.origins, (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(services.receiver.name, "Virtual");

    const std::vector<std::uint8_t> wire = Wire({Unit(0xA, 4), Unit(0xB, 6), Unit(0xC, 2, 3)});
    CZiraSplitDevInfoManager::PostReplaceUnits(b, kKP9, wire, 3);
    GetZiraVirtualSplitUnitManager()->OnOnlineStateChanged(1); // online: nothing
    // Refresh rebuilds the list from the table; the model-3 unit is left out, so 2 KP-9 units
    // remain.
    b.GetUnitList().Refresh();
    EXPECT_EQ(b.GetUnitList().GetCount(), 2);

    // Going offline replaces the KP-9 units with the single virtual unit, id 1, and sends the
    // receiver a second image; the table then holds that unit and the model-3 unit.
    GetZiraVirtualSplitUnitManager()->OnOnlineStateChanged(0);
    b.GetUnitList().Refresh();
    ASSERT_EQ(b.GetUnitList().GetCount(), 1);
    EXPECT_EQ(b.GetUnitList().GetIdAt(0), 1);
    EXPECT_EQ(b.GetTable().GetCount(), 2); // the other kind's unit stays
    EXPECT_EQ(services.receiver.origins.size(), 2u);

    CreateZiraVirtualSplitUnitManager(); // replaces the one manager
    b.GetUnitList().Refresh();
    EXPECT_EQ(b.GetUnitList().GetCount(), 1);
    // Deleting the manager and unbinding the services leaves later tests with no virtual manager
    // and no bound services.
    DeleteZiraVirtualSplitUnitManager();
    BindZKT09StageServices(nullptr);
    EXPECT_EQ(GetZiraVirtualSplitUnitManager(), nullptr);
}

} // namespace
