// The EFFECTS and EXTERNAL INSERT screens as a person reaches them: the
// INT FX and EXT FX panel keys, the tab keys, the rows and their buttons,
// the unit selection by the cursor, the locks and the ENABLE confirmation.

#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/lcd/CLCDFrameDraw.h"
#include "console/params/CPrmCheckerFx.h"
#include "console/params/CUICenterBus.h"
#include "console/screens/rack/CLCDPaneRackGeqFader.h"
#include "console/screens/rack/RackPanes.h"
#include "console/screens/rack/RackScreens.h"
#include "console/hmi/CUIWindowState.h"
#include "console/surface/CUIUserBtnServices.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/screens/select/CLCDWindowPopupFxDst.h"
#include "console/screens/select/CLCDWinPopupSelSrc.h"
#include "tests/console/screens/select/SelectPopupTestSupport.h"

#include <array>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace {

// Host key codes for the INT FX and EXT FX panel keys, and ENTER as 0x0400 plus the
// carriage-return character.
constexpr std::int32_t kHostIntFx = 0x0C02;
constexpr std::int32_t kHostExtFx = 0x0C03;
constexpr std::int32_t kHostEnter = 0x0400 + '\r';

// FX address: 0x0d in the top byte, unit in bits 16 to 23, sub-index in bits 8 to 15, parameter in
// the low byte; Fx(2, 5, 1) is 0x0d020105.
constexpr prm::Address Fx(int unit, int param, int sub = 0)
{
    return 0x0d000000u | static_cast<prm::Address>(unit) << 16 | static_cast<prm::Address>(sub) << 8 |
           static_cast<prm::Address>(param);
}
// GEQ address in the same layout with 0x0e at the top; Geq(3, 2, 6) is 0x0e030602.
constexpr prm::Address Geq(int unit, int param, int sub = 0)
{
    return 0x0e000000u | static_cast<prm::Address>(unit) << 16 | static_cast<prm::Address>(sub) << 8 |
           static_cast<prm::Address>(param);
}
// Insert and patch addresses carry the unit, channel or port in bits 16 to 23 and no sub-index.
constexpr prm::Address Ext(int unit, int param) { return 0x0f000000u | static_cast<prm::Address>(unit) << 16 | param; }
constexpr prm::Address InPatch(int ch) { return 0x03000000u | static_cast<prm::Address>(ch) << 16; }
constexpr prm::Address OutPatch(int port) { return 0x0c000000u | static_cast<prm::Address>(port) << 16; }

// Counts how often it is told that the rack target changed, so a test can tell a selection that
// notifies from one that does not.
class CFxSelectionCounter : public CTargetFxListener {
public:
    void OnRackTargetChanged() override { ++told; }
    int told = 0;
};

class RackScreensTest : public test::SelectPopupFixture {
protected:
    // The rack screen is looked up as a popup of the fixture; null when no screen is in front.
    [[nodiscard]] CLCDScreen* Screen() { return Popup<CLCDScreen>(); }
    // INT FX, unless EFFECTS already shows in front (a screen's key pressed
    // again leads home).
    void ShowEffects()
    {
        // Pressing INT FX again while EFFECTS is in front would leave it, so the key is pressed
        // only when the front window is not titled EFFECTS.
        const auto* screen = dynamic_cast<const CLCDScreen*>(system->GetToolkit().lcdGroup.GetFront());
        if (screen == nullptr || screen->GetTitle() == nullptr || std::string(screen->GetTitle()) != "EFFECTS") {
            Press(kHostIntFx);
        }
    }
    template <class T>
    [[nodiscard]] std::vector<T*> OnScreen()
    {
        return Find<T>(Screen());
    }
    // Focusing runs the cursor's focus handling, which the tests expect to move the unit
    // selection; three ticks let that settle before checks.
    void Focus(CHMICursor& cursor)
    {
        ASSERT_NE(cursor.GetGroup(), nullptr);
        cursor.GetGroup()->SetFocus(&cursor);
        Ticks(3);
    }
    // The row's pane of a kind whose control is bound to the address (as its stream gave it).
    template <class T>
    [[nodiscard]] T* Bound(prm::Address address)
    {
        // Each pane's word is taken from its FX or GEQ control's GetWord (the address as streamed,
        // before selection moves it), else from a listener control or the pane itself; the first
        // match wins.
        for (T* pane : OnScreen<T>()) {
            auto* control = dynamic_cast<CPrmListener*>(pane->GetControl());
            auto* fx = dynamic_cast<CUICtrlPrmFx*>(pane->GetControl());
            auto* geq = dynamic_cast<CUICtrlPrmGeq*>(pane->GetControl());
            if (control == nullptr) control = dynamic_cast<CPrmListener*>(pane);
            const prm::Address word = fx != nullptr ? fx->GetWord() : geq != nullptr ? geq->GetWord()
                                                      : control != nullptr ? control->GetAddress() : prm::kNoAddress;
            if (word == address) return pane;
        }
        return nullptr;
    }
    // A write as the screens' controls make it: clamped, checked, forwarded.
    void PutChecked(prm::Address address, std::int32_t value)
    {
        auto* store = dynamic_cast<CPrmFlagRW*>(&GetCurrentPrmRW());
        ASSERT_NE(store, nullptr);
        (void)SetPrmWithFlags(*store, address, value, 15);
        Ticks(2);
    }
    // The key manager is rebuilt first so the labels reflect the current screen and tab; a missing
    // key gives an empty label.
    [[nodiscard]] std::string FKeyLabel(int n)
    {
        CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
        keys.Rebuild();
        CHMIFKeyCmdr* key = keys.GetBuffer(0).At(n);
        return key != nullptr ? key->GetLabel() : "";
    }
    // "NONE" stands for a button that reports no source text.
    [[nodiscard]] std::string SourceText(CLCDCrsBtnSelSrc& button)
    {
        std::array<char, 24> text{};
        CTargetCh channel;
        return button.GetSourceText(text, channel) ? text.data() : "NONE";
    }
    // Fills the half-open rectangle pixel by pixel with the palette colour of the index; CountLcd
    // counts pixels of that index in the same bounds.
    void PaintLcd(const SRect16& r, int index)
    {
        const SColorARGB colour = LCDIndexColor(index);
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                std::memcpy(system->GetLcdDevice().PixelAddress(x, y), &colour, sizeof colour);
            }
        }
    }
    [[nodiscard]] int CountLcd(const SRect16& r, int index)
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                count += LcdPixelIs(x, y, index) ? 1 : 0;
            }
        }
        return count;
    }
};

