// The EQUALIZER popup as a person reaches it: the console side of the
// application started, a SEL key and the panel's EQ key pressed through the
// bridge, drags with the LCD mouse and the soft keys pressed.

#include "console/screens/eq/EqPopup.h"

#include "app/bridge/EmuBridge.h"
#include "app/CEmuConsoleSystem.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/CPrmRW.h"
#include "console/screens/eq/EqPopupGraphs.h"
#include "console/surface/CEqEditWidgets.h"
#include "console/surface/CUILEDManager.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUISelectedEqBand.h"
#include "tests/app/EmuSystemTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the EQUALIZER popup end to end on a started emulated console. Host key codes enter as
// presses, LCD mouse events land on pane rectangles, and ticks let the console redraw and write
// parameters. The fixture finds the popup by walking the LCD window group from the front and
// collects panes of a given type beneath it. Tests read back parameters, layout, LCD pixels, LED
// use counts and function-key state. Each test first opens the page with OpenOnCh1, or with a
// Select and then the EQ key, because the popup and its panes exist only after that.
constexpr std::int32_t kHostSelCh1 = 0x0900;
constexpr std::int32_t kHostEq = 0x0D02;
constexpr std::int32_t kHostF6 = 0x0305;
constexpr std::int32_t kHostF8 = 0x0307;
constexpr prm::Address kEqGroupRight = 0x18000005 + 6 * 256;

// Resolves a parameter address for one channel of a kind and index. The tests pass the band as sub
// for per-band parameters 57, 58 and 59.
prm::Address ChPrm(int kind, int index, int param, int sub = 0) { return CTargetCh(kind, index).PrmAddress(param, sub); }

class EqPopupTest : public test::EmuStartedFixture {
protected:
    // The order matters: the SEL key first makes CH 1 the selected channel, so the EQ key then
    // opens the page for that channel's kind.
    void OpenOnCh1()
    {
        Press(kHostSelCh1);
        Press(kHostEq);
    }
    // Returns the first EQ popup met from the front window backwards, or null when none is open;
    // the tests treat null as closed.
    [[nodiscard]] CLCDWinPopupEQ* Popup()
    {
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            if (auto* popup = dynamic_cast<CLCDWinPopupEQ*>(w); popup != nullptr) return popup;
        }
        return nullptr;
    }
    // Gives an empty string when the popup is closed or has no title, so the comparison never
    // reads through a null pointer.
    [[nodiscard]] std::string Title()
    {
        CLCDWinPopupEQ* popup = Popup();
        return popup != nullptr && popup->GetTitle() != nullptr ? popup->GetTitle() : "";
    }
    // Collects every pane of type T under root, or under the open popup when root is null. When
    // neither exists it returns an empty vector, so size assertions fail instead of crashing.
    template <class T>
    std::vector<T*> Find(CHMIPane* root = nullptr)
    {
        std::vector<T*> found;
        CHMIPane* from = root != nullptr ? root : Popup();
        if (from != nullptr) test::CollectPanes(*from, found);
        return found;
    }
    // Null unless exactly one graph is found, so a page with no graph or with two fails the
    // ASSERT_NE that follows.
    [[nodiscard]] CChEditPaneEQGraph* Graph()
    {
        auto graphs = Find<CChEditPaneEQGraph>();
        return graphs.size() == 1 ? graphs[0] : nullptr;
    }
    // A press on a point of the graph, a move to another, the release.
    void Drag(CHMIPane& pane, SPoint16 from, SPoint16 to)
    {
        // Pane-relative points become LCD coordinates by adding the pane's absolute top-left; a
        // pane at absolute left 140 and a point at x 10 press at 150.
        const SRect16 abs = pane.GetAbsRect();
        EmuLcdMouseDown(abs.left + from.x, abs.top + from.y);
        EmuLcdMouseMove(abs.left + to.x, abs.top + to.y);
        EmuLcdMouseUp(abs.left + to.x, abs.top + to.y);
        // Two ticks let the console handle the queued mouse events and write parameters before the
        // test reads them.
        Ticks(2);
    }
    [[nodiscard]] bool LcdPixelIs(int x, int y, int index)
    {
        SColorARGB c;
        // Copies the pixel's bytes out instead of casting the device pointer, then compares them
        // with the palette colour for the index.
        std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, y), sizeof c);
        return c == LCDIndexColor(index);
    }
    // LED 15 reads 1 while the popup is open and 0 once it closes.
    [[nodiscard]] int Leds(int led) { return system->GetLEDManager().GetUseCount(led); }
};

