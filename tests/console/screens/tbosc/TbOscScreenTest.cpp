// TALKBACK / OSCILLATOR opened as a person opens it: the panel's
// TALKBACK/OSC key, then clicks on the LCD and soft keys, through the bridge.

#include "console/screens/tbosc/TbOscScreen.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDScreen.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"
#include "platform/WindowSystem.h"
#include "tests/app/EmuScreenTestSupport.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace tbosc_screen;

constexpr std::int32_t kHostTbOsc = 0x0C0B;
constexpr std::int32_t kHostF1 = 0x0300;
constexpr std::int32_t kInput1 = 80;
constexpr prm::Address kInput1Kind = 0x01500000;
constexpr prm::Address kInput1Sens = 0x01500001;
constexpr prm::Address kInput1Pad = 0x01500002;

class TbOscScreenTest : public test::EmuScreenFixture {
protected:
    TbOscScreenTest()
    {
        Put(kMicSelect, -1);
        Press(kHostTbOsc);
    }
    ~TbOscScreenTest() override { (void)GetSysPrmRW().SetClamped(kMeterMode, 0); }

    [[nodiscard]] static CLCDScreen* Screen() { return GetCurrentLCDScreen(); }
    static void Click(const CHMIPane& pane)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        EmuLcdMouseDown(at.x + pane.Width() / 2, at.y + pane.Height() / 2);
        EmuLcdMouseUp(at.x + pane.Width() / 2, at.y + pane.Height() / 2);
    }
    void ClickAndTick(const CHMIPane* pane)
    {
        ASSERT_NE(pane, nullptr);
        Click(*pane);
        Ticks(3);
    }
    // The radio of the screen with the caption and own value.
    [[nodiscard]] static CLCDCrsRadioBlue* Radio(const char* caption, std::int32_t value)
    {
        for (CLCDCrsRadioBlue* radio : test::PanesOf<CLCDCrsRadioBlue>(Screen())) {
            if (radio->GetTitle() != nullptr && std::string(radio->GetTitle()) == caption &&
                radio->GetOwnValue() == value) {
                return radio;
            }
        }
        return nullptr;
    }
    [[nodiscard]] static CTbPanePreampSwitch* Preamp()
    {
        const auto blocks = test::PanesOf<CTbPanePreampSwitch>(Screen());
        return blocks.size() == 1 ? blocks[0] : nullptr;
    }
    [[nodiscard]] static std::string Label(int key)
    {
        CHMIFKeyCmdr* commander = GetCurrentFKeyManager()->GetBuffer(0).At(key);
        return commander != nullptr ? commander->GetLabel() : std::string("(none)");
    }
    void SetMeterMode(int mode)
    {
        ASSERT_TRUE(GetSysPrmRW().SetClamped(kMeterMode, mode));
        Ticks(3);
    }
    // The captions of the colour buttons inside the preamp block.
    [[nodiscard]] static std::vector<std::string> PreampButtons()
    {
        std::vector<std::string> captions;
        for (CLCDCrsColorBtnSwBF* button : test::PanesOf<CLCDCrsColorBtnSwBF>(Preamp())) {
            captions.emplace_back(button->GetTitle() != nullptr ? button->GetTitle() : "");
        }
        return captions;
    }
};

TEST_F(TbOscScreenTest, TheKeyOpensTheScreenWithItsEighteenMeters)
{
    ASSERT_NE(Screen(), nullptr);
    EXPECT_STREQ(Screen()->GetTitle(), "TALKBACK /\r OSCILLATOR");
    EXPECT_EQ(test::PanesOf<CLCDPaneLvMeter>(Screen()).size(), 18u);
    const auto buses = test::PanesOf<CLCDPaneTbOscLvMeter>(Screen());
    ASSERT_EQ(buses.size(), 15u);
    EXPECT_TRUE(buses[0]->GetBus().Equals(CTargetCh::kAux, 0));
    EXPECT_TRUE(buses[8]->GetBus().Equals(CTargetCh::kMtx, 0));
    EXPECT_EQ(buses[13]->GetBus().GetNumberText(), "C");
    // Fifteen destination buttons of the box, each naming its bus.
    EXPECT_EQ(test::PanesOf<CLCDCrsSelBtnChNameBox>(Screen()).size(), 15u);
}

