/*
 * Tests the mute-group and DCA checker, under which a member stays muted while any group that is
 * on still holds it, including a DCA's mute. Main assignments mute only element 0, while switching
 * a group sets both elements. Channel solo follows a DCA's solo as long as any soloed DCA holds
 * the channel, and value 2 on a group switch counts as off. The NoOther helpers answer whether a
 * group other than the one named still holds a member.
 */
#include "console/params/CPrmCheckerGroup.h"

#include "SceneCheckerTestSupport.h"

namespace test {
namespace {

using CPrmCheckerGroupTest = CSceneCheckerFixture;

// Parameter numbers: channel mute 6, channel solo 7, and the group on switch 3.
constexpr int kMute = 6;
constexpr int kSolo = 7;
constexpr int kOn = 3;

TEST_F(CPrmCheckerGroupTest, MemberStaysMutedWhileAnotherGroupHoldsIt)
{
    Put(MuteGrp(0, 4, 3), 1);
    Put(MuteGrp(1, 4, 3), 1);
    ASSERT_TRUE(Write(MuteGrp(0, kOn), 1));
    ASSERT_TRUE(Write(MuteGrp(1, kOn), 1));
    EXPECT_EQ(Get(Ch(3, kMute)), 1);
    // Channel 3 stays muted until the last group holding it goes off.
    ASSERT_TRUE(Write(MuteGrp(0, kOn), 0));
    EXPECT_EQ(Get(Ch(3, kMute)), 1);
    ASSERT_TRUE(Write(MuteGrp(1, kOn), 0));
    EXPECT_EQ(Get(Ch(3, kMute)), 0);
}

TEST_F(CPrmCheckerGroupTest, DcaMuteHoldsAMemberToo)
{
    Put(MuteGrp(0, 4, 3), 1);
    Put(Dca(2, 6, 3), 1);
    ASSERT_TRUE(Write(MuteGrp(0, kOn), 1));
    ASSERT_TRUE(Write(Dca(2, kOn), 1));
    ASSERT_TRUE(Write(MuteGrp(0, kOn), 0));
    EXPECT_EQ(Get(Ch(3, kMute)), 1);
    ASSERT_TRUE(Write(Dca(2, kOn), 0));
    EXPECT_EQ(Get(Ch(3, kMute)), 0);
}

TEST_F(CPrmCheckerGroupTest, MainAssignmentMutesElementZeroGroupSwitchBoth)
{
    Put(MuteGrp(2, kOn), 1);
    // Assigning a main while the group is on mutes only element 0; switching the group off and on
    // then sets both elements.
    ASSERT_TRUE(Write(MuteGrp(2, 5), 1));
    EXPECT_EQ(Get(Main(0, kMute)), 1);
    EXPECT_EQ(Get(Main(1, kMute)), 0);
    ASSERT_TRUE(Write(MuteGrp(2, kOn), 0));
    EXPECT_EQ(Get(Main(0, kMute)), 0);
    ASSERT_TRUE(Write(MuteGrp(2, kOn), 1));
    EXPECT_EQ(Get(Main(0, kMute)), 1);
    EXPECT_EQ(Get(Main(1, kMute)), 1);
}

TEST_F(CPrmCheckerGroupTest, DcaAssignmentFollowsTheDcaSolo)
{
    Put(Dca(1, 4), 1);
    // With DCA 1 soloed, assigning channel 9 solos it and unassigning unsolos it, unless another
    // soloed DCA still holds it.
    ASSERT_TRUE(Write(Dca(1, 6, 9), 1));
    EXPECT_EQ(Get(Ch(9, kSolo)), 1);
    ASSERT_TRUE(Write(Dca(1, 6, 9), 0));
    EXPECT_EQ(Get(Ch(9, kSolo)), 0);
    // Held by another soloed DCA: the solo stays.
    Put(Dca(3, 4), 1);
    Put(Dca(3, 6, 9), 1);
    ASSERT_TRUE(Write(Dca(1, 6, 9), 1));
    ASSERT_TRUE(Write(Dca(1, 6, 9), 0));
    EXPECT_EQ(Get(Ch(9, kSolo)), 1);
}

TEST_F(CPrmCheckerGroupTest, ValueTwoCountsAsOff)
{
    Put(MuteGrp(0, 6, 2), 1); // AUX 2
    ASSERT_TRUE(Write(MuteGrp(0, kOn), 1));
    EXPECT_EQ(Get(Aux(2, kMute)), 1);
    std::int32_t mn = 0;
    std::int32_t mx = 0;
    ASSERT_TRUE(cur->GetRange(MuteGrp(0, kOn), mn, mx));
    // Value 2 is tried only when the switch's range reaches it.
    if (mx >= 2) {
        ASSERT_TRUE(Write(MuteGrp(0, kOn), 2));
        EXPECT_EQ(Get(Aux(2, kMute)), 0);
    }
}

TEST_F(CPrmCheckerGroupTest, AssignmentOutsideTheMembersDoesNothing)
{
    Put(MuteGrp(0, kOn), 1);
    CPrmCheckerMuteGrp checker(*cur);
    const std::vector<std::uint8_t> before(Mix(), Mix() + prm::kMixSceneSize);
    // Member index 40 lies outside the members, so the whole mix must be unchanged.
    checker.AfterWrite(MuteGrp(0, 4, 40), 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Mix()));
}

TEST_F(CPrmCheckerGroupTest, NoOtherHolds)
{
    Put(MuteGrp(1, kOn), 1);
    Put(MuteGrp(1, 7, 2), 1); // MTX 2
    // Group 1 holds matrix 2, so with -1 as the second argument it counts as another holder;
    // naming group 1 itself leaves no other holder.
    EXPECT_FALSE(NoOtherMuteHolds(*cur, -1, 7, -1, 9, 2));
    EXPECT_TRUE(NoOtherMuteHolds(*cur, 1, 7, -1, 9, 2));
    Put(Dca(0, 4), 1);
    Put(Dca(0, 9, 2), 1);
    EXPECT_FALSE(NoOtherDcaSoloHolds(*cur, -1, 9, 2));
    EXPECT_TRUE(NoOtherDcaSoloHolds(*cur, 0, 9, 2));
}

} // namespace
} // namespace test
