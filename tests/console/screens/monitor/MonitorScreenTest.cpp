// MONITOR opened as a person opens it: the panel's MONITOR key, then clicks,
// drags and soft keys through the bridge.

#include "console/screens/monitor/MonitorScreen.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/screens/tbosc/TbOscScreen.h"
#include "platform/WindowSystem.h"
#include "tests/app/EmuScreenTestSupport.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace monitor_screen;

// kHostF1 + n is F(n + 1), so kHostF1 + 3 is F4 and kHostF1 + 7 is F8.
constexpr std::int32_t kHostMonitor = 0x0C0C;
constexpr std::int32_t kHostF1 = 0x0300;
constexpr prm::Address kDelayUnit = 0x17000024;
constexpr prm::Address kSamplingFrequency = 0x17000000;
constexpr prm::Address kAux1Link = 0x07000003;

class MonitorScreenTest : public test::EmuScreenFixture {
protected:
    MonitorScreenTest()
    {
        // Level control is set to 0 (PANEL KNOB) before the screen opens, so each test starts with
        // the level box disabled.
        SetSys(kLevelCtrl, 0);
        Press(kHostMonitor);
    }
    ~MonitorScreenTest() override
    {
        (void)GetSysPrmRW().SetClamped(kLevelCtrl, 0);
        (void)GetSysPrmRW().SetClamped(kDelayUnit, 0);
        (void)GetSysPrmRW().SetClamped(kSamplingFrequency, 0);
    }

    [[nodiscard]] static CLCDScreen* Screen() { return GetCurrentLCDScreen(); }
    void SetSys(prm::Address address, std::int32_t value)
    {
        // ASSERT_TRUE in a void helper returns from the helper on a rejected write and marks the
        // test failed.
        ASSERT_TRUE(GetSysPrmRW().SetClamped(address, value));
        Ticks(3);
    }
    template <class T>
    [[nodiscard]] static T* Only()
    {
        const auto panes = test::PanesOf<T>(Screen());
        // Zero panes or several panes both give null, so a test that expects one unique pane fails
        // on ambiguity too.
        return panes.size() == 1 ? panes[0] : nullptr;
    }
    static SPoint16 Middle(const CHMIPane& pane)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        // The absolute origin plus half the size, with integer division; a 21-pixel-wide pane
        // gives a middle at x + 10.
        return {static_cast<std::int16_t>(at.x + pane.Width() / 2), static_cast<std::int16_t>(at.y + pane.Height() / 2)};
    }
    void ClickAndTick(const CHMIPane* pane)
    {
        ASSERT_NE(pane, nullptr);
        const SPoint16 m = Middle(*pane);
        EmuLcdMouseDown(m.x, m.y);
        EmuLcdMouseUp(m.x, m.y);
        Ticks(3);
    }
    // A drag on the level box by (dx, dy) screen pixels.
    void DragLevel(int dx, int dy)
    {
        // The drag is a single move between down and up, from the middle of the one level box.
        const SPoint16 m = Middle(*Only<CLCDCrsValueBoxSqrMonLevel>());
        EmuLcdMouseDown(m.x, m.y);
        EmuLcdMouseMove(m.x + dx, m.y + dy);
        EmuLcdMouseUp(m.x + dx, m.y + dy);
        Ticks(3);
    }
    [[nodiscard]] static CLCDCrsRadioBlue* Radio(const char* caption)
    {
        return test::RadioCaptioned(Screen(), caption);
    }
    [[nodiscard]] static std::vector<CLCDCrsRadioChNameBox*> SourceButtons()
    {
        return test::PanesOf<CLCDCrsRadioChNameBox>(Screen());
    }
    // The level is mapped back to its index in the fine level table, so drags can be checked in
    // table steps.
    [[nodiscard]] static int LevelIndex() { return UIValueSteppers().fineLevel.ValueToIndex(Get(kLevel)); }
    [[nodiscard]] static std::string DelayText()
    {
        CMonPaneVBoxDlyTimeS* box = Only<CMonPaneVBoxDlyTimeS>();
        char buffer[CLCDPaneValueBox::kTextSize] = {};
        box->FormatValue(box->GetControl()->GetRaw(), buffer);
        return buffer;
    }
};

TEST_F(MonitorScreenTest, TheKeyOpensTheScreenUnderTheBusMeters)
{
    ASSERT_NE(Screen(), nullptr);
    EXPECT_STREQ(Screen()->GetTitle(), "MONITOR");
    // Fifteen talkback meters and seventeen monitor level meters are on the screen.
    EXPECT_EQ(test::PanesOf<CLCDPaneTbOscLvMeter>(Screen()).size(), 15u);
    // The monitor meters beside the level box; no talkback meter.
    EXPECT_EQ(test::PanesOf<CLCDPaneLvMeter>(Screen()).size(), 17u);
    // Eight AUX and four MATRIX buttons while nothing is linked.
    Put(kAux1Link, 0);
    // Eight AUX plus four MATRIX buttons give 12.
    EXPECT_EQ(SourceButtons().size(), 12u);
}

