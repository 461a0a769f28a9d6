/*
 * Tests the fader panes: each kind's size, travel and knob extent, the linear mapping from control
 * index to knob position, dragging from the press point, a control-click reset to a default, hit
 * testing, and the drawing of level lines, pan bars and backgrounds. FaderTest builds an 800 x 480
 * root holding one fader whose control record comes right after it, and returns that fader cast to
 * the requested type. FaderDrawTest adds an 8-bit off-screen port that the whole root draws into.
 * Each Build replaces the layout and the root, so one test can build several faders in turn.
 */
#include "console/lcd/CLCDPaneFader.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FaderTest : public test::CUITest {
protected:
    // A 800 x 480 root with one fader at (10, 20) over a 16-bit control lo..hi.
    template <class Fader>
    Fader* Build(std::int16_t lo, std::int16_t hi, std::int32_t defaultValue = -1)
    {
        CHMILayoutBuilder b;
        b.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{480}).Children();
        b.Add<Fader>(std::int16_t{10}, std::int16_t{20}, &CHMICtrlShort::Create);
        // The fader was added with CHMICtrlShort::Create as its control factory, so its control
        // record must come directly after the fader record.
        CHMICtrlShort::WriteRecord(b, nullptr, lo, hi);
        // A negative default, which is the parameter's default, writes no default command, so the
        // control then has none.
        if (defaultValue >= 0) {
            b.Add<SetCtrlDefaultCmd>(defaultValue);
        }
        b.End().End();
        layout.Assign(b.Take());
        root.reset(BuildStream(&layout));
        // dynamic_cast yields null when the first child is not a Fader, so the callers' ASSERT_NE
        // also catches a wrong pane type.
        return root != nullptr ? dynamic_cast<Fader*>(root->GetChildren().Head()) : nullptr;
    }
    static void Press(CLCDPaneFader& fader, SPoint16 press)
    {
        // OnTrackStarted reads the press point from the shared mouse state, so the point must be
        // stored first.
        HMIMouseState().pressLocal = press;
        fader.OnTrackStarted();
    }
    static std::int32_t Index(CLCDPaneFader& fader) { return fader.GetValueIndex(); }
    static void Set(CLCDPaneFader& fader, std::int32_t index) { fader.SetValue(index); }

    CHMILayout layout;
    std::unique_ptr<CHMIPane> root;
};

TEST_F(FaderTest, EachKindHasItsSizeAndTravel)
{
    struct SCase {
        const char* name;
        CLCDPaneFader* fader;
        int width, height, travel, extent;
    };
    auto check = [](const SCase& c) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.fader, nullptr);
        EXPECT_EQ(c.fader->Width(), c.width);
        EXPECT_EQ(c.fader->Height(), c.height);
        EXPECT_EQ(c.fader->GetTravelLength(), c.travel);
        EXPECT_EQ(c.fader->GetKnobExtent(), c.extent);
    };
    // Each row is one kind's expected width, height, travel length and knob extent; for example VM
    // is 31 x 160, with 127 pixels of travel and a 22-pixel knob.
    check({"VM", Build<CLCDCrsFaderVM>(0, 10), 31, 160, 127, 22});
    check({"VS", Build<CLCDCrsFaderVS>(0, 10), 21, 85, 63, 22});
    check({"VSS", Build<CLCDPaneFaderVSS>(0, 10), 15, 41, 31, 10});
    check({"GEqVM", Build<CLCDCrsFaderGEqVM>(0, 10), 18, 90, 60, 22});
    check({"GEqVS", Build<CLCDPaneFaderGEqVS>(0, 10), 9, 38, 30, 8});
    check({"PanHS", Build<CLCDCrsFaderPanHS>(0, 10), 54, 14, 30, 6});
    check({"PanHM", Build<CLCDCrsFaderPanHM>(0, 10), 160, 19, 127, 12});
}