// INT FX opens four FX rows, placed at x 9 and y 9 plus 91 per row (the fourth at 282); the EXT FX
// key shows the insert screen, and INT FX afterwards returns to whichever tab was shown last.
TEST_F(RackScreensTest, IntFxOpensTheTabShownLastAndExtFxTheInsertScreen)
{
    ShowEffects();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(OnScreen<CLCDCrsRackFxInfo>().size(), 4u);
    EXPECT_EQ(FKeyLabel(0), "FX 1-4");
    EXPECT_EQ(FKeyLabel(1), "GEQ 1-4");
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(FKeyLabel(4 + n), "EDIT\rFX" + std::to_string(n + 1));
    }
    const auto rows = OnScreen<CHMIPaneGen>();
    ASSERT_EQ(rows.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(test::PlaceOf(*rows[static_cast<std::size_t>(k)]).x, 9);
        EXPECT_EQ(test::PlaceOf(*rows[static_cast<std::size_t>(k)]).y, 9 + 91 * k);
    }
    // Soft key 1 switches to the GEQ tab, whose first EDIT key names GEQ1.
    PressF(1);
    EXPECT_EQ(OnScreen<CLCDPanePrmBlkGeqPeq>().size(), 4u);
    EXPECT_EQ(FKeyLabel(4), "EDIT\rGEQ1");
    Press(kHostExtFx);
    EXPECT_EQ(OnScreen<CLCDCrsColorBtnXwBFRackExtInsDummy>().size(), 4u);
    EXPECT_TRUE(OnScreen<CLCDPanePrmBlkGeqPeq>().empty());
    EXPECT_EQ(FKeyLabel(5), "PEAK\rCLEAR");
    // The GEQ tab was built last.
    ShowEffects();
    EXPECT_EQ(OnScreen<CLCDPanePrmBlkGeqPeq>().size(), 4u);
    PressF(0);
    Press(kHostExtFx);
    ShowEffects();
    EXPECT_EQ(OnScreen<CLCDCrsRackFxInfo>().size(), 4u);
}

// EDIT keys 4 to 7 pick FX units 0 to 3 on the FX tab, with no side (-1), and tell the target
// listeners; on the GEQ tab key 6 picks GEQ 2.
TEST_F(RackScreensTest, EditKeysSelectTheirUnitAndTellTheListeners)
{
    ShowEffects();
    (void)GetTargetFxServer().Set(2, 1, true);
    CFxSelectionCounter counter;
    // The EDIT keys open FX EDIT or GEQ EDIT over the rack: closed again
    // before the rack's next soft key.
    const auto closeEditor = [this] {
        for (CLCDUniWindowWithState* editor : {UserBtnServices().fxEdit, UserBtnServices().geqEdit}) {
            if (editor != nullptr) (void)editor->Close();
        }
        Ticks(3);
    };
    PressF(4);
    // Side starts at 5 so the test proves GetTarget wrote it.
    int side = 5;
    EXPECT_EQ(GetTargetFxServer().GetTarget(&side), 0);
    EXPECT_EQ(side, -1);
    EXPECT_GE(counter.told, 1);
    closeEditor();
    PressF(7);
    EXPECT_EQ(GetTargetFxServer().GetTarget(), 3);
    closeEditor();
    PressF(1);
    PressF(6);
    EXPECT_EQ(GetTargetGeqServer().GetTarget(), 2);
    closeEditor();
}

// Source codes map to names; code 45 (AUX4 OUT) is a source only for FX, so GEQ shows NONE, and 54
// and -1 show NONE on both.
TEST_F(RackScreensTest, SourceButtonsNameTheirSourceAndGeqButtonsIgnoreAuxOutputs)
{
    struct SCase {
        std::int32_t code;
        const char* fx;
        const char* geq;
    };
    const SCase cases[] = {
        {0, "CH1 INS", "CH1 INS"},     {33, "MAIN R INS", "MAIN R INS"}, {41, "AUX8 INS", "AUX8 INS"},
        {45, "AUX4 OUT", "NONE"},      {53, "MTX4 INS", "MTX4 INS"},     {55, "MAIN C INS", "MAIN C INS"},
        {54, "NONE", "NONE"},          {-1, "NONE", "NONE"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.code);
        Put(Fx(0, 5, 0), c.code);
        Put(Geq(0, 5), c.code);
        // Values are written before the screen is shown again, so the buttons read the new codes.
        ShowEffects();
        PressF(0);
        auto* fx = Bound<CLCDCrsBtnSelSrcRackFx>(Fx(0, 5, 0));
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(SourceText(*fx), c.fx);
        PressF(1);
        auto* geq = Bound<CLCDCrsBtnSelSrcRackGeq>(Geq(0, 5));
        ASSERT_NE(geq, nullptr);
        EXPECT_EQ(SourceText(*geq), c.geq);
    }
}

