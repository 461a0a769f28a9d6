/*
 * Tests the records for the units on ports A and B. A record's port block holds a model code,
 * slots, a named flag and a name, and the input and output counts and each channel's input kind
 * follow from it. CZiraInfo ties a record to a port and writes the kinds into the current-scene
 * store. It also takes over a pending or reported block and reads its split role from the system
 * store. Recording stores stand in as the scene and system stores, so every write's address, value
 * and flags can be checked; the report test runs on the LCD test base so announcements can be
 * heard.
 */
#include "console/stage/CZiraInfoPrms.h"

#include "StageTestSupport.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The records over recording stores; Base gives the world they run in (the
// HMI task, where a test must see the ports announced).
template <class Base>
class ZiraStoresTest : public Base {
protected:
    ZiraStoresTest()
    {
        SetCurrentPrmRW(&scene);
        SetSysPrmRW(&system);
        // Mode 0 at the start, so neither port is split unless a test sets another mode.
        system.Put(CZiraInfo::kZiraModeAddress, 0);
    }
    ~ZiraStoresTest() override
    {
        SetCurrentPrmRW(nullptr);
        SetSysPrmRW(nullptr);
    }

    // Writes the named flag and a zero-padded name straight into the block, bypassing the
    // model-index logic.
    static void Name(CZiraInfoPrms& record, const char* name)
    {
        record.Block().named = 1;
        record.Block().name.fill(0);
        std::memcpy(record.Block().name.data(), name, std::strlen(name));
    }

    test::CRecordingStore scene;
    test::CRecordingStore system;
};

using ZiraInfoTest = ZiraStoresTest<testing::Test>;
using ZiraReportTest = ZiraStoresTest<test::CLCDTest>;

// A port block's bytes numbered 1 to 40, as a console could send them.
std::array<std::uint8_t, kZiraPortBlockSize> CountingBlockBytes()
{
    std::array<std::uint8_t, kZiraPortBlockSize> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}

// Writes down what the HMI task announces to the stage-network views.
class CZiraAnnouncements : public CUIZIRAStatusListener {
public:
    void OnZiraPortChanged(std::int32_t port) override { heard.push_back("port " + std::to_string(port)); }
    void OnZiraRefresh() override { heard.emplace_back("refresh"); }

    std::vector<std::string> heard;
};

