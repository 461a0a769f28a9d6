// GEQ EDIT opened the way a person does (keys 392-395 through the bridge):
// the band faders of the selected GEQ, the pair-link key, FLAT with its
// question, and the band ranges on the console faders with their law,
// layer keys, MUTE flattening and the return of the channel faders.

#include "console/screens/geqedit/GeqEdit.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/surface/CUIUserBtnServices.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr std::int32_t kHostGeqEdit1 = 0x0D08; // key 392
constexpr std::int32_t kHostF1 = 0x0300;
constexpr std::int32_t kHostMute1 = 0x0A00;
constexpr std::int32_t kHostLayer1 = 0x0800; // key 1408

// The states the LEDs of the first three layer keys show.
class CLayerLeds : public CHMILEDListener {
public:
    void OnLEDChanged(int led, int state) override { states[led] = state; }
    std::map<int, int> states;
};

class GeqEditTest : public test::EmuScreenFixture {
protected:
    GeqEditTest()
    {
        SetGeqOnFaderMode(0);
        for (int id = 23; id <= 25; ++id) GetCurrentLEDManager()->SetListener(id, &leds);
    }
    ~GeqEditTest() override
    {
        for (int id = 23; id <= 25; ++id) GetCurrentLEDManager()->SetListener(id, nullptr);
        SetGeqOnFaderMode(0);
    }

    CLayerLeds leds;

    [[nodiscard]] CLCDWinPopupEditGeq* Window()
    {
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            if (auto* window = dynamic_cast<CLCDWinPopupEditGeq*>(w); window != nullptr) return window;
        }
        return nullptr;
    }
    CGeqEditPaneGeqFaderHolder* Holder()
    {
        const auto holders = test::PanesOf<CGeqEditPaneGeqFaderHolder>(Window());
        return holders.size() == 1 ? holders[0] : nullptr;
    }
    void PressGeqEdit(int unit) { Press(kHostGeqEdit1 + unit); }
    void SoftKey(int k) { Press(kHostF1 + k); }
    std::string KeyLabel(int k)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(k) : nullptr;
        return key != nullptr ? key->GetLabel() : "";
    }
    static prm::Address Band(int unit, int band) { return GeqParamAddress(unit, 2, band + 2); }
    // The console fader's binding that the surface drives now.
    CUIPanelGeqFaderPrm* ConsoleFader(int strip)
    {
        CLCDWinPopupEditGeq* window = Window();
        CUIPanelFaderHandler* handler = window != nullptr ? window->GetFaderHandler() : nullptr;
        return handler != nullptr ? dynamic_cast<CUIPanelGeqFaderPrm*>(handler->GetFader(strip)) : nullptr;
    }
};

TEST_F(GeqEditTest, TheGeqEditKeysOpenSwitchAndCloseTheWindow)
{
    PressGeqEdit(1);
    ASSERT_NE(Window(), nullptr);
    EXPECT_STREQ(Window()->GetTitle(), "GEQ EDIT");
    EXPECT_EQ(GetTargetGeqServer().GetTarget(), 1);
    EXPECT_EQ(test::PanesOf<CFxEditPaneGeqFader>(Window()).size(), 31u);
    const char* labels[] = {"LINK\rGEQ1/2", "", "FLAT", "LIBRARY", "20-630\rON FADER", "125-4k\rON FADER",
                            "630-20k\rON FADER", "CLOSE"};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(KeyLabel(k), labels[k]);
    }
    // The band faders edit the selected GEQ's bands.
    const auto faders = test::PanesOf<CFxEditPaneGeqFader>(Window());
    ASSERT_NE(faders[8]->GetControl(), nullptr);
    EXPECT_EQ(faders[8]->GetControl()->GetId(), 8);

    // Put the cursor on GEQ 3's band 20, go to GEQ 1, and back to GEQ 3.
    PressGeqEdit(2);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(KeyLabel(0), "LINK\rGEQ3/4");
    CHMICursor* band20 = Window()->FindCursorById(20);
    ASSERT_NE(band20, nullptr);
    Window()->SetFocus(band20);
    PressGeqEdit(0);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(GetTargetGeqServer().GetTarget(), 0);
    PressGeqEdit(2);
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Window()->GetFocused(), nullptr);
    EXPECT_EQ(Window()->GetFocused()->GetId(), 20);
    PressGeqEdit(3);
    EXPECT_EQ(KeyLabel(0), "LINK\rGEQ3/4");
    // The shown GEQ's key closes the window.
    PressGeqEdit(3);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(UserBtnServices().geqEdit, &CGeqEditScreens::Get()->Opener());
}

TEST_F(GeqEditTest, FlatAsksAndResetsTheBandsOnly)
{
    PressGeqEdit(0);
    ASSERT_NE(Window(), nullptr);
    const prm::Address att = GeqParamAddress(0, 2, 1);
    Put(Band(0, 0), 30);
    Put(Band(0, 30), -45);
    Put(att, -20);
    const std::int32_t attBefore = GetCurrentPrmRW().Get(att);
    SoftKey(2);
    auto* message = dynamic_cast<CLCDWindowPopupMsg*>(system->GetToolkit().lcdGroup.GetFront());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText1(), "Are you sure you want to make GEQ flat?");
    EXPECT_EQ(message->GetButtonLabel(), "FLAT");
    // Any other answer changes nothing.
    (void)message->RequestClose();
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(Band(0, 0)), 30);
    SoftKey(2);
    message = dynamic_cast<CLCDWindowPopupMsg*>(system->GetToolkit().lcdGroup.GetFront());
    ASSERT_NE(message, nullptr);
    SoftKey(7);
    EXPECT_EQ(GetCurrentPrmRW().Get(Band(0, 0)), 0);
    EXPECT_EQ(GetCurrentPrmRW().Get(Band(0, 30)), 0);
    EXPECT_EQ(GetCurrentPrmRW().Get(att), attBefore);
    EXPECT_NE(Window(), nullptr);
}