// Focusing the R source button of FX 2 selects unit 2, side 1, and ENTER keeps that selection
// while opening the source popup; a click on GEQ 3's button selects it and opens the popup too.
TEST_F(RackScreensTest, SourceButtonsSelectTheirUnitAndOpenThePopupOfThatUnit)
{
    ShowEffects();
    PressF(0);
    auto* right = Bound<CLCDCrsBtnSelSrcRackFx>(Fx(2, 5, 1));
    ASSERT_NE(right, nullptr);
    Focus(*right);
    int side = -5;
    EXPECT_EQ(GetTargetFxServer().GetTarget(&side), 2);
    EXPECT_EQ(side, 1);
    Press(kHostEnter);
    ASSERT_NE(Popup<CLCDWinPopupSelSrc>(), nullptr);
    EXPECT_EQ(GetTargetFxServer().GetTarget(&side), 2);
    EXPECT_EQ(side, 1);
    Press(kHostIntFx); // the screen's own key closes the popup layers
    PressF(1);
    auto* geq = Bound<CLCDCrsBtnSelSrcRackGeq>(Geq(3, 5));
    ASSERT_NE(geq, nullptr);
    Click(*geq);
    EXPECT_EQ(GetTargetGeqServer().GetTarget(), 3);
    EXPECT_NE(Popup<CLCDWinPopupSelSrc>(), nullptr);
}

// FX 1 fed from codes 44 and 5, with input channel 6 patched to port 96: only a destination button
// for port 96 shows, at (12, 12), naming CH7 IN; feeding 45 as the second source adds port 97 at y
// 49.
TEST_F(RackScreensTest, AuxFedUnitsShowDestinationButtonsThatSelectSilently)
{
    Put(Fx(1, 5, 0), 44);
    Put(Fx(1, 5, 1), 5);
    Put(InPatch(6), 96);
    Put(InPatch(11), 96);
    ShowEffects();
    PressF(0);
    const auto unitButtons = [this] {
        std::vector<CLCDCrsBtnSelDstFx*> found;
        for (CLCDCrsBtnSelDstFx* b : OnScreen<CLCDCrsBtnSelDstFx>()) {
            if (b->GetPort() == 96 || b->GetPort() == 97) found.push_back(b);
        }
        return found;
    };
    auto buttons = unitButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetPort(), 96);
    EXPECT_EQ(test::PlaceOf(*buttons[0]).x, 12);
    EXPECT_EQ(test::PlaceOf(*buttons[0]).y, 12);
    EXPECT_EQ(SourceText(*buttons[0]), "CH7 IN");
    Put(Fx(1, 5, 1), 45);
    buttons = unitButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // The order of found buttons is not fixed, so the port-97 one is picked by its port.
    CLCDCrsBtnSelDstFx* second = buttons[0]->GetPort() == 97 ? buttons[0] : buttons[1];
    EXPECT_EQ(second->GetPort(), 97);
    EXPECT_EQ(test::PlaceOf(*second).y, 49);
    (void)GetTargetFxServer().Set(0, 0, true);
    CFxSelectionCounter counter;
    // The click selects FX 1, side 1, and opens the destination popup without telling the
    // listeners (the count stays 0).
    Click(*second);
    int side = -5;
    EXPECT_EQ(GetTargetFxServer().GetTarget(&side), 1);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(counter.told, 0);
    EXPECT_NE(Popup<CLCDWindowPopupFxDst>(), nullptr);
}

// Focusing a bypass button selects its unit and side; the info pane selects its unit with no side.
TEST_F(RackScreensTest, BypassAndInfoPaneSelectTheirUnitAndSide)
{
    ShowEffects();
    PressF(0);
    auto* bypassR = Bound<CLCDCrsColorBtnXwBFRackFx>(Fx(2, 4, 1));
    ASSERT_NE(bypassR, nullptr);
    Focus(*bypassR);
    int side = -5;
    EXPECT_EQ(GetTargetFxServer().GetTarget(&side), 2);
    EXPECT_EQ(side, 1);
    auto* info = Bound<CLCDCrsRackFxInfo>(Fx(2, 1));
    ASSERT_NE(info, nullptr);
    Focus(*info);
    EXPECT_EQ(GetTargetFxServer().GetTarget(&side), 2);
    EXPECT_EQ(side, -1);
    // ENTER opens the FX library over the screen.
    EXPECT_TRUE(info->OnKeyDown(1922));
    Ticks(3);
    CHMIWindow* front = system->GetToolkit().lcdGroup.GetFront();
    ASSERT_NE(front, nullptr);
    ASSERT_NE(front->GetTitle(), nullptr);
    EXPECT_STREQ(front->GetTitle(), "FX LIBRARY");
}

// Record of the library opener's call: the unit and window it was given and the FX selected at
// that moment, with -2 meaning not called.
int g_libraryUnit = -2;
int g_librarySelected = -2; // the selected FX when the library opened
CHMIWindow* g_libraryOver = nullptr;
bool RecordLibrary(int unit, CHMIWindow* over)
{
    g_libraryUnit = unit;
    g_libraryOver = over;
    g_librarySelected = GetTargetFxServer().GetTarget();
    return true;
}

// ENTER on unit 2's info pane calls the opener with unit -1 over the screen while FX 2 is
// selected, so the library takes its unit from the selection.
TEST_F(RackScreensTest, EnterOnTheInfoPaneOpensTheLibraryOnTheFocusedUnit)
{
    SetFxLibraryOpener(&RecordLibrary);
    ShowEffects();
    PressF(0);
    auto* info = Bound<CLCDCrsRackFxInfo>(Fx(2, 1));
    ASSERT_NE(info, nullptr);
    Focus(*info);
    Press(kHostEnter);
    SetFxLibraryOpener(nullptr);
    EXPECT_EQ(g_libraryUnit, -1);
    EXPECT_EQ(g_libraryOver, Screen());
    EXPECT_EQ(g_librarySelected, 2);
}

// With FX 0 selected, a click on unit 3's info pane selects 3 before the opener runs.
TEST_F(RackScreensTest, AClickOnTheInfoPaneSelectsItsUnitBeforeTheLibraryOpens)
{
    SetFxLibraryOpener(&RecordLibrary);
    g_librarySelected = -2;
    ShowEffects();
    PressF(0);
    (void)GetTargetFxServer().Set(0, 0, true);
    auto* info = Bound<CLCDCrsRackFxInfo>(Fx(3, 1));
    ASSERT_NE(info, nullptr);
    Click(*info);
    SetFxLibraryOpener(nullptr);
    EXPECT_EQ(g_librarySelected, 3);
    EXPECT_EQ(g_libraryUnit, -1);
}