TEST_F(MonitorScreenTest, TheDelayReadsInTenthsOfAMillisecondBelowOneHundred)
{
    SetSys(kDelayUnit, 0);
    // Microsecond values format with one decimal below 100 ms and none from there up. 99499 gives
    // "99.5ms", and 12345 gives "12.3ms". 99999 rounds up to 100 and so drops the decimal, and
    // 123456 reads "123ms".
    for (const auto& [us, text] : {std::tuple{99999, "100ms"}, std::tuple{99499, "99.5ms"}, std::tuple{12345, "12.3ms"},
                                   std::tuple{123456, "123ms"}, std::tuple{0, "0.0ms"}}) {
        SCOPED_TRACE(us);
        Put(kDelayTime, us);
        EXPECT_EQ(DelayText(), text);
    }
}

// In SAMPLE the control binds the sample count and stops at 400 ms of samples.
TEST_F(MonitorScreenTest, InSamplesTheDialStopsAtFourHundredMilliseconds)
{
    // Delay unit -1 is SAMPLE.
    SetSys(kDelayUnit, -1);
    // Both limits are 400 ms of samples: 17640 at frequency setting 1 is 44100 per second times
    // 0.4, and 19200 at setting 0 is 48000 times 0.4.
    for (const auto& [frequency, limit] : {std::tuple{1, 17640}, std::tuple{0, 19200}}) {
        SCOPED_TRACE(frequency);
        SetSys(kSamplingFrequency, frequency);
        Put(kDelaySamples, limit - 5);
        CHMIControl* dial = Only<CChDispCrsDialDlyTimeS>()->GetControl();
        // The value starts 5 below the limit and steps by 50, so the step overshoots and must stop
        // at the limit; the box then shows the bare sample count.
        dial->StepValue(50, 0);
        Ticks(3);
        EXPECT_EQ(Get(kDelaySamples), limit);
        EXPECT_EQ(DelayText(), std::to_string(limit));
    }
    // Back in TIME the same dial edits microseconds.
    SetSys(kDelayUnit, 0);
    Put(kDelayTime, 1000);
    // In TIME one step adds 100 microseconds, so 1000 becomes 1100.
    Only<CChDispCrsDialDlyTimeS>()->GetControl()->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(Get(kDelayTime), 1100);
}

TEST_F(MonitorScreenTest, TheLevelBoxTakesTheCursorOnlyWithScreenControl)
{
    CLCDCrsValueBoxSqrMonLevel* box = Only<CLCDCrsValueBoxSqrMonLevel>();
    ASSERT_NE(box, nullptr);
    // The box starts disabled because the constructor set level control to PANEL KNOB.
    EXPECT_FALSE(box->IsEnabled());
    // A drag at PANEL KNOB changes nothing.
    Put(kLevel, 0);
    // A drag on the disabled box leaves the level at 0.
    DragLevel(0, -10);
    EXPECT_EQ(Get(kLevel), 0);
    ClickAndTick(Radio("SCREEN"));
    // Clicking SCREEN writes level control 1 and enables the box; clicking PANEL KNOB disables it
    // again.
    EXPECT_EQ(GetSysPrmRW().Get(kLevelCtrl), 1);
    EXPECT_TRUE(box->IsEnabled());
    ClickAndTick(Radio("PANEL KNOB"));
    EXPECT_FALSE(box->IsEnabled());
    // A click on the box at SCREEN gives it the cursor; PANEL KNOB takes it away.
    SetSys(kLevelCtrl, 1);
    ClickAndTick(box);
    CHMICrsGroup* group = Screen()->GetCrsGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetFocused(), static_cast<CHMICursor*>(box));
    SetSys(kLevelCtrl, 0);
    // Switching back to PANEL KNOB while the box has focus moves the focus elsewhere.
    EXPECT_NE(group->GetFocused(), static_cast<CHMICursor*>(box));
}

