// The AUX / MTX SENDS popups as a person reaches them: the console side of
// the application started, a SEL key, the send-bus keys and the panel's
// SENDS key pressed through the bridge, the soft keys pressed; ALL CH SEND
// POINTS from its soft key and COPY MTX MIX through its opener.

#include "console/screens/sends/SendsPopups.h"

#include "app/bridge/EmuBridge.h"
#include "app/CEmuConsoleSystem.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneValueBar.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmRW.h"
#include "console/params/UserRights.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUISelectedCh.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the AUX / MTX SENDS popups through bridge keys and soft keys, then checks their layout,
// bindings and writes. The panel path is a channel's SEL, SENDS ON FADER, a bus key, then SENDS,
// which opens the AUX or MTX page focused on the selected bus's row. Layout is read from pane
// rectangles and LCD pixels, bindings from the address behind each control, and actions from
// parameter values. ALL CH SEND POINTS and COPY MTX MIX keep their choices in shared state: the
// send-point choices return to -1 once applied, and the COPY MTX MIX opener clears its destination
// bits.
constexpr std::int32_t kHostSelCh1 = 0x0900;
constexpr std::int32_t kHostSends = 0x0D03;
constexpr std::int32_t kHostOnFader = 0x1105;
constexpr std::int32_t kHostAux1 = 0x0E00;
constexpr std::int32_t kHostF1 = 0x0300;

using test::ChPrm;

class SendsPopupTest : public test::EmuScreenFixture {
protected:
    SendsPopupTest() : EmuScreenFixture(5) {}

    // Soft keys count from 1 here, so PressF(8) sends 0x0307, the key that closes or confirms in
    // these tests.
    void PressF(int n) { Press(kHostF1 + n - 1); }
    // Writes 0 to the right with the sub index merged in by WithSub; the clamped write must
    // succeed.
    void Deny(prm::Address right, int sub) { ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::WithSub(right, sub), 0)); }
    // SEL of strip n (CH n), SENDS ON FADER on, the bus key, SENDS.
    void OpenFromPanel(int ch, std::int32_t busKey)
    {
        // CH n is strip n - 1, so OpenFromPanel(5, ...) selects channel index 4.
        Press(kHostSelCh1 + ch - 1);
        Press(kHostOnFader);
        Press(busKey);
        Press(kHostSends);
    }
    template <class T = CHMIWindow>
    [[nodiscard]] T* Window()
    {
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            if (auto* found = dynamic_cast<T*>(w); found != nullptr) return found;
        }
        return nullptr;
    }
    [[nodiscard]] CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    [[nodiscard]] std::string Title(CHMIWindow* w)
    {
        return w != nullptr && w->GetTitle() != nullptr ? w->GetTitle() : "";
    }
    template <class T>
    std::vector<T*> Find(CHMIPane* root)
    {
        return test::PanesOf<T>(root);
    }
    // The row of the focused cursor of a sends page.
    [[nodiscard]] int FocusedRow(CLCDWinPopupBusSends* w)
    {
        CHMICursor* focused = w != nullptr ? w->GetFocused() : nullptr;
        // Returns -1 when the page is null or nothing is focused.
        return focused != nullptr ? w->CursorRow(*focused) : -1;
    }
    [[nodiscard]] CHMIControl* ControlOf(CHMIPane* pane)
    {
        auto* holder = dynamic_cast<CHMICtrlHolder*>(pane);
        return holder != nullptr ? holder->GetControl() : nullptr;
    }
    // Returns the parameter address of the pane's control, or kNoAddress when the pane has no
    // control or its control is not a parameter control.
    [[nodiscard]] prm::Address BoundAddress(CHMIPane* pane)
    {
        auto* control = dynamic_cast<CHMICtrlPrm*>(ControlOf(pane));
        return control != nullptr ? control->GetOfstAddr().GetAddress() : prm::kNoAddress;
    }
};