// Type 3 (DELAY x2), unlinked, L bypass on and R off: setting the link makes R's control read 1 at
// once; after unlinking and writing R to 0, R reads 0 and L keeps 1.
TEST_F(RackScreensTest, LinkFoldsTheRightBypassOntoTheLeftAtOnce)
{
    Put(Fx(0, 1), 3);
    Put(Fx(0, 3), 0);
    Put(Fx(0, 4, 0), 1);
    Put(Fx(0, 4, 1), 0);
    ShowEffects();
    PressF(0);
    auto* bypassR = Bound<CLCDCrsColorBtnXwBFRackFx>(Fx(0, 4, 1));
    ASSERT_NE(bypassR, nullptr);
    EXPECT_EQ(bypassR->GetControl()->GetRaw(), 0);
    Put(Fx(0, 3), 1);
    EXPECT_EQ(bypassR->GetControl()->GetRaw(), 1);
    // Unlinked again, it follows the R side (the link copied L onto R).
    Put(Fx(0, 3), 0);
    Put(Fx(0, 4, 1), 0);
    EXPECT_EQ(bypassR->GetControl()->GetRaw(), 0);
    EXPECT_EQ(Get(Fx(0, 4, 0)), 1);
}

// Stepping and setting through the info pane's control must leave type 3 stored.
TEST_F(RackScreensTest, TheInfoPaneNeverChangesTheAlgorithm)
{
    Put(Fx(1, 1), 3);
    ShowEffects();
    PressF(0);
    auto* info = Bound<CLCDCrsRackFxInfo>(Fx(1, 1));
    ASSERT_NE(info, nullptr);
    info->GetControl()->StepValue(1, 0);
    std::int32_t index = 0;
    info->GetControl()->SetValue(index);
    Ticks(2);
    EXPECT_EQ(Get(Fx(1, 1)), 3);
}

// Taking away the right whose address holds unit 1 in bits 8 to 15 makes FX 1's link and both
// bypass buttons refuse and show the denial, while its source button still opens the popup and FX
// 0's link button still toggles.
TEST_F(RackScreensTest, RowButtonsRefuseWithoutTheUnitsRightWhileSourcesStillOpen)
{
    PutUser(0x18000007 | 1 << 8, 0);
    ShowEffects();
    PressF(0);
    for (prm::Address address : {Fx(1, 3), Fx(1, 4, 0), Fx(1, 4, 1)}) {
        SCOPED_TRACE(address);
        auto* button = Bound<CLCDCrsColorBtnXwBFRackFx>(address);
        ASSERT_NE(button, nullptr);
        const std::int32_t before = Get(address);
        Click(*button);
        EXPECT_EQ(Get(address), before);
        EXPECT_TRUE(DeniedShown());
    }
    auto* source = Bound<CLCDCrsBtnSelSrcRackFx>(Fx(1, 5, 0));
    ASSERT_NE(source, nullptr);
    Click(*source);
    EXPECT_NE(Popup<CLCDWinPopupSelSrc>(), nullptr);
    ShowEffects();
    PressF(0);
    auto* other = Bound<CLCDCrsColorBtnXwBFRackFx>(Fx(0, 3));
    ASSERT_NE(other, nullptr);
    const std::int32_t before = Get(Fx(0, 3));
    Click(*other);
    EXPECT_NE(Get(Fx(0, 3)), before);
}

// Without GEQ 2's right, the link of pair 1-2 stays 0, GEQ 1's bypass still turns on, and the link
// of pair 3-4 turns on.
TEST_F(RackScreensTest, PairLinkNeedsBothRightsAndBypassOnlyItsOwn)
{
    PutUser(0x18000008 | 1 << 8, 0);
    ShowEffects();
    PressF(1);
    auto* link = Bound<CLCDCrsColorBtnXwBFRackGeq>(Geq(0, 8));
    ASSERT_NE(link, nullptr);
    Click(*link);
    EXPECT_EQ(Get(Geq(0, 8)), 0);
    auto* bypass = Bound<CLCDCrsColorBtnXwBFRackGeq>(Geq(0, 4));
    ASSERT_NE(bypass, nullptr);
    Click(*bypass);
    EXPECT_EQ(Get(Geq(0, 4)), 1);
    auto* link34 = Bound<CLCDCrsColorBtnXwBFRackGeq>(Geq(2, 8));
    ASSERT_NE(link34, nullptr);
    Click(*link34);
    EXPECT_EQ(Get(Geq(2, 8)), 1);
}

// GEQ 2 of type 0 shows no band faders; type 12 builds 31, 9 pixels apart from x 0 to 270, and
// type 0 again removes them and stores mode 0.
TEST_F(RackScreensTest, GeqThumbnailShowsBandFadersOnlyForTheGeqType)
{
    Put(Geq(1, 1), 0);
    ShowEffects();
    PressF(1);
    auto blocks = OnScreen<CLCDPanePrmBlkGeqPeq>();
    ASSERT_EQ(blocks.size(), 4u);
    CLCDPanePrmBlkGeqPeq* block = blocks[1];
    const auto faders = [block] {
        std::vector<CLCDPaneFaderGEqVS*> found;
        Collect(*block, found);
        return found;
    };
    EXPECT_TRUE(faders().empty());
    PutChecked(Geq(1, 1), 12);
    auto built = faders();
    ASSERT_EQ(built.size(), 31u);
    for (std::size_t b = 0; b < built.size(); ++b) {
        EXPECT_EQ(test::PlaceOf(*built[b]).x, static_cast<int>(9 * b));
        EXPECT_EQ(test::PlaceOf(*built[b]).y, 0);
    }
    // Fader 3 resets sub-index 5, since band b sits at sub b plus 2.
    Put(Geq(1, 2, 5), 30);
    EXPECT_TRUE(built[3]->ResetToDefault());
    Ticks(2);
    EXPECT_EQ(Get(Geq(1, 2, 5)), 0);
    // Another type empties the thumbnail.
    PutChecked(Geq(1, 1), 0);
    EXPECT_TRUE(faders().empty());
    EXPECT_EQ(block->GetStoredMode(), 0);
}