TEST_F(FaderTest, TheKnobFollowsTheIndexLinearlyWithTheMaximumAtTheTop)
{
    CLCDPaneFaderVM* fader = Build<CLCDPaneFaderVM>(0, 1023);
    ASSERT_NE(fader, nullptr);
    // Index 0 puts the knob at the bottom of the travel, at the top offset 5 plus the full travel
    // 127.
    EXPECT_EQ(fader->GetKnobPosition().y, 5 + 127);
    Set(*fader, 1023);
    EXPECT_EQ(fader->GetKnobPosition().y, 5);
    Set(*fader, 512);
    // The offset from the top is (hi - index) * travel / (hi - lo): (1023 - 512) * 127 / 1023 =
    // 63, so the knob top is at row 68.
    EXPECT_EQ(fader->GetKnobPosition().y, 5 + 127 * 511 / 1023);
    EXPECT_EQ(fader->GetKnobPosition().x, 8);
    // Offsets stay inside the travel.
    EXPECT_EQ(fader->ValueToOffset(-5, 0, 10, 127), 0);
    EXPECT_EQ(fader->ValueToOffset(20, 0, 10, 500), 127);

    CLCDCrsFaderPanHS* pan = Build<CLCDCrsFaderPanHS>(-15, 15);
    ASSERT_NE(pan, nullptr);
    // The horizontal pan runs left to right. In the range -15..15, index 0 is the left end at x 7,
    // and index 30 is the last of its 31 values, a full 30 pixels to the right.
    EXPECT_EQ(pan->GetKnobPosition().x, 7);
    Set(*pan, 30);
    EXPECT_EQ(pan->GetKnobPosition().x, 7 + 30);
}

TEST_F(FaderTest, ASingleValueRangeKeepsTheKnobAtTheStartOfTheTravel)
{
    CLCDPaneFaderVS* fader = Build<CLCDPaneFaderVS>(5, 5);
    ASSERT_NE(fader, nullptr);
    // With lo equal to hi there is no span to divide by, and the knob stays at the travel's start.
    EXPECT_EQ(fader->GetKnobPosition().y, 0);
    CLCDCrsFaderPanHM* pan = Build<CLCDCrsFaderPanHM>(3, 3);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->GetKnobPosition().x, 11);
}

TEST_F(FaderTest, ADragCountsFromThePressPointNotFromTheLastMove)
{
    CLCDCrsFaderVM* fader = Build<CLCDCrsFaderVM>(0, 1023);
    ASSERT_NE(fader, nullptr);
    // The knob covers rows 132 .. 154; a press on its last row still drags.
    Press(*fader, {12, 154});
    (void)fader->TrackTo({12, 153});
    // With index 0 the knob covers rows 132..154. Moving one row up from the press gives 1 * 1023
    // / 127, which truncates to index 8.
    EXPECT_EQ(Index(*fader), 8);
    (void)fader->TrackTo({12, 153});
    // Repeating the same point gives the same index, because the offset is measured from the press
    // point, not added to the previous move.
    EXPECT_EQ(Index(*fader), 8);
    (void)fader->TrackTo({12, 154 - 127});
    // Moving up by the whole travel of 127 reaches the top index, 1023.
    EXPECT_EQ(Index(*fader), 1023);
    (void)fader->TrackTo({12, 154 + 40});
    EXPECT_EQ(Index(*fader), 0); // clamped by the control
}

TEST_F(FaderTest, APressBesideTheKnobOnlyFocusesTheFader)
{
    CLCDCrsFaderVM* fader = Build<CLCDCrsFaderVM>(0, 100);
    ASSERT_NE(fader, nullptr);
    Set(*fader, 50);
    const int knobTop = fader->GetKnobPosition().y;
    // The knob covers rows knobTop..knobTop + 22, so these two rows lie just outside it, one on
    // each side.
    for (int y : {knobTop - 1, knobTop + 23}) {
        SCOPED_TRACE(y);
        HMIMouseState().tracking = fader;
        Press(*fader, {12, static_cast<std::int16_t>(y)});
        EXPECT_FALSE(fader->IsTracking());
    }
    HMIMouseState().tracking = fader;
    Press(*fader, {12, static_cast<std::int16_t>(knobTop)});
    EXPECT_TRUE(fader->IsTracking());
    // Clears the shared mouse state so later tests do not start with a tracking pane.
    HMIMouseState().tracking = nullptr;
}

TEST_F(FaderTest, AControlClickResetsToTheDefaultOrElseDragsAsAPlainPress)
{
    // The modifier stays set for the whole test, so the second fader below is also pressed with it
    // held.
    keys.hostControl = true;
    CLCDCrsFaderPanHS* pan = Build<CLCDCrsFaderPanHS>(0, 60, 30);
    ASSERT_NE(pan, nullptr);
    Set(*pan, 50);
    Press(*pan, {40, 5});
    // With a default of 30, the modified press resets the index from 50 to the default, even
    // though the press point is not on the knob.
    EXPECT_EQ(Index(*pan), 30);

    CLCDCrsFaderPanHS* plain = Build<CLCDCrsFaderPanHS>(0, 60);
    ASSERT_NE(plain, nullptr);
    // Without a default the same modified press starts a drag. The knob at index 0 spans x 7..12.
    Press(*plain, {8, 5}); // on the knob at the left end
    (void)plain->TrackTo({8 + 15, 5});
    // Dragging 15 of the 30 travel pixels over the range 0..60 gives 15 * 60 / 30 = 30.
    EXPECT_EQ(Index(*plain), 30);
}