TEST_F(SendsPopupTest, TheSendsKeyOpensTheAuxPageOnTheRowOfTheSelectedAux)
{
    // The AUX 3 key (base + 2) makes bus index 2 the selected AUX, and the page opens on row 2.
    OpenFromPanel(5, kHostAux1 + 2);
    EXPECT_EQ(system->GetSelectedCh().GetIndex(), 4);
    ASSERT_EQ(system->GetSelectedAux().GetBus().GetIndex(), 2);
    auto* page = Window<CLCDWinPopupAuxSends>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Title(page), "AUX / MTX SENDS");
    const auto holders = Find<CChDetailPaneAuxSendHolder>(page);
    // There are four holders, one per AUX pair, stacked 82 pixels apart with buses 0, 2, 4 and 6.
    ASSERT_EQ(holders.size(), 4u);
    for (std::size_t i = 0; i < holders.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(holders[i]->GetRect().top, 82 * static_cast<int>(i));
        EXPECT_EQ(holders[i]->GetBus(), 2 * static_cast<int>(i));
    }
    // The remembered cursor rectangle, the focus and the edit target all point at AUX 3, the first
    // bar of the second holder.
    EXPECT_EQ(AuxSendsCursorMemory().rect.left, 170);
    EXPECT_EQ(AuxSendsCursorMemory().rect.top, 132);
    EXPECT_EQ(FocusedRow(page), 2);
    const auto aux3 = Find<CLCDCrsVBarSendHM>(holders[1]);
    ASSERT_EQ(aux3.size(), 2u);
    EXPECT_EQ(page->GetFocused(), static_cast<CHMICursor*>(aux3[0]));
    EXPECT_EQ(AuxEditTarget()->GetIndex(), 2);

    Ticks(10);
    const SRect16 client = page->GetAbsRect();
    const int top = client.top + page->GetLocalRect().top;
    const int left = client.left + page->GetLocalRect().left;
    // The dividers sit at y 81, 163 and 245, one row above the second to fourth holder tops (82,
    // 164, 246), measured from the page's local area.
    for (const int y : {81, 163, 245}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(LcdPixelIs(left + 300, top + y, 0));
    }
    // The eight bus labels appear in bus order, each with palette colour 66 near its lower-left
    // corner.
    const auto labels = Find<CChDetailPaneAuxSendsBG>(page);
    ASSERT_EQ(labels.size(), 8u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[i]->GetBus(), static_cast<int>(i));
        const SRect16 r = labels[i]->GetAbsRect();
        EXPECT_TRUE(LcdPixelIs(r.left + 2, r.bottom - 2, 66));
    }

    // F2 replaces the AUX page with the MTX page under the same title, and F1 swaps back.
    PressF(2);
    auto* mtx = Window<CLCDWinPopupMtxSends>();
    ASSERT_NE(mtx, nullptr);
    EXPECT_EQ(Window<CLCDWinPopupAuxSends>(), nullptr);
    EXPECT_EQ(Title(mtx), "AUX / MTX SENDS");
    EXPECT_EQ(Find<CChDetailPaneMtxSendHolder>(mtx).size(), 2u);
    PressF(1);
    ASSERT_NE(Window<CLCDWinPopupAuxSends>(), nullptr);

    // F6 opens ALL CH SEND POINTS with four AUX pair holders and two MTX pair holders.
    PressF(6);
    EXPECT_EQ(Title(Front()), "ALL CH SEND POINTS");
    EXPECT_EQ(Find<CSendPointPaneAuxSendHolder>(Front()).size(), 4u);
    EXPECT_EQ(Find<CSendPointPaneMtxSendHolder>(Front()).size(), 2u);
}

