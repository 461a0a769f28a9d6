/*
 * Exercises the meter screen of the console through a fixture that presses the meter key before
 * every test, then drives it with key presses, emulated mouse input, parameter writes and ticks.
 * The tests read back the strip holders, meters, indicator panes and the pixels on the LCD to
 * check the layout, the channel bindings, the selection and focus rules, the layer frames and the
 * peak clearing. The helpers below find panes by type, translate pane coordinates to the screen or
 * the LCD, and test the pixel colours of a frame. Several tests write user or system parameters
 * that later tests do not reset, and they rely on each test getting a fresh fixture.
 */
#include "console/screens/meter/CLCDScreenMeter.h"

#include "console/hmi/CHMICursor.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/params/CPrmRW.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/screens/meter/CLCDCrsMeterHolder.h"
#include "console/screens/meter/CMeterLVPaneChStrip.h"
#include "console/screens/meter/MeterScreens.h"
#include "console/surface/CModelConfig.h"
#include "tests/console/screens/meter/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t kHomeScreen = 0x18000016;
constexpr std::uint32_t kMonitorEnable = 0x17000029;
using meter_screen::kChPoint;
using meter_screen::kBusPoint;

class MeterScreenTest : public test::MeterScreenFixture {
protected:
    // Every test therefore starts on the meter screen with its first tab shown.
    MeterScreenTest() { Press(test::kMeterHostKey); }

    CLCDScreenMeter* Meter() const { return dynamic_cast<CLCDScreenMeter*>(Screen()); }
    // at(0) throws std::out_of_range when the screen holds no layer pane, which the plan test
    // relies on not happening even without strips.
    CLCDPaneMeterLayer* Layer() const { return Find<CLCDPaneMeterLayer>().at(0); }
    // The strip of a channel (null when the screen has none).
    CLCDCrsMeterHolderCh* Strip(int kind, int index) const
    {
        // A linear search that returns the first strip whose channel matches; AUX, MAIN, MTX and
        // DCA holders are found here too.
        for (CLCDCrsMeterHolderCh* strip : Find<CLCDCrsMeterHolderCh>()) {
            if (strip->GetServer().Equals(kind, index)) return strip;
        }
        return nullptr;
    }
    CLCDCrsMeterHolderMon* Mon() const { return Find<CLCDCrsMeterHolderMon>().at(0); }
    CHMICursor* Focused() const { return Screen()->GetFocused(); }
    // The pane's top left in the screen area.
    SPoint16 InScreen(CHMIPane& pane) const
    {
        // Subtracting the screen's absolute origin gives the offset inside the screen area, e.g. a
        // pane at absolute (150, 280) on a screen at (9, 20) yields (141, 260).
        const SPoint16 at = pane.GetAbsOrigin();
        const SPoint16 screen = Screen()->GetAbsOrigin();
        return {static_cast<std::int16_t>(at.x - screen.x), static_cast<std::int16_t>(at.y - screen.y)};
    }
    // A point of the layer pane's own coordinates on the LCD.
    SPoint16 OnLcd(int x, int y) const
    {
        const SPoint16 at = Layer()->GetAbsOrigin();
        return {static_cast<std::int16_t>(at.x + x), static_cast<std::int16_t>(at.y + y)};
    }
    bool LayerPixelIs(int x, int y, int index) const
    {
        const SPoint16 p = OnLcd(x, y);
        return PixelIs(p.x, p.y, index);
    }
    // Both lines of a 2-pixel frame; the pixel just inside a drawn frame is not of its colour.
    void ExpectFrame(const SRect16& r, int color, bool erased = false)
    {
        SCOPED_TRACE(testing::Message() << "frame " << r.left << "," << r.top << " colour " << color);
        // For {139, 258, 542, 379} this checks x = 139 and 140 at y = 278, x = 141 not of the
        // colour, x = 541 at y = 278, then (159, 377) on the bottom line and (159, 258) on the top
        // line.
        EXPECT_TRUE(LayerPixelIs(r.left, r.top + 20, color));
        EXPECT_TRUE(LayerPixelIs(r.left + 1, r.top + 20, color));
        // An erased frame is checked without the inner pixel, since the background it was erased
        // to may carry the same colour.
        if (!erased) {
            EXPECT_FALSE(LayerPixelIs(r.left + 2, r.top + 20, color));
        }
        EXPECT_TRUE(LayerPixelIs(r.right - 1, r.top + 20, color));
        EXPECT_TRUE(LayerPixelIs(r.left + 20, r.bottom - 2, color));
        EXPECT_TRUE(LayerPixelIs(r.left + 20, r.top, color));
    }
};