TEST_F(FaderTest, TheTravelRectangleAtThePanesPlaceTakesTheClick)
{
    CLCDCrsFaderVM* fader = Build<CLCDCrsFaderVM>(0, 100);
    ASSERT_NE(fader, nullptr);
    // The clickable area is local x 8..22 and y 5..153, offset by the pane's origin (10, 20). The
    // cases below test each edge just inside and just outside.
    EXPECT_TRUE(fader->HitTest({10 + 8, 20 + 5}));
    EXPECT_TRUE(fader->HitTest({10 + 22, 20 + 153}));
    EXPECT_FALSE(fader->HitTest({10 + 23, 20 + 100}));
    EXPECT_FALSE(fader->HitTest({10 + 7, 20 + 100}));
    EXPECT_FALSE(fader->HitTest({10 + 10, 20 + 154}));
}

class FaderDrawTest : public FaderTest {
protected:
    [[nodiscard]] int Pixel(int x, int y) { return *screen.Device().PixelAddress(x, y); }
    // The fader argument is unused. The whole root is drawn, so the fader's pixels land at its
    // place in the root.
    void Draw(CLCDPaneFader& fader)
    {
        (void)fader;
        root->SetGraphPort(&screen);
        root->Draw();
    }
    CHMIOffScreen8 screen{800, 480};
};

TEST_F(FaderDrawTest, TheLevelLineRunsFromBelowTheKnobToTheLevelBottom)
{
    CLCDPaneFaderVM* fader = Build<CLCDPaneFaderVM>(0, 127);
    ASSERT_NE(fader, nullptr);
    // With range 0..127 the offset is (127 - 100) * 127 / 127 = 27, so the knob spans rows 32..54.
    Set(*fader, 100); // knob top 5 + 27 = 32, bottom 54
    Draw(*fader);
    // Column 15 holds the level line from the knob's bottom row 54 down to row 142. Row 143 and
    // the neighbouring column 16 are outside it.
    EXPECT_EQ(Pixel(10 + 15, 20 + 54), CLCDPaneFader::kLevelColor);
    EXPECT_EQ(Pixel(10 + 15, 20 + 142), CLCDPaneFader::kLevelColor);
    EXPECT_NE(Pixel(10 + 15, 20 + 143), CLCDPaneFader::kLevelColor);
    EXPECT_NE(Pixel(10 + 16, 20 + 100), CLCDPaneFader::kLevelColor);
}

TEST_F(FaderDrawTest, ThePanBarLiesBetweenTheCentreAndTheKnob)
{
    CLCDCrsFaderPanHS* pan = Build<CLCDCrsFaderPanHS>(0, 30);
    ASSERT_NE(pan, nullptr);
    // Level (9, 6, 40, 7): centre 24; index 17 puts the knob's left edge there.
    Set(*pan, 17);
    Draw(*pan);
    // With the knob's left edge on the centre the bar has no length, so no level-coloured pixel
    // may appear outside the knob's columns 24..29.
    for (int x = 9; x < 40; ++x) {
        const bool underKnob = x >= 24 && x < 30;
        if (!underKnob) {
            EXPECT_NE(Pixel(10 + x, 20 + 6), CLCDPaneFader::kLevelColor) << x;
        }
    }
    // Index 5 puts the knob's left edge at 7 + 5 = 12, so the bar fills 12..23, up to the centre
    // at 24.
    Set(*pan, 5); // knob at 12: bar 12 .. 23
    Draw(*pan);
    EXPECT_NE(Pixel(10 + 11, 20 + 6), CLCDPaneFader::kLevelColor);
    EXPECT_EQ(Pixel(10 + 20, 20 + 6), CLCDPaneFader::kLevelColor);
    EXPECT_EQ(Pixel(10 + 23, 20 + 6), CLCDPaneFader::kLevelColor);
    EXPECT_NE(Pixel(10 + 24, 20 + 6), CLCDPaneFader::kLevelColor);
}