TEST_F(EqPopupTest, TheEqKeyOpensThePageOfTheSelectedChannelsKind)
{
    Select(CTargetCh::kDca, 0);
    // With a DCA selected, the EQ key handler reports the key as unhandled, so pressing EQ opens
    // no popup and leaves LED 15 unused.
    ASSERT_NE(CEqPopupScreens::Get(), nullptr);
    EXPECT_FALSE(CEqPopupScreens::Get()->GetKey().OnKeyDown(386)); // not handled
    Press(kHostEq);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Leds(15), 0);

    OpenOnCh1();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(system->GetSelectedCh().GetKind(), CTargetCh::kCh);
    EXPECT_EQ(system->GetSelectedCh().GetIndex(), 0);
    EXPECT_EQ(Title(), "4-BAND EQ");
    EXPECT_EQ(Leds(15), 1);
    EXPECT_EQ(Find<CChEditPaneEqBandHolder>().size(), 4u);

    // The SEL key of strip 3 moves the popup to CH 3: the page stays, its controls follow.
    const auto holders = Find<CChEditPaneEqBandHolder>();
    Press(kHostSelCh1 + 2);
    EXPECT_EQ(system->GetSelectedCh().GetIndex(), 2);
    ASSERT_NE(Popup(), nullptr);
    // Equal holder pointers show the page was rebound in place, not rebuilt.
    EXPECT_EQ(Find<CChEditPaneEqBandHolder>(), holders);
    auto dials = Find<CLCDCrsDialSG>(holders[0]);
    ASSERT_EQ(dials.size(), 1u);
    auto* freq = dynamic_cast<CHMICtrlPrm*>(dials[0]->GetControl());
    ASSERT_NE(freq, nullptr);
    // Band 0's frequency dial now addresses parameter 59 of index 2, the third channel.
    EXPECT_EQ(freq->GetOfstAddr().GetAddress(), ChPrm(CTargetCh::kCh, 2, 59, 0));

    // LIBRARY opens nothing while the libraries have no popups.
    Press(0x0303);
    EXPECT_NE(Popup(), nullptr);
    // The EQ popup is still the frontmost window, so no library window was pushed in front of it.
    EXPECT_EQ(system->GetToolkit().lcdGroup.GetFront(), Popup());

    Select(CTargetCh::kAux, 0);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Title(), "8-BAND EQ");
    const auto columns = Find<CChEditPaneEqBandHolder8>();
    ASSERT_EQ(columns.size(), 8u);
    for (std::size_t n = 0; n < columns.size(); ++n) {
        SCOPED_TRACE(n);
        // The columns step by 82 from 43: band 0 at 43, band 1 at 125, band 7 at 617.
        EXPECT_EQ(columns[n]->GetRect().left, 43 + 82 * static_cast<int>(n));
        EXPECT_EQ(columns[n]->GetEqBand(), static_cast<int>(n));
    }
    // AUX to MTX keeps the page and rebinds it.
    Select(CTargetCh::kMtx, 0);
    // The same first column pointer shows MTX reuses the AUX page.
    EXPECT_EQ(Find<CChEditPaneEqBandHolder8>().front(), columns.front());

    Select(CTargetCh::kDca, 0);
    // Selecting a DCA closes the popup and releases the EQ LED.
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Leds(15), 0);
}

TEST_F(EqPopupTest, TheFourBandPageHasItsGraphColumnsAndColours)
{
    OpenOnCh1();
    CChEditPaneEQGraph* graph = Graph();
    ASSERT_NE(graph, nullptr);
    // The graph's rect is relative to its parent, whose own corner is at 133, 7.
    EXPECT_EQ(graph->GetRect(), (SRect16{7, 6, 458, 127}));
    ASSERT_NE(graph->GetParent(), nullptr);
    EXPECT_EQ(graph->GetParent()->GetRect().left, 133);
    EXPECT_EQ(graph->GetParent()->GetRect().top, 7);
    const auto columns = Find<CChEditPaneEqBandHolder>();
    ASSERT_EQ(columns.size(), 4u);
    // Columns start 119 apart, and each is 118 wide (right edge at left plus 118) and spans rows
    // 140 to 311.
    const int lefts[] = {2, 121, 240, 359};
    for (std::size_t n = 0; n < columns.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(columns[n]->GetRect(), (SRect16{static_cast<std::int16_t>(lefts[n]), 140,
                                                  static_cast<std::int16_t>(lefts[n] + 118), 311}));
    }
    // Ten ticks let the page draw before pixels are read.
    Ticks(10);
    const SRect16 lo = columns[0]->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(lo.left + 60, lo.top + 1, 71));     // the header
    EXPECT_TRUE(LcdPixelIs(lo.left + 12, lo.top + 3, 0));      // the marker's square
    bool marked = false;
    // Passes if any pixel of the 7 by 7 block at x 14 to 20 and y 5 to 11 of the LO column shows
    // palette index 56.
    for (int y = 5; y < 12; ++y)
        for (int x = 14; x < 21; ++x) marked = marked || LcdPixelIs(lo.left + x, lo.top + y, 56);
    EXPECT_TRUE(marked); // the LO marker in its colour
}