TEST_F(SendsPopupTest, LinkButtonsAre35SquareWithTheirTwoLabelsInPlace)
{
    Put(AuxPairLinkAddress(0), 1); // AUX 1-2 linked: a PAN LINK shows
    Put(AuxPairLinkAddress(2), 0);
    OpenFromPanel(5, kHostAux1);
    auto* page = Window<CLCDWinPopupAuxSends>();
    ASSERT_NE(page, nullptr);
    Ticks(10);
    std::vector<CChDetailCrsBtnLinkFace*> buttons;
    // The four AUX LINK buttons come first and the single PAN LINK last, so the loop below checks
    // all but the last against "AUX".
    for (auto* b : Find<CChDetailCrsBtnAuxLink>(page)) buttons.push_back(b);
    const auto panLinks = Find<CChDetailCrsBtnPanLink>(page);
    ASSERT_EQ(panLinks.size(), 1u);
    buttons.push_back(panLinks[0]);
    ASSERT_EQ(buttons.size(), 5u);
    // The first label from (5, 6), "LINK" from (4, 19): text in both bands
    // and nothing of it left of those places or above the first.
    const auto check = [this](CChDetailCrsBtnLinkFace& button, const char* first) {
        SCOPED_TRACE(first);
        EXPECT_STREQ(button.GetTitle(), first);
        EXPECT_EQ(button.Width(), 35);
        EXPECT_EQ(button.Height(), 35);
        const SRect16 r = button.GetAbsRect();
        // Text pixels are counted in the pen colour for the button's state: 72 when on, 15 when
        // off.
        const int pen = button.IsOn() ? 72 : 15;
        const auto textIn = [&](int left, int top, int right, int bottom) {
            int n = 0;
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) n += LcdPixelIs(r.left + x, r.top + y, pen) ? 1 : 0;
            }
            return n;
        };
        // Each label band needs more than 10 text pixels. The margins left of x 5 and x 4, and the
        // rows above y 6, must hold none.
        EXPECT_GT(textIn(5, 6, 35, 19), 10);
        EXPECT_GT(textIn(4, 19, 35, 33), 10);
        EXPECT_EQ(textIn(3, 3, 5, 19), 0);
        EXPECT_EQ(textIn(3, 3, 35, 6), 0);
        EXPECT_EQ(textIn(3, 19, 4, 33), 0);
    };
    for (std::size_t i = 0; i + 1 < buttons.size(); ++i) check(*buttons[i], "AUX");
    check(*buttons.back(), "PAN");

    PressF(2);
    auto* mtx = Window<CLCDWinPopupMtxSends>();
    ASSERT_NE(mtx, nullptr);
    Ticks(10);
    // The MTX page's two MTX LINK buttons must have the same face.
    const auto mtxLinks = Find<CChDetailCrsBtnMtxLink>(mtx);
    ASSERT_EQ(mtxLinks.size(), 2u);
    for (auto* b : mtxLinks) check(*b, "MTX");
}

TEST_F(SendsPopupTest, AnMtxSendBusOpensTheMtxPageOnItsRow)
{
    OpenFromPanel(5, 0x0F01); // MTX 2
    ASSERT_EQ(system->GetSelectedAux().GetBus().GetKind(), CTargetCh::kMtx);
    auto* page = Window<CLCDWinPopupMtxSends>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Title(page), "AUX / MTX SENDS");
    // MTX 2 is row 1: the remembered cursor top is 50 + 41, and focus is on the second bar of the
    // first pair holder.
    EXPECT_EQ(MtxSendsCursorMemory().rect.top, 50 + 41);
    EXPECT_EQ(FocusedRow(page), 1);
    const auto bars = Find<CLCDCrsVBarSendHM>(Find<CChDetailPaneMtxSendHolder>(page).front());
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(page->GetFocused(), static_cast<CHMICursor*>(bars[1]));
    EXPECT_EQ(MtxEditTarget()->GetIndex(), 1);
    // A channel's MTX page carries the tab line; the next test shows that a bus's page has none.
    EXPECT_EQ(Find<CLCDPaneTabCurLineG>(page).size(), 1u);
}

TEST_F(SendsPopupTest, ABusAsTheChannelGetsMtxSendsWithoutTabs)
{
    OpenFromPanel(5, kHostAux1 + 2);
    ASSERT_NE(Window<CLCDWinPopupAuxSends>(), nullptr);
    // Selecting AUX 1 closes the AUX page; the key reopens "MTX SENDS" in its place.
    Select(CTargetCh::kAux, 0);
    EXPECT_EQ(Window<CLCDWinPopupAuxSends>(), nullptr);
    auto* mtx = Window<CLCDWinPopupMtxSends>();
    ASSERT_NE(mtx, nullptr);
    EXPECT_EQ(Title(mtx), "MTX SENDS");
    EXPECT_TRUE(Find<CLCDPaneTabCurLineG>(mtx).empty());

    // Closed, then SENDS again with AUX 1 selected: the same page.
    PressF(8);
    ASSERT_EQ(Window<CLCDWinPopupMtxSends>(), nullptr);
    Press(kHostSends);
    ASSERT_NE(Window<CLCDWinPopupMtxSends>(), nullptr);
    EXPECT_EQ(Title(Window<CLCDWinPopupMtxSends>()), "MTX SENDS");
    // No PAN LINK for a bus, and the ALL CH POINTS key is not offered.
    Put(MtxPairLinkAddress(0), 1);
    EXPECT_TRUE(Find<CChDetailCrsBtnPanLink>(Window<CLCDWinPopupMtxSends>()).empty());
    // F6 does nothing on this page; MTX SENDS stays in front.
    PressF(6);
    EXPECT_EQ(Title(Front()), "MTX SENDS");

    // A kind without sends: the key opens nothing.
    PressF(8);
    // A DCA gets no sends page of either kind, which the base-class lookup confirms.
    Select(CTargetCh::kDca, 0);
    Press(kHostSends);
    EXPECT_EQ(Window<CLCDWinPopupBusSends>(), nullptr);
}