// One bracket per GEQ pair; the sample point 20 right and 44 down in each bracket shows text
// colour when linked, unlinked-text colour otherwise, and linking GEQ 3 (param 8 of unit 2)
// changes only the second.
TEST_F(RackScreensTest, LinkingGeq34TurnsOnlyTheSecondBracket)
{
    ShowEffects();
    PressF(1);
    auto brackets = OnScreen<CLCDPaneRackGeqLinkInfo>();
    ASSERT_EQ(brackets.size(), 2u);
    const auto colourAt = [this](CHMIPane& pane) {
        const SRect16 abs = pane.GetAbsRect();
        for (int c : std::initializer_list<int>{kLCDColorText, kLCDColorUnlinkedText}) {
            if (LcdPixelIs(abs.left + 20, abs.top + 44, c)) return c;
        }
        return -1;
    };
    EXPECT_EQ(colourAt(*brackets[0]), kLCDColorUnlinkedText);
    EXPECT_EQ(colourAt(*brackets[1]), kLCDColorUnlinkedText);
    Put(Geq(2, 8), 1);
    Ticks(3);
    EXPECT_EQ(colourAt(*brackets[0]), kLCDColorUnlinkedText);
    EXPECT_EQ(colourAt(*brackets[1]), kLCDColorText);
}

// Insert 2 uses console port 85, and input channel 19 is already patched to it, so ENABLE asks
// first: the value stays 0 until soft key 7, which enables the insert, clears the patch to -1 and
// adds the source button and two dials.
TEST_F(RackScreensTest, EnablingAnInsertWhosePairIsPatchedAsksFirst)
{
    ASSERT_EQ(ExtInsConsolePortIndex(1), 85);
    Put(Ext(1, 2), 0);
    Put(InPatch(19), 85);
    Press(kHostExtFx);
    auto* enable = Bound<CLCDCrsColorBtnXwBFRackExtInsDummy>(Ext(1, 2));
    ASSERT_NE(enable, nullptr);
    EXPECT_TRUE(OnScreen<CLCDCrsBtnSelSrcRackExtIns>().empty());
    Click(*enable);
    auto* message = Popup<CLCDWindowPopupMsg>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText1(), "All assignment to CONSOLE IN/OUT 6 will be cleared.");
    EXPECT_EQ(message->GetText2(), "Do you want to enable it?");
    EXPECT_EQ(Get(Ext(1, 2)), 0);
    EXPECT_EQ(FKeyLabel(7), "ENABLE");
    PressF(7);
    EXPECT_EQ(Popup<CLCDWindowPopupMsg>(), nullptr);
    EXPECT_EQ(Get(Ext(1, 2)), 1);
    EXPECT_EQ(Get(InPatch(19)), -1);
    EXPECT_EQ(OnScreen<CLCDCrsBtnSelSrcRackExtIns>().size(), 1u);
    const auto dials = OnScreen<CLCDCrsDialSPRackExtIns>();
    ASSERT_EQ(dials.size(), 2u);
    (void)GetTargetExtInsServer().Select(3, true);
    Focus(*dials[0]);
    EXPECT_EQ(GetTargetExtInsServer().GetTarget(), 1);
    // Disabling never asks.
    enable = Bound<CLCDCrsColorBtnXwBFRackExtInsDummy>(Ext(1, 2));
    Click(*enable);
    EXPECT_EQ(Popup<CLCDWindowPopupMsg>(), nullptr);
    EXPECT_EQ(Get(Ext(1, 2)), 0);
    EXPECT_TRUE(OnScreen<CLCDCrsBtnSelSrcRackExtIns>().empty());
}

// An insert whose console output is patched (3) asks before enabling, and closing the message
// enables nothing; insert 3, with its output at -1 and no input channel on its port, enables at
// once and becomes the selection.
TEST_F(RackScreensTest, AnAssignedOutputPatchAsksAndAFreePairEnablesAtOnce)
{
    Put(Ext(0, 2), 0);
    Put(Ext(2, 2), 0);
    Put(OutPatch(ConsoleOutPatchIndex(0)), 3);
    Put(OutPatch(ConsoleOutPatchIndex(2)), -1);
    // Any of the 32 input channels patched to insert 3's port is cleared, so no patch remains to
    // ask about.
    for (int ch = 0; ch < 32; ++ch) {
        if (Get(InPatch(ch)) == ExtInsConsolePortIndex(2)) Put(InPatch(ch), -1);
    }
    Press(kHostExtFx);
    Click(*Bound<CLCDCrsColorBtnXwBFRackExtInsDummy>(Ext(0, 2)));
    ASSERT_NE(Popup<CLCDWindowPopupMsg>(), nullptr);
    EXPECT_EQ(Get(Ext(0, 2)), 0);
    EXPECT_TRUE(Popup<CLCDWindowPopupMsg>()->RequestClose());
    Ticks(3);
    EXPECT_EQ(Get(Ext(0, 2)), 0);
    Click(*Bound<CLCDCrsColorBtnXwBFRackExtInsDummy>(Ext(2, 2)));
    EXPECT_EQ(Popup<CLCDWindowPopupMsg>(), nullptr);
    EXPECT_EQ(Get(Ext(2, 2)), 1);
    int told = GetTargetExtInsServer().GetTarget();
    EXPECT_EQ(told, 2);
}

// Taking away the right at 0x1800020C leaves every insert's ENABLE unchanged and shows no
// confirmation.
TEST_F(RackScreensTest, WithoutTheOutputPatchRightNoEnableActs)
{
    PutUser(0x1800020C, 0);
    Press(kHostExtFx);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const std::int32_t before = Get(Ext(n, 2));
        Click(*Bound<CLCDCrsColorBtnXwBFRackExtInsDummy>(Ext(n, 2)));
        EXPECT_EQ(Get(Ext(n, 2)), before);
        EXPECT_EQ(Popup<CLCDWindowPopupMsg>(), nullptr);
    }
}