TEST_F(GeqEditTest, ModeTwoPutsBands8To23OnTheConsoleFaders)
{
    PressGeqEdit(0);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetFaderHandler(), nullptr); // mode 0: the channels keep the faders
    SoftKey(5);
    EXPECT_EQ(GeqOnFaderMode(), 2);
    ASSERT_NE(ConsoleFader(0), nullptr);
    EXPECT_EQ(ConsoleFader(0)->GetBand(), 8);
    EXPECT_STREQ(ConsoleFader(0)->GetBandLabel(), "125");
    ASSERT_NE(ConsoleFader(15), nullptr);
    EXPECT_EQ(ConsoleFader(15)->GetBand(), 23);
    EXPECT_TRUE(Holder()->IsBandOnFader(8));
    EXPECT_FALSE(Holder()->IsBandOnFader(7));
    EXPECT_FALSE(Holder()->IsBandOnFader(24));

    // Fader 1 moves band 8; three moves within one write period write once.
    ASSERT_TRUE(GetSysPrmRW().SetClamped(geq_fader::kHalfDbStep, 0));
    EmuFaderMove(0, 255);
    EmuFaderMove(0, 0);
    EmuFaderMove(0, 64);
    Ticks(10);
    EXPECT_EQ(GetCurrentPrmRW().Get(Band(0, 8)), -74);
    // "0.5dB STEP" snaps toward zero.
    ASSERT_TRUE(GetSysPrmRW().SetClamped(geq_fader::kHalfDbStep, 1));
    EmuFaderMove(15, 64);
    Ticks(10);
    EXPECT_EQ(GetCurrentPrmRW().Get(Band(0, 23)), -70);
    EmuFaderMove(15, 127);
    Ticks(10);
    EXPECT_EQ(GetCurrentPrmRW().Get(Band(0, 23)), 0);

    // The latched key again turns the mode off: the channels get their faders back.
    EXPECT_NE(dynamic_cast<CFxEditOnFaderHandler*>(GetCurrentPanelFaderHandler()), nullptr);
    SoftKey(5);
    EXPECT_EQ(GeqOnFaderMode(), 0);
    EXPECT_EQ(Window()->GetFaderHandler(), nullptr);
    EXPECT_EQ(dynamic_cast<CFxEditOnFaderHandler*>(GetCurrentPanelFaderHandler()), nullptr);
}

TEST_F(GeqEditTest, LayerKeysChooseTheRangeAndMuteFlattensABand)
{
    PressGeqEdit(0);
    SoftKey(4);
    ASSERT_EQ(GeqOnFaderMode(), 1);
    Press(kHostLayer1 + 1); // 1409
    EXPECT_EQ(GeqOnFaderMode(), 2);
    // The layer LEDs: the second blinks, the first and third are dark.
    EXPECT_EQ(leds.states[24], 2);
    EXPECT_EQ(leds.states[23], 0);
    EXPECT_EQ(leds.states[25], 0);
    Press(kHostLayer1 + 3); // 1411: no range
    EXPECT_EQ(GeqOnFaderMode(), 2);
    ASSERT_NE(ConsoleFader(0), nullptr);
    ASSERT_EQ(ConsoleFader(0)->GetBand(), 8);
    Put(Band(0, 8), 30);
    Press(kHostMute1);
    EXPECT_EQ(GetCurrentPrmRW().Get(Band(0, 8)), 0);
    Put(Band(0, 9), 0);
    Press(kHostMute1 + 1);
    EXPECT_EQ(GetCurrentPrmRW().Get(Band(0, 9)), 0);
}

TEST_F(GeqEditTest, ClosingTheWindowWithTheModeKeptReturnsTheFaders)
{
    PressGeqEdit(0);
    SoftKey(6);
    ASSERT_EQ(GeqOnFaderMode(), 3);
    ASSERT_NE(ConsoleFader(0), nullptr);
    EXPECT_EQ(ConsoleFader(0)->GetBand(), 15);
    EXPECT_EQ(ConsoleFader(15)->GetBand(), 30);
    Put(Band(0, 15), 0);
    PressGeqEdit(0);
    ASSERT_EQ(Window(), nullptr);
    EXPECT_EQ(GeqOnFaderMode(), 3);
    EXPECT_EQ(dynamic_cast<CFxEditOnFaderHandler*>(GetCurrentPanelFaderHandler()), nullptr);
    // The faders drive the channels again: band 15 stays untouched by fader 1.
    EmuFaderMove(0, 255);
    Ticks(10);
    EXPECT_EQ(GetCurrentPrmRW().Get(Band(0, 15)), 0);
}

} // namespace
