// The delay-time controls and boxes on a LONG DELAY page built from the
// shared page parts (the unit box and one delay pair), opened the way a
// person does (key 388): the caption, text, range and stepping follow the
// UNIT parameter, the note unit edits the note, the frame units show their
// rate, and a box whose unit changed type draws nothing.

#include "console/screens/fxedit/FxDelayControls.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/params/CPrmRW.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "tests/console/screens/fxedit/FxEditTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// LONG DELAY's delay elements.
constexpr int kLongDelay = 4;
constexpr int kLdMs = 2;
constexpr int kLdUnit = 10;
constexpr int kLdTime = 17;
constexpr int kLdNote = 19;
constexpr prm::Address kTempo = 0x12000000;

class FxDelayControlsTest : public test::FxTestPageFixture {
protected:
    FxDelayControlsTest() : FxTestPageFixture(kLongDelay)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, kLCDColorBackground).Children();
        WriteFxDelayUnitBox(b, 4, 59, kLdUnit);
        WriteFxDelayTimePair(b, 329, 38, {kLdTime, kLdUnit, kLdNote, kLdMs, nullptr});
        b.End();
        b.End();
        Show(b);
        Put(Prm(kLdUnit), 0);
        Put(Prm(kLdTime), 500000);
    }

    static prm::Address Prm(int n) { return FxPrmAddress(0, 2, n); }
    template <class T>
    T* One()
    {
        const auto found = test::PanesOf<T>(Window());
        return found.size() == 1 ? found[0] : nullptr;
    }
    CLCDPaneVBoxEditFxDelayTime* TimeBox() { return One<CLCDPaneVBoxEditFxDelayTime>(); }
    CLCDCrsVBoxSqrEditFxDelayUnit* UnitBox() { return One<CLCDCrsVBoxSqrEditFxDelayUnit>(); }
    CUICtrlPrmSelFxDelayUSecWS* DialControl()
    {
        const auto dials = test::PanesOf<CLCDCrsDialSP>(Window());
        return dials.size() == 1 ? dynamic_cast<CUICtrlPrmSelFxDelayUSecWS*>(dials[0]->GetControl()) : nullptr;
    }
    template <class Box>
    static std::string Text(Box& box)
    {
        char text[CLCDPaneValueBox::kTextSize] = {};
        box.FormatValue(box.GetShownValue(), text);
        return text;
    }
    static std::pair<std::int32_t, std::int32_t> Range(CHMIControl& control)
    {
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        control.GetRange(lo, hi);
        return {lo, hi};
    }
    // Whether a pixel of the pane's rows [top, bottom) has the colour.
    bool RowsHold(CHMIPane& pane, int top, int bottom, int colour)
    {
        const SRect16 abs = pane.GetAbsRect();
        for (int y = abs.top + top; y < abs.top + bottom; ++y)
            for (int x = abs.left; x < abs.right; ++x)
                if (LcdPixelIs(x, y, colour)) return true;
        return false;
    }
};

TEST_F(FxDelayControlsTest, MetresChangeTheCaptionTextAndRange)
{
    CLCDPaneVBoxEditFxDelayTime* box = TimeBox();
    CUICtrlPrmSelFxDelayUSecWS* dial = DialControl();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(dial, nullptr);
    ASSERT_NE(UnitBox(), nullptr);
    EXPECT_STREQ(box->GetCaption(), "TIME");
    EXPECT_EQ(Text(*box), "500.0ms");
    EXPECT_EQ(Text(*UnitBox()), "msec");
    EXPECT_EQ(Range(*dial), std::make_pair(0, 27000));

    Put(Prm(kLdUnit), 2);
    EXPECT_STREQ(box->GetCaption(), "DIST");
    EXPECT_EQ(Text(*box), "171.8m");
    EXPECT_EQ(Text(*UnitBox()), "Meter");
    EXPECT_EQ(Range(*dial), std::make_pair(0, 9277)); // 927.7 m
    ASSERT_NE(box->GetControl(), nullptr);
    EXPECT_EQ(Range(*box->GetControl()), std::make_pair(0, 9277));
    EXPECT_EQ(dial->GetRaw(), 1718);
    // The stored time is untouched by the unit.
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(kLdTime)), 500000);

    // An entered distance goes back to microseconds.
    dial->SetRaw(687);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(kLdTime)), 199948);
    EXPECT_EQ(Text(*box), "68.7m");
}

