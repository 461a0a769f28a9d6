/*
 * Tests the panel encoders bound to the selected strip. Each encoder number has a handler that
 * picks a parameter control from one of these: the selected channel, its EQ band, the selected AUX
 * or the input patch. Its LED lights only when a control exists. The fixture installs a recording
 * LED manager, starts the selection services, switches to the encoder handler and ticks the
 * service so every binding has settled before a test reads it. After changing the selection or
 * live values, a test ticks again. Turns go through OnPanelEncoder or OnEncoder, which returns
 * false for an encoder without a control.
 */
#include "console/surface/CUIEncoder.h"

#include "SurfaceTestSupport.h"
#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUISelectedEqBand.h"
#include "console/surface/CUIValueStepperEncoder.h"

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
    // Clears the global LED manager so it does not keep pointing at leds after the fixture is
    // gone.
    ~EncoderTest() override { SetCurrentLEDManager(nullptr); }

    [[nodiscard]] auto& Handler(int encoder)
    {
        // A dynamic_cast to a reference throws std::bad_cast if the handler is not a
        // selected-channel parameter handler.
        return dynamic_cast<CUIEncoderHndlrSelChPrm&>(encoder_.GetHandler(encoder));
    }
    [[nodiscard]] prm::Address AddressOf(int encoder)
    {
        CHMIControl* control = encoder_.GetHandler(encoder).GetControl();
        auto* prmControl = dynamic_cast<CHMICtrlPrm*>(control);
        // kNoAddress covers both no control and a control that is not a parameter control.
        return prmControl != nullptr ? prmControl->GetAddress() : prm::kNoAddress;
    }

    test::CRecLeds leds;
    // Members are built in declaration order: selected comes before aux and encoder_, which take
    // it, and before eqBand, which takes its address.
    CUISelectedCh selected{&service};
    CUISelectedAux aux{selected, &service};
    CUISelectedEqBand eqBand{&selected};
    CUIEncoder encoder_{selected, &service};
};

// The selected band's type decides which EQ encoders have a control.
TEST_F(EncoderTest, TheEqEncodersEditTheSelectedBandAsItsTypeAllows)
{
    ASSERT_EQ(&eqBand.GetHandler(), &EqBandHandler4());
    (void)EqBandHandler4().SetBand(1);
    struct SCase {
        std::int32_t type;
        bool q;
        bool gain;
    };
    // The band type is parameter 57 of the band. Types 3 and 4 allow only Q, type 0 allows Q and
    // gain, and types 1 and 2 allow only gain. Frequency (59) is bound for every type, and encoder
    // 3's LED follows whether gain is bound.
    for (const SCase& c : {SCase{3, true, false}, SCase{4, true, false}, SCase{0, true, true}, SCase{1, false, true},
                           SCase{2, false, true}}) {
        SCOPED_TRACE(c.type);
        PutLive(prm::MakeAddress(prm::kBlockCh, 0, 1, 57), c.type);
        EXPECT_EQ(AddressOf(1), c.q ? prm::MakeAddress(prm::kBlockCh, 0, 1, 60) : prm::kNoAddress);
        EXPECT_EQ(AddressOf(2), prm::MakeAddress(prm::kBlockCh, 0, 1, 59));
        EXPECT_EQ(AddressOf(3), c.gain ? prm::MakeAddress(prm::kBlockCh, 0, 1, 58) : prm::kNoAddress);
        EXPECT_EQ(encoder_.GetEncoderLedState(3), c.gain ? 1 : 0);
    }
    // Band index 1 of the four-band handler is named LO-MID on the first label line.
    EXPECT_STREQ(Handler(1).GetLabel(0), "LO-MID");
    EXPECT_STREQ(Handler(1).GetLabel(1), "Q");
    EXPECT_STREQ(Handler(2).GetLabel(1), "FREQ");
    EXPECT_STREQ(Handler(3).GetLabel(1), "GAIN");
}

