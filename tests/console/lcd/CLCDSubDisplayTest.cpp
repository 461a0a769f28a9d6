/*
 * Tests the sub display: one 143x31 layer for each kind of message, a manager that picks which
 * layer is shown, a mirror listener fed on a fixed tick period, and the drawers for parameter,
 * alert, recorder and mode content. The fixture installs a live scene parameter store and a system
 * store, and builds the display on the 14-pixel font and the shared service. CRecMirror joins the
 * display's manager when constructed and leaves it when destroyed, as the last test checks. Time
 * advances through service.Tick, and pixel checks read layer memory with Pixel and Columns.
 */
#include "console/lcd/CLCDSubDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CUITransport.h"
#include "console/lcd/CUIValueFormatter.h"
#include "tests/console/params/SysPrmTestSupport.h"

namespace {

class CRecMirror : public CLCDSubDispListener {
public:
    void OnRectChanged(CHMIGraphPort& port, const SRect16& rect) override
    {
        // Keeps every port and rectangle in call order, so tests can count hand-ons and check what
        // was handed on.
        ports.push_back(&port);
        rects.push_back(rect);
    }
    std::vector<CHMIGraphPort*> ports;
    std::vector<SRect16> rects;
};

class CNamedTransport : public CUITransport {
public:
    [[nodiscard]] int GetState() const override { return state; }
    bool GetName(char* buffer, std::size_t length) const override
    {
        // snprintf cuts the name to fit `length`; the recorder test sees "MEMORY RECORDER 1"
        // arrive as its first 15 characters.
        std::snprintf(buffer, length, "%s", name);
        return true;
    }
    int state = kPlaying;
    const char* name = "MEMORY RECORDER 1";
};

class SubDisplayTest : public testing::Test, public test::CSysFixture {
protected:
    SubDisplayTest()
    {
        SetCurrentPrmRW(&live);
        SetSysPrmRW(&sys);
    }
    // Only the system store is cleared here; the current store is left pointing at `live`.
    ~SubDisplayTest() override { SetSysPrmRW(nullptr); }

    [[nodiscard]] static std::uint8_t Pixel(CLCDSubDispLayer& layer, int x, int y)
    {
        return *layer.Device().PixelAddress(x, y);
    }
    // Columns of the given colour in the rows [top, bottom): leftmost and rightmost, or -1.
    static std::pair<int, int> Columns(CLCDSubDispLayer& layer, int top, int bottom, std::uint8_t colour)
    {
        // Both stay -1 when the colour does not occur in the rows.
        int left = -1;
        int right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x)
                if (Pixel(layer, x, y) == colour) {
                    if (left < 0 || x < left) left = x;
                    right = std::max(right, x);
                }
        return {left, right};
    }

    // A failed ASSERT here only returns from this helper; the test itself goes on.
    void PutLive(prm::Address a, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(live, a, v, kPrmFlagClamp)); }

    CDspSceneRW live{prm::MixSceneSpan(Mix(), prm::kMixSceneSize), Extras()};
    SLCDFonts fonts;
    CLCDSubDisplay display{fonts.font14pl, &service};
    CRecMirror mirror;
};

TEST_F(SubDisplayTest, LayersAre143By31ClearedTo32AndInactive)
{
    CLCDSubDispLayer* layers[] = {
        &display.prm, &display.ubChEd, &display.osc, &display.rec, &display.recExt, &display.btMode, &display.blank};
    for (CLCDSubDispLayer* layer : layers) {
        EXPECT_EQ(layer->Device().Width(), 143);
        EXPECT_EQ(layer->Device().Height(), 31);
        // Rows are 144 bytes apart while only 143 pixels are used.
        EXPECT_EQ(layer->Device().Stride(), 144);
        EXPECT_FALSE(layer->IsActive());
        EXPECT_EQ(layer->GetPenColor(), 34);
        EXPECT_EQ(layer->GetBackColor(), 32);
    }
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 143; ++x) ASSERT_EQ(Pixel(display.blank, x, y), 32);
    // With no layer active, the manager shows the blank layer.
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.blank);
    EXPECT_EQ(GetCurrentSubDispDrawer(), &display.tbAlert);
    EXPECT_EQ(GetLCDSubDisplay(), &display);
}

TEST_F(SubDisplayTest, TheMirrorReceivesTheShownLayerEvery40ms)
{
    display.manager.RefreshMirror();
    service.Tick(3);
    // The fourth tick after RefreshMirror hands on the whole layer once; at 10 ms a tick, as the
    // two-second test implies, that is 40 ms.
    EXPECT_TRUE(mirror.rects.empty());
    service.Tick();
    ASSERT_EQ(mirror.rects.size(), 1u);
    EXPECT_EQ(mirror.ports[0], &display.blank);
    EXPECT_EQ(mirror.rects[0], (SRect16{0, 0, 143, 31}));
    // Nothing drawn since: nothing handed on.
    service.Tick(8);
    EXPECT_EQ(mirror.rects.size(), 1u);
}

