// The FX, GEQ and external insert source popups as the rack's source
// buttons open them: pages and radios, tab keys and the remembered page,
// SEL keys and SELECT NONE, the header's source box and diagram, the locks.

#include "console/lcd/CLCDColors.h"
#include "console/screens/select/CLCDPaneSelSrc.h"
#include "console/screens/select/CLCDWinPopupSelSrc.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "tests/console/screens/select/SelectPopupTestSupport.h"

#include <string>

namespace {

using test::FxSource;
// Drives the FX, GEQ and external insert source-select popups the way the rack opens them. Each
// test selects a unit (and, for FX, an input) on its target server, opens the popup's remembered
// tab over the front window, then presses soft keys or SEL keys or clicks radios, and reads the
// source parameters back. The address helpers put the unit in bits 16 and up, so GeqSource(2) is
// 0x0e020005. Every ExtIns test sets its unit's ExtEnable to 1 before opening, and that popup
// closes once the value goes back to 0.
constexpr prm::Address GeqSource(int unit) { return 0x0e000005u | unit << 16; }
constexpr prm::Address ExtSource(int unit) { return 0x0f000003u | unit << 16; }
constexpr prm::Address ExtEnable(int unit) { return 0x0f000002u | unit << 16; }

class SelSrcPopupTest : public test::SelectPopupFixture {
protected:
    // The server selection comes first because the popup binds to whatever unit the server holds
    // when it opens, as the header test below shows. The result of Set is ignored.
    void OpenFx(int unit, int input)
    {
        (void)GetTargetFxServer().Set(unit, input, true);
        Open(Popups().FxSrcTabMemorizer());
    }
    void OpenGeq(int unit)
    {
        (void)GetTargetGeqServer().Select(unit, true);
        Open(Popups().GeqSrcTabMemorizer());
    }
    void OpenExt(int unit)
    {
        (void)GetTargetExtInsServer().Select(unit, true);
        Open(Popups().ExtInsSrcTabMemorizer());
    }
    // Returns an empty string when no popup is open or its title is null, so an EXPECT_EQ on it
    // fails instead of dereferencing null.
    [[nodiscard]] std::string Title()
    {
        auto* popup = Popup<CLCDWinPopupSelSrc>();
        return popup != nullptr && popup->GetTitle() != nullptr ? popup->GetTitle() : "";
    }
    // Returns the radios of the current page in pane order. The result is empty when no popup is
    // open, because Find skips a null root.
    [[nodiscard]] std::vector<CLCDCrsRadioBlue*> Radios() { return Find<CLCDCrsRadioBlue>(Popup<CLCDWinPopupSelSrc>()); }
};

// One expected radio: the value it writes, its place in its parent pane, and its control's id. The
// tables below always give the id equal to the value.
struct SRadioSpot {
    std::int32_t value;
    std::int16_t x;
    std::int16_t y;
    std::int16_t id;
};

// Checks the page's radio count exactly but only the listed spots. An ASSERT_NE failure ends this
// helper at the first missing radio or control and skips the spots after it, while the calling
// test continues.
void ExpectRadios(std::vector<CLCDCrsRadioBlue*> radios, std::size_t count, std::initializer_list<SRadioSpot> spots)
{
    EXPECT_EQ(radios.size(), count);
    for (const SRadioSpot& spot : spots) {
        SCOPED_TRACE(spot.value);
        CLCDCrsRadioBlue* radio = test::RadioOf(radios, spot.value);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(test::PlaceOf(*radio).x, spot.x);
        EXPECT_EQ(test::PlaceOf(*radio).y, spot.y);
        ASSERT_NE(radio->GetControl(), nullptr);
        EXPECT_EQ(radio->GetControl()->GetId(), spot.id);
    }
}

TEST_F(SelSrcPopupTest, TheFxPopupsPagesHoldTheirRadiosAndTheTabKeysSwitchThem)
{
    OpenFx(0, 0);
    ASSERT_NE(Popup<CLCDWinPopupSelSrcFx>(), nullptr);
    EXPECT_EQ(Title(), "FX INSERT/SOURCE SELECT");
    EXPECT_EQ(Popup<CLCDWinPopupSelSrc>()->GetLayer(), CLCDWindowPopup2::kLayer);
    // The CH page shows NONE at the top, then 32 values in four columns of eight, 160 pixels
    // apart, with rows 20 apart. For example, 31 sits in column 3, row 7: x = 5 + 3 * 160 = 485
    // and y = 52 + 7 * 20 = 192.
    ExpectRadios(Radios(), 33, {{-1, 5, 32, -1}, {0, 5, 52, 0}, {8, 165, 52, 8}, {31, 485, 192, 31}});
    EXPECT_EQ(Popups().FxSrcTabMemorizer().GetCurrent(), 0);

    PressF(1); // BUS INSERT: no NONE in the FX popup
    ASSERT_NE(Popup<CLCDWinPopupSelSrcFx>(), nullptr);
    // BUS INSERT holds 34 to 41 down one column at x 145, and 50, 32 and 55 at x 345, among its 15
    // radios.
    ExpectRadios(Radios(), 15,
                 {{34, 145, 52, 34}, {41, 145, 192, 41}, {50, 345, 52, 50}, {32, 345, 152, 32}, {55, 345, 192, 55}});
    EXPECT_EQ(test::RadioOf(Radios(), -1), nullptr);
    EXPECT_EQ(Popups().FxSrcTabMemorizer().GetCurrent(), 1);

    PressF(2); // AUX OUT: the eight AUX outputs, no NONE
    auto radios = Radios();
    ExpectRadios(radios, 8, {{42, 245, 52, 42}, {49, 245, 192, 49}});
    EXPECT_EQ(test::RadioOf(radios, -1), nullptr);
    // SELECT NONE still clears the source.
    Put(FxSource(0, 0), 44);
    // A write from outside lights the matching radio without any click.
    EXPECT_TRUE(test::RadioOf(radios, 44)->IsOn());
    // PressF counts from 0 onto kHostF1 in this fixture, and key 5 is SELECT NONE. It writes -1
    // even though this page has no NONE radio.
    PressF(5);
    EXPECT_EQ(Get(FxSource(0, 0)), -1);
    EXPECT_FALSE(test::RadioOf(radios, 44)->IsOn());

    // The page's own tab key does nothing; CLOSE closes; the page shown last opens again.
    PressF(2);
    // The same pane pointers come back, so pressing the current page's own tab does not rebuild
    // the page.
    EXPECT_EQ(Find<CLCDCrsRadioBlue>(Popup<CLCDWinPopupSelSrc>()), radios);
    PressF(7);
    EXPECT_EQ(Popup<CLCDWinPopupSelSrc>(), nullptr);
    // The popup reopens on the 8-radio AUX OUT page because the memorizer kept tab 2 through
    // CLOSE.
    OpenFx(0, 0);
    EXPECT_EQ(Radios().size(), 8u);
}

TEST_F(SelSrcPopupTest, TheGeqPopupStartsOnItsBusPageAndRemembersTheChannelPage)
{
    OpenGeq(1);
    ASSERT_NE(Popup<CLCDWinPopupSelSrcGeq>(), nullptr);
    EXPECT_EQ(Title(), "GEQ INSERT SELECT");
    // Unlike the FX popup, the GEQ bus page carries NONE (at 145, 32), which gives it 16 radios.
    ExpectRadios(Radios(), 16, {{-1, 145, 32, -1}, {34, 145, 52, 34}, {33, 345, 172, 33}});
    // Tab 0 switches to the CH page. After CLOSE, reopening brings back that page rather than the
    // bus page.
    PressF(0);
    ExpectRadios(Radios(), 33, {{-1, 5, 32, -1}, {8, 165, 52, 8}});
    PressF(7);
    ASSERT_EQ(Popup<CLCDWinPopupSelSrc>(), nullptr);
    OpenGeq(1);
    EXPECT_EQ(Radios().size(), 33u);
}

TEST_F(SelSrcPopupTest, TheExtInsPopupHasTwoPagesWithoutBusNone)
{
    Put(ExtEnable(2), 1);
    OpenExt(2);
    ASSERT_NE(Popup<CLCDWinPopupSelSrcExtIns>(), nullptr);
    EXPECT_EQ(Title(), "EXT FX INSERT SELECT");
    EXPECT_EQ(Radios().size(), 33u);
    PressF(1);
    // The ExtIns bus page has 15 radios, one fewer than the GEQ bus page, because it has no NONE.
    EXPECT_EQ(Radios().size(), 15u);
    PressF(2); // no third tab
    EXPECT_EQ(Radios().size(), 15u);
}

TEST_F(SelSrcPopupTest, RadiosWriteTheirValueAndExactlyTheSourcesRadioIsLit)
{
    Put(ExtEnable(1), 1);
    OpenExt(1);
    auto radios = Radios();
    // Clicking radio 6 writes unit 1's source only; unit 0 keeps -1.
    Click(*test::RadioOf(radios, 6));
    EXPECT_EQ(Get(ExtSource(1)), 6);
    EXPECT_EQ(Get(ExtSource(0)), -1);
    Put(ExtSource(1), 20); // from elsewhere
    // After the outside write, exactly one radio is lit: the one whose own value is 20. Every
    // other radio, NONE included, is off.
    for (CLCDCrsRadioBlue* radio : radios) {
        SCOPED_TRACE(radio->GetOwnValue());
        EXPECT_EQ(radio->IsOn(), radio->GetOwnValue() == 20);
    }
    // The NONE radio writes -1, the same value SELECT NONE writes.
    Click(*test::RadioOf(radios, -1));
    EXPECT_EQ(Get(ExtSource(1)), -1);
}

TEST_F(SelSrcPopupTest, SelKeysCycleThroughInsertOutputAndNone)
{
    // Strip numbers depend on the panel layer. StripOf may switch the layer to find each AUX, and
    // it returns -1 when the AUX is not found.
    const int aux2 = StripOf(CTargetCh::kAux, 1);
    const int aux5 = StripOf(CTargetCh::kAux, 4);
    ASSERT_GE(aux2, 0);
    ASSERT_GE(aux5, 0);
    Put(FxSource(1, 1), 4);
    OpenFx(1, 1);
    ASSERT_NE(Popup<CLCDWinPopupSelSrcFx>(), nullptr);
    // Starting from 4, each AUX 2 press steps through 35 (on the BUS INSERT page), 43 (on the AUX
    // OUT page), -1, and then 35 again. Only input 1 of unit 1 is written.
    for (const std::int32_t expected : {35, 43, -1, 35}) {
        SCOPED_TRACE(expected);
        PressSel(aux2);
        EXPECT_EQ(Get(FxSource(1, 1)), expected);
    }
    EXPECT_EQ(Get(FxSource(1, 0)), -1); // the other input stays
    // When the source holds 44, AUX 5's key writes 46. Only the SEL lamp of the strip owning the
    // source blinks; AUX 2's lamp is off.
    Put(FxSource(1, 1), 44);
    PressSel(aux5);
    EXPECT_EQ(Get(FxSource(1, 1)), 46);
    EXPECT_EQ(SelLamp(aux5), kLampBlink);
    EXPECT_EQ(SelLamp(aux2), kLampOff);
}

TEST_F(SelSrcPopupTest, TheMasterSelCyclesThroughTheMainsAndNone)
{
    Put(GeqSource(0), 32);
    OpenGeq(0);
    EXPECT_EQ(SelLamp(kMasterStrip), kLampBlink);
    // Source 32 makes the master SEL lamp blink as soon as the popup opens. Each press then steps
    // 33, 55, -1 and back to 32; the three non-NONE values are the radios at x 345 on the bus
    // page.
    for (const std::int32_t expected : {33, 55, -1, 32}) {
        SCOPED_TRACE(expected);
        PressSel(kMasterStrip);
        EXPECT_EQ(Get(GeqSource(0)), expected);
    }
}

TEST_F(SelSrcPopupTest, AGeqTakesItsInsertPointFromAnotherGeq)
{
    Put(GeqSource(0), 2);
    OpenGeq(1);
    PressF(0);
    // The value moves rather than being shared: once GEQ 1 takes 2, GEQ 0 drops to -1.
    Click(*test::RadioOf(Radios(), 2));
    EXPECT_EQ(Get(GeqSource(1)), 2);
    EXPECT_EQ(Get(GeqSource(0)), -1);
}

TEST_F(SelSrcPopupTest, TheSourceBoxAndDiagramShowWhatTheSourceMeansToTheUnit)
{
    // The same value 45 resolves per unit. For GEQ 0 the box finds no source channel; for FX 2
    // input 0 below, it resolves to AUX index 3.
    Put(GeqSource(0), 45);
    OpenGeq(0);
    auto* box = FindOne<CLCDPaneSelSrc>(Popup<CLCDWinPopupSelSrc>());
    auto* diagram = FindOne<CLCDPaneSelSrcInfo>(Popup<CLCDWinPopupSelSrc>());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(diagram, nullptr);
    CTargetCh target;
    std::string text;
    EXPECT_FALSE(box->GetSource(target)); // NONE
    EXPECT_TRUE(diagram->GetInsertText(text));
    EXPECT_EQ(text, "GEQ INSERT");
    PressF(7);

    Put(FxSource(2, 0), 45);
    OpenFx(2, 0);
    // The panes are looked up again because the FX popup is a different window from the GEQ popup
    // just closed.
    box = FindOne<CLCDPaneSelSrc>(Popup<CLCDWinPopupSelSrc>());
    diagram = FindOne<CLCDPaneSelSrcInfo>(Popup<CLCDWinPopupSelSrc>());
    ASSERT_TRUE(box->GetSource(target));
    EXPECT_TRUE(target.Equals(CTargetCh::kAux, 3));
    EXPECT_TRUE(box->Equals(CTargetCh::kAux, 3)); // its name listener follows
    // For this unit GetInsertText returns false and the text reads "SEND/RETURN".
    EXPECT_FALSE(diagram->GetInsertText(text));
    EXPECT_EQ(text, "SEND/RETURN");
    // Without the insert return: nothing where the return would run down at x 273.
    const SRect16 at = diagram->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(at.left + 273, at.top + 40, kLCDColorBackground));
    EXPECT_TRUE(LcdPixelIs(at.left + 60, at.top + 9, kLCDColorText)); // feed into input L
    PressF(7);