TEST_F(EncoderTest, OutputsNameTheirEightBandsAndStripsWithoutEqHaveNone)
{
    ASSERT_TRUE(selected.Set(CTargetCh::kAux, 0));
    service.Tick(3);
    // An AUX uses the eight-band handler, and band index 6 is labelled BAND7.
    ASSERT_EQ(&eqBand.GetHandler(), &EqBandHandler8());
    (void)EqBandHandler8().SetBand(6);
    EXPECT_EQ(AddressOf(2), prm::MakeAddress(prm::kBlockAux, 0, 6, 59));
    EXPECT_STREQ(Handler(2).GetLabel(0), "BAND7");

    ASSERT_TRUE(selected.Set(CTargetCh::kDca, 0));
    service.Tick(3);
    // A DCA has no EQ, so encoders 1 to 3 have no control and refuse a turn.
    for (int encoder = 1; encoder <= 3; ++encoder) {
        SCOPED_TRACE(encoder);
        EXPECT_EQ(encoder_.GetHandler(encoder).GetControl(), nullptr);
        EXPECT_FALSE(encoder_.OnEncoder(encoder, 1));
    }
}

TEST_F(EncoderTest, AnEqEditShowsOnTheSubDisplayAndStepsByTheHoldersMultiplier)
{
    (void)EqBandHandler4().SetBand(2);
    const prm::Address gain = prm::MakeAddress(prm::kBlockCh, 0, 2, 58);
    PutLive(prm::MakeAddress(prm::kBlockCh, 0, 2, 57), 0);
    PutLive(gain, 0);
    EXPECT_FALSE(SubDisplayShown());
    OnPanelEncoder(3, 1);
    // One notch from 0 gives the single-step size that the multiplied turn is compared with.
    const std::int32_t oneStep = live.Get(gain);
    ASSERT_GT(oneStep, 0);
    EXPECT_TRUE(SubDisplayShown());

    PutLive(gain, 0);
    CHMIControl* control = encoder_.GetHandler(3).GetControl();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->GetHolder(), nullptr);
    // With the holder's multiplier at 3, one notch moves three steps: 3 * oneStep.
    control->GetHolder()->SetStepMultiplier(3);
    OnPanelEncoder(3, 1);
    EXPECT_EQ(live.Get(gain), 3 * oneStep);
}

TEST_F(EncoderTest, ATurnAgainstTheRangeEndStillShowsTheValue)
{
    (void)EqBandHandler4().SetBand(0);
    const prm::Address freq = prm::MakeAddress(prm::kBlockCh, 0, 0, 59);
    CHMIControl* control = encoder_.GetHandler(2).GetControl();
    ASSERT_NE(control, nullptr);
    std::int32_t low = 0;
    std::int32_t high = 0;
    control->GetRange(low, high);
    // Already at the top of the range, a further notch leaves the value at high but still reports
    // on the sub display.
    PutLive(freq, high);
    EXPECT_FALSE(SubDisplayShown());
    OnPanelEncoder(2, 1);
    EXPECT_EQ(live.Get(freq), high);
    EXPECT_TRUE(SubDisplayShown());
}