// F4 and F5 by the main meter mode: offered, labelled and writing the level.
TEST_F(TbOscScreenTest, ThePpmKeysFollowTheMeterMode)
{
    struct SCase {
        int mode;
        std::string f4;
        std::string f5;
        std::int32_t afterF4; // 1: unchanged
        std::int32_t afterF5;
    };
    const std::vector<SCase> cases{{1, "PPM 4", "PPM 6", -180, -100},
                                   {2, CLCDFKeyOscBBCPPMCmdr1::kNordicLabel, "", -180, 1},
                                   {0, "", "", 1, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mode);
        SetMeterMode(c.mode);
        EXPECT_EQ(Label(3), c.f4);
        EXPECT_EQ(Label(4), c.f5);
        Put(kOscLevel, -300);
        Press(kHostF1 + 3);
        EXPECT_EQ(Get(kOscLevel), c.afterF4 == 1 ? -300 : c.afterF4);
        Put(kOscLevel, -300);
        Press(kHostF1 + 4);
        EXPECT_EQ(Get(kOscLevel), c.afterF5 == 1 ? -300 : c.afterF5);
    }
}

TEST_F(TbOscScreenTest, F1SwitchesTheOscillator)
{
    Put(kOscOn, 0);
    Press(kHostF1);
    EXPECT_EQ(Get(kOscOn), 1);
    Press(kHostF1);
    EXPECT_EQ(Get(kOscOn), 0);
}

// The preamp block follows the selected input and its preamp kind.
TEST_F(TbOscScreenTest, MicSelectShowsThePreampControlsOfTheInputsKind)
{
    ASSERT_NE(Preamp(), nullptr);
    EXPECT_EQ(Preamp()->GetStoredMode(), 0);
    EXPECT_TRUE(test::PanesOf<CTbPaneVBoxMicSens>(Preamp()).empty());

    Put(kInput1Kind, 1);
    ClickAndTick(Radio("CONSOLE IN", kInput1));
    EXPECT_EQ(Get(kMicSelect), kInput1);
    EXPECT_EQ(PreampButtons(), (std::vector<std::string>{"+48V", "PAD"}));
    EXPECT_EQ(test::PanesOf<CTbPaneVBoxMicSensPad>(Preamp()).size(), 1u);

    // The kind changes to the stereo input's: only SENS after a new selection.
    Put(kInput1Kind, 5);
    ClickAndTick(Radio("NONE", -1));
    EXPECT_TRUE(PreampButtons().empty());
    ClickAndTick(Radio("CONSOLE IN", kInput1));
    EXPECT_TRUE(PreampButtons().empty());
    EXPECT_EQ(test::PanesOf<CTbPaneVBoxMicSens>(Preamp()).size(), 1u);
    EXPECT_TRUE(test::PanesOf<CTbPaneVBoxMicSensPad>(Preamp()).empty());
}

// Another input of the same kind: the same controls, bound to the new input.
TEST_F(TbOscScreenTest, AnInputOfTheSameKindRebindsWithoutRebuilding)
{
    constexpr prm::Address kInput2Kind = 0x01510000;
    constexpr prm::Address kInput2Sens = 0x0151000B;
    Put(kInput1Kind, 3);
    Put(kInput2Kind, 3);
    ClickAndTick(Radio("CONSOLE IN", kInput1));
    const auto boxes = test::PanesOf<CTbPaneVBoxMicSensPad>(Preamp());
    ASSERT_EQ(boxes.size(), 1u);
    CTbPaneVBoxMicSensPad* sens = boxes[0];
    auto* control = dynamic_cast<CTbMicCtrlPrm*>(sens->GetControl());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetAddress(), 0x0150000Bu);
    ClickAndTick(Radio("CONSOLE IN", kInput1 + 1));
    const auto after = test::PanesOf<CTbPaneVBoxMicSensPad>(Preamp());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], sens);
    EXPECT_EQ(control->GetAddress(), kInput2Sens);
    // The box follows the new input's SENS.
    Put(kInput2Sens, 12);
    EXPECT_EQ(sens->GetShownValue(), 12);
}

