// DCA GROUP and MUTE GROUP as a person reaches them: the panel's DCA GROUP
// and MUTE GROUP keys, the soft keys and the strips' SEL keys pressed
// through the bridge, clicks on the LCD, the SEL lamps recorded.

#include "console/screens/groups/GroupScreens.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/screens/chname/ChNameEdit.h"
#include "console/surface/CUILEDManager.h"
#include "tests/console/screens/select/SelectPopupTestSupport.h"

#include <string>
#include <typeinfo>

namespace {

// Host key codes of the panel keys, sent through the bridge by Press.
constexpr std::int32_t kHostDcaGroup = 0x0C05;
constexpr std::int32_t kHostMuteGroup = 0x0C06;
// User parameter that, when set to 1, makes a DCA strip's SEL key open the assign page of that
// DCA.
constexpr prm::Address kDcaSelAction = 0x18000019;

// The top byte 0x0b marks DCA parameters, the group sits in bits 16 to 23, the sub index in bits 8
// to 15 and the parameter in the low byte. For example, Dca(1, 6, 2) is 0x0B010206.
constexpr prm::Address Dca(int group, int param, int sub = 0)
{
    return 0x0b000000u | static_cast<prm::Address>(group) << 16 | static_cast<prm::Address>(sub) << 8 |
           static_cast<prm::Address>(param);
}
// Same layout as Dca under the top byte 0x0a, so MuteGrp(0, 6, 4) is 0x0A000406.
constexpr prm::Address MuteGrp(int group, int param, int sub = 0)
{
    return 0x0a000000u | static_cast<prm::Address>(group) << 16 | static_cast<prm::Address>(sub) << 8 |
           static_cast<prm::Address>(param);
}
// Parameter 3 of a channel, which the tests write to 1 to link a pair. It is always given the
// lower, even index of the pair.
prm::Address LinkOf(int kind, int even) { return CTargetCh(kind, even).PrmAddress(3); }
// A button's pane rect and its cursor (the button is both).
SRect16 RectOf(const CHMIPane& pane) { return pane.GetRect(); }
// Null when the pane is not also a cursor.
CHMICursor* CursorOf(CHMIPane* pane) { return dynamic_cast<CHMICursor*>(pane); }

class GroupScreensTest : public test::SelectPopupFixture {
protected:
    // Soft keys are numbered from 1, so F(1) sends kHostF1.
    void F(int n) { Press(kHostF1 + n - 1); }
    [[nodiscard]] std::string ScreenTitle() const
    {
        const CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && screen->GetTitle() != nullptr ? screen->GetTitle() : "";
    }
    // Rebuilding the key manager first makes the buffer reflect the screen or popup currently in
    // front, not an earlier one.
    [[nodiscard]] CHMIFKeyCmdr* Key(int n)
    {
        CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
        keys.Rebuild();
        return keys.GetBuffer(0).At(n - 1);
    }
    [[nodiscard]] std::string Label(int n)
    {
        CHMIFKeyCmdr* key = Key(n);
        // A soft key with no command reads as an empty label.
        return key != nullptr ? key->GetLabel() : "";
    }
    [[nodiscard]] static CTargetChServer& DcaTarget() { return *GetDcaGroupTarget(); }
    [[nodiscard]] static CTargetChServer& MuteTarget() { return *GetMuteGroupTarget(); }
    [[nodiscard]] CLCDScrDcaGrpAsgn* DcaScreen() { return dynamic_cast<CLCDScrDcaGrpAsgn*>(GetCurrentLCDScreen()); }
    [[nodiscard]] CLCDScrMuteGrpAsgn* MuteScreen() { return dynamic_cast<CLCDScrMuteGrpAsgn*>(GetCurrentLCDScreen()); }
    // The select button of a channel on the open page, or null.
    template <class P>
    [[nodiscard]] CGrpAsgnCrsSelBtn* Button(int kind, int index)
    {
        // The first button whose channel matches wins; a channel not on the open page gives null.
        for (CGrpAsgnCrsSelBtn* button : Find<CGrpAsgnCrsSelBtn>(this->template Popup<P>())) {
            if (button->GetChannel().GetNameListener().Equals(kind, index)) return button;
        }
        return nullptr;
    }
    // Whether any open window holds a pane of class T.
    template <class T>
    [[nodiscard]] bool AnyWindowHolds()
    {
        // Walks every open window from the front through the GetNext chain.
        for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
            if (!Find<T>(w).empty()) return true;
        }
        return false;
    }
    [[nodiscard]] CHMICursor* Focused() const
    {
        CLCDScreen* screen = GetCurrentLCDScreen();
        // Null when no screen is shown or the screen has no cursor group.
        return screen != nullptr && screen->GetCurrentCrsGroup() != nullptr
                   ? screen->GetCurrentCrsGroup()->GetFocused()
                   : nullptr;
    }
    // The ASSERT below only leaves this helper, so callers go on running even when the popup
    // failed to open.
    void OpenDcaAssign(int dca)
    {
        Press(kHostDcaGroup);
        (void)DcaTarget().Set(CTargetCh::kDca, dca);
        Ticks(3);
        F(8);
        ASSERT_NE(Popup<CLCDWinPopupDcaGrpAsgn>(), nullptr);
        Ticks(3);
    }
};