TEST_F(SendsPopupTest, AllOnOffAndUnityWriteTheSelectedChannelsSends)
{
    OpenFromPanel(5, kHostAux1 + 2);
    ASSERT_NE(Window<CLCDWinPopupAuxSends>(), nullptr);
    // ChPrm takes kind, index, parameter and bus. Parameter 72 is the level and 70 the on switch.
    // Every level starts at -200, AUX 3-4 is linked, and AUX index 3 is the edit target.
    for (int bus = 0; bus < 8; ++bus) Put(ChPrm(CTargetCh::kCh, 4, 72, bus), -200);
    Put(AuxPairLinkAddress(2), 1);
    ASSERT_TRUE(AuxEditTarget()->Set(CTargetCh::kAux, 3));

    PressF(5); // UNITY on AUX 4 of the linked pair 3-4 writes AUX 3's send only
    EXPECT_EQ(Get(0x04040248), 0);
    // Every other bus keeps -200, so UNITY wrote only bus 2, the pair's lead.
    for (int bus = 0; bus < 8; ++bus) {
        if (bus != 2) {
            EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 4, 72, bus)), -200) << bus;
        }
    }
    PressF(4); // ALL OFF
    for (int bus = 0; bus < 8; ++bus) EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 4, 70, bus)), 0) << bus;
    PressF(3); // ALL ON
    for (int bus = 0; bus < 8; ++bus) EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 4, 70, bus)), 1) << bus;

    // Without the input group 10 right neither acts.
    Deny(user_rights::kChannelGroup, 10);
    Put(ChPrm(CTargetCh::kCh, 4, 72, 2), -300);
    // Called directly, all three actions return false. Bus 2 stays at -300 and every on switch
    // stays at 1.
    EXPECT_FALSE(SetAuxSendUnity(0, nullptr));
    EXPECT_FALSE(SetAllAuxSendsOn(0, nullptr));
    EXPECT_FALSE(SetAllMtxSendsOn(0, nullptr));
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 4, 72, 2)), -300);
    for (int bus = 0; bus < 8; ++bus) EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 4, 70, bus)), 1) << bus;
}

TEST_F(SendsPopupTest, MtxUnityWritesTheLeadOfALinkedPair)
{
    // MTX 3-4 is linked and MTX index 3 is the target. Unity writes 0 to bus 2, the lead, while
    // bus 3 keeps -150.
    Select(CTargetCh::kCh, 6);
    Put(ChPrm(CTargetCh::kCh, 6, 86, 2), -150);
    Put(ChPrm(CTargetCh::kCh, 6, 86, 3), -150);
    Put(MtxPairLinkAddress(2), 1);
    ASSERT_TRUE(MtxEditTarget()->Set(CTargetCh::kMtx, 3));
    EXPECT_TRUE(SetMtxSendUnity(0, nullptr));
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 6, 86, 2)), 0);
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 6, 86, 3)), -150);
}

TEST_F(SendsPopupTest, TheSendLevelResetsToUnity)
{
    OpenFromPanel(5, kHostAux1);
    auto* page = Window<CLCDWinPopupAuxSends>();
    ASSERT_NE(page, nullptr);
    const auto bars = Find<CLCDCrsVBarSendHM>(page);
    ASSERT_EQ(bars.size(), 8u);
    CHMIControl* level = ControlOf(bars[0]);
    ASSERT_NE(level, nullptr);
    // The control's default is 97 in control units. Resetting to it writes parameter value 0,
    // which is read back after three ticks.
    EXPECT_EQ(level->GetDefault(), 97);
    Put(ChPrm(CTargetCh::kCh, 4, 72, 0), -500);
    EXPECT_TRUE(level->ResetToDefault());
    Ticks(3);
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 4, 72, 0)), 0);
}