TEST_F(ZiraInfoTest, TheDefaultNB62HasItsCountsAndSlots)
{
    CZiraInfoPrms record;
    record.ResetToModel(2);
    EXPECT_EQ(record.GetModelCode(), 2);
    EXPECT_EQ(record.GetInputCount(), 16);
    EXPECT_EQ(record.GetOutputCount(), 8);
    const std::uint8_t expected[kZiraSlotCount] = {2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    for (int s = 0; s < kZiraSlotCount; ++s) {
        EXPECT_EQ(record.Slots()[static_cast<std::size_t>(s)], expected[s]) << "slot " << s + 1;
    }
    // A constructed record has no unit; the two ports start with an NB-62.
    EXPECT_EQ(CZiraInfoPrms().GetModelCode(), kZiraCodeNone);
    // With the NB-62's 16 inputs on each port, the two shared port records sum to 32.
    EXPECT_EQ(GetZiraInfo(0).GetInputCount() + GetZiraInfo(1).GetInputCount(), 32);
}

TEST_F(ZiraInfoTest, ViewsNameTheUnitAndGiveItsIndex)
{
    struct SCase {
        std::uint8_t model;
        const char* name; // null: no name reported
        const char* shown;
        std::int32_t index;
    };
    // A known name picks its own index whatever the code (NB-70M 7, KQ-52 9), and an unknown name
    // is shown as it stands with index 15. Without a name the code decides, and a code it does not
    // know shows Unknown with the code itself as the index.
    const SCase cases[] = {
        {0, "NB-70M", "NB-70M", 7},
        {0, nullptr, "NB-70S", 0},
        {7, nullptr, "Unknown", 7},
        {255, nullptr, "NO DEVICE", -1},
        {4, "KQ-52", "KQ-52", 9},
        {4, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", 15}, // 16 characters, no terminator
        {0, "SOMETHING", "SOMETHING", 15},
        {5, nullptr, "KP-9", 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.shown);
        CZiraInfoPrms record;
        record.Block().model = c.model;
        if (c.name != nullptr) Name(record, c.name);
        CZiraModelInfo view(record);
        EXPECT_EQ(std::string(view.GetModelName()), c.shown);
        EXPECT_EQ(view.GetModelIndex(), c.index);
    }
}

TEST_F(ZiraInfoTest, TheSplitPortIsNamedSplitOnlyThroughItsPort)
{
    // Mode 1 gives port A split role 2 and port B none; mode 2 swaps them.
    system.Put(CZiraInfo::kZiraModeAddress, 1);
    CZiraInfo& a = GetZiraInfo(0);
    EXPECT_EQ(a.GetSplitRole(), 2);
    EXPECT_EQ(GetZiraInfo(1).GetSplitRole(), 0);
    CZiraModelInfo overPort(a);
    // Viewed through the port, the split role overrides the unit as index 14, SPLIT. Viewed
    // through the bare record, its model code shows.
    EXPECT_EQ(overPort.GetModelIndex(), 14);
    EXPECT_STREQ(overPort.GetModelName(), "SPLIT");
    const CZiraInfoPrms& recordOnly = a;
    CZiraModelInfo overRecord(recordOnly);
    EXPECT_EQ(overRecord.GetModelIndex(), a.GetModelCode());
    EXPECT_STREQ(overRecord.GetModelName(), "NB-62");

    system.Put(CZiraInfo::kZiraModeAddress, 2);
    EXPECT_EQ(a.GetSplitRole(), 0);
    EXPECT_EQ(GetZiraInfo(1).GetSplitRole(), 2);
}

TEST_F(ZiraInfoTest, SetModelIndexStoresCodeFlagAndName)
{
    struct SCase {
        std::int32_t index;
        std::uint8_t code;
        std::uint8_t named;
        const char* name;
    };
    // Indices that share a code with other models store that code together with their name. Plain
    // indices store the code alone, and indices outside 0-13 store 255. In every case the leftover
    // name is wiped to zeros.
    const SCase cases[] = {
        {9, 4, 1, "KQ-52"}, {7, 0, 1, "NB-70M"}, {3, 3, 0, ""}, {-3, 255, 0, ""}, {14, 255, 0, ""}, {13, 4, 1, "KQ-46e"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.index);
        CZiraModelInfo view;
        CZiraInfoPrms record;
        Name(record, "LEFTOVER NAME");
        CZiraModelInfo over(record);
        over.SetModelIndex(c.index);
        EXPECT_EQ(record.Block().model, c.code);
        EXPECT_EQ(record.Block().named, c.named);
        std::array<char, kZiraNameSize> expected{};
        std::memcpy(expected.data(), c.name, std::strlen(c.name));
        EXPECT_EQ(record.Block().name, expected); // zero-padded
        view.SetModelIndex(c.index);
        // A view without a record keeps an index of 0-13 and falls back to -1 for anything else.
        EXPECT_EQ(view.GetModelIndex(), c.index < 0 || c.index > 13 ? -1 : c.index);
    }
}

TEST_F(ZiraInfoTest, AnNB70SCountsItsModulesAndFillsAnEmptyFirstSlot)
{
    CZiraInfoPrms record;
    record.SetUnitModel(0);
    auto slots = record.Slots();
    std::fill(slots.begin(), slots.end(), kZiraSlotEmpty);
    record.UpdateChannelCounts();
    EXPECT_EQ(slots[0], kZiraSlotAnalogIn); // slot 1 never stays without a module
    EXPECT_EQ(record.GetInputCount(), 4);
    EXPECT_EQ(record.GetOutputCount(), 0);

    slots[1] = kZiraSlotDigitalIn;
    slots[2] = kZiraSlotAnalogOut;
    slots[3] = kZiraSlotDigitalOut;
    slots[4] = 9; // no module
    slots[12] = kZiraSlotAnalogIn; // beyond slot 10: emptied, not counted
    record.UpdateChannelCounts();
    // Each module counts four channels: the two input modules in slots 1-2 give 8 inputs, and the
    // two output modules 8 outputs. Slot 5's unknown value adds nothing.
    EXPECT_EQ(record.GetInputCount(), 8);
    EXPECT_EQ(record.GetOutputCount(), 8);
    EXPECT_EQ(slots[12], kZiraSlotEmpty);

    // 15 lies outside the units, so both counts drop to 0.
    record.SetUnitModel(15); // outside the units: nothing
    EXPECT_EQ(record.GetInputCount(), 0);
    EXPECT_EQ(record.GetOutputCount(), 0);
    record.SetUnitModel(-3);
    EXPECT_EQ(record.GetModelCode(), kZiraCodeNone);
    EXPECT_STREQ(CZiraModelInfo(static_cast<const CZiraInfoPrms&>(record)).GetModelName(), "NO DEVICE");
}

TEST_F(ZiraInfoTest, InputKindsOfPortBFollowTheUnit)
{
    CZiraInfo b(CZiraInfo::kPortB);
    b.ResetToModel(2);
    b.ApplyInputKinds();
    // One write per channel, 40 in all. Port B's channel n lies at 0x01280000 + (n << 16), so its
    // first channel sits 40 channels above port A's. The first 16 channels, the NB-62's inputs,
    // get kind 1 and the rest 0.
    ASSERT_EQ(scene.writes.size(), 40u);
    for (std::size_t n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(scene.writes[n].address, 0x01280000u + (n << 16));
        EXPECT_EQ(scene.writes[n].value, n < 16 ? 1 : 0);
        EXPECT_EQ(scene.writes[n].flags, 15u);
    }
    EXPECT_EQ(scene.writes.back().address, 0x014F0000u);
}

TEST_F(ZiraInfoTest, InputKindsOfAModularUnitFollowItsSlots)
{
    CZiraInfo a(CZiraInfo::kPortA);
    a.ResetToModel(0);
    a.Slots()[0] = kZiraSlotDigitalIn;
    a.Slots()[1] = kZiraSlotAnalogOut;
    a.UpdateChannelCounts();
    a.ApplyInputKinds();
    ASSERT_EQ(scene.writes.size(), 40u);
    EXPECT_EQ(scene.writes[0].address, 0x01000000u);
    // Four channels per slot: channel n belongs to slot n/4 + 1, so writes 0-3 follow slot 1 and
    // write 39 follows slot 10. Slots 3 and 10 keep what ResetToModel(0) gave them.
    EXPECT_EQ(scene.writes[3].value, 2);  // slot 1: digital
    EXPECT_EQ(scene.writes[4].value, 0);  // slot 2: an output module
    EXPECT_EQ(scene.writes[8].value, 1);  // slot 3: analog
    EXPECT_EQ(scene.writes[39].value, 0); // slot 10: an output module
}

TEST_F(ZiraInfoTest, APendingBlockIsTakenOverOnce)
{
    CZiraInfo a(CZiraInfo::kPortA);
    a.ResetToModel(2);
    CZiraInfoPrms other;
    other.ResetToModel(3);
    a.StorePending(other.Block());
    // ApplyPending copies the block in, writes its kinds and clears the pending mark, so a second
    // call finds nothing to do.
    a.ApplyPending();
    EXPECT_FALSE(a.IsPending());
    EXPECT_EQ(a.GetModelCode(), 3);
    EXPECT_EQ(scene.writes.size(), 40u); // the kinds applied
    a.ResetToModel(2);
    a.ApplyPending(); // nothing pending: nothing changes
    EXPECT_EQ(a.GetModelCode(), 2);
}

TEST_F(ZiraInfoTest, APendingBlockChangesTheSceneOnlyWhereThePortOrItsKindsDiffer)
{
    struct SCase {
        const char* what;
        std::int32_t pendingModel;  // the port has an NB-62 (index 2) with its kinds applied
        std::int32_t changedChannel; // a kind the scene lost after they were applied; -1 none
        std::size_t writes;          // kinds that changed
    };
    // Only kinds that differ from the scene are written. The port's own block with its kinds in
    // place writes none, one lost kind writes one, and the NB-26's eight fewer inputs turn eight
    // channels from 1 to 0.
    const SCase cases[] = {
        {"the port's own block, its kinds in place", 2, -1, 0},
        {"the port's own block, a kind lost", 2, 5, 1},
        {"an NB-26: eight inputs fewer", 3, -1, 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CZiraInfo a(CZiraInfo::kPortA);
        a.ResetToModel(2);
        a.ApplyInputKinds();
        if (c.changedChannel >= 0) {
            scene.Put(ZiraInputKindAddress(CZiraInfo::kPortA, c.changedChannel), 0);
        }
        CZiraInfoPrms pending;
        pending.ResetToModel(c.pendingModel);
        a.StorePending(pending.Block());
        scene.writes.clear();
        a.ApplyPending();
        EXPECT_FALSE(a.IsPending());
        EXPECT_EQ(scene.writes.size(), c.writes);
        EXPECT_EQ(a.GetModelCode(), pending.GetModelCode());
        EXPECT_TRUE(a.HoldsInputKinds());
    }
}

TEST_F(ZiraInfoTest, ResetGivesTheNB62ForANegativeIndex)
{
    CZiraInfo a(CZiraInfo::kPortA);
    // A negative index falls back to the NB-62, code 2 with 16 inputs; index 7 gives the NB-70M
    // with 40.
    a.Reset(-1);
    EXPECT_EQ(a.GetModelCode(), 2);
    EXPECT_EQ(a.GetInputCount(), 16);
    a.Reset(7);
    EXPECT_STREQ(CZiraModelInfo(static_cast<const CZiraInfoPrms&>(a)).GetModelName(), "NB-70M");
    EXPECT_EQ(a.GetInputCount(), 40);
}

TEST_F(ZiraInfoTest, PortLookupsAndBlockCopies)
{
    // Any port other than 1 gives port A's record, including 7 and -1.
    EXPECT_EQ(&GetZiraInfo(1), &GetZiraInfo(CZiraInfo::kPortB));
    EXPECT_EQ(&GetZiraInfo(7), &GetZiraInfo(0));
    EXPECT_EQ(&GetZiraInfo(-1), &GetZiraInfo(0));

    const std::array<std::uint8_t, kZiraPortBlockSize> bytes = CountingBlockBytes();
    const SZiraPortBlock block = ZiraPortBlockFromBytes(bytes);
    // With byte i holding i + 1, each field shows its offset: model at byte 0, slots from byte 3,
    // the named flag at byte 23 and the name from byte 24.
    EXPECT_EQ(block.model, 1);
    EXPECT_EQ(block.slots[0], 4);
    EXPECT_EQ(block.named, 24);
    EXPECT_EQ(block.name[0], 25);
    const auto back = ZiraPortBlockBytes(block);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), bytes.begin()));

    CZiraInfo& b = GetZiraInfo(1);
    const bool pending = b.IsPending();
    // 7 is neither port, so port B's pending state must not move.
    StorePendingZiraPortBlock(7, block); // neither port
    EXPECT_EQ(b.IsPending(), pending);
    StorePendingZiraPortBlock(1, block);
    EXPECT_TRUE(b.IsPending());
    EXPECT_EQ(b.PendingBlock().model, 1);
    // Port B's record is shared, so its pending block is cleared before later tests run.
    b.ClearPending();
}