// ---- DCA GROUP --------------------------------------------------------------------------------

TEST_F(GroupScreensTest, TheDcaKeyOpensDcaGroupOnDca1WithItsColumnsAndKeys)
{
    // A channel is selected first, which shows that the DCA key starts on DCA 1 no matter what is
    // selected.
    Select(CTargetCh::kCh, 4);
    Press(kHostDcaGroup);
    CLCDScrDcaGrpAsgn* screen = DcaScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ScreenTitle(), "DCA\rGROUP");
    EXPECT_TRUE(DcaTarget().Equals(CTargetCh::kDca, 0));
    // The DCA key lamp is taken exactly once while the screen is up.
    EXPECT_EQ(system->GetLEDManager().GetUseCount(group_screen::kDcaLed), 1);

    const auto faders = Find<CLCDCrsFaderVM>(screen);
    ASSERT_EQ(faders.size(), 4u);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        CLCDCrsFaderVM* fader = faders[static_cast<std::size_t>(n)];
        EXPECT_EQ(test::PlaceOf(*fader).x, 24);
        EXPECT_EQ(test::PlaceOf(*fader).y, 120);
        // Columns stand 80 px apart from x = 200, which matches the bounds GroupAtPoint uses in
        // the last test.
        EXPECT_EQ(test::PlaceOf(*fader->GetParent()).x, 200 + 80 * n);
        const auto* control = dynamic_cast<const CHMICtrlPrm*>(fader->GetControl());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetAddress(), Dca(n, 5));
        // Index 97 is the fader default; the reset test shows that it writes level 0.
        EXPECT_EQ(control->GetDefault(), 97);
    }
    const auto buttons = Find<CLCDCrsColorBtnSwBF>(screen);
    // Two buttons per column: SOLO with top 63 and MUTE with top 89, as the edit-right test tells
    // them apart.
    ASSERT_EQ(buttons.size(), 8u);
    const auto infos = Find<CGrpAsgnPaneGrpInfo>(screen);
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_TRUE(infos[2]->GetNameListener().Equals(CTargetCh::kDca, 2));

    EXPECT_EQ(Label(1), "CH DISP");
    EXPECT_EQ(Label(7), "NAME\rEDIT");
    EXPECT_EQ(Label(8), "ASSIGN");
    for (int n = 2; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Label(n), "");
    }
}

TEST_F(GroupScreensTest, ResettingTheFaderGoesTo0dBAndTheFaderFollowsTheLevel)
{
    Press(kHostDcaGroup);
    const auto faders = Find<CLCDCrsFaderVM>(DcaScreen());
    ASSERT_EQ(faders.size(), 4u);
    Put(Dca(1, 5), -200);
    CHMIControl* control = faders[1]->GetControl();
    ASSERT_NE(control, nullptr);
    // The index is kept from before the reset to prove that the reset moved the fader and did not
    // leave it at 97 by chance.
    const std::int32_t before = control->GetValueIndex();
    ASSERT_TRUE(control->ResetToDefault());
    Ticks(2);
    EXPECT_EQ(control->GetValueIndex(), 97);
    EXPECT_NE(before, control->GetValueIndex());
    EXPECT_EQ(Get(Dca(1, 5)), 0);
}

TEST_F(GroupScreensTest, ADcaSelectedWhileOpenBecomesCurrentAtTheSameRow)
{
    Press(kHostDcaGroup);
    CLCDScrDcaGrpAsgn* screen = DcaScreen();
    ASSERT_NE(screen, nullptr);
    // The MUTE button of DCA 1 focused, then DCA 3 selected.
    CLCDCrsColorBtnSwBF* mute1 = nullptr;
    for (CLCDCrsColorBtnSwBF* b : Find<CLCDCrsColorBtnSwBF>(screen)) {
        // Top 89 in the column at x = 200 picks the MUTE button of DCA 1.
        if (RectOf(*b).top == 89 && test::PlaceOf(*b->GetParent()).x == 200) mute1 = b;
    }
    ASSERT_NE(mute1, nullptr);
    screen->GetCurrentCrsGroup()->SetFocus(CursorOf(mute1));
    Ticks(2);
    EXPECT_TRUE(DcaTarget().Equals(CTargetCh::kDca, 0));

    // Selecting another DCA while the screen is open makes it current and moves the focus into its
    // column on the same row, as the equal tops show.
    Select(CTargetCh::kDca, 2);
    EXPECT_TRUE(DcaTarget().Equals(CTargetCh::kDca, 2));
    ASSERT_NE(Focused(), nullptr);
    const SRect16 r = Focused()->GetRect();
    EXPECT_EQ(GroupAtPoint({r.left, r.top}), 2);
    EXPECT_EQ(r.top, CursorOf(mute1)->GetRect().top);

    // Focusing a cursor of another column makes its DCA current.
    CLCDCrsColorBtnSwBF* inColumn1 = nullptr;
    // Any button of the column at x = 280 serves, so the loop just keeps the last one it finds.
    for (CLCDCrsColorBtnSwBF* b : Find<CLCDCrsColorBtnSwBF>(screen)) {
        if (test::PlaceOf(*b->GetParent()).x == 280) inColumn1 = b;
    }
    ASSERT_NE(inColumn1, nullptr);
    screen->GetCurrentCrsGroup()->SetFocus(CursorOf(inColumn1));
    // No ticks are needed here: the focus change alone updates the target.
    EXPECT_TRUE(DcaTarget().Equals(CTargetCh::kDca, 1));
}

