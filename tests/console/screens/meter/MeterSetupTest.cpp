/*
 * Checks the meter setup popup that F6 opens over the METER screen. F6 opens it with CH and BUS
 * boxes, and shift with F6 adds a MAIN box. The fixture constructor presses the meter key, so
 * every test starts on METER. Each test then opens the popup and inspects panes under the front
 * window of the toolkit's LCD group. The lookup helpers find radios, value boxes and dials by the
 * parameter address their control binds, not by position. Parameter writes and key presses are
 * followed by ticks, so the popup redraws before it is read.
 */
#include "console/screens/meter/MeterScreens.h"

#include "console/hmi/CHMICursor.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "tests/console/screens/meter/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using meter_screen::kOverLevel;
using meter_screen::kHoldTime;
using meter_screen::kChPoint;
using meter_screen::kBusPoint;
using meter_screen::kMainMode;

// One expected radio: its title, the parameter address its control is bound to, and the value it
// writes when pressed (its own value).
struct SRadioCase {
    const char* label;
    std::uint32_t address;
    std::int32_t value;
};

class MeterSetupTest : public test::MeterScreenFixture {
protected:
    MeterSetupTest() { Press(test::kMeterHostKey); }

    // When the popup is open it is the front window; Popup() is null whenever the front window is
    // anything other than a CLCDWindowPopup, including after CLOSE.
    CHMIWindow* Front() const { return system->GetToolkit().lcdGroup.GetFront(); }
    CLCDWindowPopup* Popup() const { return dynamic_cast<CLCDWindowPopup*>(Front()); }
    // kHostFKey + 5 is F6 by the "+ n for F(n + 1)" rule; OpenWithMain sends the same key with
    // shift held.
    void OpenPlain() { Press(test::kHostFKey + 5); }
    void OpenWithMain() { PressShifted(test::kHostFKey + 5); }
    // The radio button with the label on the parameter (null when none).
    CLCDCrsRadioBlue* Radio(const char* label, std::uint32_t address) const
    {
        // Both title and address must match, because the same title (such as "PRE FADER") appears
        // in the CH and the BUS group; a radio without a title is skipped before the string
        // compare.
        for (CLCDCrsRadioBlue* radio : Find<CLCDCrsRadioBlue>(Front())) {
            auto* control = dynamic_cast<CHMICtrlPrm*>(radio->GetControl());
            if (radio->GetTitle() != nullptr && std::string(radio->GetTitle()) == label && control != nullptr &&
                control->GetAddress() == address) {
                return radio;
            }
        }
        return nullptr;
    }
    std::vector<std::string> BoxTitles() const
    {
        std::vector<std::string> titles;
        // Captions come in the order Find returns the boxes, and the tests compare whole ordered
        // vectors, so a change in pane order fails them.
        for (CLCDPaneSelBtnBox* box : Find<CLCDPaneSelBtnBox>(Front())) titles.emplace_back(box->GetCaption());
        return titles;
    }
    CLCDPaneValueBox* ValueBox(std::uint32_t address) const
    {
        for (CLCDPaneValueBox* box : Find<CLCDPaneValueBox>(Front())) {
            auto* control = dynamic_cast<CHMICtrlPrm*>(box->GetControl());
            if (control != nullptr && control->GetAddress() == address) return box;
        }
        return nullptr;
    }
    std::string Shown(std::uint32_t address) const
    {
        CLCDPaneValueBox* box = ValueBox(address);
        // "?" stands in for a missing box, so a lookup failure shows up as a text mismatch instead
        // of a null dereference.
        if (box == nullptr) return "?";
        std::array<char, 24> text{};
        // The control's raw value goes through the box's own formatter into a 24-character buffer,
        // giving the text the box itself draws.
        box->GetFormatter()->Format(box->GetControl()->GetRaw(), text);
        return text.data();
    }
    CLCDCrsDialSP* Dial(std::uint32_t address) const
    {
        for (CLCDCrsDialSP* dial : Find<CLCDCrsDialSP>(Front())) {
            auto* control = dynamic_cast<CHMICtrlPrm*>(dial->GetControl());
            if (control != nullptr && control->GetAddress() == address) return dial;
        }
        return nullptr;
    }
    // The dial focused, then turned by the wheel.
    void Turn(std::uint32_t address, int steps)
    {
        // Dial(address) must exist, or this dereferences null. Focus takes two ticks. The wheel
        // then moves by 120 units per step at x 0, so Turn(kHoldTime, 9) sends 1080. Three ticks
        // follow, so the parameter update lands before the caller reads it.
        FocusWidgetCursor(Dial(address)->CHMIPane::GetCursor());
        Ticks(2);
        EmuMouseWheel(0, steps * 120);
        Ticks(3);
    }
};

