// REMOTE, its T-WEAVE source popup and DATE & TIME used as a person uses
// them: the SYSTEM key of the Extra Keys window, the soft keys, the strips'
// SEL keys, all through the bridge.

#include "app/CEmuConsoleSystem.h"

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/params/CPrmRW.h"
#include "console/params/CUIRtcManager.h"
#include "console/screens/remote/RemoteScreens.h"
#include "console/screens/remote/TWeave.h"
#include "tests/console/screens/system/SystemScreenTestSupport.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The fixture presses this key in its constructor, so every test begins with the SYSTEM window in
// front.
constexpr std::int32_t kSystemHostKey = 0x0C08;
constexpr std::int32_t kSoftKey1 = 0x0300; // F1; F2 to F8 follow
constexpr std::int32_t kSel1 = 0x0900;     // SEL of strip 1 (CH 1 on the first layer)
constexpr std::int32_t kMainSel = 0x0910;  // SEL of the main strip

// Each test builds its own console system, so no window, tab memory or parameter value carries
// over from another test.
class RemoteScreensOnTheLcdTest : public ::testing::Test {
protected:
    RemoteScreensOnTheLcdTest()
    {
        // The system is started before any tick or key, and the two ticks let it settle before the
        // SYSTEM key reaches it.
        system->Start();
        Ticks(2);
        Press(kSystemHostKey);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }
    // A full press is a key-down followed by a key-up, then four ticks so the console has handled
    // the key before the test reads windows or parameters.
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(4);
    }
    // Soft keys are counted from zero: SoftKey(3) is F4 (0x0303) and SoftKey(7) is F8.
    void SoftKey(int n) { Press(kSoftKey1 + n); }
    CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    std::string FrontTitle()
    {
        CHMIWindow* front = Front();
        // Returns an empty string when no window is in front or it has no title, so the
        // comparisons never read through a null pointer.
        return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
    }

    // Initialised before the constructor body runs, so the constructor can start it.
    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

TEST_F(RemoteScreensOnTheLcdTest, F4OpensTheTabUsedLastAndF8ClosesIt)
{
    ASSERT_EQ(FrontTitle(), "SYSTEM");
    SoftKey(3);
    ASSERT_EQ(FrontTitle(), "REMOTE");
    EXPECT_EQ(test::PanesOf<CLCDPaneSerialPortInfo>(Front()).size(), 1u);
    EXPECT_NE(test::BoxCaptioned(Front(), "Dev ID"), nullptr);
    SoftKey(4); // RS-232C
    ASSERT_EQ(FrontTitle(), "REMOTE");
    EXPECT_NE(test::RadioCaptioned(Front(), "115200bps"), nullptr);
    SoftKey(7); // CLOSE
    EXPECT_EQ(FrontTitle(), "SYSTEM");
    SoftKey(3);
    ASSERT_EQ(FrontTitle(), "REMOTE");
    EXPECT_NE(test::RadioCaptioned(Front(), "115200bps"), nullptr);
    EXPECT_EQ(test::PanesOf<CLCDPaneSerialPortInfo>(Front()).size(), 1u);
}

TEST_F(RemoteScreensOnTheLcdTest, ASourceButtonOpensItsPopupWhereSelKeysAssignChannels)
{
    SoftKey(3);
    // The second F4, sent while REMOTE is in front, picks the T-WEAVE 9-16 tab.
    SoftKey(3); // T-WEAVE 9-16
    ASSERT_EQ(FrontTitle(), "REMOTE");
    auto buttons = test::PanesOf<CLCDCrsBtnSelSrcTWeave>(Front());
    ASSERT_EQ(buttons.size(), 8u);
    // The third of the eight buttons on the 9-16 tab is source 11, whose zero-based index is 10.
    ASSERT_TRUE(buttons[2]->Press());
    Ticks(4);
    ASSERT_EQ(FrontTitle(), "T-WEAVE SOURCE CHANNEL");
    EXPECT_EQ(CurrentTWeaveSource(), 10);
    const prm::Address source11 = tweave::SourcePrm(tweave::kChannel, 10);
    // A value of -1 means no channel is assigned.
    EXPECT_EQ(GetSysPrmRW().Get(source11), -1);

    // SEL of strip 5 stores channel index 4, because channels are counted from zero.
    Press(kSel1 + 4); // CH 5
    EXPECT_EQ(GetSysPrmRW().Get(source11), 4);
    Press(kMainSel);
    EXPECT_EQ(GetSysPrmRW().Get(source11), 4);
    // Pressing SEL again on the channel already assigned clears the source back to -1.
    Press(kSel1 + 4); // the assigned channel again: none
    EXPECT_EQ(GetSysPrmRW().Get(source11), -1);

    ASSERT_NE(test::RadioCaptioned(Front(), "NONE"), nullptr);
    Press(kSel1 + 2);
    EXPECT_EQ(GetSysPrmRW().Get(source11), 2);
    SoftKey(5); // SELECT NONE
    EXPECT_EQ(GetSysPrmRW().Get(source11), -1);
    // Only source 11 moved.
    for (int s = 0; s < tweave::kSourceCount; ++s) {
        EXPECT_EQ(GetSysPrmRW().Get(tweave::SourcePrm(tweave::kChannel, s)), -1) << s;
    }
    SoftKey(7);
    EXPECT_EQ(FrontTitle(), "REMOTE");
}

TEST_F(RemoteScreensOnTheLcdTest, F5OpensDateAndTimeWhoseFormatTheClockFollows)
{
    SoftKey(4);
    ASSERT_EQ(FrontTitle(), "DATE & TIME");
    CLCDCrsRadioBlue* ymd = test::RadioCaptioned(Front(), "YYYY/MM/DD");
    ASSERT_NE(ymd, nullptr);
    EXPECT_TRUE(ymd->Press());
    Ticks(4);
    EXPECT_EQ(GetSysPrmRW().Get(0x17000022), 2);
    CUIRtcManager* clock = GetUIRtcManager();
    ASSERT_NE(clock, nullptr);
    const std::string date = clock->GetDateText();
    // With YYYY/MM/DD chosen, the year comes first: "20" opens the text and '/' stands at index 4.
    ASSERT_GE(date.size(), 4u);
    EXPECT_EQ(date.substr(0, 2), "20");
    EXPECT_EQ(date[4], '/');
}

} // namespace