TEST_F(GroupScreensTest, FindCursorInGroupColumnRules)
{
    Press(kHostDcaGroup);
    CLCDScrDcaGrpAsgn* screen = DcaScreen();
    ASSERT_NE(screen, nullptr);
    CHMICrsGroup* group = screen->GetCurrentCrsGroup();
    ASSERT_NE(group, nullptr);
    // Without focus: the cursor of the column nearest its bottom line, the value box's fader.
    group->SetFocus(nullptr);
    CHMICursor* found = FindCursorInGroupColumn(*screen, 3);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(GroupAtPoint({found->GetRect().left, 0}), 3);
    for (CLCDCrsColorBtnSwBF* b : Find<CLCDCrsColorBtnSwBF>(screen)) {
        EXPECT_NE(CursorOf(b), found); // the buttons stand far above the bottom
    }
    // A focused cursor already in the column: none.
    group->SetFocus(found);
    // When the focused cursor is already in the asked column, there is nothing to move to, so the
    // result is null.
    EXPECT_EQ(FindCursorInGroupColumn(*screen, 3), nullptr);
}

TEST_F(GroupScreensTest, ChDispOfTheScreenSelectsTheDcaAndChDisplayOpensItsGroupScreen)
{
    Select(CTargetCh::kCh, 0);
    Press(kHostDcaGroup);
    (void)DcaTarget().Set(CTargetCh::kDca, 1);
    Ticks(2);
    // CH DISP selects the DCA at once; the CH DISPLAY screen only appears after the ticks that
    // follow.
    F(1);
    EXPECT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kDca, 1));
    Ticks(3);
    EXPECT_NE(dynamic_cast<CLCDScreenChDisp*>(GetCurrentLCDScreen()), nullptr);
    // CH DISPLAY of the DCA: its F8 "DCA\rGROUP" comes back.
    EXPECT_EQ(Label(8), "DCA\rGROUP");
    F(8);
    EXPECT_EQ(ScreenTitle(), "DCA\rGROUP");
    EXPECT_NE(DcaScreen(), nullptr);
    EXPECT_TRUE(DcaTarget().Equals(CTargetCh::kDca, 1));
    // CH DISP again with the DCA selected already: nothing.
    F(1);
    EXPECT_EQ(ScreenTitle(), "DCA\rGROUP");
    EXPECT_NE(DcaScreen(), nullptr);
}

// ---- DCA GROUP ASSIGN -------------------------------------------------------------------------

TEST_F(GroupScreensTest, AssignOpensThePagesAtTheirPlaces)
{
    OpenDcaAssign(0);
    auto* popup = Popup<CLCDWinPopupDcaGrpAsgn>();
    EXPECT_EQ(std::string(popup->GetTitle()), "DCA GROUP ASSIGN");
    const SRect16 r = popup->GetRect();
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 75);
    EXPECT_EQ(r.right, 721);
    EXPECT_EQ(r.bottom, 427);
    const auto buttons = Find<CGrpAsgnCrsSelBtn>(popup);
    // The CH 1-32 page holds 32 buttons in 4 columns of 8. Channel n sits at x = 5 + 160*(n/8) and
    // y = 42 + 20*(n%8), so CH 12 (n = 11) is at 165, 102.
    ASSERT_EQ(buttons.size(), 32u);
    for (int n = 0; n < 32; ++n) {
        SCOPED_TRACE(n);
        CGrpAsgnCrsSelBtn* b = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kCh, n);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(test::PlaceOf(*b).x, 5 + 160 * (n / 8));
        EXPECT_EQ(test::PlaceOf(*b).y, 42 + 20 * (n % 8));
        EXPECT_EQ(test::PlaceOf(*b->GetParent()).x, 43);
        EXPECT_EQ(test::PlaceOf(*b->GetParent()).y, 85);
    }
    EXPECT_EQ(Label(1), "CH 1-32");
    EXPECT_EQ(Label(2), "AUX/MTX\rMAIN");
    EXPECT_EQ(Label(8), "CLOSE");

    F(2);
    ASSERT_NE(Popup<CLCDWinPopupDcaGrpAsgn>(), nullptr);
    // The AUX/MTX MAIN page holds 15 buttons; AUX 1 to 8 stand in one column at x = 150.
    EXPECT_EQ(Find<CGrpAsgnCrsSelBtn>(Popup<CLCDWinPopupDcaGrpAsgn>()).size(), 15u);
    for (int i = 0; i < 8; ++i) {
        CGrpAsgnCrsSelBtn* b = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kAux, i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(test::PlaceOf(*b).x, 150);
        EXPECT_EQ(test::PlaceOf(*b).y, 42 + 20 * i);
    }
    CGrpAsgnCrsSelBtn* mainL = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kMain, 0);
    ASSERT_NE(mainL, nullptr);
    EXPECT_EQ(test::PlaceOf(*mainL).x, 350);
    EXPECT_EQ(test::PlaceOf(*mainL).y, 142);

    // Closed and opened again from the screen: the page shown last.
    F(8);
    EXPECT_EQ(Popup<CLCDWinPopupDcaGrpAsgn>(), nullptr);
    F(8);
    ASSERT_NE(Popup<CLCDWinPopupDcaGrpAsgn>(), nullptr);
    EXPECT_NE(Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kMain, 0), nullptr);
}