// EFFECTS and EXTERNAL INSERT each hold their own LED in use only while shown; returning to
// EFFECTS brings the focus back to the cursor with the same id.
TEST_F(RackScreensTest, EachScreenLightsItsLedAndRemembersItsCursor)
{
    ASSERT_NE(GetCurrentLEDManager(), nullptr);
    CHMILEDManager& leds = *GetCurrentLEDManager();
    ShowEffects();
    EXPECT_GT(leds.GetUseCount(rack_screen::kEffectsLed), 0);
    EXPECT_EQ(leds.GetUseCount(rack_screen::kExtInsLed), 0);
    auto* bypass = Bound<CLCDCrsColorBtnXwBFRackFx>(Fx(3, 4, 0));
    ASSERT_NE(bypass, nullptr);
    Focus(*bypass);
    const std::int32_t id = static_cast<CHMICursor*>(bypass)->GetId();
    Press(kHostExtFx);
    EXPECT_EQ(leds.GetUseCount(rack_screen::kEffectsLed), 0);
    EXPECT_GT(leds.GetUseCount(rack_screen::kExtInsLed), 0);
    ShowEffects();
    CHMICrsGroup* group = Screen()->GetCrsGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->GetFocused(), nullptr);
    EXPECT_EQ(group->GetFocused()->GetId(), id);
}

TEST_F(RackScreensTest, RowLabelsAreDrawnInTheLabelColumn)
{
    ShowEffects();
    PressF(0);
    Ticks(3);
    // Row FX 2 at (9, 100) on the screen, the screen at (1, 46) on the LCD:
    // the label " FX2" centred on (34, 36) has pen-34 pixels around that
    // point, and none in the empty corner of the column.
    const int x0 = 1 + 9;
    const int y0 = 46 + 100;
    int inked = 0;
    for (int y = y0 + 30; y < y0 + 50; ++y) {
        for (int x = x0 + 14; x < x0 + 54; ++x) inked += LcdPixelIs(x, y, 34) ? 1 : 0;
    }
    EXPECT_GT(inked, 20);
    // A sample in the column's empty lower-left corner keeps colour 66.
    EXPECT_TRUE(LcdPixelIs(x0 + 4, y0 + 80, 66));
}

TEST_F(RackScreensTest, TheInfoPaneDrawsThePictogramOfTheAlgorithmsCategory)
{
    struct SCase {
        std::int32_t type;
        std::array<bool, 3> inked; // upper box's lower edge, lower box's upper edge, summing node
    };
    // 3 DELAY x2: two boxes; 12 GEQ x1: one small box and a through line; 2: the summing node.
    const SCase cases[] = {{3, {true, true, false}}, {12, {true, false, false}}, {2, {false, false, true}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        // Each type is written as a control would, then the screen is shown again so the pane
        // draws it; pen 10 is sampled at the points named in the case.
        PutChecked(Fx(1, 1), c.type);
        ASSERT_EQ(Get(Fx(1, 1)), c.type);
        ShowEffects();
        PressF(0);
        Ticks(3);
        auto* info = Bound<CLCDCrsRackFxInfo>(Fx(1, 1));
        ASSERT_NE(info, nullptr);
        const SRect16 abs = info->GetAbsRect();
        const auto ink = [&](int x, int y) { return LcdPixelIs(abs.left + x, abs.top + y, 10); };
        EXPECT_EQ(ink(50, 35), c.inked[0]);
        EXPECT_EQ(ink(50, 39), c.inked[1]);
        EXPECT_EQ(ink(25, 36), c.inked[2]);
        EXPECT_TRUE(ink(80, 29)); // the common output side
    }
}

// Peak hold is turned on, every meter is driven to 0x3FF and then to 0, so only held peaks remain;
// PEAK CLEAR must leave none.
TEST_F(RackScreensTest, PeakClearClearsTheHeldPeaksOfEveryMeter)
{
    CLevelMeterManager* meters = GetLevelMeterManager();
    ASSERT_NE(meters, nullptr);
    ASSERT_TRUE(GetSysPrmRW().SetClamped(0x17000006, 1)); // peak hold on
    Press(kHostExtFx);
    const auto held = [meters] {
        int n = 0;
        for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; ++slot) {
            if (CLevelMeter* meter = meters->GetMeter(slot); meter != nullptr && meter->GetPeak() > 0) ++n;
        }
        return n;
    };
    for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; ++slot) {
        if (CLevelMeter* meter = meters->GetMeter(slot); meter != nullptr) meter->SetRawLevel(0x3FF);
    }
    Ticks(5);
    for (std::int32_t slot = 1; slot <= kLevelMeterLastSlot; ++slot) {
        if (CLevelMeter* meter = meters->GetMeter(slot); meter != nullptr) meter->SetRawLevel(0);
    }
    Ticks(5);
    ASSERT_GT(held(), 0);
    EXPECT_EQ(FKeyLabel(5), "PEAK\rCLEAR");
    PressF(5);
    EXPECT_EQ(held(), 0);
}

TEST_F(RackScreensTest, RenamingAUnitRedrawsItsInfoPane)
{
    ShowEffects();
    PressF(0);
    auto* info = Bound<CLCDCrsRackFxInfo>(Fx(0, 1));
    ASSERT_NE(info, nullptr);
    Ticks(3);
    // The name line: the pane's top 20 rows on the LCD, as pen-10 pixels.
    const auto nameInk = [this, info] {
        const SRect16 abs = info->GetAbsRect();
        std::vector<bool> ink;
        for (int y = abs.top; y < abs.top + 20; ++y) {
            for (int x = abs.left; x < abs.right; ++x) ink.push_back(LcdPixelIs(x, y, 10));
        }
        return ink;
    };
    const std::vector<bool> before = nameInk();
    // The 12 name characters are parameter 0, sub 0 to 11: six M and six spaces.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(Fx(0, 0, i), i < 6 ? 'M' : ' '));
    }
    Ticks(3);
    EXPECT_NE(nameInk(), before);
}