// The dynamics windows' handlers: the section bit of each kind decides.
TEST_F(EncoderTest, DynamicsHandlersBindTheirParameterWhereTheStripHasTheSection)
{
    const auto& formats = UIValueFormatters();
    // Comp, gate and limiter handlers for parameters 42, 19 and 64 each bind only where the
    // selected strip has that section. CH 1 has comp and gate; AUX index 1 has a limiter but no
    // gate.
    CUIEncoderHndlrSelChComp comp{42, "THRE", &formats.level, &UIValueSteppers().gain};
    CUIEncoderHndlrSelChGate gate{19, "THRE"};
    CUIEncoderHndlrSelChLmt limiter{64, "THRE"};
    auto addressOf = [](CUIEncoderHandler& handler) {
        auto* control = dynamic_cast<CHMICtrlPrm*>(handler.GetControl());
        return control != nullptr ? control->GetAddress() : prm::kNoAddress;
    };
    EXPECT_EQ(addressOf(comp), prm::MakeAddress(prm::kBlockCh, 0, 0, 42));
    EXPECT_STREQ(comp.GetLabel(0), "COMP");
    EXPECT_STREQ(comp.GetLabel(1), "THRE");
    EXPECT_EQ(addressOf(gate), prm::MakeAddress(prm::kBlockCh, 0, 0, 19));
    EXPECT_STREQ(gate.GetLabel(0), "GATE");
    EXPECT_EQ(addressOf(limiter), prm::kNoAddress); // a CH has no limiter
    // The gate was built without a stepper and uses the encoder stepper.
    EXPECT_EQ(&gate.GetControl()->GetStepper(), &GetEncoderValueStepper());

    ASSERT_TRUE(selected.Set(CTargetCh::kAux, 1));
    service.Tick(3);
    EXPECT_EQ(addressOf(limiter), prm::MakeAddress(prm::kBlockAux, 1, 0, 64));
    EXPECT_STREQ(limiter.GetLabel(0), "LIMITER");
    EXPECT_EQ(addressOf(gate), prm::kNoAddress);
}

TEST_F(EncoderTest, TheEncoderIsCurrentAndLightsTheEncodersWithAControl)
{
    EXPECT_EQ(GetCurrentEncoderHandler(), &encoder_);
    EXPECT_EQ(leds.states[65], 1); // CH 1 has AUX sends
    EXPECT_EQ(leds.states[66], 1); // and a pan
    EXPECT_EQ(leds.states[52], 0); // the preamp comes with the input patch
    // Encoder 9 is dark, and encoders 7 and 8 have no control here, so their turns are refused.
    EXPECT_EQ(encoder_.GetEncoderLedState(9), 0);
    EXPECT_FALSE(encoder_.OnEncoder(8, 1));
    EXPECT_FALSE(encoder_.OnEncoder(7, 1)); // the spare
}

TEST_F(EncoderTest, PanStepsTheSelectedChannelsPan)
{
    EXPECT_EQ(AddressOf(5), prm::MakeAddress(prm::kBlockCh, 0, 0, 9));
    EXPECT_STREQ(Handler(5).GetLabel(0), "PAN");
    const std::int32_t before = live.Get(prm::MakeAddress(prm::kBlockCh, 0, 0, 9));
    // One notch raises the pan above its old value.
    OnPanelEncoder(5, 1);
    EXPECT_GT(live.Get(prm::MakeAddress(prm::kBlockCh, 0, 0, 9)), before);
}

TEST_F(EncoderTest, WithAMtxSelectedTheSendEncoderTakesTheSendFromTheSelectedAux)
{
    // AUX index 1 is the selected bus. With a MTX selected, the fader mode code is 6, and encoder
    // 4 binds that AUX's send, parameter 86 of AUX block index 1.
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
    // For a CH, the send is CH block index 2, sub-index 1 (the selected AUX), parameter 72.
    EXPECT_EQ(AddressOf(4), prm::MakeAddress(prm::kBlockCh, 2, 1, 72));
    const std::int32_t before = live.Get(prm::MakeAddress(prm::kBlockCh, 2, 1, 72));
    OnPanelEncoder(4, 1);
    EXPECT_NE(live.Get(prm::MakeAddress(prm::kBlockCh, 2, 1, 72)), before);
}

// The send's number follows the send encoder's label on the sub display.
TEST_F(EncoderTest, TheSendEncodersLabelEndsWithTheSendsNumber)
{
    aux.SelectBus(CTargetCh::kAux, 1);
    service.Tick(3);
    auto& send = Handler(4);
    ASSERT_NE(send.GetControl(), nullptr);
    ASSERT_STREQ(send.GetLabel(1), "SEND");
    // Draws only the name part of the sub display label and returns where the pen stopped; a later
    // pen position means more text was drawn.
    auto penAfter = [this](CLCDSubDispDrawSelCh& drawer) {
        CHMIGraphPort& port = display.prm;
        port.SetFont(display.font);
        port.MoveTo(0, 0);
        drawer.DrawName(port);
        return port.PenPos().x;
    };
    CLCDSubDispDrawSelCh plain("AUX", nullptr, "SEND");
    // The send's drawer ends further right than a plain AUX SEND label, so its name carries the
    // send number after it.
    EXPECT_GT(penAfter(send), penAfter(plain));
}

