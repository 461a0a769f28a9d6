// The LCD band faders of GEQ EDIT (key 392 through the bridge): a fader
// that becomes the focused cursor shows its band and gain on the sub
// display on the next tick of its 100 ms periodical, not at once; a fader
// that loses the focus before that tick shows nothing. A console fader that
// moves a band shows the band with each write.

#include "console/screens/geqfader/GeqOnFader.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/surface/CUIPanelChHandler.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int32_t kHostGeqEdit1 = 0x0D08; // key 392
// Longer than any sub-display page stays up.
constexpr int kQuietTicks = 400;

class GeqBandFaderFocusTest : public test::EmuScreenFixture {
protected:
    GeqBandFaderFocusTest()
    {
        SetGeqOnFaderMode(0);
        Press(kHostGeqEdit1);
        window = system->GetToolkit().lcdGroup.GetFront();
    }
    ~GeqBandFaderFocusTest() override { SetGeqOnFaderMode(0); }

    CLCDCrsFaderEditGeq* Band(int band)
    {
        CHMICursor* cursor = window != nullptr ? window->FindCursorById(band) : nullptr;
        return cursor != nullptr ? dynamic_cast<CLCDCrsFaderEditGeq*>(cursor->GetPane()) : nullptr;
    }
    [[nodiscard]] bool SubDisplayShowsAValue()
    {
        CLCDSubDisplay& display = system->GetSubDisplay();
        return &display.manager.GetCurrentLayer() == &display.prm;
    }

    CHMIWindow* window = nullptr;
};

TEST_F(GeqBandFaderFocusTest, TheFocusedBandShowsItsGainOnTheNextPeriodicalTick)
{
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(test::PanesOf<CLCDCrsFaderEditGeq>(window).size(), 31u);
    CLCDCrsFaderEditGeq* band20 = Band(20);
    ASSERT_NE(band20, nullptr);
    EXPECT_STREQ(band20->GetCaption(), "2k");
    EXPECT_STREQ(Band(0)->GetCaption(), "20");
    Ticks(kQuietTicks);
    ASSERT_FALSE(SubDisplayShowsAValue());

    window->SetFocus(band20);
    EXPECT_TRUE(band20->IsRedrawPending());
    EXPECT_FALSE(SubDisplayShowsAValue()); // handed on by the periodical, not by the focus change
    Ticks(10);
    EXPECT_FALSE(band20->IsRedrawPending());
    EXPECT_TRUE(SubDisplayShowsAValue());

    // Once handed on, the flag stays clear while the focus stays.
    Ticks(kQuietTicks);
    EXPECT_FALSE(band20->IsRedrawPending());
    EXPECT_FALSE(SubDisplayShowsAValue());
}

TEST_F(GeqBandFaderFocusTest, ABandThatLosesTheFocusBeforeTheTickShowsNothing)
{
    ASSERT_NE(window, nullptr);
    CLCDCrsFaderEditGeq* band3 = Band(3);
    CLCDCrsFaderEditGeq* band4 = Band(4);
    ASSERT_NE(band3, nullptr);
    ASSERT_NE(band4, nullptr);
    Ticks(kQuietTicks);

    window->SetFocus(band3);
    EXPECT_TRUE(band3->IsRedrawPending());
    window->SetFocus(band4);
    EXPECT_FALSE(band3->IsRedrawPending());
    EXPECT_TRUE(band4->IsRedrawPending());

    Ticks(10);
    EXPECT_FALSE(band4->IsRedrawPending());
    EXPECT_TRUE(SubDisplayShowsAValue());
}

TEST_F(GeqBandFaderFocusTest, EachConsoleFaderWriteShowsItsBand)
{
    ASSERT_NE(window, nullptr);
    SetGeqOnFaderMode(2);
    Ticks(3);
    CUIPanelFaderHandler* handler = GetCurrentPanelFaderHandler();
    auto* fader1 = handler != nullptr ? dynamic_cast<CUIPanelGeqFaderPrm*>(handler->GetFader(0)) : nullptr;
    ASSERT_NE(fader1, nullptr);
    EXPECT_STREQ(fader1->GetSubDisp().GetCaption(), "125");
    // The band already has the focus, so the focus rule shows nothing here.
    window->SetFocus(Band(8));
    Ticks(kQuietTicks);
    ASSERT_FALSE(SubDisplayShowsAValue());

    ASSERT_TRUE(GetSysPrmRW().SetClamped(geq_fader::kHalfDbStep, 0));
    EmuFaderMove(0, 64);
    Ticks(10);
    EXPECT_EQ(GetCurrentPrmRW().Get(GeqParamAddress(0, 2, 8 + 2)), -74);
    EXPECT_FALSE(Band(8)->IsRedrawPending());
    EXPECT_TRUE(SubDisplayShowsAValue());
    // No move, no write: the sub display goes back and stays back.
    Ticks(kQuietTicks);
    EXPECT_FALSE(SubDisplayShowsAValue());
}

} // namespace
