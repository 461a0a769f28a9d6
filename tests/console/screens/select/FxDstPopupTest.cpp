// FX DESTINATION SELECT as the rack's destination buttons open it: lit
// radios and blinking SEL LEDs of the fed channels, unpatching without a
// question, the confirmation before a channel is taken from another input,
// the FX target moving, the close when the source stops being an AUX
// output, and the locks.

#include "console/screens/select/CLCDWindowPopupFxDst.h"
#include "console/lcd/CLCDColors.h"
#include "console/screens/channel/ChEditPanes.h"
#include "tests/console/screens/select/SelectPopupTestSupport.h"

#include <string>

namespace {

// The channel index goes into bits 16 and up, so channel 6 gives 0x03060000, the address a later
// check reads directly.
constexpr prm::Address Patch(int channel) { return 0x03000000u | channel << 16; }
using test::FxSource;
// User parameters the tests switch with PutUser.
constexpr prm::Address kConfirmPatchbay = 0x18000213;
constexpr prm::Address kInputPatchRight = 0x1800010C;

class FxDstPopupTest : public test::SelectPopupFixture {
protected:
    FxDstPopupTest()
    {
        // No channel takes an effect output at first.
        for (int ch = 0; ch < 32; ++ch) Put(Patch(ch), -1);
    }
    // Makes the given FX unit and side the target, then opens the popup through its tab memorizer.
    void OpenDst(int unit, int side)
    {
        (void)GetTargetFxServer().Set(unit, side, true);
        Open(Popups().FxDstTabMemorizer());
    }
    [[nodiscard]] CLCDWindowPopupFxDst* Dst() { return Popup<CLCDWindowPopupFxDst>(); }
    [[nodiscard]] std::vector<CLCDCrsRadioBlue*> Radios() { return Find<CLCDCrsRadioBlue>(Dst()); }
    // Matches a radio by its control's id, which is the channel index; returns null when no radio
    // matches.
    [[nodiscard]] CLCDCrsRadioBlue* RadioOfChannel(int channel)
    {
        for (CLCDCrsRadioBlue* radio : Radios()) {
            if (radio->GetControl() != nullptr && radio->GetControl()->GetId() == channel) return radio;
        }
        return nullptr;
    }
    [[nodiscard]] CLCDPaneSelDst* Box() { return FindOne<CLCDPaneSelDst>(Dst()); }
    // Null when the front window is not a message popup, which the tests use to mean that no
    // question was asked.
    [[nodiscard]] CLCDWindowPopupMsg* Question() { return dynamic_cast<CLCDWindowPopupMsg*>(Front()); }
};

TEST_F(FxDstPopupTest, TheFedChannelIsLitBlinksAndLosesThePortWithoutAQuestion)
{
    // StripOf gives a negative value when the channel has no strip, hence the check.
    const int ch5 = StripOf(CTargetCh::kCh, 4);
    ASSERT_GE(ch5, 0);
    Put(FxSource(0, 0), 42);
    Put(Patch(4), 94);
    Put(Patch(9), 94);
    PutUser(kConfirmPatchbay, 1);
    OpenDst(0, 0);
    ASSERT_NE(Dst(), nullptr);
    EXPECT_EQ(Dst()->GetTitle(), std::string("FX DESTINATION SELECT"));
    auto radios = Radios();
    ASSERT_EQ(radios.size(), 32u);
    EXPECT_EQ(test::PlaceOf(*RadioOfChannel(8)).x, 165);
    EXPECT_EQ(test::PlaceOf(*RadioOfChannel(8)).y, 52);
    for (CLCDCrsRadioBlue* radio : radios) {
        SCOPED_TRACE(radio->GetControl()->GetId());
        // Every radio carries the popup's port value (94 here); only channels patched to that
        // port, 4 and 9, are lit.
        EXPECT_EQ(radio->GetOwnValue(), 94);
        EXPECT_EQ(radio->IsOn(), radio->GetControl()->GetId() == 4 || radio->GetControl()->GetId() == 9);
    }
    EXPECT_EQ(SelLamp(ch5), kLampBlink);
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->GetNameListener().Equals(CTargetCh::kCh, 4));

    // The click unpatches channel 4 with no question even though the confirm setting is on, and
    // the box moves to the next fed channel.
    Click(*RadioOfChannel(4));
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(Patch(4)), -1);
    EXPECT_FALSE(RadioOfChannel(4)->IsOn());
    EXPECT_EQ(SelLamp(ch5), kLampOff);
    EXPECT_TRUE(Box()->GetNameListener().Equals(CTargetCh::kCh, 9)); // the next fed channel
    // The SEL key toggles: back, then away again.
    PressSel(ch5);
    EXPECT_EQ(Get(Patch(4)), 94);
    EXPECT_EQ(SelLamp(ch5), kLampBlink);
    PressSel(ch5);
    EXPECT_EQ(Get(Patch(4)), -1);
    Click(*RadioOfChannel(9));
    // With channel 9 also unpatched no channel is fed, so the box names nothing.
    EXPECT_FALSE(Box()->GetNameListener().IsValid()); // NONE
}

TEST_F(FxDstPopupTest, TwoChannelsOnOnePortAreBothLitAndTheBoxShowsTheFirst)
{
    Put(FxSource(1, 1), 47);
    Put(Patch(11), 97);
    Put(Patch(2), 97);
    OpenDst(1, 1);
    EXPECT_TRUE(RadioOfChannel(2)->IsOn());
    EXPECT_TRUE(RadioOfChannel(11)->IsOn());
    EXPECT_FALSE(RadioOfChannel(3)->IsOn());
    // The box shows channel 2, the lowest fed channel, even though channel 11 was patched first.
    EXPECT_TRUE(Box()->GetNameListener().Equals(CTargetCh::kCh, 2));
}