TEST_F(SendsPopupTest, AHolderBuildsTwoRowsOrAPairAndBindsThemToItsBuses)
{
    Select(CTargetCh::kCh, 4);
    OpenFromPanel(5, kHostAux1);
    auto* page = Window<CLCDWinPopupAuxSends>();
    ASSERT_NE(page, nullptr);
    CChDetailPaneAuxSendHolder* first = Find<CChDetailPaneAuxSendHolder>(page).front();
    // Unlinked, the holder shows two bars, each bound to its own bus through parameters 70, 71 and
    // 72, and no pan.
    auto bars = Find<CLCDCrsVBarSendHM>(first);
    ASSERT_EQ(bars.size(), 2u);
    for (int bus = 0; bus < 2; ++bus) {
        SCOPED_TRACE(bus);
        CLCDCrsVBarSendH* bar = bars[static_cast<std::size_t>(bus)];
        EXPECT_EQ(bar->OnListener().GetAddress(), ChPrm(CTargetCh::kCh, 4, 70, bus));
        EXPECT_EQ(bar->PointListener().GetAddress(), ChPrm(CTargetCh::kCh, 4, 71, bus));
        EXPECT_EQ(BoundAddress(bar), ChPrm(CTargetCh::kCh, 4, 72, bus));
    }
    EXPECT_TRUE(Find<CLCDCrsFaderPanHM>(first).empty());

    // After the write to 0x07000003 the panes are looked up again. The holder now shows one bar
    // for bus 0, plus a pan fader and a PAN LINK.
    Put(0x07000003, 1);
    bars = Find<CLCDCrsVBarSendHM>(first);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->OnListener().GetAddress(), ChPrm(CTargetCh::kCh, 4, 70, 0));
    EXPECT_EQ(BoundAddress(bars[0]), ChPrm(CTargetCh::kCh, 4, 72, 0));
    const auto pans = Find<CLCDCrsFaderPanHM>(first);
    ASSERT_EQ(pans.size(), 1u);
    EXPECT_EQ(Find<CChDetailCrsBtnPanLink>(first).size(), 1u);

    // The pan follows the channel pan while parameter 74 is on.
    Put(ChPrm(CTargetCh::kCh, 4, 74, 0), 1);
    // With 74 on, the pan is bound to parameter 9; with 74 off, to 73. The same pane is rebound
    // each time, without being looked up again.
    EXPECT_EQ(BoundAddress(pans[0]), ChPrm(CTargetCh::kCh, 4, 9, 0));
    Put(ChPrm(CTargetCh::kCh, 4, 74, 0), 0);
    EXPECT_EQ(BoundAddress(pans[0]), ChPrm(CTargetCh::kCh, 4, 73, 0));
    Put(ChPrm(CTargetCh::kCh, 4, 74, 0), 1);
    EXPECT_EQ(BoundAddress(pans[0]), ChPrm(CTargetCh::kCh, 4, 9, 0));
}

TEST_F(SendsPopupTest, TheMtxPanOfABusAlwaysEditsTheSendPan)
{
    // With an AUX as the channel and MTX 1-2 linked, the pan is bound to 87 even with parameter 88
    // at 1.
    Select(CTargetCh::kAux, 2);
    Put(MtxPairLinkAddress(0), 1);
    Put(ChPrm(CTargetCh::kAux, 2, 88, 0), 1);
    Press(kHostSends);
    auto* page = Window<CLCDWinPopupMtxSends>();
    ASSERT_NE(page, nullptr);
    const auto pans = Find<CLCDCrsFaderPanHM>(page);
    ASSERT_EQ(pans.size(), 1u);
    EXPECT_EQ(BoundAddress(pans[0]), ChPrm(CTargetCh::kAux, 2, 87, 0));
}