TEST_F(EqPopupTest, TheGridsStandAtTheirFrequenciesAndLevels)
{
    OpenOnCh1();
    CChEditPaneEQGraph* graph = Graph();
    ASSERT_NE(graph, nullptr);
    const std::vector<int> four(graph->GetGridColumns().begin(), graph->GetGridColumns().end());
    EXPECT_EQ(four, (std::vector<int>{60, 105, 150, 210, 255, 300, 360, 405}));
    // Half height 60 puts 0 dB on row 60 and scales 20 dB to 60 pixels, 3 pixels a dB; +15 dB sits
    // on row 60 minus 45, i.e. 15.
    EXPECT_EQ(graph->GetHalfHeight(), 60);

    Select(CTargetCh::kAux, 0);
    auto graphs = Find<CChEditPaneEQGraph8>();
    ASSERT_EQ(graphs.size(), 1u);
    const auto columns = graphs[0]->GetGridColumns();
    // Element 0 is left out; the remaining ten run from 0 to 450.
    EXPECT_EQ(std::vector<int>(columns.begin() + 1, columns.end()),
              (std::vector<int>{0, 59, 105, 150, 210, 255, 300, 360, 405, 450}));
    EXPECT_TRUE(graphs[0]->IsShowMarkers());
}

TEST_F(EqPopupTest, DraggingTheLoHandleWritesClampedGainAndFrequency)
{
    OpenOnCh1();
    Ticks(5);
    CChEditPaneEQGraph* graph = Graph();
    ASSERT_NE(graph, nullptr);
    const prm::Address gain = ChPrm(CTargetCh::kCh, 0, 58, 0);
    const prm::Address freq = ChPrm(CTargetCh::kCh, 0, 59, 0);
    // Recomputed after each drag because the LO handle moves with the gain just written.
    const auto centre = [graph] {
        const SRect16 r = graph->GetHandle(0);
        return SPoint16{static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2)};
    };
    // The top row asks +20 dB, the bottom one -20 dB: both are clamped.
    SPoint16 at = centre();
    // Row 0 is 60 pixels above 0 dB and asks +20 dB, but the gain stops at 150, the +15 dB the
    // next check finds at row 15.
    Drag(*graph, at, {at.x, 0});
    EXPECT_EQ(Get(gain), 150);
    at = centre();
    EXPECT_EQ(at.y, 15); // +15 dB on the +/-20 dB scale
    // Row 120 is 60 below the 0 dB row and asks -20 dB; the gain is clamped to -150.
    Drag(*graph, at, {at.x, 120});
    EXPECT_EQ(Get(gain), -150);
    // The right edge (column w, just above 20 kHz) writes 20 kHz.
    at = centre();
    // x 500 lies past the graph's 451-pixel width, yet the written frequency is held at 20000.
    Drag(*graph, at, {500, at.y});
    EXPECT_EQ(Get(freq), 20000);
}