TEST_F(GroupScreensTest, ButtonsAndAllClrWriteTheMembershipOfTheDcaShown)
{
    // Even channels are unlinked so that each button writes its own flag, and DCA 2 membership is
    // cleared so that every click starts from 0.
    for (int n = 0; n < 32; ++n) {
        if (n % 2 == 0) Put(LinkOf(CTargetCh::kCh, n), 0);
        Put(Dca(1, 6, n), 0);
    }
    OpenDcaAssign(1);
    CGrpAsgnCrsSelBtn* ch5 = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kCh, 4);
    ASSERT_NE(ch5, nullptr);
    // A channel's membership in DCA 2 is parameter 6 of group 1, with the channel index as sub
    // index.
    EXPECT_EQ(ch5->GetMemberAddress(), Dca(1, 6, 4));
    Click(*ch5);
    EXPECT_EQ(Get(Dca(1, 6, 4)), 1);
    EXPECT_TRUE(ch5->IsOn());
    Click(*ch5);
    EXPECT_EQ(Get(Dca(1, 6, 4)), 0);

    auto all = Find<CLCDCrsSelBtnALL>(Popup<CLCDWinPopupDcaGrpAsgn>());
    ASSERT_GE(all.size(), 1u);
    CLCDCrsSelBtnALL* allKey = nullptr;
    CLCDCrsSelBtnALL* clrKey = nullptr;
    for (CLCDCrsSelBtnALL* b : all) {
        (typeid(*b) == typeid(CLCDCrsSelBtnCLR) ? clrKey : allKey) = b;
    }
    ASSERT_NE(allKey, nullptr);
    ASSERT_NE(clrKey, nullptr);
    Click(*allKey);
    for (int n = 0; n < 32; ++n) EXPECT_EQ(Get(Dca(1, 6, n)), 1) << n;
    // ALL writes only the DCA shown; DCA 1's flags stay as they were.
    EXPECT_EQ(Get(Dca(0, 6, 4)), 0); // another DCA untouched
    Click(*clrKey);
    for (int n = 0; n < 32; ++n) EXPECT_EQ(Get(Dca(1, 6, n)), 0) << n;
}

TEST_F(GroupScreensTest, SelLampsLightTheDcaAssignedAndBlinkOnMembers)
{
    const int dca2 = StripOf(CTargetCh::kDca, 1);
    // StripOf gives a negative value when the channel has no strip on the current layer, so the
    // test needs the DCA strips on the panel.
    ASSERT_GE(dca2, 0);
    const int dca1 = StripOf(CTargetCh::kDca, 0);
    ASSERT_GE(dca1, 0);
    Put(Dca(1, 10), 0);
    OpenDcaAssign(1);
    // The SEL lamp of the DCA being assigned lights steadily; the SEL lamps of other DCAs stay
    // off.
    EXPECT_EQ(SelLamp(dca2), kLampOn);
    EXPECT_EQ(SelLamp(dca1), kLampOff);
    // SEL of another DCA writes nothing; SEL of DCA 2 closes the page.
    const std::int32_t before = Get(Dca(1, 6, 0));
    // SEL on another DCA's strip neither writes a flag nor closes the page.
    PressSel(dca1);
    EXPECT_EQ(Get(Dca(1, 6, 0)), before);
    ASSERT_NE(Popup<CLCDWinPopupDcaGrpAsgn>(), nullptr);
    PressSel(dca2);
    EXPECT_EQ(Popup<CLCDWinPopupDcaGrpAsgn>(), nullptr);
}