TEST_F(MeterScreenTest, TheMeterKeyOpensTheMeterScreenWithItsTabRow)
{
    ASSERT_NE(Meter(), nullptr);
    EXPECT_EQ(ScreenTitle(), "METER");
    EXPECT_EQ(Screen()->GetScreenKey(), 256);
    const char* labels[] = {"METER", "LAYER\rVIEW", "NAME\rLIST", "", "PEAK\rCLEAR", "METER\rSETUP", "", ""};
    for (int key = 0; key < 8; ++key) {
        EXPECT_EQ(KeyLabel(key), labels[key]) << "F" << key + 1;
    }
    // 32 channels, 8 AUX, 4 MTX, MAIN L, C and R, 4 DCA.
    EXPECT_EQ(Find<CLCDCrsMeterHolderCh>().size(), 51u);
    EXPECT_EQ(Find<CLCDCrsMeterHolderAux>().size(), 8u);
    EXPECT_EQ(Find<CLCDCrsMeterHolderDCA>().size(), 4u);
    EXPECT_EQ(Find<CLCDCrsMeterHolderMon>().size(), 1u);
    EXPECT_EQ(Find<CLCDCrsColorBtnSS>().size(), 4u);
    EXPECT_EQ(Find<CMeterPaneMPInfoCh>().size(), 1u);
    EXPECT_EQ(Find<CMeterPaneMPInfoAux>().size(), 1u);
}

TEST_F(MeterScreenTest, StripsStandWhereTheLayoutPutsThemWithTheirIds)
{
    struct SCase {
        int kind;
        int index;
        SPoint16 at;
        std::int16_t width;
        std::int16_t height;
        std::int32_t id;
    };
    // Strips of one row sit 24 pixels apart: CH 1 at x = 141 and CH 5 at x = 237 gives 96 / 4, AUX
    // 1 and AUX 3 give 48 / 2. The ids are the channel index for CH, 256 plus the index for AUX,
    // and 512 and 513 for MAIN L and R.
    const SCase cases[] = {
        {CTargetCh::kCh, 0, {141, 260}, 19, 113, 0},     {CTargetCh::kCh, 16, {141, 141}, 19, 113, 16},
        {CTargetCh::kCh, 4, {237, 260}, 19, 113, 4},     {CTargetCh::kAux, 0, {141, 20}, 19, 113, 256},
        {CTargetCh::kAux, 2, {189, 20}, 19, 113, 258},   {CTargetCh::kMain, 0, {469, 20}, 19, 113, 512},
        {CTargetCh::kMainC, 0, {493, 20}, 19, 113, 1536}, {CTargetCh::kMain, 1, {517, 20}, 19, 113, 513},
        {CTargetCh::kMtx, 0, {349, 20}, 19, 113, 1280},  {CTargetCh::kDca, 1, {629, 275}, 19, 98, 769},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        CLCDCrsMeterHolderCh* strip = Strip(c.kind, c.index);
        ASSERT_NE(strip, nullptr);
        const SPoint16 at = InScreen(*strip);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
        EXPECT_EQ(strip->Width(), c.width);
        EXPECT_EQ(strip->Height(), c.height);
        EXPECT_EQ(strip->CHMIPane::GetCursor()->GetId(), c.id);
    }
}