TEST_F(FxDstPopupTest, TakingAChannelFromAnotherInputAsksWhileConfirmPatchbayIsOn)
{
    // The namer supplies the port text that the question shows.
    SetInputPortNamer([](int port, std::string& text) {
        text = "port " + std::to_string(port); // what the patch model would name
        return true;
    });
    const int ch7 = StripOf(CTargetCh::kCh, 6);
    Put(FxSource(0, 0), 42);
    // Channel 6 is fed from port 2, so the radio click asks before taking it over.
    Put(Patch(6), 2);
    PutUser(kConfirmPatchbay, 1);
    OpenDst(0, 0);
    Click(*RadioOfChannel(6));
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->GetTitleText(), "CONFIRMATION");
    EXPECT_EQ(Question()->GetText1(), "CH7 is already assigned to port 2.");
    EXPECT_EQ(Question()->GetText2(), "Do you want to change the assignment?");
    EXPECT_EQ(Question()->GetButtonLabel(), "ASSIGN");
    EXPECT_EQ(Get(Patch(6)), 2);
    PressF(6); // CANCEL
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(Patch(6)), 2);
    Click(*RadioOfChannel(6));
    ASSERT_NE(Question(), nullptr);
    PressF(7); // ASSIGN
    EXPECT_EQ(Question(), nullptr);
    // After ASSIGN, channel 6 reads the popup's port 94.
    EXPECT_EQ(Get(0x03060000), 94);
    EXPECT_TRUE(RadioOfChannel(6)->IsOn());

    // The SEL key never asks; with the setting off the radio does not either.
    Put(Patch(6), 2);
    // The SEL key reassigns channel 6 from port 2 with no question.
    PressSel(ch7);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(Patch(6)), 94);
    Put(Patch(6), 2);
    PutUser(kConfirmPatchbay, 0);
    Click(*RadioOfChannel(6));
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(Patch(6)), 94);
    SetInputPortNamer(nullptr);
}

TEST_F(FxDstPopupTest, AMoveOfTheFxTargetMovesRadiosBoxDiagramAndLeds)
{
    Put(FxSource(0, 0), 42);
    Put(FxSource(0, 1), 43);
    Put(Patch(1), 94);
    Put(Patch(3), 95);
    OpenDst(0, 0);
    auto* diagram = FindOne<CLCDPaneSelDstInfo>(Dst());
    ASSERT_NE(diagram, nullptr);
    // Pixels at column 170, rows 9 and 29 of the diagram show which output is drawn in text color.
    const SRect16 at = diagram->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(at.left + 170, at.top + 9, kLCDColorText));
    EXPECT_TRUE(LcdPixelIs(at.left + 170, at.top + 29, kLCDColorBackground));
    ASSERT_TRUE(GetTargetFxServer().Set(0, 1, false));
    // The popup follows the new target over a few ticks, not in the same call.
    Ticks(3);
    ASSERT_NE(Dst(), nullptr);
    EXPECT_EQ(Dst()->GetPort(), 95);
    EXPECT_EQ(RadioOfChannel(0)->GetOwnValue(), 95);
    EXPECT_TRUE(RadioOfChannel(3)->IsOn());
    EXPECT_FALSE(RadioOfChannel(1)->IsOn());
    EXPECT_TRUE(Box()->GetNameListener().Equals(CTargetCh::kCh, 3));
    EXPECT_TRUE(diagram->IsSecondOutput());
    EXPECT_TRUE(LcdPixelIs(at.left + 170, at.top + 29, kLCDColorText));
    EXPECT_TRUE(LcdPixelIs(at.left + 170, at.top + 9, kLCDColorBackground));
    // The shown output's source stops being an AUX output: the popup closes.
    Put(FxSource(0, 0), -1); // the other input first: nothing
    ASSERT_NE(Dst(), nullptr);
    Put(FxSource(0, 1), 44);
    ASSERT_NE(Dst(), nullptr);
    Put(FxSource(0, 1), -1);
    EXPECT_EQ(Dst(), nullptr);
}

TEST_F(FxDstPopupTest, AMoveToAUnitWithoutAuxFeedCloses)
{
    Put(FxSource(0, 0), 42);
    Put(FxSource(2, 0), 7);
    OpenDst(0, 0);
    ASSERT_NE(Dst(), nullptr);
    ASSERT_TRUE(GetTargetFxServer().Set(2, 0, false));
    // With unit 2's source at 7, the move closes the popup within two ticks.
    Ticks(2);
    EXPECT_EQ(Dst(), nullptr);
}

TEST_F(FxDstPopupTest, WithoutTheRightsRadiosAndSelKeysWriteNothing)
{
    const int ch2 = StripOf(CTargetCh::kCh, 1);
    Put(FxSource(0, 0), 42);
    OpenDst(0, 0);
    // Each right is turned off in turn: the radio click writes nothing and shows the denial, and
    // SEL writes nothing. The right is turned back on at the end of each pass.
    for (const prm::Address right : {kInputPatchRight, prm::Address{0x18000007}}) {
        SCOPED_TRACE(right);
        PutUser(right, 0);
        Click(*RadioOfChannel(1));
        EXPECT_EQ(Get(Patch(1)), -1);
        EXPECT_TRUE(DeniedShown());
        PressSel(ch2);
        EXPECT_EQ(Get(Patch(1)), -1);
        PutUser(right, 1);
    }
    // With both rights restored, SEL patches channel 2 to port 94.
    PressSel(ch2);
    EXPECT_EQ(Get(Patch(1)), 94);
}

} // namespace