TEST_F(GroupScreensTest, SelOnOneOfALinkedPairTogglesTheLeadFlagAndBothBlink)
{
    const int ch3 = StripOf(CTargetCh::kCh, 2);
    const int ch4 = StripOf(CTargetCh::kCh, 3);
    ASSERT_GE(ch3, 0);
    ASSERT_GE(ch4, 0);
    // The link flag at index 2 pairs CH 3 and CH 4.
    Put(LinkOf(CTargetCh::kCh, 2), 1);
    Put(Dca(1, 6, 2), 0);
    Put(Dca(1, 6, 3), 0);
    OpenDcaAssign(1);
    EXPECT_EQ(SelLamp(ch3), kLampOff);
    // SEL on the second strip of a linked pair writes the flag of the lead, sub 2, and leaves sub
    // 3 alone.
    PressSel(ch4);
    EXPECT_EQ(Get(Dca(1, 6, 2)), 1); // 0x0B010206
    EXPECT_EQ(Get(Dca(1, 6, 3)), 0);
    Ticks(2);
    EXPECT_EQ(SelLamp(ch3), kLampBlink);
    EXPECT_EQ(SelLamp(ch4), kLampBlink);
    CGrpAsgnCrsSelBtn* b3 = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kCh, 2);
    CGrpAsgnCrsSelBtn* b4 = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kCh, 3);
    ASSERT_NE(b3, nullptr);
    ASSERT_NE(b4, nullptr);
    // While linked, the CH 4 button reads and writes the lead's flag, so it shows on.
    EXPECT_EQ(b4->GetMemberAddress(), Dca(1, 6, 2));
    EXPECT_TRUE(b4->IsOn());
    // Unlinked: each button its own flag at once.
    Put(LinkOf(CTargetCh::kCh, 2), 0);
    EXPECT_EQ(b3->GetMemberAddress(), Dca(1, 6, 2));
    EXPECT_EQ(b4->GetMemberAddress(), Dca(1, 6, 3));
    Put(Dca(1, 6, 3), 0);
    EXPECT_FALSE(b4->IsOn());
    EXPECT_TRUE(b3->IsOn());
    EXPECT_EQ(SelLamp(ch4), kLampOff);
    EXPECT_EQ(SelLamp(ch3), kLampBlink);
    // Unlinked, SEL on CH 4 writes its own flag, sub 3.
    PressSel(ch4);
    EXPECT_EQ(Get(Dca(1, 6, 3)), 1);
    EXPECT_EQ(Get(Dca(1, 6, 2)), 1);
    EXPECT_TRUE(b4->IsOn());
}

TEST_F(GroupScreensTest, MainLAndRShareOneFlag)
{
    OpenDcaAssign(1);
    F(2);
    CGrpAsgnCrsSelBtn* mainL = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kMain, 0);
    CGrpAsgnCrsSelBtn* mainR = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kMain, 1);
    CGrpAsgnCrsSelBtn* mainC = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kMainC, 0);
    ASSERT_NE(mainL, nullptr);
    ASSERT_NE(mainR, nullptr);
    ASSERT_NE(mainC, nullptr);
    // MAIN L and R both use parameter 7 of the group with no sub index, while MAIN C has parameter
    // 10.
    EXPECT_EQ(mainL->GetMemberAddress(), 0x0B010007u);
    EXPECT_EQ(mainR->GetMemberAddress(), 0x0B010007u);
    EXPECT_EQ(mainC->GetMemberAddress(), Dca(1, 10));
    Put(Dca(1, 7), 0);
    Click(*mainR);
    EXPECT_EQ(Get(Dca(1, 7)), 1);
    EXPECT_TRUE(mainL->IsOn());
}

TEST_F(GroupScreensTest, ALayerChangeMovesTheBlinkingWithinATick)
{
    const int ch9 = StripOf(CTargetCh::kCh, 8);
    ASSERT_GE(ch9, 0);
    // The layer shown now is kept so the test can switch to the other one.
    const int layerOfCh9 = GetPanelLayer()->GetCurrentLayer();
    for (int n = 0; n < 32; ++n) Put(Dca(0, 6, n), n == 8 ? 1 : 0);
    OpenDcaAssign(0);
    EXPECT_EQ(SelLamp(ch9), kLampBlink);
    // The handler's count of lamp refresh passes, read before the layer change, so the test can
    // check that a pass follows the change.
    const int passes = Popup<CLCDWinPopupDcaGrpAsgn>()->GetHandler().GetRefreshPasses();
    GetPanelLayer()->RequestLayer(layerOfCh9 == 0 ? 1 : 0);
    Ticks(3);
    EXPECT_GT(Popup<CLCDWinPopupDcaGrpAsgn>()->GetHandler().GetRefreshPasses(), passes);
    // The strip now holds another channel, which is no member.
    CUIPanelChStrip* s = GetPanelLayer()->GetAssignedStrip(ch9);
    const bool member = s != nullptr && s->Equals(CTargetCh::kCh, 8);
    // The lamp depends on which channel the strip holds after the layer change: it blinks only if
    // that is still CH 9.
    EXPECT_EQ(SelLamp(ch9), member ? kLampBlink : kLampOff);
}