    // Input 1 moves the feed arrow to y 29, so the input L row at y 9 stays background. With the
    // CH source 3, the return line at x 273 and the feed at x 250 are drawn.
    Put(FxSource(2, 1), 3);
    OpenFx(2, 1);
    diagram = FindOne<CLCDPaneSelSrcInfo>(Popup<CLCDWinPopupSelSrc>());
    EXPECT_EQ(diagram->GetArrowPoint().y, 29);
    const SRect16 r = diagram->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(r.left + 60, r.top + 29, kLCDColorText));
    EXPECT_TRUE(LcdPixelIs(r.left + 60, r.top + 9, kLCDColorBackground));
    EXPECT_TRUE(LcdPixelIs(r.left + 273, r.top + 40, kLCDColorText)); // the return at y 29 down to 52
    EXPECT_TRUE(LcdPixelIs(r.left + 250, r.top + 29, kLCDColorText));
}

TEST_F(SelSrcPopupTest, RadiosAndSelKeysStayOnTheirUnitWhileTheHeaderFollowsTheSelection)
{
    const int ch2 = StripOf(CTargetCh::kCh, 1);
    // Unit 0 input 1 holds CH index 7, and unit 3 input 0 holds CH index 9. The popup opens for
    // the former.
    Put(FxSource(0, 1), 7);
    Put(FxSource(3, 0), 9);
    OpenFx(0, 1);
    PressF(0);
    auto* box = FindOne<CLCDPaneSelSrc>(Popup<CLCDWinPopupSelSrc>());
    auto* diagram = FindOne<CLCDPaneSelSrcInfo>(Popup<CLCDWinPopupSelSrc>());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Equals(CTargetCh::kCh, 7));
    EXPECT_EQ(diagram->GetArrowPoint().y, 29);
    // The FX server's selection moves to unit 3 input 0 without reopening the popup. After two
    // ticks the box and the arrow (y 9 for input 0) follow it.
    ASSERT_TRUE(GetTargetFxServer().Set(3, 0, false));
    Ticks(2);
    EXPECT_TRUE(box->Equals(CTargetCh::kCh, 9));
    EXPECT_EQ(diagram->GetArrowPoint().y, 9);
    // The radios and SEL keys keep writing unit 0 input 1. Radio 11 writes 11, CH 2's SEL writes
    // 1, and unit 3 keeps 9.
    auto radios = Radios();
    EXPECT_TRUE(test::RadioOf(radios, 7)->IsOn());
    Click(*test::RadioOf(radios, 11));
    EXPECT_EQ(Get(FxSource(0, 1)), 11);
    PressSel(ch2);
    EXPECT_EQ(Get(FxSource(0, 1)), 1);
    EXPECT_EQ(Get(FxSource(3, 0)), 9);
}

