// COPY MIX LEVEL and source RESET on the selected unit: what they read from
// the console, what they write into the unit and what they send.

#include "console/screens/kp9/ZKT09SourceLevPanActions.h"

#include "console/params/CTargetCh.h"
#include "console/screens/kp9/ZKT09SourceAssignActions.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09SetupPopups.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace test;

class ZKT09SourceLevPanActionsTest : public ZKT09SelectedUnitFixture {
protected:
    ZKT09SourceLevPanActionsTest()
    {
        ZKT09CopyMixChoice() = kp9::kChoiceMain;
        ZKT09CopyMixPan() = 1;
    }
    [[nodiscard]] static prm::Address Source(prm::Address address, int source)
    {
        return On(ZKT09OnIndex(address, source), kp9::kPortB, kUnit);
    }
    [[nodiscard]] static std::int32_t Get(prm::Address address) { return GetCurZKT09PrmRW().Get(address); }
    // ZIRA B output of a source carries a console signal code.
    void Patch(int source, std::int32_t code)
    {
        Put(kp9::kOutputPatch | static_cast<prm::Address>(kp9::kSourceCount + source) << 16, code);
    }
};

TEST_F(ZKT09SourceLevPanActionsTest, ResetPutsSourcesBackAndKeepsTheirGroupsInOneMixPart)
{
    PutUnit(Source(kp9::kSourceLevel, 4), 30);
    PutUnit(Source(kp9::kSourcePan, 4), 20);
    PutUnit(Source(kp9::kSourceAssign, 4), 2);
    sends.Clear();
    EXPECT_TRUE(kp9_levpan::ExecuteSourceReset(0, nullptr));
    Ticks(3);
    EXPECT_EQ(Get(Source(kp9::kSourceLevel, 4)), -32768);
    EXPECT_EQ(Get(Source(kp9::kSourcePan, 4)), 64);
    EXPECT_EQ(Get(Source(kp9::kSourceAssign, 4)), 2);
    ASSERT_EQ(sends.bulks.size(), 1U);
    EXPECT_EQ(sends.bulks[0].unit, kUnit);
    EXPECT_EQ(sends.bulks[0].kind, 0);
}

TEST_F(ZKT09SourceLevPanActionsTest, MainCopiesTheLevelsTheConsoleMixesIntoMain)
{
    // Source 1: CH 1 with LCR off, LR off, C on; source 2: CH 2 with LCR on and its MAIN switch off;
    // source 3: CH 3 on LR, panned; source 4: a signal that is no channel.
    Patch(0, 23);
    Patch(1, 24);
    Patch(2, 25);
    Patch(3, 3);
    for (int ch = 0; ch < 3; ++ch) Put(ChPrm(CTargetCh::kCh, ch, 8), -100 - 10 * ch);
    Put(ChPrm(CTargetCh::kCh, 0, 93), 0);
    Put(ChPrm(CTargetCh::kCh, 0, 95), 0);
    Put(ChPrm(CTargetCh::kCh, 0, 96), 1);
    Put(ChPrm(CTargetCh::kCh, 0, 9), 30);
    Put(ChPrm(CTargetCh::kCh, 1, 93), 1);
    Put(ChPrm(CTargetCh::kCh, 1, 10), 0);
    Put(ChPrm(CTargetCh::kCh, 2, 93), 0);
    Put(ChPrm(CTargetCh::kCh, 2, 95), 1);
    Put(ChPrm(CTargetCh::kCh, 2, 9), 100);
    PutUnit(Source(kp9::kSourceLevel, 3), 50);
    PutUnit(Source(kp9::kSourcePan, 3), 10);
    EXPECT_TRUE(CopyZKT09MixLevels(kp9::kChoiceMain, true));
    Ticks(3);
    EXPECT_EQ(Get(Source(kp9::kSourceLevel, 0)), -100);
    EXPECT_EQ(Get(Source(kp9::kSourcePan, 0)), 64);
    EXPECT_EQ(Get(Source(kp9::kSourceLevel, 1)), -32768);
    EXPECT_EQ(Get(Source(kp9::kSourcePan, 1)), 64);
    EXPECT_EQ(Get(Source(kp9::kSourceLevel, 2)), -120);
    EXPECT_EQ(Get(Source(kp9::kSourcePan, 2)), 100);
    EXPECT_EQ(Get(Source(kp9::kSourceLevel, 3)), 50);
    EXPECT_EQ(Get(Source(kp9::kSourcePan, 3)), 10);
    EXPECT_FALSE(CopyZKT09MixLevels(kp9::kChoiceMain + 1, true));
}