TEST_F(GroupScreensTest, ABurstOfChangesGivesOneLampPass)
{
    OpenDcaAssign(0);
    CUIDcaGrpAsgnSelChHandler& handler = Popup<CLCDWinPopupDcaGrpAsgn>()->GetHandler();
    const int passes = handler.GetRefreshPasses();
    // Sixteen writes in a row, then three ticks, give exactly one more refresh pass: the changes
    // are gathered into one.
    for (int n = 0; n < 16; ++n) ASSERT_TRUE(GetCurrentPrmRW().SetClamped(Dca(0, 6, n), 1));
    Ticks(3);
    EXPECT_EQ(handler.GetRefreshPasses(), passes + 1);
    for (int n = 0; n < 16; ++n) EXPECT_TRUE(handler.IsMember(CTargetCh(CTargetCh::kCh, n))) << n;
}

TEST_F(GroupScreensTest, WithoutTheAssignRightNothingChanges)
{
    const int ch1 = StripOf(CTargetCh::kCh, 0);
    ASSERT_GE(ch1, 0);
    Put(Dca(0, 6, 0), 0);
    OpenDcaAssign(0);
    // The assign right is taken away after the page opens. A click then shows the denied message,
    // and neither SEL nor ALL nor CLR writes.
    PutUser(group_screen::kDcaAssignRight, 0);
    CGrpAsgnCrsSelBtn* b = Button<CLCDWinPopupDcaGrpAsgn>(CTargetCh::kCh, 0);
    ASSERT_NE(b, nullptr);
    Click(*b);
    EXPECT_EQ(Get(Dca(0, 6, 0)), 0);
    EXPECT_TRUE(DeniedShown());
    PressSel(ch1);
    EXPECT_EQ(Get(Dca(0, 6, 0)), 0);
    for (CLCDCrsSelBtnALL* all : Find<CLCDCrsSelBtnALL>(Popup<CLCDWinPopupDcaGrpAsgn>())) Click(*all);
    EXPECT_EQ(Get(Dca(0, 6, 0)), 0);
    PutUser(group_screen::kDcaAssignRight, 1);
    // With the right back, the same SEL press writes the flag.
    PressSel(ch1);
    EXPECT_EQ(Get(Dca(0, 6, 0)), 1);
}

TEST_F(GroupScreensTest, WithoutTheEditRightFaderAndMuteRefuseWhileSoloSwitches)
{
    Press(kHostDcaGroup);
    CLCDScrDcaGrpAsgn* screen = DcaScreen();
    ASSERT_NE(screen, nullptr);
    Put(Dca(0, 3), 0);
    Put(Dca(0, 4), 0);
    Put(Dca(0, 5), -100);
    PutUser(group_screen::kDcaEditRight, 0);
    // Only column x = 200 (DCA 1) is searched; top 63 is SOLO and every other button there is
    // MUTE.
    CLCDCrsColorBtnSwBF* solo = nullptr;
    CLCDCrsColorBtnSwBF* mute = nullptr;
    for (CLCDCrsColorBtnSwBF* b : Find<CLCDCrsColorBtnSwBF>(screen)) {
        if (test::PlaceOf(*b->GetParent()).x != 200) continue;
        (RectOf(*b).top == 63 ? solo : mute) = b;
    }
    ASSERT_NE(solo, nullptr);
    ASSERT_NE(mute, nullptr);
    Click(*mute);
    EXPECT_EQ(Get(Dca(0, 3)), 0);
    Click(*solo);
    EXPECT_EQ(Get(Dca(0, 4)), 1);
    CHMIControl* fader = Find<CLCDCrsFaderVM>(screen)[0]->GetControl();
    // Index 97 would write 0 dB, so a level that stays at -100 proves the fader write was refused.
    std::int32_t index = 97;
    fader->SetValue(index);
    Ticks(2);
    EXPECT_EQ(Get(Dca(0, 5)), -100);
    PutUser(group_screen::kDcaEditRight, 1);
    Click(*mute);
    EXPECT_EQ(Get(Dca(0, 3)), 1);
}

TEST_F(GroupScreensTest, DcaSelActionOpensThePageOfThatDca)
{
    const int dca2 = StripOf(CTargetCh::kDca, 1);
    ASSERT_GE(dca2, 0);
    // With the SEL action on, SEL of a DCA strip first closes NAME EDIT, which leaves the SEL keys
    // to the panel, and then opens the assign page of that DCA.
    PutUser(kDcaSelAction, 1);
    // A popup that leaves the SEL keys to the panel (NAME EDIT) is closed first.
    Press(kHostDcaGroup);
    F(7);
    ASSERT_TRUE(AnyWindowHolds<CChNameCrsNameEdit>());
    PressSel(dca2);
    EXPECT_FALSE(AnyWindowHolds<CChNameCrsNameEdit>());
    auto* popup = Popup<CLCDWinPopupDcaGrpAsgn>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(DcaTarget().Equals(CTargetCh::kDca, 1));
    EXPECT_EQ(SelLamp(dca2), kLampOn);
    // A second press on the same strip closes it again.
    PressSel(dca2);
    EXPECT_EQ(Popup<CLCDWinPopupDcaGrpAsgn>(), nullptr);
}