TEST_F(MeterSetupTest, FSixOpensTheSetupWithoutTheMainMode)
{
    OpenPlain();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(std::string(Popup()->GetTitle()), "METER SETUP");
    EXPECT_EQ(Popup()->GetLayer(), 640);
    const SRect16 r = Popup()->GetRect();
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.right, 721);
    EXPECT_EQ(r.bottom, 427);
    EXPECT_EQ(ScreenTitle(), "METER"); // the screen stays
    // Without shift there are only the CH and BUS boxes, in that order.
    EXPECT_EQ(BoxTitles(), (std::vector<std::string>{"CH", "BUS"}));
    // Own values are not contiguous: CH uses 0, 6 and 7, and BUS uses 1, 2 and 4. Each radio is
    // matched by title and address together.
    const SRadioCase radios[] = {{"PREAMP", kChPoint, 0},     {"PRE FADER", kChPoint, 6},   {"POST FADER", kChPoint, 7},
                                 {"PRE EQ", kBusPoint, 1},    {"PRE FADER", kBusPoint, 2},  {"POST LIMITER", kBusPoint, 4}};
    for (const SRadioCase& c : radios) {
        SCOPED_TRACE(c.label);
        CLCDCrsRadioBlue* radio = Radio(c.label, c.address);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->GetOwnValue(), c.value);
    }
    // No MAIN radios exist without shift, so the six radios above are all there are.
    EXPECT_EQ(Radio("dBFS", kMainMode), nullptr);
    EXPECT_EQ(Find<CLCDCrsRadioBlue>(Front()).size(), 6u);
    EXPECT_EQ(KeyLabel(7), "CLOSE");
    // F8 (kHostFKey + 7) carries the CLOSE label; pressing it takes the popup off the front.
    Press(test::kHostFKey + 7);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(MeterSetupTest, ShiftFSixOpensTheSetupWithTheMainMode)
{
    OpenWithMain();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(BoxTitles(), (std::vector<std::string>{"CH", "BUS", "MAIN"}));
    for (const SRadioCase& c : {SRadioCase{"dBFS", kMainMode, 0}, SRadioCase{"BBC PPM", kMainMode, 1},
                                SRadioCase{"NORDIC", kMainMode, 2}}) {
        SCOPED_TRACE(c.label);
        CLCDCrsRadioBlue* radio = Radio(c.label, c.address);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->GetOwnValue(), c.value);
    }
    // Pressing NORDIC writes its own value 2 into the main mode parameter once three ticks have
    // passed.
    EXPECT_TRUE(Radio("NORDIC", kMainMode)->Press());
    Ticks(3);
    EXPECT_EQ(GetSysPrmRW().Get(kMainMode), 2);
}

TEST_F(MeterSetupTest, TheShiftFSixKeyReachesTheLayerViewToo)
{
    // F2 (kHostFKey + 1) changes the view first; shift-F6 must still open the full setup with
    // three boxes.
    Press(test::kHostFKey + 1);
    OpenWithMain();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(BoxTitles().size(), 3u);
}

TEST_F(MeterSetupTest, ARadioShowsItsValueAndAValueWithoutOneShowsNone)
{
    OpenPlain();
    // Pressing PRE FADER writes its own value 6 to the CH point.
    EXPECT_TRUE(Radio("PRE FADER", kChPoint)->Press());
    Ticks(3);
    EXPECT_EQ(GetSysPrmRW().Get(kChPoint), 6);
    // 3 is the own value of no CH radio, so all three show image 0; writing 7 then lights only
    // POST FADER.
    PutSys(kChPoint, 3);
    for (const char* label : {"PREAMP", "PRE FADER", "POST FADER"}) {
        EXPECT_EQ(Radio(label, kChPoint)->GetImageIndex(), 0) << label;
    }
    PutSys(kChPoint, 7);
    EXPECT_NE(Radio("POST FADER", kChPoint)->GetImageIndex(), 0);
}

TEST_F(MeterSetupTest, HoldTimeShowsSecondsOrContinue)
{
    OpenPlain();
    EXPECT_EQ(Shown(kHoldTime), "2sec"); // the default
    // Texts are indexed by the stored value: 0 to 3 read "1sec" to "4sec", and 4 reads "CONTINUE".
    const char* texts[] = {"1sec", "2sec", "3sec", "4sec", "CONTINUE"};
    for (int value = 0; value <= 4; ++value) {
        PutSys(kHoldTime, value);
        EXPECT_EQ(Shown(kHoldTime), texts[value]) << value;
    }
    const CHMITextFont& font = GetLCDDrawObjects()->fonts.font14pl;
    // The formatter's widest text is "CONTINUE", so its maximum width equals that string's width
    // in font14pl.
    EXPECT_EQ(MeterHoldTimeFormatter().GetMaxWidth(font), font.GetStringWidth("CONTINUE"));
    std::array<char, 4> cut{};
    // A 4-character buffer keeps three characters and the terminator, so CONTINUE is cut to "CON".
    MeterHoldTimeFormatter().Format(4, cut);
    EXPECT_STREQ(cut.data(), "CON");
}

TEST_F(MeterSetupTest, TheDialsStayInsideTheirRanges)
{
    OpenPlain();
    // Over level stops at 0 going up and at -18 going down, even with 30 steps down. Hold time
    // stops at 4, which reads CONTINUE.
    Turn(kOverLevel, 5);
    EXPECT_EQ(GetSysPrmRW().Get(kOverLevel), 0);
    Turn(kOverLevel, -30);
    EXPECT_EQ(GetSysPrmRW().Get(kOverLevel), -18);
    Turn(kHoldTime, 9);
    EXPECT_EQ(GetSysPrmRW().Get(kHoldTime), 4);
    EXPECT_EQ(Shown(kHoldTime), "CONTINUE");
}

TEST_F(MeterSetupTest, ThePeakHoldSwitchTogglesPeakHold)
{
    OpenPlain();
    // This takes the first switch found in the popup and checks that one press flips the bound
    // parameter from 0 to 1.
    CLCDCrsColorBtnSwBF* peak = Find<CLCDCrsColorBtnSwBF>(Front()).at(0);
    EXPECT_EQ(GetSysPrmRW().Get(0x17000006), 0);
    EXPECT_TRUE(peak->Press());
    Ticks(3);
    EXPECT_EQ(GetSysPrmRW().Get(0x17000006), 1);
}

} // namespace