// One table entry a pixel, up and right raising; a long drag stays in the table.
TEST_F(MonitorScreenTest, DraggingTheLevelBoxMovesOneTableEntryAPixel)
{
    SetSys(kLevelCtrl, 1);
    CUIValueStepperLevelTbl& table = UIValueSteppers().fineLevel;
    const std::int32_t start = 60;
    struct SCase {
        int dx;
        int dy;
        std::int32_t index;
    };
    // Up and right each add one index per pixel, and the two cancel on a diagonal: (-7, -7) stays
    // at 60. Down 10 gives 50. The 600-pixel drags stop at the table ends, 127 and 0.
    for (const SCase& c : {SCase{0, -10, start + 10}, SCase{10, 0, start + 10}, SCase{-7, -7, start},
                           SCase{0, 10, start - 10}, SCase{0, -600, 127}, SCase{-600, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // The level is reset to index 60 before each case, so every drag starts from the same
        // place.
        Put(kLevel, table.IndexToValue(start));
        DragLevel(c.dx, c.dy);
        EXPECT_EQ(LevelIndex(), c.index);
        EXPECT_EQ(Get(kLevel), table.IndexToValue(c.index));
    }
    // The box reads the level, not its place in the table.
    Put(kLevel, 0);
    CLCDCrsValueBoxSqrMonLevel* box = Only<CLCDCrsValueBoxSqrMonLevel>();
    char text[CLCDPaneValueBox::kTextSize] = {};
    box->FormatValue(box->GetShownValue(), text);
    // Level value 0 formats as " 0.0dB", with a leading space, whatever its table index.
    EXPECT_STREQ(text, " 0.0dB");
}

TEST_F(MonitorScreenTest, AControlClickResetsTheLevel)
{
    SetSys(kLevelCtrl, 1);
    Put(kLevel, -300);
    // With control held, the drag resets the level to its default instead of moving it.
    windows.SetModifierFlags(platform::kModifierControl);
    DragLevel(0, -5);
    windows.SetModifierFlags(0);
    EXPECT_EQ(Get(kLevel), GetCurrentPrmRW().GetDefault(kLevel));
}

// A linked pair shows one button with the pair's first source value.
TEST_F(MonitorScreenTest, LinkingAuxOneAndTwoLeavesOneButton)
{
    // AUX 1 is unlinked and the source set to 0 first, so linking is the only change.
    Put(kAux1Link, 0);
    Put(kSource, 0);
    Put(kAux1Link, 1);
    const auto linked = test::PanesOf<CLCDCrsRadioOutLinkChNameBox>(Screen());
    ASSERT_EQ(linked.size(), 1u);
    // The one linked button writes source value 7, and the button count drops from 12 to 11.
    EXPECT_EQ(linked[0]->GetOwnValue(), 7);
    EXPECT_EQ(SourceButtons().size(), 11u);
    ClickAndTick(linked[0]);
    EXPECT_EQ(Get(kSource), 7);
    // Unlinking keeps source 7 and removes the linked button.
    Put(kAux1Link, 0);
    EXPECT_EQ(Get(kSource), 7);
    EXPECT_TRUE(test::PanesOf<CLCDCrsRadioOutLinkChNameBox>(Screen()).empty());
}

TEST_F(MonitorScreenTest, TheDimmerLevelDefaultsToMinusTwentyAndStopsAtZero)
{
    // The dimmer level defaults to -200; one step of 200 from there must stop at 0.
    EXPECT_EQ(GetCurrentPrmRW().GetDefault(kDimmerLevel), -200);
    const auto dials = test::PanesOf<CLCDCrsDialSSP>(Screen());
    CLCDCrsDialSSP* dimmer = nullptr;
    // The dimmer is taken as the last CLCDCrsDialSSP that is not the delay dial.
    for (CLCDCrsDialSSP* dial : dials) {
        if (dynamic_cast<CChDispCrsDialDlyTimeS*>(dial) == nullptr) dimmer = dial;
    }
    ASSERT_NE(dimmer, nullptr);
    Put(kDimmerLevel, -200);
    dimmer->GetControl()->StepValue(200, 0);
    Ticks(3);
    EXPECT_EQ(Get(kDimmerLevel), 0);
}

// F4 and the DIMMER button edit one parameter and show the same state.
TEST_F(MonitorScreenTest, F4AndTheDimmerButtonAgree)
{
    Put(kDimmer, 0);
    // F4 switches the dimmer from 0 to 1 and lights soft key 3; clicking the DIMMER button
    // switches both back.
    Press(kHostF1 + 3);
    EXPECT_EQ(Get(kDimmer), 1);
    auto* key = dynamic_cast<CLCDFKeyCmdrCtrl*>(GetCurrentFKeyManager()->GetBuffer(0).At(3));
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->IsOn());
    CLCDCrsColorBtnSwBF* button = nullptr;
    for (CLCDCrsColorBtnSwBF* b : test::PanesOf<CLCDCrsColorBtnSwBF>(Screen())) {
        if (std::string(b->GetTitle()) == "DIMMER") button = b;
    }
    ClickAndTick(button);
    EXPECT_EQ(Get(kDimmer), 0);
    EXPECT_FALSE(key->IsOn());
    // F1 and F2 switch the AFLs.
    for (const auto& [key, address] : {std::tuple{0, kInputAfl}, std::tuple{1, kOutputAfl}}) {
        const std::int32_t before = Get(address);
        Press(kHostF1 + key);
        EXPECT_EQ(Get(address), 1 - before);
    }
}

TEST_F(MonitorScreenTest, F8OpensTheKp9Manager)
{
    // F8 puts a different window in front, titled "KP-9 MANAGER".
    CHMIWindow* before = system->GetToolkit().lcdGroup.GetFront();
    Press(kHostF1 + 7);
    CHMIWindow* front = system->GetToolkit().lcdGroup.GetFront();
    ASSERT_NE(front, before);
    EXPECT_STREQ(front->GetTitle(), "KP-9 MANAGER");
}

} // namespace