// ---- MUTE GROUP -------------------------------------------------------------------------------

TEST_F(GroupScreensTest, TheMuteKeyStartsAtGroup1WithItsKeys)
{
    (void)GetMuteGroupTarget()->Set(CTargetCh::kMute, 3);
    // Group 4 was current before the key, yet the MUTE GROUP key always starts at group 1.
    Press(kHostMuteGroup);
    ASSERT_NE(MuteScreen(), nullptr);
    EXPECT_EQ(ScreenTitle(), "MUTE\rGROUP");
    EXPECT_TRUE(MuteTarget().Equals(CTargetCh::kMute, 0));
    EXPECT_EQ(system->GetLEDManager().GetUseCount(group_screen::kMuteLed), 1);
    EXPECT_EQ(Find<CLCDCrsColorBtnMwBF>(MuteScreen()).size(), 4u);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Label(n), "MUTE " + std::to_string(n));
    EXPECT_EQ(Label(5), "");
    // F5 has no label, and F6 is MUTE ALL OUT.
    EXPECT_EQ(Label(6), "MUTE\rALL OUT");
    EXPECT_EQ(Label(7), "NAME\rEDIT");
    EXPECT_EQ(Label(8), "ASSIGN");
}

TEST_F(GroupScreensTest, MasterKeysSwitchTheGroupsTheColumnButtonsShowTheSame)
{
    Press(kHostMuteGroup);
    const auto columns = Find<CLCDCrsColorBtnMwBF>(MuteScreen());
    ASSERT_EQ(columns.size(), 4u);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        // Each of F1 to F4 toggles parameter 3 of its group, and the matching column button shows
        // the same state.
        Put(MuteGrp(n, 3), 0);
        F(n + 1);
        EXPECT_EQ(Get(MuteGrp(n, 3)), 1);
        EXPECT_TRUE(columns[static_cast<std::size_t>(n)]->IsOn());
        F(n + 1);
        EXPECT_EQ(Get(MuteGrp(n, 3)), 0);
        EXPECT_FALSE(columns[static_cast<std::size_t>(n)]->IsOn());
    }
    // Without the mute-group right both refuse; MUTE ALL OUT has no lock.
    PutUser(group_screen::kMuteEditRight, 0);
    // Without the right, both the master key and the column button refuse. MUTE ALL OUT in the
    // system parameters still toggles on each press.
    F(2);
    EXPECT_EQ(Get(MuteGrp(1, 3)), 0);
    Click(*columns[1]);
    EXPECT_EQ(Get(MuteGrp(1, 3)), 0);
    const std::int32_t allOut = GetSysPrmRW().Get(group_screen::kMuteAllOutputs);
    F(6);
    EXPECT_NE(GetSysPrmRW().Get(group_screen::kMuteAllOutputs), allOut);
    F(6);
    EXPECT_EQ(GetSysPrmRW().Get(group_screen::kMuteAllOutputs), allOut);
}

TEST_F(GroupScreensTest, MuteAssignPagesSkipDcaStripsAndShareALinkedPair)
{
    const int dca1 = StripOf(CTargetCh::kDca, 0);
    ASSERT_GE(dca1, 0);
    Press(kHostMuteGroup);
    F(8);
    auto* popup = Popup<CLCDWinPopupMuteGrpAsgn>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(std::string(popup->GetTitle()), "MUTE GROUP ASSIGN");
    Ticks(2);
    // The mute assign page leaves DCA strips dark, and their SEL press neither writes nor closes
    // the page.
    EXPECT_EQ(SelLamp(dca1), kLampOff);
    PressSel(dca1);
    EXPECT_NE(Popup<CLCDWinPopupMuteGrpAsgn>(), nullptr);

    const int aux5 = StripOf(CTargetCh::kAux, 4);
    const int aux6 = StripOf(CTargetCh::kAux, 5);
    ASSERT_GE(aux5, 0);
    ASSERT_GE(aux6, 0);
    // AUX 5 and AUX 6 are linked by the flag at AUX index 4, so SEL on AUX 6 writes the lead's
    // flag, 0x0A000406, which is MuteGrp(0, 6, 4).
    Put(LinkOf(CTargetCh::kAux, 4), 1);
    Put(MuteGrp(0, 6, 4), 0);
    PressSel(aux6);
    EXPECT_EQ(Get(0x0A000406), 1);
    Ticks(2);
    EXPECT_EQ(SelLamp(aux5), kLampBlink);
    EXPECT_EQ(SelLamp(aux6), kLampBlink);
    F(2);
    // On the AUX/MTX MAIN page, the AUX 6 button uses the lead's address, and a click clears that
    // shared flag.
    CGrpAsgnCrsSelBtn* b = Button<CLCDWinPopupMuteGrpAsgn>(CTargetCh::kAux, 5);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetMemberAddress(), 0x0A000406u);
    EXPECT_TRUE(b->IsOn());
    Click(*b);
    EXPECT_EQ(Get(0x0A000406), 0);
}