TEST_F(FaderDrawTest, TheLargePanDrawsItsGrooveCapsAndCentreMark)
{
    CLCDCrsFaderPanHM* pan = Build<CLCDCrsFaderPanHM>(0, 127);
    ASSERT_NE(pan, nullptr);
    CHMIOffScreen8 pane(160, 19);
    // Draws only the background, into its own 160 x 19 image, so the pixel checks below see the
    // groove without the knob.
    pan->DrawBackground(pane);
    const auto at = [&pane](int x, int y) { return static_cast<int>(*pane.Device().PixelAddress(x, y)); };
    // Three columns along the groove must show the same three-row pattern of palette indices in
    // rows 8..10.
    for (int x : {17, 80, 141}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(at(x, 8), 64);
        EXPECT_EQ(at(x, 9), 0);
        EXPECT_EQ(at(x, 10), 71);
    }
    // The left cap's three rows at (15, 8).
    EXPECT_EQ(at(15, 8), 64);
    EXPECT_EQ(at(16, 8), 66);
    EXPECT_EQ(at(16, 9), 67);
    EXPECT_EQ(at(15, 10), 70);
    EXPECT_EQ(at(16, 10), 130);
    // The right cap's second column beside the grooves' end.
    EXPECT_EQ(at(143, 8), 66);
    EXPECT_EQ(at(143, 10), 71);
}

// A small pan on a given background colour.
template <int Back>
class CPanOn : public CLCDCrsFaderPanHS {
public:
    using CLCDCrsFaderPanHS::CLCDCrsFaderPanHS;
    // Builds this template type from the stream, so the overridden GetBackColor takes effect on a
    // pane built from the layout.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CPanOn>(stream, parent); }
    [[nodiscard]] int GetBackColor() const override { return Back; }
};

TEST_F(FaderDrawTest, TheSmallPanTakesItsSecondBackgroundOnColour71)
{
    CLCDPaneFader* blue = Build<CPanOn<71>>(0, 30);
    ASSERT_NE(blue, nullptr);
    Draw(*blue);
    // On back colour 71 the pixel at local (1, 1) keeps 71. On any other colour, as 5 shows here,
    // it takes 67.
    EXPECT_EQ(Pixel(10 + 1, 20 + 1), 71);
    CLCDPaneFader* other = Build<CPanOn<5>>(0, 30);
    ASSERT_NE(other, nullptr);
    Draw(*other);
    EXPECT_EQ(Pixel(10 + 1, 20 + 1), 67);
}

} // namespace

namespace {

TEST_F(FaderTest, TheGeqFaderFeedsTheSubDisplayWithItsBandsLabel)
{
    CLCDCrsFaderGEqVM* fader = Build<CLCDCrsFaderGEqVM>(0, 60);
    ASSERT_NE(fader, nullptr);
    // The GEq fader is its own cursor attachment, so the attachment pointer equals the fader
    // itself.
    EXPECT_EQ(fader->GetAttached(), static_cast<CLCDCursorAttachment*>(fader));
    EXPECT_EQ(fader->GetFormatter(), &UIValueFormatters().db01);
    // The label given here comes back as the fader's caption.
    fader->InitSubDispLabel("1.6k");
    EXPECT_STREQ(fader->GetCaption(), "1.6k");
}

TEST(FaderPictures, BackgroundsAreOpaqueAndKnobsAreNot)
{
    // Reads bit 0x08 of each picture's second byte. The test expects it set for every background
    // and clear for every knob.
    const auto flagOf = [](const SHMIPackedImage& image) { return (image.bytes[1] & 0x08) != 0; };
    for (const SHMIPackedImage* back : {&lcd_fader::BackVM(), &lcd_fader::BackVS(), &lcd_fader::BackVSS(),
                                        &lcd_fader::BackGEqVM(), &lcd_fader::BackGEqVS(), &lcd_fader::BackPanHS(false),
                                        &lcd_fader::BackPanHS(true)}) {
        EXPECT_TRUE(flagOf(*back));
    }
    for (const SHMIPackedImage* knob : {&lcd_fader::KnobM(), &lcd_fader::KnobSS(), &lcd_fader::KnobGEqVS(),
                                        &lcd_fader::KnobPanHS(), &lcd_fader::KnobPanHM()}) {
        EXPECT_FALSE(flagOf(*knob));
    }
}

} // namespace
