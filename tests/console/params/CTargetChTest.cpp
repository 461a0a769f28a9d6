/*
 * Tests CTargetCh, a (kind, index) strip target, and CTargetChServer, which holds one target. A
 * target gives names, meter and flat strip numbers and parameter addresses, and reads colour and
 * link state from the live scene store made current by the fixture. The server exposes offset
 * cells; CPrmListener objects bound to a cell resolve their address through it and re-read at once
 * when Set moves the server. Scene writes reach the server only through the notifier, so link,
 * gate mode and patched port changes show after service.Tick. Server listeners hear port, changed
 * and kind calls in that order.
 */
#include "console/params/CTargetCh.h"
#include "console/params/CTargetChServer.h"

#include "SysPrmTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CRecordingTarget : public CTargetCh {
public:
    std::vector<std::string> calls;
    void OnKindChanged() override { calls.emplace_back("kind"); }
    void OnChanged() override { calls.emplace_back("changed"); }
};

class CRecordingListener : public CTargetChListener {
public:
    using CTargetChListener::CTargetChListener;
    std::vector<std::string> calls;
    void OnTargetKindChanged() override { calls.emplace_back("kind"); }
    void OnTargetChanged() override { calls.emplace_back("changed"); }
    void OnTargetLinkChanged() override { calls.emplace_back("link"); }
    void OnTargetPortChanged() override { calls.emplace_back("port"); }
};

class CTargetChTest : public testing::Test, public test::CSysFixture {
protected:
    // Makes live the current store, so targets read and write strip parameters through it.
    CTargetChTest() { SetCurrentPrmRW(&live); }
    // Written through the live store, which marks the scene notifier.
    void Put(prm::Address a, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(live, a, v, 8)); }

    // The live store wraps the fixture's mix scene span and its extras.
    CDspSceneRW live{prm::MixSceneSpan(Mix(), prm::kMixSceneSize), Extras()};
};

TEST_F(CTargetChTest, SetRefusesInvalidPairsAndTellsChangeBeforeKind)
{
    CRecordingTarget t;
    // SetSilent stores the pair without calling either callback.
    ASSERT_TRUE(t.SetSilent(0, 3));
    // Invalid pairs (index 40, kind 9) and the pair already held all return false without calls.
    EXPECT_FALSE(t.Set(0, 40));
    EXPECT_FALSE(t.Set(9, 0));
    EXPECT_FALSE(t.Set(0, 3)); // the pair it holds
    EXPECT_TRUE(t.calls.empty());
    EXPECT_TRUE(t.Equals(0, 3));

    EXPECT_TRUE(t.Set(1, 3));
    EXPECT_EQ(t.calls, (std::vector<std::string>{"changed", "kind"}));
    t.calls.clear();
    EXPECT_TRUE(t.Set(1, 4)); // same kind: no kind change
    EXPECT_EQ(t.calls, (std::vector<std::string>{"changed"}));
    t.calls.clear();
    // Clear keeps the index (here 4) and drops only the kind; a second Clear has nothing to drop.
    EXPECT_TRUE(t.Clear()); // the opposite order
    EXPECT_EQ(t.calls, (std::vector<std::string>{"kind", "changed"}));
    EXPECT_EQ(t.GetIndex(), 4);
    EXPECT_FALSE(t.Clear());
}

TEST_F(CTargetChTest, ValidateClampsTheIndexAndDropsUnknownKinds)
{
    const CTargetCh t;
    int kind = 5;
    int index = 9;
    // Kind 5 with index 9 is clamped to index 3 and reported as invalid. Unknown kind 7 resets
    // both values to -1, and only a valid pair such as (6, 0) returns true.
    EXPECT_FALSE(t.Validate(kind, index));
    EXPECT_EQ(index, 3);
    kind = 7;
    index = 2;
    EXPECT_FALSE(t.Validate(kind, index));
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(index, -1);
    kind = 6;
    index = 0;
    EXPECT_TRUE(t.Validate(kind, index));
}

