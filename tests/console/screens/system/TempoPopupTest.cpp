/*
 * Drives the TEMPO popup through its dial, its TAP soft key and its MIDI-clock button, then checks
 * the live tempo value and the text the TEMPO box shows. The fixture gives the tempo task a
 * hand-set clock, so tap intervals are exact milliseconds. It binds the task to the fixture's live
 * store and opens the popup's layout for each test. Every write or input is followed by a service
 * tick and screen ticks before anything is read.
 */
#include "console/screens/system/TempoPopup.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/surface/CTempoTask.h"
#include "tests/console/screens/system/SystemPageTestSupport.h"
#include "tests/console/screens/system/SystemScreenTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace tempo_popup;

// Milliseconds read by the tempo task through FakeNow; tests move it forward instead of waiting,
// so the gap between two taps is exactly what TapAfter adds.
std::uint32_t g_now = 0;
std::uint32_t FakeNow() noexcept { return g_now; }

class TempoPopupTest : public test::CSystemPageFixture {
protected:
    TempoPopupTest()
    {
        g_now = 100000;
        SetPanelOutput(&panel);
        task.BindLiveStore(&live);
        task.Start(nullptr);
        window = OpenLayout(popup.GetLayout());
    }
    ~TempoPopupTest() override { SetPanelOutput(nullptr); }

    CLCDPaneValueBox* Box() { return test::BoxCaptioned(window, "TEMPO"); }
    // Formats the box's shown value with the box's own formatter. It returns "?" when no TEMPO box
    // is found, so a comparison fails instead of dereferencing null.
    std::string Shown()
    {
        CLCDPaneValueBox* box = Box();
        if (box == nullptr) return "?";
        std::array<char, 16> text{};
        box->FormatValue(box->GetShownValue(), text);
        return text.data();
    }
    // Advances the service and then the screen, so the store and the box have both caught up
    // before a test reads them.
    void Refresh()
    {
        service.Tick(2);
        Ticks(2);
    }
    void Turn(int step)
    {
        auto dials = test::PanesOf<CLCDCrsDialSP>(window);
        ASSERT_EQ(dials.size(), 1u);
        (void)static_cast<CHMICursor*>(dials[0])->StepValue(step, 0);
        Refresh();
    }
    // Moves the fake clock first, so the press is stamped ms after the previous tap. The soft-key
    // buffer is rebuilt before pressing key 0, which is TAP.
    void TapAfter(std::uint32_t ms)
    {
        g_now += ms;
        FKeys().Rebuild();
        EXPECT_TRUE(FKeys().PressKey(0));
        Refresh();
    }

    test::CRecLedPanel panel;
    CTempoTask task{&FakeNow};
    CTempoPopup popup;
    CHMIWindow* window = nullptr;
};

TEST_F(TempoPopupTest, TheBoxShowsTenthsOfABeatPerMinute)
{
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetTitle(), "TEMPO");
    EXPECT_EQ(KeyLabel(0), "TAP");
    EXPECT_EQ(KeyLabel(7), "CLOSE");
    const struct {
        std::int32_t value;
        const char* shown;
    } cases[] = {{1000, "100.0"}, {50, "  5.0"}, {3000, "300.0"}, {1205, "120.5"}};
    for (const auto& c : cases) {
        PutLive(kTempo, c.value);
        Refresh();
        EXPECT_EQ(Shown(), c.shown);
    }
    // The formatter's widest text is as wide as "300.0", the top of the range.
    CUIValueFormatterValuePer10 formatter;
    EXPECT_EQ(formatter.GetMaxWidth(test::CLCDTest::fonts.font14pl),
              test::CLCDTest::fonts.font14pl.GetStringWidth("300.0"));
}

// The tempo starts at 1000. A plain step adds 10 (1000 to 1010), and with shift held a step is 1
// (1010 to 1009). From 2995 a step up stops at 3000, and from 55 a step down stops at 50.
TEST_F(TempoPopupTest, AStepIsOneBeatAndWithShiftATenthAndTheEndsHold)
{
    Turn(1);
    EXPECT_EQ(live.Get(kTempo), 1010);
    shiftKeys.shift = true;
    Turn(-1);
    EXPECT_EQ(live.Get(kTempo), 1009);
    shiftKeys.shift = false;
    PutLive(kTempo, 2995);
    Refresh();
    Turn(1);
    EXPECT_EQ(live.Get(kTempo), 3000);
    PutLive(kTempo, 55);
    Refresh();
    Turn(-1);
    EXPECT_EQ(live.Get(kTempo), 50);
}

TEST_F(TempoPopupTest, RegularTapsSetTheTempoUnlessItFollowsMidiClock)
{
    TapAfter(0);
    EXPECT_EQ(Shown(), "100.0"); // one tap changes nothing
    // Taps 500 ms apart give 60000 / 500 = 120 BPM, stored as 1200.
    TapAfter(500);
    TapAfter(500);
    EXPECT_EQ(live.Get(kTempo), 1200);
    EXPECT_EQ(Shown(), "120.0");

    auto buttons = test::PanesOf<CLCDCrsSelBtnBlue>(window);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(buttons[0]->Press());
    EXPECT_EQ(live.Get(kSlaveToMidiClock), 1);
    g_now += 6000; // a new tap sequence
    TapAfter(0);
    // Taps 400 ms apart would mean 150 BPM, yet with the MIDI-clock button pressed the tempo stays
    // at 1200.
    TapAfter(400);
    TapAfter(400);
    EXPECT_EQ(live.Get(kTempo), 1200);
}

} // namespace
