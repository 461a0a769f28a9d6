/*
 * Exercises the pairing checker that links an even channel, aux or matrix with the odd one after
 * it, through the scene-checker fixture's Put, Write, Get and SentCount. Each test seeds values
 * with Put, writes the link parameter with Write, then reads back what the checker copied, cleared
 * or moved across the pair.
 */
#include "console/params/CPrmCheckerLink.h"

#include "SceneCheckerTestSupport.h"

namespace test {
namespace {

using CPrmCheckerLinkTest = CSceneCheckerFixture;

constexpr int kLink = 3;
constexpr int kSolo = 7;
constexpr int kFader = 8;
constexpr int kPan = 9;

// Writing the link on the odd side answers false, yet it sets the link on the even side instead.
// So CH 5 keeps 0, and only CH 4's link goes out to the console.
TEST_F(CPrmCheckerLinkTest, OddLinkWriteLinksTheEvenChannelAndAnswersFalse)
{
    Put(Ch(5, kFader), -200);
    Put(Ch(4, kFader), 0);
    Put(Ch(5, kPan), 10);
    Put(Ch(4, kPan), 100);
    EXPECT_FALSE(Write(Ch(5, kLink), 1));
    EXPECT_EQ(Get(Ch(4, kLink)), 1);
    EXPECT_EQ(Get(Ch(5, kLink)), 0);
    // CH 5's settings went onto CH 4 first, then CH 4 was copied back.
    EXPECT_EQ(Get(Ch(4, kFader)), -200);
    EXPECT_EQ(Get(Ch(5, kFader)), -200);
    EXPECT_EQ(Get(Ch(5, kSolo)), 0);
    // Pans stay per side.
    EXPECT_EQ(Get(Ch(4, kPan)), 100);
    EXPECT_EQ(Get(Ch(5, kPan)), 10);
    // The link reaches the console on the even channel only.
    EXPECT_EQ(SentCount(Ch(4, kLink)), 1);
    EXPECT_EQ(SentCount(Ch(5, kLink)), 0);
}

// Besides plain settings such as fader and mute, the copy carries memberships kept in other
// blocks: CH 4's DCA and mute-group bits turn up for CH 5.
TEST_F(CPrmCheckerLinkTest, EvenLinkCopiesOntoThePartner)
{
    Put(Ch(4, kFader), -300);
    Put(Ch(4, 6), 1);     // mute
    Put(Dca(2, 6, 4), 1); // CH 4 in DCA 3
    Put(MuteGrp(1, 4, 4), 1);
    EXPECT_TRUE(Write(Ch(4, kLink), 1));
    EXPECT_EQ(Get(Ch(5, kFader)), -300);
    EXPECT_EQ(Get(Ch(5, 6)), 1);
    EXPECT_EQ(Get(Dca(2, 6, 5)), 1);
    EXPECT_EQ(Get(MuteGrp(1, 4, 5)), 1);
    EXPECT_EQ(Get(Ch(4, kLink)), 1);
}

// Unlinking copies the pair once more, so the fader 50 put on CH 5 while linked is overwritten by
// CH 4's value.
TEST_F(CPrmCheckerLinkTest, UnlinkCopiesOnceMoreAndClearsTheOddLink)
{
    ASSERT_TRUE(Write(Ch(4, kLink), 1));
    Put(Ch(5, kFader), 50);
    hooks.sent.clear();
    EXPECT_TRUE(Write(Ch(4, kLink), 0));
    EXPECT_EQ(Get(Ch(4, kLink)), 0);
    EXPECT_EQ(Get(Ch(5, kFader)), Get(Ch(4, kFader)));
    // The odd side's 0 was already stored: writing the stored value asks no checker.
    EXPECT_TRUE(Write(Ch(5, kLink), 0));
}

TEST_F(CPrmCheckerLinkTest, LinkedSoloFollowsTheEvenSide)
{
    Put(Ch(6, kSolo), 1);
    ASSERT_TRUE(Write(Ch(6, kLink), 1));
    EXPECT_EQ(Get(Ch(6, kSolo)), 1);
    EXPECT_EQ(Get(Ch(7, kSolo)), 0); // follow-up of the link: the odd solo stays off
}

// Linking aux 2 with 3 sets their four parameter-87 values to 1 and 127, and unlinking returns
// both to 64. Channel 10's parameters 70 and 71 for aux 2 are copied to aux 3.
TEST_F(CPrmCheckerLinkTest, AuxLinkPansTheMatrixSendsAndCopiesSendsIntoThePair)
{
    Put(Ch(10, 70, 2), 1);
    Put(Ch(10, 71, 2), 2);
    EXPECT_TRUE(Write(Aux(2, kLink), 1));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Get(Aux(2, 87, k)), 1);
        EXPECT_EQ(Get(Aux(3, 87, k)), 127);
    }
    EXPECT_EQ(Get(Ch(10, 70, 3)), 1);
    EXPECT_EQ(Get(Ch(10, 71, 3)), 2);
    EXPECT_TRUE(Write(Aux(2, kLink), 0));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Get(Aux(2, 87, k)), 64);
        EXPECT_EQ(Get(Aux(3, 87, k)), 64);
    }
}

// With matrix 2 linked, a monitor source of 18 becomes 17.
TEST_F(CPrmCheckerLinkTest, MatrixLinkMovesTheMonitorSourceToTheEvenSide)
{
    Put(Monitor(1), 18);
    EXPECT_TRUE(Write(Mtx(2, kLink), 1));
    EXPECT_EQ(Get(Monitor(1)), 17);
}

// IsPairSharedPrm decides which parameter numbers the link copies: the first list answers false,
// the second true.
TEST_F(CPrmCheckerLinkTest, PerSideParameters)
{
    for (int p : {0, 1, 3, 4, 9, 18, 41, 73, 78, 87}) {
        EXPECT_FALSE(CPrmCheckerLink::IsPairSharedPrm(p)) << p;
    }
    for (int p : {2, 5, 6, 7, 8, 16, 39, 70, 101}) {
        EXPECT_TRUE(CPrmCheckerLink::IsPairSharedPrm(p)) << p;
    }
}

} // namespace
} // namespace test
