// The SYSTEM screen used as a person uses it: the SYSTEM key, clicks on the
// emulated LCD and the mouse wheel, all through the bridge.

#include "app/CEmuConsoleSystem.h"

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDScreen.h"
#include "console/params/CPrmRW.h"
#include "tests/console/screens/system/SystemScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr prm::Address kSamplingFrequency = 0x17000000;
constexpr prm::Address kDisplayBrightness = 0x17000026;
// The SYSTEM key as the Extra Keys window sends it (console key 264).
constexpr std::int32_t kSystemHostKey = 0x0C08;

class SystemScreenOnTheLcdTest : public ::testing::Test {
protected:
    SystemScreenOnTheLcdTest()
    {
        system->Start();
        Ticks(2);
        EmuKeyDown(kSystemHostKey);
        EmuKeyUp(kSystemHostKey);
        Ticks(5);
        screen = GetCurrentLCDScreen();
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }
    CLCDCrsRadioBlue* Radio(const char* caption) { return test::RadioCaptioned(screen, caption); }
    // A click (press and release) at the middle of a pane.
    static void Click(const CHMIPane& pane)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        ClickAt(at.x + pane.Width() / 2, at.y + pane.Height() / 2);
    }
    static void ClickAt(int x, int y)
    {
        EmuLcdMouseDown(x, y);
        EmuLcdMouseUp(x, y);
    }
    // A click on soft key n of the row under the screen: 78 pixels a key
    // from x 9, 48 high from y 427.
    static void ClickSoftKey(int n) { ClickAt(9 + 78 * n + 39, 427 + 24); }
    std::vector<std::uint32_t> PixelsOf(const CHMIPane& pane)
    {
        return test::PixelsUnder(system->GetLcdDevice(), pane);
    }
    CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }

    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
    CLCDScreen* screen = nullptr;
};

// The confirmation stands in front of the screen; its CANCEL and SET keys
// are in the soft-key row behind it, and a click on them answers it.
TEST_F(SystemScreenOnTheLcdTest, AClickOnASoftKeyAnswersTheSamplingFrequencyConfirmation)
{
    ASSERT_NE(screen, nullptr);
    ASSERT_STREQ(screen->GetTitle(), "SYSTEM");
    const struct {
        int key;
        std::int32_t frequency;
    } cases[] = {{6, 0}, {7, 1}}; // CANCEL keeps 48 kHz, SET applies 44.1 kHz
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(Radio("44.1 kHz"), nullptr);
        Click(*Radio("44.1 kHz"));
        Ticks(2);
        ASSERT_NE(Front(), screen);
        ASSERT_STREQ(Front()->GetTitle(), "CONFIRMATION");
        EXPECT_EQ(GetSysPrmRW().Get(kSamplingFrequency), 0);

        ClickSoftKey(c.key);
        Ticks(2);
        EXPECT_EQ(GetSysPrmRW().Get(kSamplingFrequency), c.frequency);
        EXPECT_EQ(Front(), screen);
    }
}

// Three notches of the wheel on the focused DISPLAY dial: its box shows the
// new value on the next tick, as a full redraw of the screen shows it.
TEST_F(SystemScreenOnTheLcdTest, TheDisplayBoxFollowsItsDialAtOnce)
{
    ASSERT_NE(screen, nullptr);
    CLCDPaneValueBox* box = test::BoxCaptioned(screen, "DISPLAY");
    ASSERT_NE(box, nullptr);
    const std::vector<CLCDCrsDialSP*> dials = test::PanesOf<CLCDCrsDialSP>(screen);
    ASSERT_EQ(dials.size(), 2u);
    ASSERT_EQ(GetSysPrmRW().Get(kDisplayBrightness), 7);
    const std::vector<std::uint32_t> before = PixelsOf(*box);

    Click(*dials[1]);
    for (int notch = 0; notch < 3; ++notch) {
        EmuMouseWheel(0, -120);
    }
    Ticks(2);
    EXPECT_EQ(GetSysPrmRW().Get(kDisplayBrightness), 4);
    const std::vector<std::uint32_t> shown = PixelsOf(*box);
    EXPECT_NE(shown, before);

    screen->RequestRedraw();
    Ticks(2);
    EXPECT_EQ(PixelsOf(*box), shown);
}

} // namespace