TEST_F(SendsPopupTest, LinkAsksBeforeItLinksAndUnlinksAtOnce)
{
    OpenFromPanel(5, kHostAux1);
    auto* page = Window<CLCDWinPopupAuxSends>();
    ASSERT_NE(page, nullptr);
    auto buttons = Find<CChDetailCrsBtnAuxLink>(page);
    ASSERT_EQ(buttons.size(), 4u);
    // Button 1 belongs to the pair that starts at AUX index 2 and is bound to that pair's link
    // address.
    EXPECT_EQ(buttons[1]->GetPair(), CTargetCh(CTargetCh::kAux, 2));
    EXPECT_EQ(BoundAddress(buttons[1]), AuxPairLinkAddress(2));
    // Linking first opens a confirmation and writes nothing until F8 confirms. The linked holder
    // then shows a single bar.
    EXPECT_TRUE(buttons[1]->Press());
    Ticks(3);
    EXPECT_EQ(Get(AuxPairLinkAddress(2)), 0);
    ASSERT_NE(Front(), page); // the LINK confirmation
    PressF(8);
    Ticks(3);
    EXPECT_NE(Get(AuxPairLinkAddress(2)), 0);
    EXPECT_EQ(Find<CLCDCrsVBarSendHM>(Find<CChDetailPaneAuxSendHolder>(page)[1]).size(), 1u);

    buttons = Find<CChDetailCrsBtnAuxLink>(page);
    // Unlinking writes 0 at once, with no confirmation, and the page stays in front.
    EXPECT_TRUE(buttons[1]->Press());
    Ticks(3);
    EXPECT_EQ(Get(AuxPairLinkAddress(2)), 0);
    EXPECT_EQ(Front(), page);
}

TEST_F(SendsPopupTest, AllChSendPointsWritesTheChoicesIntoEveryAllowedChannel)
{
    // AUX 1-2 is linked, and every channel's send point (71) is 3 for bus 0 and 1 for bus 1.
    Put(AuxPairLinkAddress(0), 1);
    for (int ch = 0; ch < 32; ++ch) {
        Put(ChPrm(CTargetCh::kCh, ch, 71, 0), 3);
        Put(ChPrm(CTargetCh::kCh, ch, 71, 1), 1);
    }
    OpenFromPanel(5, kHostAux1);
    PressF(6);
    CHMIWindow* points = Front();
    ASSERT_EQ(Title(points), "ALL CH SEND POINTS");
    // One choice row for the linked AUX 1-2, two for each other pair.
    const auto linked = Find<CLCDCrsRadioBlue>(Find<CSendPointPaneAuxSendHolder>(points)[0]);
    ASSERT_EQ(linked.size(), 4u);
    EXPECT_EQ(Find<CLCDCrsRadioBlue>(Find<CSendPointPaneAuxSendHolder>(points)[1]).size(), 8u);
    // -1 in a slot means Keep, and the first radio of a row is Keep.
    for (const std::int8_t choice : SendPointChoiceAux()) EXPECT_EQ(choice, -1);
    EXPECT_TRUE(linked[0]->IsOn()); // "Keep"
    // The third radio of the linked row sets choice 2 for AUX 1 only, yet applying it sets both
    // buses of the pair.
    EXPECT_TRUE(linked[2]->Press()); // AUX 1 "PRE FD", AUX 2 left on "Keep"
    EXPECT_EQ(SendPointChoiceAux()[0], 2);
    EXPECT_EQ(SendPointChoiceAux()[1], -1);
    // With channel access 6 withdrawn, F8 applies the choices and returns to AUX / MTX SENDS.
    // Channel 6 keeps 3 and 1, every other channel gets 2 on both buses, and the choices return to
    // -1.
    Deny(user_rights::kChannelAccess, 6);
    PressF(8);
    EXPECT_EQ(Window<CSendPointPaneAuxSendHolder>(), nullptr);
    EXPECT_EQ(Title(Front()), "AUX / MTX SENDS");
    for (int ch = 0; ch < 32; ++ch) {
        SCOPED_TRACE(ch);
        const bool allowed = ch != 6;
        EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, ch, 71, 0)), allowed ? 2 : 3);
        EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, ch, 71, 1)), allowed ? 2 : 1);
    }
    for (const std::int8_t choice : SendPointChoiceAux()) EXPECT_EQ(choice, -1);

    // Without the input group 10 right no channel changes.
    Deny(user_rights::kChannelGroup, 10);
    // The direct call for parameter 85, bus 0, value 1 returns false, and every channel keeps 3.
    EXPECT_FALSE(SetSendPointForAllCh(85, 0, 1));
    for (int ch = 0; ch < 32; ++ch) EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, ch, 85, 0)), 3) << ch;
}

