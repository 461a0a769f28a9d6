/*
 * Tests the rack target selectors for effect, GEQ and external-insert units, the shared servers
 * behind them, and the free functions that build and split parameter addresses. Listeners are
 * counted by their server from construction on and dropped on destruction; no test adds them
 * explicitly. Each test that touches a shared server first selects unit 0 silently and does so
 * again at the end, so no target leaks into the next test. The fixture tests write scene values
 * with Put and read back the addresses, types, names and records derived from them.
 */
#include "console/params/CTargetRack.h"

#include "console/params/CPrmCheckerFx.h"
#include "SceneCheckerTestSupport.h"

#include <string>

namespace test {
namespace {

// The server calls this once per announced target change; the test never adds it, so building it
// is enough to be counted.
struct SCountingFxListener : CTargetFxListener {
    int told = 0;
    void OnRackTargetChanged() override { ++told; }
};
struct SCountingGeqListener : CTargetGeqListener {
    int told = 0;
    void OnRackTargetChanged() override { ++told; }
};

TEST(CTargetRackTest, GeqSelectionRefusesOutsideAndTheSameUnit)
{
    CTargetGeq geq;
    // A fresh selector starts at unit 0, so selecting 0 again is refused as no change, just like
    // -1 and 4, which lie outside units 0 to 3.
    EXPECT_FALSE(geq.Select(-1, false));
    EXPECT_FALSE(geq.Select(4, false));
    EXPECT_FALSE(geq.Select(0, false));
    EXPECT_TRUE(geq.Select(3, false));
    EXPECT_EQ(geq.GetTarget(), 3);
    // With unit 3 selected, the pair-link address carries 0x02 in its third byte, the same value
    // GeqPairLinkAddress(3) gives below.
    EXPECT_EQ(geq.GetPairLinkAddress(), 0x0E020008u);
    // The unit goes in the third byte, the second argument (5) in the second byte and the first
    // argument (2) in the low byte.
    EXPECT_EQ(geq.GetPrmAddress(2, 5), 0x0E030502u);
}

TEST(CTargetRackTest, FxSideChangeIsAChangeToldOnce)
{
    CTargetFxServer& server = GetTargetFxServer();
    (void)server.Set(0, 0, true);
    // The silent reset above leaves unit 0, side 0 before this listener exists, so its count
    // starts from a known target.
    SCountingFxListener listener;
    // Unit 2 side 0 and then side 1 are two changes, so the listener hears twice; the repeated
    // side 1 and the out-of-range unit 4 are refused and add nothing.
    EXPECT_TRUE(server.Set(2, 0, false));
    EXPECT_TRUE(server.Set(2, 1, false));
    EXPECT_FALSE(server.Set(2, 1, false));
    EXPECT_FALSE(server.Set(4, 0, false));
    EXPECT_EQ(listener.told, 2);
    int side = -1;
    EXPECT_EQ(server.GetTarget(&side), 2);
    EXPECT_EQ(side, 1);
    // Silent: changed, nobody told.
    EXPECT_TRUE(server.Set(1, 0, true));
    EXPECT_EQ(listener.told, 2);
    (void)server.Set(0, 0, true);
}

TEST(CTargetRackTest, ListenersLeaveWhenDestroyed)
{
    CTargetGeqServer& server = GetTargetGeqServer();
    (void)server.Select(0, true);
    SCountingGeqListener kept;
    {
        SCountingGeqListener gone;
        // Both listeners are alive here, so each hears this change.
        EXPECT_TRUE(server.Select(1, false));
        EXPECT_EQ(gone.told, 1);
    }
    // Only kept hears this one; the server must no longer reach the destroyed listener.
    EXPECT_TRUE(server.Select(2, false));
    EXPECT_EQ(kept.told, 2);
    (void)server.Select(0, true);
}

struct SCountingInsListener : CTargetExtInsListener {
    int told = 0;
    void OnRackTargetChanged() override { ++told; }
};

TEST(CTargetRackTest, ExtInsSelectionByParameterKeepsTheSilentFlag)
{
    CTargetExtInsServer& server = GetTargetExtInsServer();
    (void)server.Select(0, true);
    SCountingInsListener listener;
    // The silent flag passes through: unit 2 is taken from the address, but nobody is told.
    EXPECT_TRUE(SelectExtInsOfPrm(server, 0x0F020002, true));
    EXPECT_EQ(server.GetTarget(), 2);
    EXPECT_EQ(listener.told, 0);
    EXPECT_TRUE(SelectExtInsOfPrm(server, 0x0F030002, false));
    EXPECT_EQ(listener.told, 1);
    (void)server.Select(0, true);
}

TEST(CTargetRackTest, SelectingTheUnitOfAParameter)
{
    CTargetFx fx;
    CTargetGeq geq;
    CTargetExtIns ins;
    // Address 0x0D020105 selects unit 2 and side 1.
    EXPECT_TRUE(SelectFxOfPrm(fx, 0x0D020105, false));
    int side = -1;
    EXPECT_EQ(fx.GetTarget(&side), 2);
    EXPECT_EQ(side, 1);
    // An address from block 0x0E, or kNoAddress, selects no effect unit.
    EXPECT_FALSE(SelectFxOfPrm(fx, 0x0E020105, false));
    EXPECT_FALSE(SelectFxOfPrm(fx, prm::kNoAddress, false));
    EXPECT_TRUE(SelectGeqOfPrm(geq, 0x0E030000, false));
    EXPECT_EQ(geq.GetTarget(), 3);
    EXPECT_TRUE(SelectExtInsOfPrm(ins, 0x0F010002, false));
    EXPECT_EQ(ins.GetTarget(), 1);
    // The external-insert selector accepts only 0x0F addresses.
    EXPECT_FALSE(SelectExtInsOfPrm(ins, 0x0D010002, false));
}

TEST(CTargetRackTest, AddressesAndSides)
{
    EXPECT_EQ(GeqPairLinkAddress(3), 0x0E020008u);
    EXPECT_EQ(GeqPairLinkAddress(0), 0x0E000008u);
    EXPECT_EQ(FxLinkParamAddress(2), 0x0D020003u);
    // Low byte 06 with second byte 01 gives side 1, and with 00 gives side 0; low byte 02 or a
    // block other than 0x0D gives -1.
    EXPECT_EQ(FxSideOfAddress(0x0D010106), 1);
    EXPECT_EQ(FxSideOfAddress(0x0D010006), 0);
    EXPECT_EQ(FxSideOfAddress(0x0D010102), -1);
    EXPECT_EQ(FxSideOfAddress(0x0E010106), -1);
    // Only the top byte changes, moving the address from block 0x0D to block 0x0E.
    EXPECT_EQ(ToGeqBlockAddress(0x0D020304), 0x0E020304u);
    EXPECT_EQ(ExtInsParamAddress(3, 2), 0x0F030002u);
    EXPECT_EQ(GeqParamAddress(0x103, 2, 5), 0x0E030502u); // only the low 8 bits count
}

TEST(CTargetRackTest, UnitLabel)
{
    char buffer[8];
    // Labels count from one, so unit 3 shows as FX4.
    ASSERT_TRUE(FxUnitLabel(buffer, 3));
    EXPECT_STREQ(buffer, "FX4");
    char tiny[3];
    // Three chars cannot hold FX1 plus its terminator, so the call fails.
    EXPECT_FALSE(FxUnitLabel(tiny, 0));
}

using CTargetRackStoreTest = CSceneCheckerFixture;

TEST_F(CTargetRackStoreTest, FxAddressFoldsWhileTheAbLinkIsOn)
{
    // With type 3 in unit 0 and the link off, parameter 12 keeps its own address, 0x0C in the
    // second byte.
    Put(Fx(0, 1), 3); // DELAY x2
    EXPECT_EQ(FxPrmAddress(0, 2, 5), 0x0D000502u);
    EXPECT_EQ(FxPrmAddress(0, 2, 12), 0x0D000C02u);
    // Writing 1 to Fx(0, 3) switches on the link the test name refers to; parameter 12 then folds
    // to 3, and 23 (0x17) folds to 19 (0x13).
    Put(Fx(0, 3), 1);
    EXPECT_EQ(FxPrmAddress(0, 2, 12), FoldFxAddressToA(0, 2, 12, 3));
    EXPECT_EQ(FxPrmAddress(0, 2, 12), 0x0D000302u);
    EXPECT_EQ(FxPrmAddressOf(0x0D001702), 0x0D001302u); // 23 -> 19
    EXPECT_EQ(FxTypeOfUnit(0), 3);
    // The shared effect server reports the same type 3 here.
    EXPECT_EQ(GetTargetFxServer().GetFxType(), 3);
}

TEST_F(CTargetRackStoreTest, UnitNamesLoseTrailingBlanksOnly)
{
    const char name[] = "AB DE       ";
    for (int i = 0; i < 12; ++i) {
        // GEQ unit 1 gets "AB DE" followed by seven blanks, while FX unit 2 gets twelve blanks.
        Put(Geq(1, 0, i), name[i]);
        Put(Fx(2, 0, i), ' ');
    }
    char buffer[13];
    ASSERT_TRUE(GeqUnitName(buffer, 1));
    // Only the trailing blanks go; the inner blank stays.
    EXPECT_EQ(std::string(buffer), "AB DE");
    ASSERT_TRUE(FxUnitName(buffer, 2));
    EXPECT_EQ(std::string(buffer), "");
    // The call needs room for all twelve name chars plus a terminator, even though this name trims
    // to five, so a 12-char buffer is refused.
    char small[12];
    EXPECT_FALSE(GeqUnitName(small, 1));
}

} // namespace
} // namespace test