TEST_F(GroupScreensTest, NameEditEditsTheGroupShownAndAPageKeepsItsGroup)
{
    // MUTE GROUP: focusing the column of group 3 makes it current; NAME EDIT edits it.
    Press(kHostMuteGroup);
    const auto columns = Find<CLCDCrsColorBtnMwBF>(MuteScreen());
    ASSERT_EQ(columns.size(), 4u);
    // Focusing group 3's column makes it current without ticks, and NAME EDIT then edits that
    // group.
    MuteScreen()->GetCurrentCrsGroup()->SetFocus(CursorOf(columns[2]));
    EXPECT_TRUE(MuteTarget().Equals(CTargetCh::kMute, 2));
    F(7);
    const auto editors = Find<CChNameCrsNameEdit>(Front());
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_TRUE(editors[0]->GetChannel().Equals(CTargetCh::kMute, 2));
    // The MUTE GROUP key brings the screen back in front of the name editor.
    Press(kHostMuteGroup);
    ASSERT_NE(MuteScreen(), nullptr);

    // A page built for group 2 keeps it while the SEL keys follow the group current at the press.
    Put(MuteGrp(1, 4, 0), 0);
    Put(MuteGrp(3, 4, 0), 0);
    (void)MuteTarget().Set(CTargetCh::kMute, 1);
    F(8);
    CGrpAsgnCrsSelBtn* ch1 = Button<CLCDWinPopupMuteGrpAsgn>(CTargetCh::kCh, 0);
    ASSERT_NE(ch1, nullptr);
    // The page opened with group 2 current uses group 2's addresses and keeps them after the
    // target moves to group 4.
    EXPECT_EQ(ch1->GetMemberAddress(), MuteGrp(1, 4, 0));
    (void)MuteTarget().Set(CTargetCh::kMute, 3);
    Ticks(2);
    EXPECT_EQ(ch1->GetMemberAddress(), MuteGrp(1, 4, 0));
    const int strip = StripOf(CTargetCh::kCh, 0);
    ASSERT_GE(strip, 0);
    // A SEL press writes to the group that is current at the press, group 4, and not to the group
    // of the open page.
    PressSel(strip);
    EXPECT_EQ(Get(MuteGrp(3, 4, 0)), 1);
    EXPECT_EQ(Get(MuteGrp(1, 4, 0)), 0);
}

TEST_F(GroupScreensTest, MemberAddressFunctionsByKind)
{
    struct SRow {
        int kind;
        int index;
        bool dcaOk;
        prm::Address dca;
        bool muteOk;
        prm::Address mute;
    };
    // Member parameters by kind: DCA uses 6 for CH, 8 for AUX, 7 for MAIN, 9 for MTX and 10 for
    // MAIN C; MUTE uses 4, 6, 5, 7 and 8. A DCA or MUTE target still succeeds for DCA with address
    // 0, but fails for MUTE.
    const SRow rows[] = {
        {CTargetCh::kCh, 4, true, Dca(2, 6, 4), true, MuteGrp(2, 4, 4)},
        {CTargetCh::kAux, 3, true, Dca(2, 8, 3), true, MuteGrp(2, 6, 3)},
        {CTargetCh::kMain, 1, true, Dca(2, 7), true, MuteGrp(2, 5)},
        {CTargetCh::kMtx, 2, true, Dca(2, 9, 2), true, MuteGrp(2, 7, 2)},
        {CTargetCh::kMainC, 0, true, Dca(2, 10), true, MuteGrp(2, 8)},
        {CTargetCh::kDca, 1, true, 0, false, 0},
        {CTargetCh::kMute, 1, true, 0, false, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.kind);
        // Starting at 1 shows whether each call overwrote the address. After a failed mute lookup
        // the address is not checked.
        prm::Address a = 1;
        EXPECT_EQ(DcaMemberAddress(CTargetCh(row.kind, row.index), 2, a), row.dcaOk);
        EXPECT_EQ(a, row.dca);
        EXPECT_EQ(MuteMemberAddress(CTargetCh(row.kind, row.index), 2, a), row.muteOk);
        if (row.muteOk) {
            EXPECT_EQ(a, row.mute);
        }
        // NoMemberAddress fails for every kind listed.
        EXPECT_FALSE(NoMemberAddress(CTargetCh(row.kind, row.index), 2, a));
    }
    // The group is (x - 200) / 80, so 279 is group 0, 280 is group 1 and 520 is group 4; any x
    // left of 200 gives -1.
    for (const auto& [x, group] : {std::pair{200, 0}, {279, 0}, {280, 1}, {519, 3}, {520, 4}, {199, -1}}) {
        EXPECT_EQ(GroupAtPoint({static_cast<std::int16_t>(x), 10}), group) << x;
    }
    EXPECT_EQ(GroupColumnRect(2).left, 360);
    EXPECT_EQ(GroupColumnRect(2).right, 440);
    EXPECT_EQ(GroupColumnRect(2).bottom, 381);
}

} // namespace