TEST_F(SendsPopupTest, ALinkedMtxPairGetsOneChoiceForBothSends)
{
    // MTX 3-4 is linked with choice 3 for index 2. After the first apply, bus 2 is set to 1
    // everywhere. A second apply writes 3 to both buses 2 and 3, while bus 0, whose choice is -1,
    // reads 3.
    Put(MtxPairLinkAddress(2), 1);
    SendPointChoiceMtx() = {-1, -1, 3, -1};
    SendPointChoiceAux().fill(-1);
    EXPECT_TRUE(ApplyAllChSendPoints(0, nullptr));
    for (int ch = 0; ch < 32; ++ch) {
        Put(ChPrm(CTargetCh::kCh, ch, 85, 2), 1);
    }
    SendPointChoiceMtx() = {-1, -1, 3, -1};
    EXPECT_TRUE(ApplyAllChSendPoints(0, nullptr));
    for (int ch = 0; ch < 32; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, ch, 85, 2)), 3);
        EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, ch, 85, 3)), 3);
        EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, ch, 85, 0)), 3);
    }
}

TEST_F(SendsPopupTest, CopyMtxMixCopiesOnSwitchesAndLevelsOfEverySource)
{
    // The sources are 42 in all: 32 channels, 8 AUX, the main and main C.
    std::vector<CTargetCh> sources;
    for (int ch = 0; ch < 32; ++ch) sources.emplace_back(CTargetCh::kCh, ch);
    for (int aux = 0; aux < 8; ++aux) sources.emplace_back(CTargetCh::kAux, aux);
    sources.emplace_back(CTargetCh::kMain, 0);
    sources.emplace_back(CTargetCh::kMainC, 0);
    // Source n gets on = n % 2 and level -10 * n on MTX 1; the third source, CH index 2, gets 1
    // and -30. Markers also go on bus 2's point (85) and bus 3's pan (87).
    int n = 0;
    for (const CTargetCh& source : sources) {
        ++n;
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(source.PrmAddress(84, 0), n % 2));
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(source.PrmAddress(86, 0), -10 * n));
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(source.PrmAddress(85, 2), 1));
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(source.PrmAddress(87, 3), 20));
    }
    Select(CTargetCh::kMtx, 0);
    // The opener wipes this 0x03. Each destination button then sets one bit by matrix index, so
    // MTX 3 and MTX 4 give 0x0C.
    CopyMtxMixDestinations() = 0x03;
    ASSERT_TRUE(OpenCopyMtxMix(nullptr));
    Ticks(3);
    CHMIWindow* popup = Window<CLCDWinPopupCopyMtxMix>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Title(popup), "COPY MTX MIX");
    EXPECT_EQ(CopyMtxMixDestinations(), 0); // cleared by the opener
    const auto destinations = Find<CLCDCrsSelBtnChName>(popup);
    ASSERT_EQ(destinations.size(), 4u);
    EXPECT_TRUE(destinations[2]->Press());
    EXPECT_TRUE(destinations[3]->Press());
    EXPECT_EQ(CopyMtxMixDestinations(), 0x0C);

    // F3 asks for confirmation, and F8 pastes and closes both the message and the popup.
    PressF(3);
    auto* message = dynamic_cast<CLCDWindowPopupMsg*>(Front());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText1(), "Are you sure you want to paste?");
    EXPECT_EQ(message->GetButtonLabel(), "PASTE");
    PressF(8);
    EXPECT_EQ(Window<CLCDWinPopupCopyMtxMix>(), nullptr);
    EXPECT_EQ(dynamic_cast<CLCDWindowPopupMsg*>(Front()), nullptr);
    n = 0;
    for (const CTargetCh& source : sources) {
        ++n;
        SCOPED_TRACE(n);
        // MTX 3 and MTX 4 now carry MTX 1's on and level values. The point and pan markers are
        // unchanged, and MTX 2, not chosen, keeps -32768.
        for (const int mtx : {2, 3}) {
            EXPECT_EQ(Get(source.PrmAddress(84, mtx)), n % 2);
            EXPECT_EQ(Get(source.PrmAddress(86, mtx)), -10 * n);
        }
        EXPECT_EQ(Get(source.PrmAddress(85, 2)), 1);
        EXPECT_EQ(Get(source.PrmAddress(87, 3)), 20);
        EXPECT_EQ(Get(source.PrmAddress(86, 1)), -32768);
    }
}