namespace test {
namespace {

using FxUnitInfoTest = CSceneCheckerFixture;

TEST_F(FxUnitInfoTest, UnitCountAndRecordsFollowTheStoredTypeAndMode)
{
    // Type 12 gives unit 1 112 parameters; with both halves in GEQ mode, parameter 35 has no
    // record.
    Put(Fx(1, 1), 12);
    EXPECT_EQ(FxUnitParamCount(1), 112);
    EXPECT_EQ(FxUnitPrmInfo(1, 35), nullptr);
    Put(FxAlgo(1, 0), 1); // half A in PEQ mode
    ASSERT_NE(FxUnitPrmInfo(1, 35), nullptr);
    EXPECT_EQ(FxUnitPrmInfo(1, 35)->defaultValue, 5000);
    EXPECT_EQ(FxUnitPrmInfo(1, 91), nullptr); // half B still in GEQ mode
    ASSERT_NE(FxUnitParamRecord(1, 35), nullptr);
    // The full record embeds the very descriptor that FxUnitPrmInfo returns.
    EXPECT_EQ(&FxUnitParamRecord(1, 35)->desc, FxUnitPrmInfo(1, 35));
    EXPECT_STREQ(FxUnitParamRecord(1, 35)->name, "FREQ");
    ASSERT_NE(FxUnitParamRecord(1, 88), nullptr);
    EXPECT_STREQ(FxUnitParamRecord(1, 88)->name, "20.0kHz"); // half B's last band
    // A type of -1 leaves the unit with no parameters and no records.
    Put(Fx(1, 1), -1);
    EXPECT_EQ(FxUnitParamCount(1), 0);
    EXPECT_EQ(FxUnitPrmInfo(1, 0), nullptr);
}

} // namespace
} // namespace test
