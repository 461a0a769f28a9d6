// The display blackout opened by a user key assigned DISPLAY BLACKOUT (the
// assignment written into the current user's store), and the panel keys
// that end it or act through it, all through the console's key routing.

#include "tests/app/EmuSystemTestSupport.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CUsrPrmRW.h"
#include "console/screens/system/BlackoutWindow.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUIUserBtnHndlUniWin.h"
#include "console/surface/CUIUserBtnManager.h"

namespace {

// 14 << 7 is 1792, the same code that KeyOf(14, 0) gives; KeyOf puts the group above seven index
// bits, so an index of 128 or more would spill into the group.
constexpr std::int32_t kUserKey0 = 14 << 7;
constexpr std::int32_t kSystemCategory = 13; // SYSTEM: DISPLAY BLACKOUT
constexpr std::int32_t KeyOf(int group, int index) { return (group << 7) | index; }

class BlackoutOnThePanelTest : public test::EmuStartedFixture {
protected:
    BlackoutOnThePanelTest()
    {
        CUsrPrmRW& user = system->GetSysStores().CurrentUser();
        // Writing category 13 into the current user's store turns user key 0 into a window-opening
        // handler, which OpenBlackout checks; two ticks follow before any key is routed.
        EXPECT_TRUE(user.SetClamped(CUIUserBtnManager::kCategoryAddress, kSystemCategory));
        Ticks(2);
    }
    // Sends the key down and then up through the UI manager, but returns only whether the down was
    // taken; four ticks then let the routed action take effect.
    bool Route(std::int32_t code)
    {
        const bool taken = system->GetUIManager().RouteKeyDown(code);
        (void)system->GetUIManager().RouteKeyUp(code);
        Ticks(4);
        return taken;
    }
    CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    // This is also false when no window is in front, because dynamic_cast of a null pointer yields
    // null.
    bool BlackoutShown() { return dynamic_cast<CLCDWinLcdBacklightOff*>(Front()) != nullptr; }
    void OpenBlackout()
    {
        ASSERT_NE(dynamic_cast<CUIUserBtnHndlUniWin*>(GetUserBtnManager()->GetHandler(0)), nullptr);
        (void)Route(kUserKey0);
        ASSERT_TRUE(BlackoutShown());
    }
    static std::int32_t InForce() { return GetSysPrmRW().Get(blackout::kInForce); }
};

TEST_F(BlackoutOnThePanelTest, TheUserKeyOpensItAndEnableBringsItIntoForce)
{
    OpenBlackout();
    // Opened without enable, the blackout is shown but not in force.
    EXPECT_EQ(InForce(), 0);
    ASSERT_TRUE(GetSysPrmRW().SetClamped(blackout::kEnable, 1));
    Ticks(3);
    EXPECT_EQ(InForce(), 1);
    (void)Route(kUserKey0); // the same key closes it
    EXPECT_FALSE(BlackoutShown());
    EXPECT_EQ(InForce(), 0);
}

TEST_F(BlackoutOnThePanelTest, AMuteKeyEndsItWithoutTogglingTheMute)
{
    // Enabling before opening puts the blackout in force as soon as it opens.
    ASSERT_TRUE(GetSysPrmRW().SetClamped(blackout::kEnable, 1));
    OpenBlackout();
    ASSERT_EQ(InForce(), 1);
    CUIPanelChStrip* strip = GetPanelLayer()->GetAssignedStrip(0);
    ASSERT_NE(strip, nullptr);
    // The mute cache is read before the key, to show that the key which ends the blackout does not
    // also toggle the mute.
    const std::int32_t mute = strip->GetMuteListener().GetCache();
    EXPECT_TRUE(Route(KeyOf(blackout::kMute, 0)));
    EXPECT_FALSE(BlackoutShown());
    EXPECT_EQ(InForce(), 0);
    EXPECT_EQ(strip->GetMuteListener().GetCache(), mute);
    // Without the blackout the same key toggles it.
    (void)Route(KeyOf(blackout::kMute, 0));
    EXPECT_NE(strip->GetMuteListener().GetCache(), mute);
}

TEST_F(BlackoutOnThePanelTest, ASelKeySelectsItsChannelAndTheBlackoutStays)
{
    ASSERT_TRUE(GetSysPrmRW().SetClamped(blackout::kEnable, 1));
    OpenBlackout();
    // Starting at channel 0 makes the move to index 4 visible.
    Select(CTargetCh::kCh, 0);
    EXPECT_TRUE(Route(KeyOf(blackout::kSel, 4)));
    EXPECT_TRUE(BlackoutShown());
    EXPECT_EQ(InForce(), 1);
    EXPECT_EQ(system->GetSelectedCh().GetKind(), CTargetCh::kCh);
    EXPECT_EQ(system->GetSelectedCh().GetIndex(), 4);
}

TEST_F(BlackoutOnThePanelTest, AScreenKeyEndsItAndStillOpensItsScreen)
{
    ASSERT_TRUE(GetSysPrmRW().SetClamped(blackout::kEnable, 1));
    OpenBlackout();
    Press(0x0C08); // SYSTEM through the bridge
    Ticks(3);
    EXPECT_FALSE(BlackoutShown());
    EXPECT_EQ(InForce(), 0);
    ASSERT_NE(Front(), nullptr);
    EXPECT_STREQ(Front()->GetTitle(), "SYSTEM");
}

} // namespace