TEST_F(SelSrcPopupTest, WithoutTheUnitsRightNothingChangesAndTheRefusalIsShown)
{
    const int aux1 = StripOf(CTargetCh::kAux, 0);
    Put(FxSource(1, 0), 5);
    OpenFx(1, 0);
    // This clears the user parameter 0x18000007 with 1 in bits 8 and up. PutUser ticks afterwards,
    // so the change is in force before the next key.
    PutUser(0x18000007 | 1 << 8, 0);
    ASSERT_FALSE(DeniedShown());
    // SELECT NONE, the radio click and the SEL press below are all refused, and the value stays 5.
    // The refusal shows as the sub-display's parameter layer.
    PressF(5);
    EXPECT_EQ(Get(FxSource(1, 0)), 5);
    EXPECT_TRUE(DeniedShown());
    PressF(0);
    Click(*test::RadioOf(Radios(), 9));
    EXPECT_EQ(Get(FxSource(1, 0)), 5);
    PressSel(aux1);
    EXPECT_EQ(Get(FxSource(1, 0)), 5);
    // Another unit's right plays no part.
    PutUser(0x18000007 | 1 << 8, 1);
    PutUser(0x18000007 | 0 << 8, 0);
    PressSel(aux1);
    EXPECT_EQ(Get(FxSource(1, 0)), 34);
}