// OpenEffectsPage takes a tab and a unit: tab 1 with unit 2 opens GEQ with GEQ 3 selected, tab 0
// with 3 opens FX with FX 4; OpenExtInsPage selects the insert.
TEST_F(RackScreensTest, OtherScreensOpenThePagesWithAUnitSelected)
{
    ASSERT_TRUE(OpenEffectsPage(1, 2));
    Ticks(10);
    EXPECT_EQ(OnScreen<CLCDPanePrmBlkGeqPeq>().size(), 4u);
    EXPECT_EQ(GetTargetGeqServer().GetTarget(), 2);
    ASSERT_TRUE(OpenEffectsPage(0, 3));
    Ticks(10);
    EXPECT_EQ(OnScreen<CLCDCrsRackFxInfo>().size(), 4u);
    EXPECT_EQ(GetTargetFxServer().GetTarget(), 3);
    ASSERT_TRUE(OpenExtInsPage(1));
    Ticks(10);
    EXPECT_EQ(OnScreen<CLCDCrsColorBtnXwBFRackExtInsDummy>().size(), 4u);
    EXPECT_EQ(GetTargetExtInsServer().GetTarget(), 1);
}

// The highlight frame sits 4 pixels outside the pane on every side and is drawn on its outer edge,
// leaving 2 pixels outside the pane uncoloured.
TEST_F(RackScreensTest, TheInfoPaneHighlightStandsFourPixelsClearOfThePane)
{
    ShowEffects();
    PressF(0);
    auto* info = Bound<CLCDCrsRackFxInfo>(Fx(1, 1));
    ASSERT_NE(info, nullptr);
    Focus(*info);
    const SRect16 pane = info->GetAbsRect();
    const SRect16 highlight = static_cast<CLCDCursorFrame&>(*info).GetRect();
    EXPECT_EQ(highlight.left, pane.left - 4);
    EXPECT_EQ(highlight.top, pane.top - 4);
    EXPECT_EQ(highlight.right, pane.right + 4);
    EXPECT_EQ(highlight.bottom, pane.bottom + 4);
    const int middle = (pane.top + pane.bottom) / 2;
    EXPECT_TRUE(LcdPixelIs(highlight.left, middle, CLCDCursorFrame::kHighlightColor));
    EXPECT_FALSE(LcdPixelIs(pane.left - 2, middle, CLCDCursorFrame::kHighlightColor));
}

// Each of the four GEQs of type 12 has a holder at (0, 3) for its unit, whose fader b is bound to
// sub b plus 2 with id b.
TEST_F(RackScreensTest, ThumbnailFadersAreTheBandsOfTheirUnitAndAskItsRight)
{
    for (int n = 0; n < 4; ++n) {
        Put(Geq(n, 1), 12);
        Put(Geq(n, 2, 0), 0);
    }
    ShowEffects();
    PressF(1);
    const auto holders = OnScreen<CLCDPaneRackGeqFader>();
    ASSERT_EQ(holders.size(), 4u);
    std::array<std::vector<CLCDPaneFaderGEqVS*>, 4> faders;
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        CLCDPaneRackGeqFader& holder = *holders[static_cast<std::size_t>(n)];
        EXPECT_EQ(holder.GetUnit(), n);
        EXPECT_EQ(test::PlaceOf(holder).x, 0);
        EXPECT_EQ(test::PlaceOf(holder).y, 3);
        auto& bands = faders[static_cast<std::size_t>(n)];
        Collect(holder, bands);
        ASSERT_EQ(bands.size(), 31u);
        for (int b = 0; b < 31; ++b) {
            auto* control = dynamic_cast<CUICtrlPrmGeq*>(bands[static_cast<std::size_t>(b)]->GetControl());
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->GetWord(), Geq(n, 2, b + 2));
            EXPECT_EQ(control->GetId(), b);
        }
    }
    // Without GEQ 3's right, its fader 4 (sub 6) refuses the reset and keeps 30 with a denial,
    // while GEQ 4's fader 4 resets to 0.
    PutUser(0x18000008 | 2 << 8, 0);
    Put(Geq(2, 2, 6), 30);
    Put(Geq(3, 2, 6), 30);
    (void)faders[2][4]->ResetToDefault();
    Ticks(2);
    EXPECT_EQ(Get(Geq(2, 2, 6)), 30);
    EXPECT_TRUE(DeniedShown());
    EXPECT_TRUE(faders[3][4]->ResetToDefault());
    Ticks(2);
    EXPECT_EQ(Get(Geq(3, 2, 6)), 0);
}

TEST_F(RackScreensTest, ACentreBusChangeRedrawsTheSourceButtons)
{
    // A palette index the buttons do not draw, so leftover scribble shows where a repaint did not
    // reach.
    constexpr int kScribble = 200;
    Put(Fx(0, 5, 0), 55);
    Put(Geq(0, 5), 55);
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        ShowEffects();
        PressF(tab);
        Ticks(3);
        CLCDCrsBtnSelSrc* button = tab == 0 ? static_cast<CLCDCrsBtnSelSrc*>(Bound<CLCDCrsBtnSelSrcRackFx>(Fx(0, 5, 0)))
                                            : Bound<CLCDCrsBtnSelSrcRackGeq>(Geq(0, 5));
        ASSERT_NE(button, nullptr);
        const SRect16 area = button->GetAbsRect();
        const int pixels = area.Width() * area.Height();
        // A repaint asked for: what the button leaves to the background (its
        // rounded corners) keeps the scribble.
        PaintLcd(area, kScribble);
        button->RequestRedraw();
        Ticks(3);
        // Under a tenth of the area stays scribbled after a requested repaint; that count is the
        // button's own uncovered area.
        const int untouched = CountLcd(area, kScribble);
        ASSERT_LT(untouched, pixels / 10);
        PaintLcd(area, kScribble);
        Ticks(3);
        ASSERT_EQ(CountLcd(area, kScribble), pixels); // nothing repaints it unasked
        const bool wasOn = CUICenterBusWatcher::IsCenterBusOn();
        ASSERT_TRUE(GetSysPrmRW().SetClamped(CUICenterBusWatcher::kUseAddress, wasOn ? 0 : 1));
        Ticks(3);
        ASSERT_NE(CUICenterBusWatcher::IsCenterBusOn(), wasOn);
        // Toggling the centre-bus use must repaint the buttons exactly as a requested redraw does,
        // leaving the same scribble count.
        EXPECT_EQ(CountLcd(area, kScribble), untouched);
    }
}