TEST_F(FxDelayControlsTest, TheNoteUnitShowsAndEditsTheNote)
{
    Put(Prm(kLdNote), 14);
    Put(Prm(kLdUnit), 1);
    CLCDPaneVBoxEditFxDelayTime* box = TimeBox();
    CUICtrlPrmSelFxDelayUSecWS* dial = DialControl();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(dial, nullptr);
    EXPECT_STREQ(box->GetCaption(), "NOTE");
    EXPECT_EQ(Text(*box), "1/4");
    EXPECT_EQ(Range(*dial), std::make_pair(0, 20));
    dial->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(kLdNote)), 15);
    EXPECT_EQ(Text(*box), "1/2T");

    // A whole note at 30 BPM (8 s) is longer than the delay can hold.
    Put(kTempo, 300);
    Put(Prm(kLdNote), 20);
    EXPECT_EQ(box->GetValueColour(), kFxDelayLongNoteColour);
    Put(kTempo, 1200); // 2 s: it fits
    EXPECT_EQ(box->GetValueColour(), kFxDelayTextColour);
    Put(Prm(kLdUnit), 0);
    Put(kTempo, 300);
    EXPECT_EQ(box->GetValueColour(), kFxDelayTextColour); // only the note unit colours
}

TEST_F(FxDelayControlsTest, FrameUnitsShowFrameOverTheRate)
{
    CLCDCrsVBoxSqrEditFxDelayUnit* unit = UnitBox();
    ASSERT_NE(unit, nullptr);
    const int centre = unit->Height() / 2;
    // "msec" on one line around the centre: nothing in the rate's lower rows.
    EXPECT_EQ(unit->GetRateLine(), nullptr);
    EXPECT_FALSE(RowsHold(*unit, centre + 5, centre + 9, kFxDelayTextColour));

    Put(Prm(kLdUnit), 6);
    EXPECT_EQ(unit->GetBackColor(), 63);
    ASSERT_NE(unit->GetRateLine(), nullptr);
    EXPECT_STREQ(unit->GetRateLine(), "(29.97)");
    EXPECT_TRUE(RowsHold(*unit, centre + 5, centre + 9, kFxDelayTextColour));
    ASSERT_NE(TimeBox(), nullptr);
    EXPECT_STREQ(TimeBox()->GetCaption(), "FRAME");
    EXPECT_EQ(Text(*TimeBox()), "15F"); // 500 ms at 29.97 fps
    for (int u : {4, 5, 7}) {
        SCOPED_TRACE(u);
        Put(Prm(kLdUnit), u);
        EXPECT_NE(unit->GetRateLine(), nullptr);
    }
}

TEST_F(FxDelayControlsTest, TheDialStepsThroughTheTableInMilliseconds)
{
    CUICtrlPrmSelFxDelayUSecWS* dial = DialControl();
    ASSERT_NE(dial, nullptr);
    Put(Prm(kLdTime), 2200);
    EXPECT_EQ(dial->GetRaw(), 22);
    dial->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(kLdTime)), 2400); // 2.2 -> 2.4 ms
    dial->StepValue(-1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Prm(kLdTime)), 2200);
    // Feet have no coarse steps, frames no table.
    Put(Prm(kLdUnit), 3);
    EXPECT_EQ(FxDelayUnit(3).GetStepping({0, 3044}).coarseThreshold, kFxDelayNoCoarseStep);
    Put(Prm(kLdUnit), 4);
    const std::int32_t before = dial->GetRaw();
    dial->StepValue(1, 0);
    Ticks(3);
    EXPECT_EQ(dial->GetRaw(), before + 1);
}

TEST_F(FxDelayControlsTest, ABoxWhoseUnitChangedTypeDrawsNothing)
{
    CLCDPaneVBoxEditFxDelayTime* box = TimeBox();
    ASSERT_NE(box, nullptr);
    constexpr int kMark = 5;
    const auto paint = [&] {
        box->DrawOnOwnPort([](CHMIGraphPort& port) {
            port.SetBackColor(kMark);
            port.EraseRectXY(0, 0, CLCDPaneVBoxEditFx::kWidth, 20);
        });
    };
    const SRect16 abs = box->GetAbsRect();
    // The type changes in the store; the page has not heard of it yet.
    auto& store = dynamic_cast<CPrmFlagRW&>(GetCurrentPrmRW());
    ASSERT_TRUE(SetPrmWithFlags(store, FxPrmAddress(0, 1, 0), 3, 8));
    paint();
    box->Draw();
    EXPECT_TRUE(LcdPixelIs(abs.left + 28, abs.top + 10, kMark));
    ASSERT_TRUE(SetPrmWithFlags(store, FxPrmAddress(0, 1, 0), kLongDelay, 8));
    paint();
    box->Draw();
    EXPECT_FALSE(LcdPixelIs(abs.left + 28, abs.top + 10, kMark));
}

} // namespace