TEST_F(SelSrcPopupTest, EachPageReopensWithTheCursorWhereItWasLeft)
{
    constexpr std::int32_t kHostDown = 0x0001;
    OpenFx(3, 0);
    PressF(1); // BUS INSERT
    // Returns -100 when the popup has no cursor group or nothing is focused.
    const auto focusedId = [this] {
        CHMICrsGroup* group = Popup<CLCDWinPopupSelSrc>()->GetCrsGroup();
        return group != nullptr && group->GetFocused() != nullptr ? group->GetFocused()->GetId() : -100;
    };
    const std::int16_t first = focusedId();
    Press(kHostDown);
    Press(kHostDown);
    const std::int16_t moved = focusedId();
    ASSERT_NE(moved, first);
    PressF(0); // the CH page keeps a memory of its own
    EXPECT_NE(focusedId(), moved);
    PressF(1);
    EXPECT_EQ(focusedId(), moved);
    // Closing and reopening returns to BUS INSERT with the moved cursor, so both the tab and each
    // page's cursor survive the window.
    PressF(7);
    OpenFx(3, 0);
    EXPECT_EQ(focusedId(), moved);
}

// The unit box of the diagram as drawn, against the box drawn again with a text.
TEST_F(SelSrcPopupTest, TheExtInsDiagramNamesItsInsertAndIsAlwaysInserted)
{
    Put(ExtEnable(1), 1);
    OpenExt(1);
    auto* diagram = FindOne<CLCDPaneSelSrcInfo>(Popup<CLCDWinPopupSelSrc>());
    ASSERT_NE(diagram, nullptr);
    std::string text;
    // GetInsertText returns true with "EXT INSERT" for any source, -1 included.
    EXPECT_TRUE(diagram->GetInsertText(text));
    EXPECT_EQ(text, "EXT INSERT");
    Put(ExtSource(1), -1);
    EXPECT_TRUE(diagram->GetInsertText(text));

    // kUnitBox is in the diagram's own coordinates. Offsetting it by the diagram's screen position
    // gives the LCD pixels to compare.
    SRect16 box = CLCDPaneSelSrcInfo::kUnitBox;
    const SRect16 at = diagram->GetAbsRect();
    OffsetRect16(box, at.left, at.top);
    const auto pixels = [&] {
        std::vector<std::uint32_t> out;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                out.push_back(*reinterpret_cast<const std::uint32_t*>(system->GetLcdDevice().PixelAddress(x, y)));
        return out;
    };
    // The box as the popup drew it is captured first, because drawn() paints over the same pixels.
    const std::vector<std::uint32_t> shown = pixels();
    // Repaints the box through a port at the diagram's origin, using the label font and text at
    // 160, 15, then reads the box back.
    const auto drawn = [&](const char* label) {
        std::unique_ptr<CHMIGraphPort> port = Popup<CLCDWinPopupSelSrc>()->CreateGraphPort();
        port->SetOrigin(at.left, at.top);
        port->SetColors(kLCDColorText, kLCDColorListBack);
        port->EraseRect(CLCDPaneSelSrcInfo::kUnitBox);
        UseSelLabelFont(*port);
        DrawSelText(*port, 160, 15, label, true);
        return pixels();
    };
    // Only "EXT FX2" reproduces the box, so unit index 1 is labelled with the number 2.
    EXPECT_NE(drawn("EXT FX1"), shown);
    EXPECT_EQ(drawn("EXT FX2"), shown);
}

TEST_F(SelSrcPopupTest, TheExtInsPopupClosesWhenItsInsertIsSwitchedOff)
{
    Put(ExtEnable(3), 1);
    OpenExt(3);
    ASSERT_NE(Popup<CLCDWinPopupSelSrcExtIns>(), nullptr);
    // Toggling a different insert off and on leaves this popup open; only its own enable going to
    // 0 closes it.
    Put(ExtEnable(2), 0); // another insert
    Put(ExtEnable(2), 1);
    ASSERT_NE(Popup<CLCDWinPopupSelSrcExtIns>(), nullptr);
    Put(ExtEnable(3), 0);
    EXPECT_EQ(Popup<CLCDWinPopupSelSrcExtIns>(), nullptr);
}

} // namespace