TEST_F(EqPopupTest, APressAwayFromEveryHandleOrALockWritesNothing)
{
    OpenOnCh1();
    Ticks(5);
    CChEditPaneEQGraph* graph = Graph();
    ASSERT_NE(graph, nullptr);
    const prm::Address gain = ChPrm(CTargetCh::kCh, 0, 58, 0);
    const SRect16 lo = graph->GetHandle(0);
    // 11 pixels outside the handle (left of it): no handle is nearer.
    graph->OnPress({static_cast<std::int16_t>(lo.left - 11), static_cast<std::int16_t>((lo.top + lo.bottom) / 2)});
    EXPECT_EQ(graph->GetDragBand(), -1);
    graph->OnPress({static_cast<std::int16_t>(lo.left - 10), static_cast<std::int16_t>((lo.top + lo.bottom) / 2)});
    EXPECT_EQ(graph->GetDragBand(), 0);
    // Ends the drag so the following Drag starts with no band held.
    graph->OnRelease();

    // Writing 0 at kEqGroupRight applies the EQ lock; a full drag to row 0 then leaves the gain at
    // 0.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kEqGroupRight, 0));
    const SPoint16 centre{static_cast<std::int16_t>((lo.left + lo.right) / 2),
                          static_cast<std::int16_t>((lo.top + lo.bottom) / 2)};
    Drag(*graph, centre, {centre.x, 0});
    EXPECT_EQ(Get(gain), 0);
}

TEST_F(EqPopupTest, FlatAsksAndZeroesOnlyTheGains)
{
    Select(CTargetCh::kAux, 0);
    // Gains 30 to 37 and band 3's frequency of 700 are written before opening, so the check can
    // tell zeroed gains from an untouched frequency.
    for (int band = 0; band < 8; ++band) Put(ChPrm(CTargetCh::kAux, 0, 58, band), 30 + band);
    Put(ChPrm(CTargetCh::kAux, 0, 59, 3), 700);
    Press(kHostEq);
    ASSERT_NE(Popup(), nullptr);
    // F6 asks for confirmation in a message window; F8 then presses that window's FLAT button.
    Press(kHostF6);
    auto* message = dynamic_cast<CLCDWindowPopupMsg*>(system->GetToolkit().lcdGroup.GetFront());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText1(), "Are you sure you want to make EQ flat?");
    EXPECT_EQ(message->GetButtonLabel(), "FLAT");
    Press(kHostF8);
    for (int band = 0; band < 8; ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(Get(ChPrm(CTargetCh::kAux, 0, 58, band)), 0);
    }
    EXPECT_EQ(Get(ChPrm(CTargetCh::kAux, 0, 59, 3)), 700);
    // Making the EQ flat leaves the popup open.
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(EqPopupTest, FlatUnderTheEqLockOpensNoMessage)
{
    OpenOnCh1();
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kEqGroupRight, 0));
    Press(kHostF6);
    // Under the lock F6 puts no confirmation message at the front.
    EXPECT_EQ(dynamic_cast<CLCDWindowPopupMsg*>(system->GetToolkit().lcdGroup.GetFront()), nullptr);
}

TEST_F(EqPopupTest, TheShelvingButtonSwitchesTheQRow)
{
    // Band 0's type parameter at 1 lights the shelving button and hides the Q dial; one tap writes
    // 0 and brings the SB dial back.
    Put(ChPrm(CTargetCh::kCh, 0, 57, 0), 1);
    OpenOnCh1();
    auto columns = Find<CChEditPaneEqBandHolder>();
    ASSERT_EQ(columns.size(), 4u);
    auto buttons = Find<CEqEditCrsBtnEqSlvL>(columns[0]);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetValueIndex(), 1); // lit
    EXPECT_TRUE(Find<CLCDCrsDialSB>(columns[0]).empty());
    const SRect16 r = buttons[0]->GetAbsRect();
    EmuLcdMouseDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EmuLcdMouseUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Ticks(3);
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 0, 57, 0)), 0);
    EXPECT_EQ(Find<CLCDCrsDialSB>(columns[0]).size(), 1u);
}

TEST_F(EqPopupTest, TheFirstBandOfTheEightBandPageStepsItsTypes)
{
    Select(CTargetCh::kAux, 0);
    Press(kHostEq);
    auto columns = Find<CChEditPaneEqBandHolder8>();
    ASSERT_EQ(columns.size(), 8u);
    auto selectors = Find<CEqEditCrsValueBoxSqr>(columns[0]);
    ASSERT_EQ(selectors.size(), 1u);
    const prm::Address type = ChPrm(CTargetCh::kAux, 0, 57, 0);
    const char* texts[] = {"LSV", "PEAK", "HPF"};
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        char text[16] = {};
        selectors[0]->FormatValue(selectors[0]->GetShownValue(), text);
        EXPECT_STREQ(text, texts[step]);
        if (step < 2) {
            // Each step advances band 0's type: LSV, then PEAK, then HPF, which ends as parameter
            // 57 equal to 4.
            static_cast<CHMICtrlHolder&>(*selectors[0]).StepValue(1, 0);
            Ticks(3);
        }
    }
    EXPECT_EQ(Get(type), 4);
    // As HPF, column 0 swaps its SSR dial for an SSB dial, while column 1 keeps its SSR.
    EXPECT_TRUE(Find<CLCDCrsDialSSR>(columns[0]).empty());
    EXPECT_EQ(Find<CLCDCrsDialSSB>(columns[0]).size(), 1u);
    EXPECT_EQ(Find<CLCDCrsDialSSR>(columns[1]).size(), 1u);
}