TEST_F(MeterScreenTest, AStripBindsItsFaderMeterAndNumberBoxToItsChannel)
{
    CLCDCrsMeterHolderCh* ch7 = Strip(CTargetCh::kCh, 6);
    ASSERT_NE(ch7, nullptr);
    ASSERT_NE(ch7->GetMeter(), nullptr);
    // CH 7 (index 6) reads meter 18 + 6 = 24; each kind adds its index to its own base, and MAIN C
    // has the single meter 7.
    EXPECT_EQ(ch7->GetMeter()->GetListener().GetMeterIndex(), 18 + 6);
    EXPECT_EQ(Strip(CTargetCh::kAux, 3)->GetMeter()->GetListener().GetMeterIndex(), 10 + 3);
    EXPECT_EQ(Strip(CTargetCh::kMtx, 2)->GetMeter()->GetListener().GetMeterIndex(), 289 + 2);
    EXPECT_EQ(Strip(CTargetCh::kMainC, 0)->GetMeter()->GetListener().GetMeterIndex(), 7);
    // A DCA strip carries no meter, so any code reading its meter must handle null.
    EXPECT_EQ(Strip(CTargetCh::kDca, 0)->GetMeter(), nullptr);
    EXPECT_EQ(Mon()->GetLeftMeter()->GetListener().GetMeterIndex(), 8);
    EXPECT_EQ(Mon()->GetRightMeter()->GetListener().GetMeterIndex(), 9);

    // The fader edits CH 7's level; a parameter change moves the control.
    const CTargetCh ch7Target(CTargetCh::kCh, 6);
    // The raw level is in tenths of a dB: -100 is -10 dB, just as -125 shows as "-12.5dB" in the
    // sub display test.
    PutPrm(ch7Target.PrmAddress(8), -100);
    EXPECT_EQ(ch7->GetControl()->GetRaw(), -100);
    EXPECT_EQ(ch7->GetControl()->GetValueIndex(), 67); // -10 dB in the fine level table
    // The colour parameter redraws the number box in the new colour.
    CLCDPaneMeterChNumber* box = ch7->GetNumberBox();
    PutPrm(ch7Target.PrmAddress(1), 3);
    const SPoint16 at = box->GetAbsOrigin();
    // The pixel at (1, 12) inside the number box is sampled after each colour change, so a box
    // that kept its first colour fails on the second write.
    EXPECT_TRUE(PixelIs(at.x + 1, at.y + 12, CTargetCh::ColorOfValue(3)));
    PutPrm(ch7Target.PrmAddress(1), 5);
    EXPECT_TRUE(PixelIs(at.x + 1, at.y + 12, CTargetCh::ColorOfValue(5)));
}

TEST_F(MeterScreenTest, AStripFaderStepsItsLevelUnlessTheUserLacksTheChannel)
{
    const prm::Address level = CTargetCh(CTargetCh::kCh, 4).PrmAddress(8);
    PutPrm(level, -100);
    Select(CTargetCh::kCh, 4);
    // A wheel step on the selected strip is expected to raise the level from -100.
    EmuMouseWheel(0, 120);
    Ticks(3);
    const std::int32_t stepped = GetCurrentPrmRW().Get(level);
    EXPECT_GT(stepped, -100);
    // Without the right to CH 5 the fader refuses.
    (void)GetUsrPrmRW().SetClamped(0x18000004u | 4u << 8, 0);
    Ticks(3);
    EmuMouseWheel(0, 120);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(level), stepped);
}

TEST_F(MeterScreenTest, MovingTheCursorSelectsTheStripsChannelWhereItHasOne)
{
    Select(CTargetCh::kCh, 4);
    ASSERT_EQ(Focused(), Strip(CTargetCh::kCh, 4)->CHMIPane::GetCursor());
    Press(test::kHostCursorRight);
    // The cursor moves to the next strip and the selection follows it to CH 6.
    EXPECT_EQ(Focused(), Strip(CTargetCh::kCh, 5)->CHMIPane::GetCursor());
    EXPECT_TRUE(Selected().Equals(CTargetCh::kCh, 5));

    // MON and the mute group buttons have no channel: the selection stays.
    PutSys(kMonitorEnable, 1);
    FocusWidgetCursor(Mon()->CHMIPane::GetCursor());
    Ticks(3);
    EXPECT_TRUE(Selected().Equals(CTargetCh::kCh, 5));
    FocusWidgetCursor(Find<CLCDCrsColorBtnSS>().at(0)->CHMIPane::GetCursor());
    Ticks(3);
    EXPECT_TRUE(Selected().Equals(CTargetCh::kCh, 5));

    // A DCA and MAIN R do carry a channel, so focusing them moves the selection to them.
    for (const auto& [kind, index] : {std::pair{CTargetCh::kDca, 1}, std::pair{CTargetCh::kMain, 1}}) {
        FocusWidgetCursor(Strip(kind, index)->CHMIPane::GetCursor());
        Ticks(3);
        EXPECT_TRUE(Selected().Equals(kind, index)) << kind << " " << index;
    }
}