TEST_F(EncoderTest, EncoderZeroFollowsThePatchedInputsGain)
{
    // The gain parameter depends on the board kind of the patched port: a kind-1 board uses
    // parameter 1 and a kind-3 board parameter 11. Encoder 0's LED 52 lights once a port is
    // patched.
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

// The preamp's sub display shows a padded input's gain 20 lower.
class CPreAmpProbe : public CUIEncoderHndlrSelChPreAmp {
public:
    using CUIEncoderHndlrSelChPreAmp::ShownValue;
};

TEST_F(EncoderTest, APaddedInputShowsItsGainTwentyLower)
{
    PutLive(prm::MakeAddress(prm::kBlockInPatch, 0, 0, 0), 2); // CH 1 from port 2
    struct SCase {
        std::int32_t board;
        int padParam; // 0: none
    };
    // Pad parameters per board kind are 2 for kind 1, 12 for kind 3 and none for kind 5. With the
    // pad set, a gain of 30 is shown as 10; without it, as 30.
    for (const SCase c : {SCase{1, 2}, SCase{3, 12}, SCase{5, 0}}) {
        SCOPED_TRACE(c.board);
        PutLive(prm::MakeAddress(prm::kBlockInPort, 2, 0, 0), c.board);
        service.Tick(2);
        // A fresh probe for each case, so it binds to the board kind just written.
        CPreAmpProbe probe;
        ASSERT_NE(probe.GetControl(), nullptr);
        EXPECT_EQ(probe.ShownValue(30), 30);
        if (c.padParam != 0) {
            PutLive(prm::MakeAddress(prm::kBlockInPort, 2, 0, c.padParam), 1);
            EXPECT_EQ(probe.ShownValue(30), 10);
            PutLive(prm::MakeAddress(prm::kBlockInPort, 2, 0, c.padParam), 0);
        }
    }
    PutSysAddress(CUIEncoder::kInputMode, 1); // the attenuation has no pad
    service.Tick(2);
    CPreAmpProbe probe;
    ASSERT_NE(probe.GetControl(), nullptr);
    EXPECT_EQ(probe.ShownValue(30), 30);
}

TEST_F(EncoderTest, TheAttenuationModePutsEncoderZeroOnTheAttenuator)
{
    // Input mode 1 moves encoder 0 to CH parameter 5, labelled ATT, and its LED stays lit.
    PutSysAddress(CUIEncoder::kInputMode, 1);
    service.Tick(2);
    EXPECT_EQ(AddressOf(0), prm::MakeAddress(prm::kBlockCh, 0, 0, 5));
    EXPECT_STREQ(Handler(0).GetLabel(0), "ATT");
    EXPECT_EQ(leds.states[52], 1);
}

} // namespace

namespace {

// Encoder 1 steps the band's Q through the Q table: one notch from Q 2.00
// lands on the table's next entry, the value the table's own step gives.
TEST_F(EncoderTest, TheQEncoderStepsThroughTheQTable)
{
    (void)EqBandHandler4().SetBand(1);
    const prm::Address q = prm::MakeAddress(prm::kBlockCh, 0, 1, 60);
    PutLive(prm::MakeAddress(prm::kBlockCh, 0, 1, 57), 0);
    // Q 2.00 is stored as 200. The stepped value must be above 201 and equal the table entry after
    // the one for 200, so a notch is not one raw unit.
    PutLive(q, 200);
    OnPanelEncoder(1, 1);
    const std::int32_t stepped = live.Get(q);
    EXPECT_GT(stepped, 201);  // more than one hundredth of Q
    CHMIValueStepper& table = UIValueSteppers().table30to96;
    EXPECT_EQ(stepped, table.IndexToValue(table.ValueToIndex(200) + 1));
}

} // namespace