TEST_F(RackScreensTest, MeterScalesStandBesideTheMetersAndTheFramesAreLcdFrameDrawings)
{
    // Colour 67 is the content background; a scale is 37 rows tall.
    constexpr int kContentBack = 67;
    constexpr int kScaleRows = 37;
    // The scale right of a meter pane: level with its bar, one pixel clear of it.
    const auto scaleDrawn = [this](CHMIPane& meter) {
        const SRect16 abs = meter.GetAbsRect();
        const int left = abs.left + meter.Width() + 1;
        int drawn = 0;
        for (int y = 0; y < kScaleRows; ++y) {
            for (int x = 0; x < 3; ++x) {
                drawn += LcdPixelIs(left + x, abs.top + 10 + y, kContentBack) ? 0 : 1;
            }
        }
        return drawn == 3 * kScaleRows && LcdPixelIs(left - 1, abs.top + 10, kContentBack);
    };
    // Every meter of the kind on the screen has its scale.
    const auto scalesOf = [&](auto kind, std::size_t count) {
        const auto meters = OnScreen<typename decltype(kind)::type>();
        EXPECT_EQ(meters.size(), count);
        for (CHMIPane* meter : meters) {
            EXPECT_TRUE(scaleDrawn(*meter));
        }
    };
    ShowEffects();
    PressF(0);
    Ticks(3);
    scalesOf(std::type_identity<CLCDPaneLvMeterVSF_R>{}, 8);
    const SLCDFrameDrawDesc& drawing = LCDFrameDrawDesc(kLCDFrameBlueS1);
    // The screen's area starts at (1, 46) on the LCD.
    EXPECT_TRUE(LcdPixelIs(1 + 7, 46 + 190, drawing.left));
    EXPECT_TRUE(LcdPixelIs(1 + 8, 46 + 190, 0));
    for (CLCDCrsRackFxInfo* info : OnScreen<CLCDCrsRackFxInfo>()) {
        const SRect16 abs = info->GetAbsRect();
        EXPECT_TRUE(LcdPixelIs(abs.left - 2, (abs.top + abs.bottom) / 2, drawing.left));
        EXPECT_TRUE(LcdPixelIs(abs.left - 1, (abs.top + abs.bottom) / 2, 0));
    }
    PressF(1);
    Ticks(3);
    scalesOf(std::type_identity<CLCDPaneLvMeterVSF>{}, 8);
    // The link column: a colour-0 line left of both boxes, each box filled whole.
    for (int y : {10, 190, 371}) {
        EXPECT_TRUE(LcdPixelIs(1 + 622, 46 + y, 0));
    }
    for (int y : {12, 188, 194, 230, 240, 369}) {
        EXPECT_TRUE(LcdPixelIs(1 + 650, 46 + y, kContentBack)) << y;
    }
    // Enabling insert 3 gives the insert screen its two meters.
    Put(Ext(2, 2), 1);
    Press(kHostExtFx);
    Ticks(3);
    scalesOf(std::type_identity<CLCDPaneLvMeterVSF>{}, 2);
}

// Port namers that record each port asked for; the send namer names it SENT and returns true, the
// return namer gives no name and returns false.
std::vector<int> g_sendPorts;
std::vector<int> g_returnPorts;
bool NameSendPort(int port, std::string& text)
{
    g_sendPorts.push_back(port);
    text = "SENT";
    return true;
}
bool NameReturnPort(int port, std::string& /*text*/)
{
    g_returnPorts.push_back(port);
    return false;
}

TEST_F(RackScreensTest, PortPanesAskTheNamersForTheInsertsOwnPorts)
{
    // The return namer is passed first and the send namer second.
    SetRackPortNamers(&NameReturnPort, &NameSendPort);
    for (int n = 0; n < 4; ++n) {
        Put(Ext(n, 2), 0);
    }
    // Only insert 2 is enabled, so one send pane and one return pane show.
    PutChecked(Ext(1, 2), 1);
    ASSERT_EQ(Get(Ext(1, 2)), 1);
    // Ports apart, so that a pane asking for the other side shows.
    Put(Ext(1, 1), 70);
    Put(Ext(1, 0), 71);
    g_sendPorts.clear();
    g_returnPorts.clear();
    Press(kHostExtFx);
    Ticks(3);
    // The namers are cleared once the screen has drawn, before the checks.
    SetRackPortNamers(nullptr, nullptr);
    ASSERT_FALSE(g_sendPorts.empty());
    ASSERT_FALSE(g_returnPorts.empty());
    for (int port : g_sendPorts) EXPECT_EQ(port, 70);
    for (int port : g_returnPorts) EXPECT_EQ(port, 71);
    // The SEND name is drawn under its label, the nameless RETURN shows none.
    const auto penPixels = [this](CHMIPane& pane) {
        const SRect16 abs = pane.GetAbsRect();
        int count = 0;
        for (int y = abs.top - 16; y < abs.top - 2; ++y) {
            for (int x = abs.left + 30; x < abs.left + 90; ++x) count += LcdPixelIs(x, y, 34) ? 1 : 0;
        }
        return count;
    };
    const auto sends = OnScreen<CLCDPaneRackExtInsSendInfo>();
    const auto returns = OnScreen<CLCDPaneRackExtInsRtnInfo>();
    ASSERT_EQ(sends.size(), 1u);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_GT(penPixels(*sends[0]), 0);
    EXPECT_EQ(penPixels(*returns[0]), 0);
}

} // namespace