TEST_F(SendsPopupTest, CopyMtxMixWithoutDestinationsChangesNothingAndClosesBoth)
{
    // With no destination bits, the paste still asks, confirms and closes both windows. MTX 1, 3
    // and 4 of CH 4 stay at -32768.
    Select(CTargetCh::kMtx, 1);
    Put(ChPrm(CTargetCh::kCh, 3, 86, 1), -40);
    CopyMtxMixDestinations() = 0;
    ASSERT_TRUE(OpenCopyMtxMix(nullptr));
    Ticks(3);
    PressF(3);
    ASSERT_NE(dynamic_cast<CLCDWindowPopupMsg*>(Front()), nullptr);
    PressF(8);
    EXPECT_EQ(Window<CLCDWinPopupCopyMtxMix>(), nullptr);
    EXPECT_EQ(dynamic_cast<CLCDWindowPopupMsg*>(Front()), nullptr);
    for (const int mtx : {0, 2, 3}) EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 3, 86, mtx)), -32768) << mtx;

    // Leaving the matrices closes the popup.
    ASSERT_TRUE(OpenCopyMtxMix(nullptr));
    Ticks(3);
    ASSERT_NE(Window<CLCDWinPopupCopyMtxMix>(), nullptr);
    // Selecting an AUX closes an open COPY MTX MIX popup.
    Select(CTargetCh::kAux, 0);
    EXPECT_EQ(Window<CLCDWinPopupCopyMtxMix>(), nullptr);
}

TEST_F(SendsPopupTest, CopyMtxMixFromALinkedPairCopiesItsLead)
{
    // With MTX 1-2 linked and MTX 2 selected, pasting into MTX 3 (bit 0x04) copies -70 from MTX 1,
    // the pair's lead, not MTX 2's -90.
    Put(MtxPairLinkAddress(0), 1);
    Put(ChPrm(CTargetCh::kCh, 0, 86, 0), -70);
    Put(ChPrm(CTargetCh::kCh, 0, 86, 1), -90);
    Select(CTargetCh::kMtx, 1);
    CopyMtxMixDestinations() = 0x04;
    EXPECT_TRUE(PasteMtxMix(0, nullptr));
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 0, 86, 2)), -70);
}

// ---- the send drawers ------------------------------------------------------------------------

TEST_F(SendsPopupTest, SendDrawersNameTheChannelTheBusAndTheParameter)
{
    Select(CTargetCh::kCh, 4);
    struct SCase {
        int current;
        int second;
        int kind; // 0 AUX, 1 MTX, 2 FROM
        const char* expected;
    };
    // Buses count from 0 but print from 1, so current 2 gives AUX3 and second 3 gives FROM4. A
    // second bus of -1 prints FROM with no number.
    const SCase cases[] = {
        {2, 0, 0, "CH5 AUX3 LEVEL"},
        {1, 0, 1, "CH5 MTX2 LEVEL"},
        {0, 3, 2, "CH5 FROM4 LEVEL"},
        {0, -1, 2, "CH5 FROM LEVEL"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // The buses are set before the drawer is made, and the caption is set before the name is
        // read.
        SetSendBuildBuses(c.current, c.second);
        std::unique_ptr<CChEditSubDispDrawBus> drawer;
        if (c.kind == 0) drawer = std::make_unique<CChEditSubDispDrawAux>();
        if (c.kind == 1) drawer = std::make_unique<CChEditSubDispDrawMtx>();
        if (c.kind == 2) drawer = std::make_unique<CChEditSubDispDrawMtxFrom>();
        drawer->SetCaption("LEVEL");
        EXPECT_EQ(drawer->GetNameText(), c.expected);
    }
}

} // namespace