// SENS index 0 reads 20 dB higher while the PAD is on; the PAD button edits the input's PAD.
TEST_F(TbOscScreenTest, SensReadsTwentyDecibelsHigherWithThePad)
{
    Put(kInput1Kind, 1);
    Put(kInput1Sens, 0);
    Put(kInput1Pad, 0);
    ClickAndTick(Radio("CONSOLE IN", kInput1));
    const auto boxes = test::PanesOf<CTbPaneVBoxMicSensPad>(Preamp());
    ASSERT_EQ(boxes.size(), 1u);
    const auto text = [&] {
        char buffer[CLCDPaneValueBox::kTextSize] = {};
        boxes[0]->FormatValue(boxes[0]->GetShownValue(), buffer);
        return std::string(buffer);
    };
    EXPECT_EQ(text(), "-10dBu");
    CLCDCrsColorBtnSwBF* pad = nullptr;
    for (CLCDCrsColorBtnSwBF* button : test::PanesOf<CLCDCrsColorBtnSwBF>(Preamp())) {
        if (std::string(button->GetTitle()) == "PAD") pad = button;
    }
    ClickAndTick(pad);
    EXPECT_EQ(Get(kInput1Pad), 1);
    EXPECT_EQ(text(), "+10dBu");
}

// SENS shows the talkback input's gain and never edits it: the arrow keys
// walked from every cursor they reach never stop on it, and a drag on it
// leaves the gain as it was.
TEST_F(TbOscScreenTest, TheCursorNeverStopsOnSens)
{
    constexpr std::array<std::int32_t, 4> kArrows{0x0000, 0x0001, 0x0002, 0x0003};
    struct SCase {
        std::int32_t kind;
        prm::Address sens;
    };
    for (const SCase& c : {SCase{1, kInput1Sens}, SCase{5, kInput1Kind + 0x11}}) {
        SCOPED_TRACE(c.kind);
        Put(kInput1Kind, c.kind);
        ClickAndTick(Radio("NONE", -1));
        ClickAndTick(Radio("CONSOLE IN", kInput1));
        const auto boxes = test::PanesOf<CTbPaneVBoxMicSens>(Preamp());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(static_cast<CHMIPane*>(boxes[0])->GetCursor(), nullptr);
        CLCDScreen* screen = Screen();
        ASSERT_NE(screen->GetFocused(), nullptr);
        std::vector<CHMICursor*> reached{screen->GetFocused()};
        for (std::size_t n = 0; n < reached.size(); ++n) {
            for (const std::int32_t arrow : kArrows) {
                screen->SetFocus(reached[n]);
                Press(arrow);
                CHMICursor* now = screen->GetFocused();
                if (now != nullptr && std::find(reached.begin(), reached.end(), now) == reached.end()) {
                    reached.push_back(now);
                }
            }
        }
        // The walk reaches the other controls of the preamp block's column.
        EXPECT_GE(reached.size(), 20u);
        for (CHMICursor* cursor : reached) {
            EXPECT_EQ(dynamic_cast<CTbPaneVBoxMicSens*>(cursor->GetPane()), nullptr);
        }
        const std::int32_t gain = Get(c.sens);
        const SRect16 box = boxes[0]->GetAbsRect();
        const int x = (box.left + box.right) / 2;
        const int y = (box.top + box.bottom) / 2;
        EmuLcdMouseDown(x, y);
        EmuLcdMouseMove(x + 20, y - 20);
        EmuLcdMouseUp(x + 20, y - 20);
        Ticks(3);
        EXPECT_EQ(Get(c.sens), gain);
        CHMICursor* focused = screen->GetFocused();
        EXPECT_TRUE(focused == nullptr || focused->GetPane() != static_cast<CHMIPane*>(boxes[0]));
    }
}

