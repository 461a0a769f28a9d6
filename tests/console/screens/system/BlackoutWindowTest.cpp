/*
 * Tests that the blackout window writes 1 to the in-force address only while ENABLE is 1. It
 * writes 0 again when it closes, when a key of certain groups ends it, or when another window
 * comes in front. Each test opens the window through the opener held as the backlightOff
 * user-button service and settles the service and toolkit. It then inspects the parameter and the
 * front window of the group.
 */
#include "console/screens/system/BlackoutWindow.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/surface/CUIUserBtnServices.h"
#include "tests/console/screens/system/SystemPageTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace blackout;

// Puts the group above the low seven bits of the key code and the index in them, so KeyOf(5, 3) is
// 5 * 128 + 3 = 643.
constexpr std::int32_t KeyOf(int group, int index) { return (group << 7) | index; }

class BlackoutWindowTest : public test::CSystemPageFixture {
protected:
    // The window goes before the object that opened it and holds its state.
    ~BlackoutWindowTest() override { (void)Group().CloseLayerRange(-1, -1); }

    // Returns null when the front window after opening is not the blackout window, so callers can
    // assert on the result.
    CLCDWinLcdBacklightOff* Open()
    {
        EXPECT_EQ(UserBtnServices().backlightOff, &blackoutWindow.GetOpener());
        EXPECT_TRUE(blackoutWindow.GetOpener().Open(nullptr, 0));
        Settle();
        return dynamic_cast<CLCDWinLcdBacklightOff*>(Group().GetFront());
    }
    void Settle()
    {
        // Both the service and the toolkit advance two ticks, so a check sees a parameter write
        // and the window's reaction to it.
        service.Tick(2);
        Ticks(2);
    }
    void PutSystem(std::uint32_t address, std::int32_t value)
    {
        PutSysAddress(address, value);
        Settle();
    }
    // True only while the blackout window itself is the front window, not merely open behind
    // another.
    bool Shown() { return dynamic_cast<CLCDWinLcdBacklightOff*>(Group().GetFront()) != nullptr; }

    CBlackoutWindow blackoutWindow;
};

TEST_F(BlackoutWindowTest, TheBlackoutFollowsEnableWhileTheWindowIsOpen)
{
    ASSERT_NE(Open(), nullptr);
    // Opening with ENABLE at 0 leaves the value at 0; toggling ENABLE while open must then follow
    // at once.
    EXPECT_EQ(sys.Get(kInForce), 0); // ENABLE off: nothing written
    PutSystem(kEnable, 1);
    EXPECT_EQ(sys.Get(kInForce), 1);
    PutSystem(kEnable, 0);
    EXPECT_EQ(sys.Get(kInForce), 0);
    PutSystem(kEnable, 1);
    // Closing while ENABLE is still 1 must clear the in-force value; ENABLE alone does not keep
    // it.
    EXPECT_TRUE(blackoutWindow.GetOpener().Close());
    Settle();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(sys.Get(kInForce), 0);

    ASSERT_NE(Open(), nullptr); // enabled at the opening: in force at once
    EXPECT_EQ(sys.Get(kInForce), 1);
}

TEST_F(BlackoutWindowTest, KeysEndItByTheirGroup)
{
    // taken is what OnKeyDown returns, ends is whether the window goes away and the in-force value
    // drops; the two differ, since F3 ends the window without being taken.
    const struct {
        const char* name;
        std::int32_t key;
        bool muteExcluded;
        bool taken;
        bool ends;
    } cases[] = {
        {"F3", KeyOf(kSoftKeys, 2), false, false, true},
        {"screen key", KeyOf(kScreenKeys, 8), false, false, true},
        {"group 3", KeyOf(kGroup3, 1), false, false, true},
        {"EXIT", kExitKey, false, false, true},
        {"MUTE", KeyOf(kMute, 3), false, true, true},
        {"MUTE excluded", KeyOf(kMute, 3), true, false, false},
        {"SOLO", KeyOf(5, 3), false, false, false},
        {"SEL without a panel", KeyOf(kSel, 3), false, false, false},
    };
    // Enabled once before the loop so every opening in the cases is in force from the start, as
    // asserted just after opening.
    PutSystem(kEnable, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the two MUTE rows differ in this value; with it set, the same MUTE key neither is
        // taken nor ends the window.
        PutSystem(kMuteExcluded, c.muteExcluded ? 1 : 0);
        CLCDWinLcdBacklightOff* window = Open();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(sys.Get(kInForce), 1);
        EXPECT_EQ(window->OnKeyDown(c.key), c.taken);
        Settle();
        EXPECT_EQ(Shown(), !c.ends);
        // After the key, the in-force value must be 0 exactly when the window ended and still 1
        // otherwise.
        EXPECT_EQ(sys.Get(kInForce), c.ends ? 0 : 1);
        (void)blackoutWindow.GetOpener().Close();
        // Every case closes and settles so the next one starts with the value back at 0.
        Settle();
        EXPECT_EQ(sys.Get(kInForce), 0);
    }
}

TEST_F(BlackoutWindowTest, AnotherWindowInFrontEndsIt)
{
    PutSystem(kEnable, 1);
    ASSERT_NE(Open(), nullptr);
    CHMILayout other;
    CHMILayoutBuilder b;
    // A window of the same layer opens in front of it (lower layers stand in front).
    b.Add<CLCDWindowPopupX>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, std::int16_t{100}, "OTHER",
                           static_cast<const SHMIDrawScript*>(nullptr))
        .End();
    b.BuildInto(other);
    ASSERT_NE(OpenWindow(&other, nullptr), nullptr);
    Settle();
    ASSERT_STREQ(Group().GetFront()->GetTitle(), "OTHER");
    // A window in front is enough to drop the in-force value, before the blackout window is
    // closed.
    EXPECT_EQ(sys.Get(kInForce), 0);
    Group().GetFront()->Close();
    Settle();
    // Closing the other window does not bring the blackout back; it was ended, not hidden.
    EXPECT_FALSE(Shown());
}

} // namespace