TEST_F(SubDisplayTest, AParameterChangeShowsForTwoSecondsOverTheOscillatorMessage)
{
    display.Start();
    // Start is needed before the oscillator parameter is picked up on a tick.
    PutLive(CLCDSubDispLayerOSC::kOscillatorOn, 1);
    service.Tick();
    EXPECT_TRUE(display.osc.IsActive());
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.osc);

    CLCDSubDispPrmDraw draw("GAIN");
    draw.Show(5);
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.prm);
    service.Tick(150);
    draw.Show(6); // a second change keeps the layer up two seconds from it
    // The second Show at tick 150 restarts the 200-tick hold, so the parameter layer is still up
    // after 199 further ticks and gone on the 200th.
    service.Tick(199);
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.prm);
    service.Tick();
    EXPECT_FALSE(display.prm.IsActive());
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.osc);

    // With the oscillator off and no other layer active, the blank layer comes back.
    PutLive(CLCDSubDispLayerOSC::kOscillatorOn, 0);
    service.Tick();
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.blank);
}

TEST_F(SubDisplayTest, AValueWithoutFormatterEndsAtX139)
{
    CLCDSubDispPrmDraw draw("LEVEL");
    draw.Show(-12);
    const auto [left, right] = Columns(display.prm, 18, 31, 34);
    const int width = fonts.font14pl.GetStringWidth("-12");
    // The value is right-aligned so that its text ends at x 139, with rows 18 to 30 in pen 34.
    EXPECT_GE(left, 139 - width); // the text starts its width before 139 ...
    EXPECT_LE(left, 139 - width + 2);
    EXPECT_LE(right, 138); // ... and ends there: the run's gap column stays background
    EXPECT_GE(right, 136);
    for (int y = 18; y < 31; ++y)
        for (int x = 139; x < 143; ++x) ASSERT_EQ(Pixel(display.prm, x, y), 32);
    // The caption in colour 35 from (3, 3).
    const auto caption = Columns(display.prm, 3, 17, 35);
    EXPECT_GE(caption.first, 3);
    EXPECT_LT(caption.second, 3 + fonts.font14pl.GetStringWidth("LEVEL"));
}

TEST_F(SubDisplayTest, AFormatterGivesTheValueText)
{
    const CUIValueFormatterPan pan;
    CLCDSubDispPrmDraw draw("PAN", &pan);
    draw.Show(65);
    const auto [left, right] = Columns(display.prm, 18, 31, 34);
    // The width measured is that of "R1", the text this pan formatter gives for 65.
    const int width = fonts.font14pl.GetStringWidth("R1");
    EXPECT_GE(left, 139 - width);
    EXPECT_LE(left, 139 - width + 2);
    EXPECT_LE(right, 138);
}

TEST_F(SubDisplayTest, TheTalkbackAlertCentresItsSecondLineAndDrawsNoValue)
{
    display.tbAlert.Show(123);
    const auto [left, right] = Columns(display.prm, 18, 31, 35);
    const int width = fonts.font14pl.GetStringWidth("(TALKBACK MIC)");
    // Centred on x 69: as much ink on either side, give or take the glyphs' blank columns.
    EXPECT_LE(std::abs(left + right - 2 * 69), 3);
    EXPECT_GE(right - left + 1, width - 3);
    // The alert draws no ink in the value colour 34.
    EXPECT_EQ(Columns(display.prm, 18, 31, 34).first, -1);

    display.locked.Show(123);
    EXPECT_EQ(Columns(display.prm, 18, 31, 34).first, -1);
    // The locked message leaves the value rows empty and draws only in the caption band.
    EXPECT_EQ(Columns(display.prm, 18, 31, 35).first, -1);
    EXPECT_NE(Columns(display.prm, 3, 17, 35).first, -1);
}

TEST_F(SubDisplayTest, ADrawerReadsItsRecordAndFollowsItsCursorFrame)
{
    static const CUIValueFormatterOffOn offOn;
    static const char* const kCaption = "EQ";
    static const char* const kSecond = "ON";
    CHMILayoutBuilder b;
    // Caption, formatter reference and second caption, in the order ReadFromStream reads them.
    b.Str(kCaption).Ref(static_cast<const CUIValueFormatter*>(&offOn)).Str(kSecond);
    const std::vector<std::uint8_t> bytes = b.Take();
    CHMIStream stream(bytes);
    ASSERT_TRUE(stream.OpenRead());
    CLCDSubDispPrmDraw2S draw;
    CLCDCursorAttachment& attachment = draw;
    attachment.ReadFromStream(stream);
    EXPECT_STREQ(draw.GetCaption(), "EQ");
    EXPECT_EQ(draw.GetFormatter(), &offOn);
    EXPECT_STREQ(draw.GetSecondCaption(), "ON");

    // Giving a value through the attachment interface is enough to raise the parameter layer.
    attachment.OnValue(1);
    EXPECT_TRUE(display.prm.IsActive());
}

