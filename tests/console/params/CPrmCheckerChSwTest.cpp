/*
 * Tests the checker that caps how many channels may have the gate, or separately the compressor,
 * switched on, with a limit of 24 each. Write goes through the scene's checkers, while Put sets
 * values past them. The checker's free count, refused set and reason, together with the notice's
 * pending word, show what was refused and why. Setting parameter 3 on an even channel links it
 * with the next odd one. A linked pair counts two places, and it counts by its even channel.
 */
#include "console/params/CPrmCheckerChSw.h"

#include "SceneCheckerTestSupport.h"

#include <cstring>
#include <new>

namespace test {
namespace {

constexpr int kGate = CPrmCheckerChGateSw::kSwitchParam;
constexpr int kComp = CPrmCheckerChCompSw::kSwitchParam;

class CPrmCheckerChSwTest : public CSceneCheckerFixture {
protected:
    const CPrmCheckerChSw& GateChecker()
    {
        // The gate checker is fetched by its scene-checker id and viewed through the shared base
        // class, which carries the limit, the counts and the refused set.
        return static_cast<const CPrmCheckerChSw&>(cur->GetChecker(kSceneCheckerChGateSw));
    }
    // Gates of channels first .. first + n - 1 on, unlinked.
    void GatesOn(int first, int n)
    {
        // Uses Put, so these switches bypass the limit; one test uses this to start over it.
        for (int c = first; c < first + n; ++c) {
            Put(Ch(c, kGate), 1);
        }
    }
    // The pending word packs the kind into its low four bits and the reason above them, so 0x11 is
    // gate kind with reason 1.
    int PendingKinds() const { return notice.GetPending() & 0xF; }
    int PendingReason() const { return notice.GetPending() >> 4; }
};

TEST_F(CPrmCheckerChSwTest, LimitIsTheTwentyFourTheNoticeNames)
{
    EXPECT_EQ(CPrmCheckerChSw::kLimit, 24);
    EXPECT_STREQ(CScenePrmCheckNotifier::kSecondLine, "Maximum number of 24 exceeded.");
    EXPECT_EQ(GateChecker().GetLimit(), 24);
    EXPECT_EQ(GateChecker().GetFreeCount(), 24);
}

TEST_F(CPrmCheckerChSwTest, TwentyFifthSwitchIsRefusedAndNoticed)
{
    // 23 gates set directly plus one written makes 24, which fills the limit. The next channel is
    // refused, stays off, is recorded in the refused set and gives reason 0.
    GatesOn(0, 23);
    EXPECT_TRUE(Write(Ch(23, kGate), 1));
    EXPECT_EQ(GateChecker().GetFreeCount(), 0);
    EXPECT_FALSE(Write(Ch(30, kGate), 1));
    EXPECT_EQ(Get(Ch(30, kGate)), 0);
    EXPECT_EQ(GateChecker().GetRefusedCount(), 1);
    EXPECT_TRUE(GateChecker().GetRefused().Test(30));
    EXPECT_EQ(PendingKinds(), CScenePrmCheckNotifier::kKindGate);
    EXPECT_EQ(PendingReason(), 0);
    // The compressor has a limit of its own.
    EXPECT_TRUE(Write(Ch(30, kComp), 1));
}

TEST_F(CPrmCheckerChSwTest, OffWritesAndOtherBlocksEmptyTheRefusedSet)
{
    GatesOn(0, 24);
    EXPECT_FALSE(Write(Ch(30, kGate), 1));
    ASSERT_EQ(GateChecker().GetRefusedCount(), 1);
    // Switching any gate off empties the refused set, and so does a write to a different block
    // such as Aux.
    EXPECT_TRUE(Write(Ch(3, kGate), 0));
    EXPECT_EQ(GateChecker().GetRefusedCount(), 0);
    EXPECT_TRUE(Write(Ch(3, kGate), 1));
    EXPECT_FALSE(Write(Ch(30, kGate), 1));
    EXPECT_TRUE(Write(Aux(0, 8), -100));
    EXPECT_EQ(GateChecker().GetRefusedCount(), 0);
}

TEST_F(CPrmCheckerChSwTest, OddSideOfALinkedPairNeedsNoPlace)
{
    // Pair 30/31 is linked and its even gate is on, so it already counts two places; with 22
    // others that fills all 24. Turning on the odd side needs no new place.
    Put(Ch(30, 3), 1);
    Put(Ch(30, kGate), 1);
    GatesOn(0, 22); // 22 + the pair's 2
    EXPECT_EQ(GateChecker().GetFreeCount(), 0);
    EXPECT_TRUE(Write(Ch(31, kGate), 1));
}

TEST_F(CPrmCheckerChSwTest, LinkedPairWithEvenOffNeedsTwoPlaces)
{
    Put(Ch(30, 3), 1);
    GatesOn(0, 23);
    // With the even gate off, the odd side's switch would bring the whole pair in at two places,
    // but only one is free.
    EXPECT_FALSE(Write(Ch(31, kGate), 1));
    EXPECT_EQ(GateChecker().GetRefusedCount(), 1);
    EXPECT_TRUE(GateChecker().GetRefused().Test(31));
    EXPECT_EQ(CScenePrmCheckNotifier::FirstLine(PendingKinds(), PendingReason()), std::string("Cannot turn on GATE."));
}

TEST_F(CPrmCheckerChSwTest, LinkingAtTheLimitSwitchesThePairOff)
{
    GatesOn(0, 23); // channels 0 to 22
    Put(Ch(24, kGate), 1);
    Put(Ch(23, kComp), 1);
    // Linking 22 with 23 switches off channel 23's gate and compressor. The new pair would then
    // count 2 places alongside channels 0 to 21 and 24, which is 25 in all, so gate 22 goes off as
    // well. That gives two refusals with reason 1.
    EXPECT_TRUE(Write(Ch(22, 3), 1));
    EXPECT_EQ(Get(Ch(22, 3)), 1);
    EXPECT_EQ(Get(Ch(23, kGate)), 0);
    EXPECT_EQ(Get(Ch(23, kComp)), 0);
    // Linked, the pair would count 2 with 23 others: the even gate goes too.
    EXPECT_EQ(notice.GetPending(), 0x11);
    EXPECT_EQ(Get(Ch(22, kGate)), 0);
    EXPECT_EQ(GateChecker().GetRefusedCount(), 2);
    EXPECT_EQ(GateChecker().GetReason(), 1);
    EXPECT_EQ(CScenePrmCheckNotifier::FirstLine(PendingKinds(), PendingReason()), std::string("GATE is turned off."));
}

TEST_F(CPrmCheckerChSwTest, LinkingWithRoomKeepsTheEvenGate)
{
    // When there is room, linking keeps the even channel's gate and drops only the odd side's. The
    // reason becomes 1, but nothing is refused, so nothing is pending.
    GatesOn(4, 2);
    EXPECT_TRUE(Write(Ch(4, 3), 1));
    EXPECT_EQ(Get(Ch(4, kGate)), 1);
    EXPECT_EQ(Get(Ch(5, kGate)), 0);
    EXPECT_EQ(GateChecker().GetRefusedCount(), 0);
    EXPECT_EQ(GateChecker().GetReason(), 1);
    EXPECT_EQ(notice.GetPending(), 0);
}

TEST_F(CPrmCheckerChSwTest, ImageOverTheLimitLosesItsHighestChannels)
{
    GatesOn(0, 20);
    std::vector<std::uint8_t> copy(Mix(), Mix() + prm::kMixSceneSize);
    {
        // Writes go into a copy of the mix with flag 8 and no checker, so the copy can go past the
        // limit.
        CSceneRW incoming(prm::MixSceneSpan(copy.data(), prm::kMixSceneSize), nullptr);
        for (int c = 20; c < 26; ++c) {
            ASSERT_TRUE(SetPrmWithFlags(incoming, Ch(c, kGate), 1, 8));
        }
        ASSERT_TRUE(SetPrmWithFlags(incoming, Ch(24, 3), 1, 8)); // 24 and 25 linked: counts 2
    }
    cur->LoadImageAndReport(prm::MixSceneSpan(copy.data(), prm::kMixSceneSize));
    // 26 counted, 2 over: the linked pair 24/25 goes as a whole.
    for (int c = 0; c < 24; ++c) {
        EXPECT_EQ(Get(Ch(c, kGate)), 1) << c;
    }
    EXPECT_EQ(Get(Ch(24, kGate)), 0);
    // Counts every channel the image switched on that was off before, not just the two dropped.
    EXPECT_EQ(GateChecker().GetRefusedCount(), 6); // 20 to 25 were switched on anew
    EXPECT_EQ(CScenePrmCheckNotifier::FirstLine(PendingKinds(), PendingReason()),
              std::string("Cannot turn on GATE at some channels."));
}

TEST_F(CPrmCheckerChSwTest, StrayOddSwitchOfALinkedPairFreesNoPlace)
{
    // 25 gates leave the scene one over the limit before the image arrives.
    GatesOn(0, 25);
    Put(Ch(30, 3), 1);
    Put(Ch(31, kGate), 1); // counts nothing: the pair counts by channel 30
    std::vector<std::uint8_t> copy(Mix(), Mix() + prm::kMixSceneSize);
    // LoadImage without the report: the stray odd gate goes off, and channel 24 goes too, bringing
    // the count back to 24 with no place left.
    cur->LoadImage(prm::MixSceneSpan(copy.data(), prm::kMixSceneSize));
    EXPECT_EQ(Get(Ch(31, kGate)), 0);
    EXPECT_EQ(Get(Ch(24, kGate)), 0); // the image is within the limit afterwards
    EXPECT_EQ(Get(Ch(23, kGate)), 1);
    EXPECT_EQ(GateChecker().GetFreeCount(), 0);
}

TEST_F(CPrmCheckerChSwTest, ExcessAlreadyOnIsRemovedSilently)
{
    GatesOn(0, 26); // more than allowed, set without asking
    std::vector<std::uint8_t> copy(Mix(), Mix() + prm::kMixSceneSize);
    // Gates that were already on and over the limit leave without any refusal or notice.
    cur->LoadImageAndReport(prm::MixSceneSpan(copy.data(), prm::kMixSceneSize));
    EXPECT_EQ(Get(Ch(25, kGate)), 0);
    EXPECT_EQ(Get(Ch(24, kGate)), 0);
    EXPECT_EQ(Get(Ch(23, kGate)), 1);
    EXPECT_EQ(GateChecker().GetRefusedCount(), 0);
    EXPECT_EQ(notice.GetPending(), 0);
}

// The refused set counts its bytes when it is made: made over memory that
// held set bits, it must still start empty.
TEST(CPrmCheckerChSwRefusedSet, StartsEmptyWhateverTheMemoryHeld)
{
    // Placement new over memory filled with 0xFF shows that the constructor itself zeroes the
    // count and the reason.
    alignas(CPrmCheckerChSw::CFaildCh) unsigned char memory[sizeof(CPrmCheckerChSw::CFaildCh)];
    std::memset(memory, 0xFF, sizeof memory);
    auto* refused = new (memory) CPrmCheckerChSw::CFaildCh;
    EXPECT_EQ(refused->GetSetCount(), 0);
    EXPECT_EQ(refused->GetReason(), 0);
    refused->~CFaildCh();
}

} // namespace
} // namespace test