TEST_F(MeterScreenTest, ASelKeyMovesTheCursorWithoutSelectingAgain)
{
    Press(test::kHostLayerKey + 1);
    Press(0x0903); // SEL of the fourth strip: CH 20 on layer 1
    // Layer 1 starts at index 16, so its fourth strip is index 19.
    ASSERT_TRUE(Selected().Equals(CTargetCh::kCh, 19));
    EXPECT_EQ(Focused(), Strip(CTargetCh::kCh, 19)->CHMIPane::GetCursor());
    EXPECT_FALSE(Meter()->IsSyncingFocus());
    // The selected channel may still hold the pending request for CH 20 or none, but no other
    // channel.
    EXPECT_TRUE(GetSelectedCh()->GetPending().Equals(CTargetCh::kCh, 19) || !GetSelectedCh()->GetPending().IsValid());
}

TEST_F(MeterScreenTest, TheFirstFocusLandsOnTheSelectedChannel)
{
    Press(test::kHostFKey + 1); // LAYER VIEW
    Select(CTargetCh::kAux, 2);
    // The screen was left while AUX 3 was selected, so the freshly built screen must take its
    // first focus from the selection.
    Press(test::kHostFKey + 0); // METER again
    ASSERT_NE(Meter(), nullptr);
    EXPECT_EQ(Focused(), Strip(CTargetCh::kAux, 2)->CHMIPane::GetCursor());
}

TEST_F(MeterScreenTest, TheLayerFrameFollowsTheFaderLayer)
{
    // On the default layer only the lower channel frame is drawn, in colour 48.
    ExpectFrame({139, 258, 542, 379}, 48);
    Press(test::kHostLayerKey + 2);
    // Switching to layer 2 erases the old frame to 63 and frames the bus strips and the DCA strips
    // in colour 50.
    ExpectFrame({139, 258, 542, 379}, 63, true);
    ExpectFrame({139, 5, 446, 139}, 50);
    ExpectFrame({603, 245, 702, 379}, 50);
    // MAIN is outside the bus frame.
    EXPECT_FALSE(LayerPixelIs(470, 5, 50));
    Press(test::kHostLayerKey + 1);
    // On layer 1 both layer 2 frames are erased, the bus frame to 3 and the DCA frame to 63, and
    // the upper channel row is framed in 49.
    ExpectFrame({139, 5, 446, 139}, 3, true);
    ExpectFrame({603, 245, 702, 379}, 63, true);
    ExpectFrame({139, 139, 542, 260}, 49);
}

TEST_F(MeterScreenTest, TheIndicatorsShowTheMeteringPoints)
{
    struct SCase {
        std::uint32_t address;
        std::int32_t value;
        const char* top;
        const char* bottom;
    };
    const SCase cases[] = {
        {kChPoint, 0, "PRE", "AMP"}, {kChPoint, 6, "PRE", "FD"},   {kChPoint, 7, "PST", "FD"},
        {kChPoint, 3, nullptr, nullptr}, {kBusPoint, 1, "PRE", "EQ"}, {kBusPoint, 2, "PRE", "FD"},
        {kBusPoint, 4, "PST", "LIM"}, {kBusPoint, 3, nullptr, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address << " = " << std::dec << c.value);
        PutSys(c.address, c.value);
        // The static_cast gives both branches of the conditional the common base type.
        CMeterPaneMPInfo* info = c.address == kChPoint ? static_cast<CMeterPaneMPInfo*>(Find<CMeterPaneMPInfoCh>().at(0))
                                                       : Find<CMeterPaneMPInfoAux>().at(0);
        const CMeterPaneMPInfo::SLines lines = info->GetLines();
        if (c.top == nullptr) {
            EXPECT_EQ(lines.top, nullptr);
            // An empty box: its background only.
            const SPoint16 at = info->GetAbsOrigin();
            // Every third pixel is sampled, which is enough to catch leftover text from the
            // previous case.
            for (int y = 0; y < CMeterPaneMPInfo::kHeight; y += 3) {
                for (int x = 0; x < CMeterPaneMPInfo::kWidth; x += 3) {
                    ASSERT_TRUE(PixelIs(at.x + x, at.y + y, info->GetBackColor())) << x << "," << y;
                }
            }
        } else {
            ASSERT_NE(lines.top, nullptr);
            EXPECT_STREQ(lines.top, c.top);
            EXPECT_STREQ(lines.bottom, c.bottom);
        }
    }
}