TEST_F(SubDisplayTest, ARecorderTitleStaysFortyTicksAfterTheRecorderStops)
{
    CNamedTransport transport;
    SetUITransport(&transport);
    display.rec.PostState(CLCDSubDispLayerREC::kStatePlay);
    EXPECT_TRUE(display.rec.IsRunning());
    EXPECT_STREQ(display.rec.GetTitle(), "MEMORY RECORDER"); // 15 characters at most
    EXPECT_EQ(display.rec.GetCountdown(), 40);
    // A running recorder takes the display as soon as its state is posted.
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.rec);
    EXPECT_EQ(Pixel(display.rec, 5, 10), 34);  // the tip column of the play triangle
    EXPECT_EQ(Pixel(display.rec, 11, 16), 34); // its point
    EXPECT_EQ(Pixel(display.rec, 12, 16), 32);

    service.Tick(500); // running: stays up
    EXPECT_TRUE(display.rec.IsActive());

    display.rec.PostClear();
    EXPECT_FALSE(display.rec.IsRunning());
    EXPECT_EQ(Pixel(display.rec, 5, 10), 32);
    display.rec.PostState(-1); // a title only: the countdown restarts
    EXPECT_FALSE(display.rec.IsRunning());
    // After PostState(-1) the countdown of 40 lasts 400 service ticks: still up after 399 and gone
    // on the next.
    service.Tick(399);
    EXPECT_TRUE(display.rec.IsActive());
    service.Tick();
    EXPECT_FALSE(display.rec.IsActive());
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.blank);

    display.rec.PostState(CLCDSubDispLayerREC::kStateRecord);
    // The record symbol is drawn in colour 20, with x 4 on row 13 left as background.
    EXPECT_EQ(Pixel(display.rec, 4 + 3, 13), 20); // the circle's top row
    EXPECT_EQ(Pixel(display.rec, 4, 13), 32);
    SetUITransport(nullptr);
}

TEST_F(SubDisplayTest, TheChosenHR90RecorderShowsItsState)
{
    CNamedTransport unit2;
    unit2.state = CUITransport::kRecording;
    unit2.name = "HR-90";
    SetZKT90Transport(2, &unit2);
    display.Start();
    // Writing 2 at system address 0x2A makes the display follow unit 2, whose transport is
    // recording.
    PutSys(0x2A, 2);
    service.Tick();
    EXPECT_TRUE(display.recExt.IsRunning());
    EXPECT_STREQ(display.recExt.GetTitle(), "HR-90");
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.recExt);
    EXPECT_EQ(Pixel(display.recExt, 4 + 3, 13), 20);

    // A unit without a transport: cleared, nothing more.
    PutSys(0x2A, 1);
    service.Tick();
    EXPECT_FALSE(display.recExt.IsRunning());
    EXPECT_EQ(Pixel(display.recExt, 4 + 3, 13), 32);
    SetZKT90Transport(2, nullptr);
}

TEST_F(SubDisplayTest, TheMuteLayerCarriesItsMessageAndOutranksTheOscillator)
{
    EXPECT_NE(Columns(display.mute, 2, 16, 34).first, -1);
    // The message's first column of ink is x 10, one past the glyph's leading blank column.
    EXPECT_EQ(Columns(display.mute, 2, 16, 34).first, 9 + 1); // after the glyph's blank lead column
    display.osc.Show();
    display.mute.SetActive(true);
    // While active, the mute layer is shown in place of the oscillator message, which returns once
    // mute is cleared.
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.mute);
    display.mute.SetActive(false);
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.osc);
}

TEST_F(SubDisplayTest, TheModeLayerClearsItsRowsInSixPhases)
{
    CLCDSubDispLayerBTMode& mode = display.btMode;
    // The whole layer is filled with colour 20 first, so cleared pixels show up as 32.
    mode.SetColors(20, 20);
    mode.FillRectXY(0, 0, CLCDSubDispLayer::kWidth, CLCDSubDispLayer::kHeight);
    mode.SetColors(CLCDSubDispLayer::kDefaultPen, CLCDSubDispLayer::kDefaultBack);
    mode.OnPeriodic(1); // phase 0: both rows
    EXPECT_EQ(Pixel(mode, 70, 5), 32);
    EXPECT_EQ(Pixel(mode, 70, 20), 32);
    EXPECT_EQ(Pixel(mode, 70, 1), 20); // above the rows: left alone
    // Phase 0 leaves the pen at x 71.
    EXPECT_EQ(mode.PenPos().x, 71);
    // After kPhaseCount calls in all, the phase is back at 0.
    for (int i = 1; i < CLCDSubDispLayerBTMode::kPhaseCount; ++i) mode.OnPeriodic(1);
    EXPECT_EQ(mode.GetPhase(), 0);
}

TEST_F(SubDisplayTest, AListenerLeavesTheManagerWhenDestroyed)
{
    {
        CRecMirror gone;
        // Inside the block the manager holds `mirror` and `gone`.
        EXPECT_EQ(display.manager.GetListeners().Count(), 2);
    }
    EXPECT_EQ(display.manager.GetListeners().Count(), 1);
    display.manager.RefreshMirror();
    service.Tick(4);
    // After `gone` is destroyed, the period still hands the layer on to `mirror` alone.
    EXPECT_EQ(mirror.rects.size(), 1u);
}

} // namespace