TEST_F(EqPopupTest, ALinkedPairShowsTwoMetersEachSide)
{
    OpenOnCh1();
    EXPECT_EQ(Find<CLCDPaneLvMeterVMF_L>().size(), 0u);
    // Parameter 3 at 1 links the pair; after three ticks each side has an input and an output
    // meter on slots 74 to 77.
    Put(ChPrm(CTargetCh::kCh, 0, 3), 1);
    Ticks(3);
    const auto left = Find<CLCDPaneLvMeterVMF_L>();
    const auto right = Find<CLCDPaneLvMeterVMF_R>();
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(left[0]->GetListener().GetSlot(), 74);
    EXPECT_EQ(right[0]->GetListener().GetSlot(), 75);
    EXPECT_EQ(left[1]->GetListener().GetSlot(), 76);
    EXPECT_EQ(right[1]->GetListener().GetSlot(), 77);
}

TEST_F(EqPopupTest, HpfOnIsOfferedOnlyForInputChannelsAndCloseCloses)
{
    OpenOnCh1();
    CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
    // Rebuilding before reading the buffer makes the first key reflect the current channel.
    keys.Rebuild();
    CHMIFKeyCmdr* hpf = keys.GetBuffer(0).At(0);
    ASSERT_NE(hpf, nullptr);
    EXPECT_EQ(hpf->GetLabel(), "HPF ON");
    EXPECT_TRUE(hpf->IsAvailable());
    Press(0x0300); // F1
    // F1 sets parameter 11 to 1, and F2 below sets parameter 54 to 1.
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 0, 11)), 1);
    Press(0x0301); // F2
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 0, 54)), 1);
    Select(CTargetCh::kMtx, 0);
    keys.Rebuild();
    hpf = keys.GetBuffer(0).At(0);
    ASSERT_NE(hpf, nullptr);
    // On an MTX the HPF ON key stays in place but is not available; F8 then closes the popup.
    EXPECT_FALSE(hpf->IsAvailable());
    Press(kHostF8);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(EqPopupTest, TheBandKeysSelectTheBandTheColumnsFollow)
{
    OpenOnCh1();
    const auto columns = Find<CChEditPaneEqBandHolder>();
    ASSERT_EQ(columns.size(), 4u);
    for (int band = 0; band < 4; ++band) {
        SCOPED_TRACE(band);
        // After each BAND key only the matching column reports kThisBand, and every other one
        // kOtherBand.
        Press(0x1106 + band); // BAND 1-4 of the extra keys
        EXPECT_EQ(EqBandHandler4().GetBand(), band);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(columns[static_cast<std::size_t>(n)]->GetSelBandState(),
                      n == band ? CUISelEqBandListener::kThisBand : CUISelEqBandListener::kOtherBand);
        }
    }
}

TEST_F(EqPopupTest, TheInputMeterMovesWithItsSlotsLevel)
{
    OpenOnCh1();
    auto meters = Find<CLCDPaneLvMeterVMF>();
    ASSERT_EQ(meters.size(), 2u); // input and output, mono
    EXPECT_EQ(meters[0]->GetListener().GetSlot(), 74);
    EXPECT_EQ(meters[1]->GetListener().GetSlot(), 76);
    // Both mono meters start with the same drawn row count, so before serves as the baseline for
    // the input and the output.
    const int before = meters[0]->GetDrawnRows();
    EmuMeterData((74 << 8) | 0x7F); // slot 74, a raw level of 0x27F
    // After ten ticks only the slot 74 meter grows; the output on slot 76 stays at the baseline.
    Ticks(10);
    EXPECT_GT(meters[0]->GetDrawnRows(), before);
    EXPECT_EQ(meters[1]->GetDrawnRows(), before);
}

} // namespace