TEST_F(MeterScreenTest, TheMonitorStripTakesTheCursorOnlyWhileEnabled)
{
    PutSys(kMonitorEnable, 0);
    EXPECT_FALSE(Mon()->CHMIPane::GetCursor()->CanFocus());
    const std::int32_t before = Mon()->GetControl()->GetRaw();
    const SPoint16 knob = Mon()->GetKnobPosition();
    const SPoint16 at = Mon()->GetAbsOrigin();
    // A drag of 18 pixels upward from just inside the knob would move an enabled control; here it
    // must neither change the level nor focus the strip.
    EmuLcdMouseDown(at.x + knob.x + 3, at.y + knob.y + 3);
    EmuLcdMouseMove(at.x + knob.x + 3, at.y + knob.y - 15);
    EmuLcdMouseUp(at.x + knob.x + 3, at.y + knob.y - 15);
    Ticks(3);
    EXPECT_EQ(Mon()->GetControl()->GetRaw(), before);
    EXPECT_NE(Focused(), Mon()->CHMIPane::GetCursor());

    PutSys(kMonitorEnable, 1);
    EXPECT_TRUE(Mon()->CHMIPane::GetCursor()->CanFocus());
    FocusWidgetCursor(Mon()->CHMIPane::GetCursor());
    EXPECT_EQ(Focused(), Mon()->CHMIPane::GetCursor());
}

TEST_F(MeterScreenTest, AStripWithTheCursorNamesItsChannelOnTheSubDisplay)
{
    // Stepping the strip with the cursor brings up the sub display.
    CLCDSubDisplay& display = system->GetSubDisplay();
    Select(CTargetCh::kCh, 4);
    // The check before the wheel step shows that it is the step that brings the prm layer up, not
    // the selection.
    ASSERT_NE(&display.manager.GetCurrentLayer(), &display.prm);
    EmuMouseWheel(0, 120);
    Ticks(3);
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.prm);

    // The level of CH 5 is set to -12.5 dB for the value check below.
    PutPrm(CTargetCh(CTargetCh::kCh, 4).PrmAddress(8), -125);
    struct SCase {
        int kind;
        int index;
        const char* title;
    };
    const SCase cases[] = {
        {CTargetCh::kCh, 4, "CH5 FADER"},      {CTargetCh::kAux, 2, "AUX3 FADER"},
        {CTargetCh::kMtx, 3, "MTX4 FADER"},    {CTargetCh::kMain, 0, "MAIN L FADER"},
        {CTargetCh::kMain, 1, "MAIN R FADER"}, {CTargetCh::kMainC, 0, "MAIN C FADER"},
        {CTargetCh::kDca, 1, "DCA2 FADER"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.title);
        CLCDCrsMeterHolderCh* strip = Strip(c.kind, c.index);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(SubDispText(*strip, strip->GetControl()->GetRaw()).title, c.title);
    }
    // The value is the strip's level, ending at the right edge.
    CLCDCrsMeterHolderCh* ch5 = Strip(CTargetCh::kCh, 4);
    const SSubDispText shown = SubDispText(*ch5, ch5->GetControl()->GetRaw());
    EXPECT_EQ(shown.value, "-12.5dB");
    EXPECT_EQ(shown.valueEnd, 0);

    EXPECT_EQ(SubDispText(*Mon(), Mon()->GetControl()->GetRaw()).title, "MONITOR LEVEL");
}

// The frame option redraws the layer pane: a pixel of its background
// spoilt behind its back comes back, and only then. The user store holds no
// parameter 0x20 (its table ends at 30), so no stored change can come; the
// listener is told as the user notifier would tell it.
TEST_F(MeterScreenTest, TheFrameOptionRedrawsTheLayerPane)
{
    CPrmListenerUser& option = Layer()->GetFrameOptionListener();
    EXPECT_EQ(option.GetAddress(), CLCDPaneMeterLayer::kFrameOption);
    EXPECT_FALSE(GetUsrPrmRW().SetClamped(CLCDPaneMeterLayer::kFrameOption, 1));

    const SPoint16 at = OnLcd(300, 200);
    // The LCD memory is written directly, behind the screen's back, so only a redraw of the pane
    // can restore it.
    std::uint8_t* pixel = system->GetLcdDevice().PixelAddress(at.x, at.y);
    const std::array<std::uint8_t, 4> drawn{pixel[0], pixel[1], pixel[2], pixel[3]};
    // Only bytes 1 to 3 are spoilt and compared; byte 0 is left as drawn.
    const auto restored = [&] { return pixel[1] == drawn[1] && pixel[2] == drawn[2] && pixel[3] == drawn[3]; };
    pixel[1] = static_cast<std::uint8_t>(drawn[1] ^ 0x5A);
    pixel[2] = static_cast<std::uint8_t>(drawn[2] ^ 0xA5);
    Ticks(5);
    // Five ticks without a restored pixel show that the later restore comes from the option change
    // alone.
    ASSERT_FALSE(restored()) << "something else redraws the pane";

    // The listener is called directly because the user store cannot deliver a change for this
    // address.
    option.OnValueChanged();
    Ticks(3);
    EXPECT_TRUE(restored());
    // The KQ-52 frames do not depend on the option.
    ExpectFrame({139, 258, 542, 379}, 48);
}

