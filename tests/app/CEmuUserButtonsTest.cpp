/*
 * Checks that after Start the user key route points at the user button manager. It also checks
 * that the current user's assignment runs from user key 0 once a tick applies it, and that Stop
 * clears button 0's handler.
 */
#include "tests/app/EmuSystemTestSupport.h"

#include "console/params/CPrmRW.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/surface/CUIKeyRoutes.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUIUserBtnManager.h"

namespace {

using EmuUserButtonsTest = test::EmuSystemFixture;

TEST_F(EmuUserButtonsTest, TheCurrentUsersAssignmentRunsFromTheUserKeyUntilTheTaskEnds)
{
    system->Start();
    ASSERT_NE(GetUserBtnManager(), nullptr);
    EXPECT_EQ(UIKeyRoutes().userKeys, GetUserBtnManager());
    constexpr std::int32_t kUserKey0 = 14 << 7;
    constexpr prm::Address kOscillatorOn = 0x06000000;
    EXPECT_FALSE(system->GetUIManager().RouteKeyDown(kUserKey0)); // NONE passes the key on

    // Button 0 becomes OSC ON at the user notifier's next flush.
    CUsrPrmRW& user = system->GetSysStores().CurrentUser();
    ASSERT_TRUE(user.SetClamped(CUIUserBtnManager::kCategoryAddress, 2));
    // The tick applies the new category; before it the key went unclaimed.
    system->Tick();
    ASSERT_NE(GetUserBtnManager()->GetHandler(0), nullptr);
    const std::int32_t before = GetCurrentPrmRW().Get(kOscillatorOn);
    EXPECT_TRUE(system->GetUIManager().RouteKeyDown(kUserKey0));
    // Compared with the earlier value rather than a fixed one, so the check holds whatever state
    // the oscillator started in.
    EXPECT_NE(GetCurrentPrmRW().Get(kOscillatorOn), before);

    system->Stop();
    EXPECT_EQ(GetUserBtnManager()->GetHandler(0), nullptr);
}

} // namespace