// A block the console reports is taken whole, byte for byte; the scene's input
// kinds follow it without being sent back, and every stage-network view hears
// of the port.
TEST_F(ZiraReportTest, AReportedBlockIsTakenWholeItsKindsKeptHereAndThePortAnnounced)
{
    CZiraInfoPrms modular;
    modular.ResetToModel(kZiraIndexNB70S);
    modular.Slots()[0] = kZiraSlotDigitalIn;
    modular.UpdateChannelCounts();
    struct SCase {
        const char* what;
        SZiraPortBlock reported;
        std::int32_t firstKind; // of channel 0
    };
    const SCase cases[] = {
        {"the wire's bytes, an unknown model", ZiraPortBlockFromBytes(CountingBlockBytes()), 0},
        {"an NB-70S with a digital input module in slot 1", modular.Block(), 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CZiraInfo b(CZiraInfo::kPortB);
        b.ResetToModel(kZiraIndexNB62);
        CZiraAnnouncements views;
        // The scene holds no kind yet, so each of the port's channels is written.
        for (std::int32_t n = 0; n < kZiraPortChannels; ++n) {
            // Setting each channel to kUnset makes every kind differ, which forces one write per
            // channel.
            scene.Put(ZiraInputKindAddress(CZiraInfo::kPortB, n), test::CRecordingStore::kUnset);
        }
        scene.writes.clear();
        b.TakeReported(c.reported);
        // The block is copied as reported, an unknown model code included.
        EXPECT_TRUE(SameZiraPortBlock(b.Block(), c.reported));
        EXPECT_EQ(b.GetModelCode(), c.reported.model);
        ASSERT_EQ(scene.writes.size(), static_cast<std::size_t>(kZiraPortChannels));
        for (std::int32_t n = 0; n < kZiraPortChannels; ++n) {
            const auto& write = scene.writes[static_cast<std::size_t>(n)];
            SCOPED_TRACE(n);
            EXPECT_EQ(write.address, ZiraInputKindAddress(CZiraInfo::kPortB, n));
            EXPECT_EQ(write.value, ZiraInputKind(c.reported, n));
            // The forward flag is left out, so the kinds are kept here and not sent back to the
            // console.
            EXPECT_EQ(write.flags, kPrmFlagsAll & ~kPrmFlagForward);
        }
        EXPECT_EQ(scene.writes[0].value, c.firstKind);
        EXPECT_TRUE(b.HoldsInputKinds());
        // The port is announced before the refresh.
        EXPECT_EQ(views.heard, (std::vector<std::string>{"port 1", "refresh"}));
    }
}

} // namespace