// Counts the presses of a console key.
TEST_F(MeterScreenTest, TheMeterKeyGoesToChDisplayUnlessMeterIsTheHomeScreen)
{
    // The key posted goes to CH DISPLAY's screen key, which shows that screen.
    const auto chDisplayShown = [] {
        const CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && screen->GetTitle() != nullptr && std::string(screen->GetTitle()) == "CHANNEL\rDISPLAY";
    };
    (void)GetUsrPrmRW().SetClamped(kHomeScreen, 1);
    Press(test::kMeterHostKey);
    EXPECT_NE(Meter(), nullptr);
    EXPECT_FALSE(chDisplayShown());
    (void)GetUsrPrmRW().SetClamped(kHomeScreen, 0);
    Press(test::kMeterHostKey);
    EXPECT_TRUE(chDisplayShown());
    EXPECT_EQ(Meter(), nullptr);
}

TEST_F(MeterScreenTest, TheMeterKeyReturnsToTheTabShownLast)
{
    Press(test::kHostFKey + 1);
    // F2 shows LAYER VIEW, a different screen under the same title, so Meter() is null.
    EXPECT_EQ(Meter(), nullptr);
    EXPECT_EQ(KeyLabel(1), "LAYER\rVIEW");
    Press(0x0C08); // SYSTEM
    EXPECT_EQ(ScreenTitle(), "SYSTEM");
    Press(test::kMeterHostKey);
    EXPECT_EQ(ScreenTitle(), "METER");
    // Pressing F1 before leaving again makes the meter key come back to the METER tab.
    EXPECT_EQ(Meter(), nullptr); // LAYER VIEW, not the METER screen
    Press(test::kHostFKey + 0);
    Press(0x0C08);
    Press(test::kMeterHostKey);
    EXPECT_NE(Meter(), nullptr);
}

TEST_F(MeterScreenTest, ThePlansWithoutAKQ52LayoutShowNoStrips)
{
    // The 48-channel plan of this program, the KQ-52 plan again at the end.
    struct SPlanGuard {
        SPlanGuard() { SelectModelConfig(2); }
        ~SPlanGuard() { SelectModelConfig(3); }
    };
    // std::in_place builds the guard at once; reset() restores plan 3 within the test, and the
    // destructor still restores it if an ASSERT ends the test early.
    std::optional<SPlanGuard> plan(std::in_place);
    Press(test::kHostFKey + 1);
    EXPECT_EQ(Find<CMeterLVPaneChStrip>().size(), 0u);
    Press(test::kHostFKey + 0);
    ASSERT_NE(Meter(), nullptr);
    EXPECT_EQ(Find<CLCDCrsMeterHolder>().size(), 0u);
    // Without strips the layer pane draws no frame either.
    EXPECT_TRUE(Layer()->GetDrawnFrames().first.IsEmpty());
    plan.reset();
    Press(test::kHostFKey + 1);
    // The tabs are switched away and back so that the screen is rebuilt under the restored plan.
    Press(test::kHostFKey + 0);
    EXPECT_EQ(Find<CLCDCrsMeterHolderCh>().size(), 51u);
}

TEST_F(MeterScreenTest, PeakClearClearsEveryHeldPeak)
{
    PutSys(0x17000006, 1); // peak hold on
    CLevelMeterManager* meters = GetLevelMeterManager();
    ASSERT_NE(meters, nullptr);
    CLevelMeter* meter = meters->GetMeter(20);
    // A high level followed by 0 leaves a held peak above 0 while peak hold is on.
    meter->SetLevel(30000);
    meter->SetLevel(0);
    ASSERT_GT(meter->GetPeak(), 0);
    // F5 is PEAK CLEAR, the fifth label of the tab row.
    Press(test::kHostFKey + 4);
    EXPECT_EQ(meter->GetPeak(), 0);
}

} // namespace