TEST_F(CTargetChTest, NamesNumbersMetersAndFlatStrips)
{
    struct SCase {
        int kind, index;
        const char* name;
        int meter, flat;
    };
    const SCase cases[] = {
        {0, 4, "CH5", 22, 4},     {1, 0, "AUX1", 10, 34},    {1, 7, "AUX8", 17, 41},
        {2, 0, "MAIN L", 5, 32},  {2, 1, "MAIN R", 6, 33},   {6, 0, "MAIN C", 7, 55},
        {3, 1, "DCA2", -1, -1},   {4, 3, "MUTE4", -1, -1},   {5, 2, "MTX3", 291, 52},
        {-1, 0, "", -1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CTargetCh t(c.kind, c.index);
        EXPECT_EQ(t.GetName(), c.name);
        EXPECT_EQ(t.GetMeterIndex(), c.meter);
        EXPECT_EQ(t.GetFlatStrip(), c.flat);
        if (c.flat >= 0) {
            // Each flat strip number maps back to the same target.
            EXPECT_EQ(CTargetCh::FromFlatStrip(c.flat), t);
        }
    }
    // MAIN has only L and R, so index 5 has no number text.
    EXPECT_EQ(CTargetCh(2, 5).GetNumberText(), "?");
    EXPECT_EQ(CTargetCh(5, 3).GetMeterIndex(), 292);
    // FromFlatStrip also maps 45 to AUX index 3, outside the 34-to-41 range that GetFlatStrip
    // gives for AUX; 54 and 56, on either side of MAIN C's 55, map to no kind.
    EXPECT_EQ(CTargetCh::FromFlatStrip(45), CTargetCh(1, 3));
    EXPECT_EQ(CTargetCh::FromFlatStrip(54).GetKind(), -1);
    EXPECT_EQ(CTargetCh::FromFlatStrip(56).GetKind(), -1);
}

TEST_F(CTargetChTest, AddressesOfTheStripAndItsGroupAssignments)
{
    EXPECT_EQ(CTargetCh(6, 0).MakePrmAddress(5, 8, 2), 0x13000208u);
    EXPECT_EQ(CTargetCh(0, 0).MakePrmAddress(5, 8, 2), 0x04050208u);
    // Kind -1, a DCA target and group 7 all give address 0 instead of an address.
    EXPECT_EQ(CTargetCh(-1, 0).MakePrmAddress(5, 8, 2), 0u);
    EXPECT_EQ(CTargetCh(0, 5).GetGroupAssignAddress(3, 2, false), prm::MakeAddress(0x0B, 2, 5, 6));
    EXPECT_EQ(CTargetCh(2, 1).GetGroupAssignAddress(4, 1, false), prm::MakeAddress(0x0A, 1, 0, 5));
    EXPECT_EQ(CTargetCh(1, 3).GetGroupAssignAddress(3, 0, false), prm::MakeAddress(0x0B, 0, 3, 8));
    EXPECT_EQ(CTargetCh(3, 1).GetGroupAssignAddress(3, 0, false), 0u);
    EXPECT_EQ(CTargetCh(0, 5).GetGroupAssignAddress(7, 0, false), 0u);
    // The lead flag gives the pair's even strip while linked.
    Put(0x04040003, 1);
    // With the pair linked, the lead flag makes strip 5 use strip 4's entry; without the flag it
    // keeps its own.
    EXPECT_EQ(CTargetCh(0, 5).GetGroupAssignAddress(4, 0, true), prm::MakeAddress(0x0A, 0, 4, 4));
    EXPECT_EQ(CTargetCh(0, 5).GetGroupAssignAddress(4, 0, false), prm::MakeAddress(0x0A, 0, 5, 4));
}

TEST_F(CTargetChTest, ColoursFlagsAndLink)
{
    const int expected[] = {40, 41, 42, 43, 27, 28, 29, 47};
    for (int v = 0; v < 8; ++v) {
        // Values 0 to 7 map through a fixed table, and values outside it, such as 8 and -1, give
        // the colour of value 0.
        EXPECT_EQ(CTargetCh::ColorOfValue(v), expected[v]);
    }
    EXPECT_EQ(CTargetCh::ColorOfValue(8), 40);
    EXPECT_EQ(CTargetCh::ColorOfValue(-1), 40);
    Put(0x04020001, 4);
    // A colour value of 4 on strip 2 shows as 27, the same as ColorOfValue(4).
    EXPECT_EQ(CTargetCh(0, 2).GetStripColor(), 27);

    EXPECT_TRUE(CTargetCh(2, 0).IsStereoLinked());
    // Unlinked strip 4 lacks bit 0x1000, which linked strip 5 has; strip 5's lead is strip 4. MAIN
    // L counts as linked without any write.
    EXPECT_EQ(CTargetCh(0, 4).GetKindFlags(), 0x36DFFu & ~0x1000u);
    Put(0x04040003, 1);
    EXPECT_TRUE(CTargetCh(0, 5).IsStereoLinked());
    EXPECT_EQ(CTargetCh(0, 5).GetKindFlags(), 0x36DFFu);
    EXPECT_EQ(CTargetCh(0, 5).GetLeadIndex(), 4);
    EXPECT_EQ(CTargetCh(3, 0).GetKindFlags(), 1u);
    EXPECT_EQ(CTargetCh(1, 0).GetSectionMask(), 0x25u);
}

TEST_F(CTargetChTest, StripKeysToggle)
{
    // Pressing the held channel's key clears the target, and another channel key selects that
    // channel.
    EXPECT_EQ(CTargetCh::ToggleForKey(CTargetCh(0, 3), 0, 3).GetKind(), -1);
    EXPECT_EQ(CTargetCh::ToggleForKey(CTargetCh(0, 3), 0, 4), CTargetCh(0, 4));
    // The MAIN key cycles MAIN L, MAIN R, MAIN C, then none.
    EXPECT_EQ(CTargetCh::ToggleForKey(CTargetCh(0, 3), 2, 0), CTargetCh(2, 0));
    EXPECT_EQ(CTargetCh::ToggleForKey(CTargetCh(2, 0), 2, 0), CTargetCh(2, 1));
    EXPECT_EQ(CTargetCh::ToggleForKey(CTargetCh(2, 1), 2, 0), CTargetCh(6, 0));
    EXPECT_EQ(CTargetCh::ToggleForKey(CTargetCh(6, 0), 2, 0).GetKind(), -1);
}

TEST_F(CTargetChTest, StripNamesAreSixCharactersBlankPadded)
{
    // Names longer than six characters are cut to six. Shorter ones are stored blank-padded (the
    // element checked reads ' ') and read back without the blanks. Kind 9 has no name to read.
    ASSERT_TRUE(CTargetCh::WriteStripName(0, 2, "KICKDRUM"));
    std::string name;
    ASSERT_TRUE(CTargetCh::ReadStripName(0, 2, name));
    EXPECT_EQ(name, "KICKDR");
    ASSERT_TRUE(CTargetCh::WriteStripName(0, 2, "BD"));
    ASSERT_TRUE(CTargetCh::ReadStripName(0, 2, name));
    EXPECT_EQ(name, "BD");
    EXPECT_EQ(live.Get(0x04020500), ' ');
    EXPECT_FALSE(CTargetCh::ReadStripName(9, 0, name));
}

// ---- server -------------------------------------------------------------------------------

class CTargetChServerTest : public CTargetChTest {
protected:
    // A listener bound relative to the server reads whatever strip it holds.
    std::int32_t ReadRef(int param, int sub = 0)
    {
        // Gives -1 when the server maps the parameter to no address, otherwise the resolved
        // address as a number.
        return server.GetSectionPrmRef(param, sub).GetAddress() == prm::kNoAddress
                   ? -1
                   : static_cast<std::int32_t>(server.GetSectionPrmRef(param, sub).GetAddress());
    }

    // Starts with no target; each test selects one with Set.
    CTargetChServer server;
};

TEST_F(CTargetChServerTest, LinkedChannelCellsFollowLeadOrOwnStrip)
{
    // Linked pair 4 and 5: the lead cell points at strip 4. Parameters 9 and 1 resolve on strip 5,
    // and 8 and 3 on strip 4.
    Put(0x04040003, 1);
    ASSERT_TRUE(server.Set(0, 5));
    EXPECT_TRUE(server.IsStereoLinked());
    EXPECT_EQ(server.GetCell(CTargetChServer::ECell::kLead).offset, 0x04040000);
    EXPECT_EQ(ReadRef(9), 0x04050009);  // the output link follows the own strip
    EXPECT_EQ(ReadRef(8), 0x04040008);  // shared parameters follow the lead
    EXPECT_EQ(ReadRef(1), 0x04050001);  // per-side parameters follow the own strip
    EXPECT_EQ(ReadRef(3), 0x04040003);
    EXPECT_EQ(server.GetSubIndexCell().offset, 0);
    EXPECT_EQ(server.GetSysFlagRef().GetAddress(), 0x17000400u + 11u);

    // Unlinking reaches the server through the notifier.
    Put(0x04040003, 0);
    // Only the tick delivers the unlink to the server. After it, the sub-index cell moves from 0
    // to 256, parameter 8 moves to strip 5, and the system flag reference moves from 0x17000400 +
    // 11 to 0x17000500 + 11.
    service.Tick();
    EXPECT_FALSE(server.IsStereoLinked());
    EXPECT_EQ(server.GetSubIndexCell().offset, 256);
    EXPECT_EQ(ReadRef(8), 0x04050008);
    EXPECT_EQ(server.GetSysFlagRef().GetAddress(), 0x17000500u + 11u);
}

TEST_F(CTargetChServerTest, OutputKindsKeepTheOutputLinkOnTheLead)
{
    // With AUX strips linked, parameter 9 for AUX index 3 resolves at the lead strip 2, unlike the
    // channel case above.
    Put(0x07020003, 1);
    ASSERT_TRUE(server.Set(1, 3));
    EXPECT_EQ(ReadRef(9), 0x07020009);
}

TEST_F(CTargetChServerTest, GroupKindsClearTheStripCells)
{
    // DCA 3 resolves its parameters in block 0x0B and has no valid own or linked strip cell. Mute
    // group 2 of kind 4 resolves in block 0x0A, and the DCA group cell is invalid there.
    ASSERT_TRUE(server.Set(3, 2));
    EXPECT_EQ(ReadRef(5), 0x0B020005);
    EXPECT_EQ(server.GetCell(CTargetChServer::ECell::kOwn).valid, 0);
    EXPECT_EQ(server.GetCell(CTargetChServer::ECell::kLinked).valid, 0);
    // A listener on a strip cell reads address none.
    CPrmListener l(8, &server.GetCell(CTargetChServer::ECell::kLinked), nullptr);
    EXPECT_EQ(l.GetAddress(), prm::kNoAddress);
    ASSERT_TRUE(server.Set(4, 1));
    EXPECT_EQ(ReadRef(3), 0x0A010003);
    EXPECT_EQ(server.GetCell(CTargetChServer::ECell::kDcaGroup).valid, 0);
}

TEST_F(CTargetChServerTest, BoundListenersReReadWhenTheServerMoves)
{
    Put(0x04000008, -100);
    Put(0x04010008, -200);
    ASSERT_TRUE(server.Set(0, 0));
    const SPrmOfstAddr ref = server.GetSectionPrmRef(8);
    // A listener built from the server's reference reads strip 0's value. Moving to strip 1
    // updates its cache inside Set.
    CPrmListener l(ref.base, ref.cell, nullptr);
    EXPECT_EQ(l.GetCache(), -100);
    ASSERT_TRUE(server.Set(0, 1));
    EXPECT_EQ(l.GetCache(), -200); // at once, not on the tick
}

TEST_F(CTargetChServerTest, GateModeMovesTheRoleCellsWithoutRebinding)
{
    Put(0x04000011, 1);
    ASSERT_TRUE(server.Set(0, 0));
    const SPrmOfstAddr role = server.GetSectionPrmRef(19);
    // The value written at 0x04000011 selects which address parameter 19 resolves to (0x04000013,
    // 0x0400001D or 0x04000018). The same listener follows after each tick without being bound
    // again.
    CPrmListener l(role.base, role.cell, nullptr);
    EXPECT_EQ(l.GetAddress(), 0x04000013u);
    Put(0x04000011, 2);
    service.Tick();
    EXPECT_EQ(l.GetAddress(), 0x0400001Du);
    Put(0x04000011, 0);
    service.Tick();
    EXPECT_EQ(server.GetSectionPrmRef(20).GetAddress(), prm::kNoAddress); // mode 0 has no fourth role
    EXPECT_EQ(l.GetAddress(), 0x04000018u);
}

TEST_F(CTargetChServerTest, ListenersHearChangesInOrderAndMayLeave)
{
    CRecordingListener a(&server);
    auto b = std::make_unique<CRecordingListener>(&server);
    // Both listeners hear the same three calls. The port call comes first because the patched port
    // is looked up while the offsets are rebound.
    ASSERT_TRUE(server.Set(0, 2));
    // The channel's patched port is found while the offsets are rebound.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"port", "changed", "kind"}));
    EXPECT_EQ(b->calls, a.calls);
    a.calls.clear();
    // A destroyed listener leaves the server's list and gets no calls; a link change then gives
    // "a" only "link", and a refused Set gives nothing.
    b.reset();
    Put(0x04020003, 1);
    service.Tick();
    EXPECT_EQ(a.calls, (std::vector<std::string>{"link"}));
    a.calls.clear();
    EXPECT_FALSE(server.Set(0, 40));
    EXPECT_TRUE(a.calls.empty());
}

TEST_F(CTargetChServerTest, ThePatchedPortIsFollowed)
{
    CRecordingListener a(&server);
    ASSERT_TRUE(server.Set(0, 0));
    // The port is changed to a value different from the current one, so the tick must report a
    // port change. Only "port" is heard, and the input port cell's offset carries the new port
    // from bit 16 up.
    const std::int32_t port = server.GetPatchedPort();
    a.calls.clear();
    Put(0x03000000, port == 3 ? 4 : 3);
    service.Tick();
    EXPECT_EQ(server.GetPatchedPort(), port == 3 ? 4 : 3);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"port"}));
    EXPECT_EQ(server.GetCell(CTargetChServer::ECell::kInputPort).offset,
              static_cast<std::int32_t>(0x01000000u | static_cast<prm::Address>(server.GetPatchedPort()) << 16));
    // Other kinds forget the port.
    a.calls.clear();
    // Moving to kind 1 resets the port to -1 and reports port, changed, kind, as a channel Set
    // does.
    ASSERT_TRUE(server.Set(1, 0));
    EXPECT_EQ(server.GetPatchedPort(), -1);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"port", "changed", "kind"}));
}

TEST_F(CTargetChServerTest, ADestroyedServerLeavesItsListenersUnbound)
{
    auto owned = std::make_unique<CTargetChServer>();
    ASSERT_TRUE(owned->Set(0, 0));
    const SPrmOfstAddr ref = owned->GetSectionPrmRef(8);
    CPrmListener l(ref.base, ref.cell, nullptr);
    CRecordingListener follower(owned.get());
    // Destroying the server unbinds both its follower and the listener bound to its cell.
    owned.reset();
    EXPECT_EQ(follower.GetServer(), nullptr);
    EXPECT_EQ(l.GetAddress(), prm::kNoAddress);
}

} // namespace