// SINE FREQ exists only for the sine wave, and comes back with the stored frequency.
TEST_F(TbOscScreenTest, SineFreqOnlyForTheSineWave)
{
    Put(kOscType, 0);
    Put(kOscFreq, 440);
    const auto freqBlock = [] {
        const auto blocks = test::PanesOf<CLCDPanePrmBlkOscFreq>(Screen());
        return blocks.size() == 1 ? blocks[0] : nullptr;
    };
    ASSERT_NE(freqBlock(), nullptr);
    ClickAndTick(Radio("PINK NOISE", 2));
    EXPECT_EQ(Get(kOscType), 2);
    EXPECT_TRUE(test::PanesOf<CLCDPaneValueBox>(freqBlock()).empty());
    ClickAndTick(Radio("SINE WAVE", 0));
    const auto boxes = test::PanesOf<CLCDPaneValueBox>(freqBlock());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(boxes[0]->GetCaption(), "SINE FREQ");
    EXPECT_EQ(boxes[0]->GetControl()->GetRaw(), 440);
    // The dial stops at the ends of 20 Hz .. 20 kHz.
    const auto dials = test::PanesOf<CLCDCrsDialSP>(freqBlock());
    ASSERT_EQ(dials.size(), 1u);
    for (const auto& [start, steps, end] : {std::tuple{25, -10, 20}, std::tuple{19000, 10, 20000}}) {
        Put(kOscFreq, start);
        dials[0]->GetControl()->StepValue(steps, 0);
        Ticks(2);
        EXPECT_EQ(Get(kOscFreq), end);
    }
    // With Shift held the frequency itself steps: 1 Hz below 1 kHz, 10 Hz from
    // there up (up to the next multiple of 10, down no further than 1 kHz).
    windows.SetModifierFlags(platform::kModifierShift);
    for (const auto& [start, steps, end] : {std::tuple{995, 1, 996}, std::tuple{1003, 1, 1010},
                                            std::tuple{1005, -1, 1000}, std::tuple{1200, -2, 1180}}) {
        SCOPED_TRACE(start);
        Put(kOscFreq, start);
        dials[0]->GetControl()->StepValue(steps, 0);
        Ticks(2);
        EXPECT_EQ(Get(kOscFreq), end);
    }
    windows.SetModifierFlags(0);
}

// Only the destination buttons carry the user right.
TEST_F(TbOscScreenTest, WithoutTheRightTheDestinationsStayButTheRestChanges)
{
    const auto aux1 = [] {
        for (CLCDCrsSelBtnChNameBox* button : test::PanesOf<CLCDCrsSelBtnChNameBox>(Screen())) {
            if (button->GetChannel().GetNameListener().GetTarget().Equals(CTargetCh::kAux, 0)) return button;
        }
        return static_cast<CLCDCrsSelBtnChNameBox*>(nullptr);
    };
    Put(kToAux, 0);
    ClickAndTick(aux1());
    EXPECT_EQ(Get(kToAux), 1);

    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kDestinationRight, 0));
    Ticks(2);
    ClickAndTick(aux1());
    EXPECT_EQ(Get(kToAux), 1);
    Put(kOscType, 0);
    ClickAndTick(Radio("WHITE NOISE", 1));
    EXPECT_EQ(Get(kOscType), 1);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kDestinationRight, 1));
    Ticks(2);
    ClickAndTick(aux1());
    EXPECT_EQ(Get(kToAux), 0);
}

} // namespace
