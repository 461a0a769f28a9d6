#include "console/surface/CUIEncoder.h"

#include "console/hmi/CHMIControl.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUISelectedCh.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class EncoderTest : public testing::Test, public test::CSurfaceFixture {
protected:
    EncoderTest()
    {
        SetCurrentLEDManager(&leds);
        selected.Start();
        aux.Start();
        SwitchEncoderHandler();
        service.Tick(3);
    }
    ~EncoderTest() override { SetCurrentLEDManager(nullptr); }

    [[nodiscard]] auto& Handler(int encoder)
    {
        return dynamic_cast<CUIEncoderHndlrSelChPrm&>(encoder_.GetHandler(encoder));
    }
    [[nodiscard]] prm::Address AddressOf(int encoder)
    {
        CHMIControl* control = encoder_.GetHandler(encoder).GetControl();
        auto* prmControl = dynamic_cast<CHMICtrlPrm*>(control);
        return prmControl != nullptr ? prmControl->GetAddress() : prm::kNoAddress;
    }

    test::CRecLeds leds;
    CUISelectedCh selected{&service};
    CUISelectedAux aux{selected, &service};
    CUIEncoder encoder_{selected, &service};
};

TEST_F(EncoderTest, TheEncoderIsCurrentAndLightsTheEncodersWithAControl)
{
    EXPECT_EQ(GetCurrentEncoderHandler(), &encoder_);
    EXPECT_EQ(leds.states[65], 1); // CH 1 has AUX sends
    EXPECT_EQ(leds.states[66], 1); // and a pan
    EXPECT_EQ(leds.states[52], 0); // the preamp comes with the input patch
    EXPECT_EQ(encoder_.GetEncoderLedState(9), 0);
    EXPECT_FALSE(encoder_.OnEncoder(8, 1));
    EXPECT_FALSE(encoder_.OnEncoder(7, 1)); // the spare
}

TEST_F(EncoderTest, PanStepsTheSelectedChannelsPan)
{
    EXPECT_EQ(AddressOf(5), prm::MakeAddress(prm::kBlockCh, 0, 0, 9));
    EXPECT_STREQ(Handler(5).GetLabel(0), "PAN");
    const std::int32_t before = live.Get(prm::MakeAddress(prm::kBlockCh, 0, 0, 9));
    OnPanelEncoder(5, 1);
    EXPECT_GT(live.Get(prm::MakeAddress(prm::kBlockCh, 0, 0, 9)), before);
}

TEST_F(EncoderTest, WithAMtxSelectedTheSendEncoderTakesTheSendFromTheSelectedAux)
{
    aux.SelectBus(CTargetCh::kAux, 1);
    ASSERT_TRUE(selected.Set(CTargetCh::kMtx, 0));
    service.Tick(3);
    ASSERT_EQ(aux.GetFaderModeCode(), 6);
    EXPECT_EQ(AddressOf(4), prm::MakeAddress(prm::kBlockAux, 1, 0, 86));
    EXPECT_STREQ(Handler(4).GetLabel(0), "FROM");
    EXPECT_STREQ(Handler(4).GetLabel(1), "AUX");
    // A CH sends to the selected AUX itself.
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 2));
    service.Tick(3);
    EXPECT_EQ(AddressOf(4), prm::MakeAddress(prm::kBlockCh, 2, 1, 72));
    const std::int32_t before = live.Get(prm::MakeAddress(prm::kBlockCh, 2, 1, 72));
    OnPanelEncoder(4, 1);
    EXPECT_NE(live.Get(prm::MakeAddress(prm::kBlockCh, 2, 1, 72)), before);
}

TEST_F(EncoderTest, EncoderZeroFollowsThePatchedInputsGain)
{
    PutLive(prm::MakeAddress(prm::kBlockInPort, 2, 0, 0), 1); // port 2 is a kind-1 board
    PutLive(prm::MakeAddress(prm::kBlockInPatch, 0, 0, 0), 2); // CH 1 from port 2
    service.Tick(2);
    EXPECT_EQ(AddressOf(0), prm::MakeAddress(prm::kBlockInPort, 2, 0, 1));
    EXPECT_STREQ(Handler(0).GetLabel(0), "PREAMP");
    EXPECT_EQ(leds.states[52], 1);
    PutLive(prm::MakeAddress(prm::kBlockInPort, 2, 0, 0), 3); // a kind-3 board
    service.Tick(2);
    EXPECT_EQ(AddressOf(0), prm::MakeAddress(prm::kBlockInPort, 2, 0, 11));
}

TEST_F(EncoderTest, TheAttenuationModePutsEncoderZeroOnTheAttenuator)
{
    PutSysAddress(CUIEncoder::kInputMode, 1);
    service.Tick(2);
    EXPECT_EQ(AddressOf(0), prm::MakeAddress(prm::kBlockCh, 0, 0, 5));
    EXPECT_STREQ(Handler(0).GetLabel(0), "ATT");
    EXPECT_EQ(leds.states[52], 1);
}

} // namespace