TEST_F(ZKT09SourceLevPanActionsTest, AnOddAuxOfALinkedPairGivesWayAndTheQuestionNamesTheBus)
{
    ZKT09CopyMixChoice() = 1;
    EXPECT_FALSE(SnapZKT09CopyMixChoice());
    EXPECT_EQ(ZKT09CopyMixChoice(), 1);
    Put(0x07000003, 1);
    EXPECT_TRUE(SnapZKT09CopyMixChoice());
    EXPECT_EQ(ZKT09CopyMixChoice(), 0);
    EXPECT_EQ(ZKT09CopyMixBusName(kp9::kChoiceMain), "MAIN");
    EXPECT_EQ(ZKT09CopyMixBusName(2), CTargetCh(CTargetCh::kAux, 2).GetName());
    ZKT09CopyMixChoice() = kp9::kChoiceMain;
    EXPECT_TRUE(kp9_levpan::ConfirmCopyMixLevel(0, nullptr));
    Ticks(3);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Are you sure you want to copy MAIN MIX levels");
    EXPECT_EQ(Message()->GetText2(), "to the KP-9?");
    EXPECT_EQ(Message()->GetButtonLabel(), "COPY");
}

TEST_F(ZKT09SourceLevPanActionsTest, AnAuxCopyTakesTheChannelsSendLevelsOnly)
{
    Patch(0, 23);  // CH 1
    Patch(1, 24);  // CH 2, its send off
    Patch(2, 8);   // AUX 2: no channel of this choice
    Put(ChPrm(CTargetCh::kCh, 0, 70, 2), 1);
    Put(ChPrm(CTargetCh::kCh, 0, 72, 2), -60);
    Put(ChPrm(CTargetCh::kCh, 1, 70, 2), 0);
    PutUnit(Source(kp9::kSourceLevel, 2), 40);
    PutUnit(Source(kp9::kSourcePan, 0), 5);
    EXPECT_TRUE(CopyZKT09MixLevels(2, true));
    Ticks(3);
    EXPECT_EQ(Get(Source(kp9::kSourceLevel, 0)), -60);
    EXPECT_EQ(Get(Source(kp9::kSourcePan, 0)), 64); // a mono bus: all centre
    EXPECT_EQ(Get(Source(kp9::kSourceLevel, 1)), -32768);
    EXPECT_EQ(Get(Source(kp9::kSourceLevel, 2)), 40);
}

TEST_F(ZKT09SourceLevPanActionsTest, AMtxCopyOfALinkedPairTakesThePairsSendsAndPans)
{
    // MTX 1/2 linked: a copy of MTX 2 reads the sends of MTX 1.
    Put(0x11000003, 1);
    Patch(0, 23); // CH 1: send on, pan follows the channel
    Patch(1, 24); // CH 2: send on, its own send pan
    Patch(2, 9);  // AUX 3: send off
    Patch(3, 21); // MON L: no channel, untouched
    const struct {
        int ch;
        int kind;
        int on;
        std::int32_t level;
        int follows;
        std::int32_t sendPan;
        std::int32_t chPan;
    } kSends[] = {
        {0, CTargetCh::kCh, 1, -50, 1, 100, 20},
        {1, CTargetCh::kCh, 1, -70, 0, 100, 20},
        {2, CTargetCh::kAux, 0, -10, 0, 40, 90},
    };
    for (const auto& c : kSends) {
        Put(ChPrm(c.kind, c.ch, 84, 0), c.on);
        Put(ChPrm(c.kind, c.ch, 86, 0), c.level);
        Put(ChPrm(c.kind, c.ch, 88, 0), c.follows);
        Put(ChPrm(c.kind, c.ch, 87, 0), c.sendPan);
        Put(ChPrm(c.kind, c.ch, 9), c.chPan);
        // MTX 2's own send, which the link hides.
        Put(ChPrm(c.kind, c.ch, 84, 1), 1);
        Put(ChPrm(c.kind, c.ch, 86, 1), 0);
    }
    PutUnit(Source(kp9::kSourceLevel, 3), 50);
    PutUnit(Source(kp9::kSourcePan, 3), 10);
    const struct {
        int source;
        std::int32_t level;
        std::int32_t pan;
    } kExpected[] = {{0, -50, 20}, {1, -70, 100}, {2, -32768, 40}, {3, 50, 10}};
    // Without PAN only the levels change.
    for (const auto& e : kExpected) PutUnit(Source(kp9::kSourcePan, e.source), 10);
    EXPECT_TRUE(CopyZKT09MixLevels(kp9::kChoiceFirstMtx + 1, false));
    Ticks(3);
    for (const auto& e : kExpected) {
        EXPECT_EQ(Get(Source(kp9::kSourceLevel, e.source)), e.level) << e.source;
        EXPECT_EQ(Get(Source(kp9::kSourcePan, e.source)), 10) << e.source;
    }
    EXPECT_TRUE(CopyZKT09MixLevels(kp9::kChoiceFirstMtx + 1, true));
    Ticks(3);
    for (const auto& e : kExpected) {
        EXPECT_EQ(Get(Source(kp9::kSourceLevel, e.source)), e.level) << e.source;
        EXPECT_EQ(Get(Source(kp9::kSourcePan, e.source)), e.pan) << e.source;
    }
}

} // namespace
