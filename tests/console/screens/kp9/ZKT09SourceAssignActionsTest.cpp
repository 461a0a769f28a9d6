// SOURCE ASSIGN's CLEAR ALL and its MIX only option on the selected unit.

#include "console/screens/kp9/ZKT09SourceAssignActions.h"

#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09SetupPopups.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace test;

// Both helpers work on unit kUnit of port B.
class ZKT09SourceAssignActionsTest : public ZKT09SelectedUnitFixture {
protected:
    // The value at this address is the source's group index, or -1 for no group.
    [[nodiscard]] static prm::Address Assign(int source) { return On(ZKT09OnIndex(kp9::kSourceAssign, source), kp9::kPortB, kUnit); }
    void SetVersion(std::uint16_t word)
    {
        std::uint8_t* image = GetZKT09Model()->Current().GetUnitImage(kp9::kPortB, kUnit);
        ASSERT_NE(image, nullptr);
        // Copies the word's bytes in host order to the unit image's version offset, so the next
        // support check reads this version.
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&word), sizeof word, image + kp9::kSysVersionOffset);
    }
};

TEST_F(ZKT09SourceAssignActionsTest, AFreshImageHasTheDiagonalAndClearAllLeavesNoGroup)
{
    for (int s = 0; s < kp9::kSourceCount; ++s) {
        // In a fresh image, source s is in group s while s is below the group count; later sources
        // are in none.
        EXPECT_EQ(GetCurZKT09PrmRW().Get(Assign(s)), s < kp9::kGroupCount ? s : -1) << s;
    }
    EXPECT_TRUE(kp9_assign::ConfirmClearAll(0, nullptr));
    // The ticks let the confirmation message open before it is read.
    Ticks(3);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This clears all Assignments.");
    EXPECT_EQ(Message()->GetText2(), "Are you sure you want to Clear?");
    EXPECT_EQ(Message()->GetButtonLabel(), "CLEAR");
    // Drops earlier sends so that only what the CLEAR press sends is counted.
    sends.Clear();
    Press(kHostF8);
    for (int s = 0; s < kp9::kSourceCount; ++s) EXPECT_EQ(GetCurZKT09PrmRW().Get(Assign(s)), -1) << s;
    ASSERT_EQ(sends.bulks.size(), 1U);
    EXPECT_EQ(sends.bulks[0].kind, 0);
}

TEST_F(ZKT09SourceAssignActionsTest, MixOnlyTogglesOnlyOnUnitsThatHaveIt)
{
    const prm::Address option = On(kp9::kMixOnlyAssigned, kp9::kPortB, kUnit);
    // Kept so the toggle can be checked from either starting value.
    const std::int32_t before = GetCurZKT09PrmRW().Get(option);
    SetVersion(0x1002);
    EXPECT_FALSE(IsZKT09MixOnlySupported());
    EXPECT_FALSE(ToggleZKT09MixOnly(nullptr));
    Ticks(3);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This function is not supported in this KP-9.");
    EXPECT_EQ(GetCurZKT09PrmRW().Get(option), before);
    SetVersion(0x1003);
    EXPECT_TRUE(IsZKT09MixOnlySupported());
    EXPECT_TRUE(ToggleZKT09MixOnly(nullptr));
    // The toggle writes 1 over 0 and 0 over any other value.
    EXPECT_EQ(GetCurZKT09PrmRW().Get(option), before == 0 ? 1 : 0);
}

} // namespace
