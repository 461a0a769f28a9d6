// NAME LIST as a person reaches it: the METER key, then its NAME LIST tab,
// the panel's SEL keys, the soft keys and clicks on the LCD, all through the
// bridge.

#include "console/screens/namelist/NameList.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "console/screens/chcopy/ChCopy.h"
#include "console/screens/chname/ChNameEdit.h"
#include "console/screens/meter/MeterScreens.h"
#include "tests/console/screens/namelist/CenterBusTestSupport.h"
#include "tests/console/screens/select/SelectPopupTestSupport.h"

#include <string>

namespace {

// The pane rect of a cell (the cursor has its own).
const SRect16& RectOf(CHMIPane& pane) { return pane.GetRect(); }

constexpr std::int32_t kHostMeter = 0x0C00;
constexpr std::int32_t kHostChDisp = 0x0C01;
// The link flag of the CH3/CH4 pair, read and written with Get and Put: 0 is unlinked and 1 is
// linked. The LINK control must point at it while CH index 3 is the target.
constexpr prm::Address kCh3Link = 0x04020003;
// MAIN C's link to MAIN L/R.
constexpr prm::Address kMainCLink = 0x13000061;

// The tests use the Press, Ticks, Select, Find, KeyAt, Put, Get and pixel helpers of the
// select-popup fixture. The helpers here only find NAME LIST's screen, cells, marks and keys.
class NameListTest : public test::SelectPopupFixture {
protected:
    // Soft keys are counted from 1, as on the panel: F(3) sends host code kHostF1 + 2.
    void F(int n) { Press(kHostF1 + n - 1); }
    // Opens the meter screens with METER and then picks their third tab. The assert stops the
    // calling test at once if the name list did not become the current screen.
    void OpenNameList()
    {
        Press(kHostMeter);
        F(3);
        ASSERT_NE(Screen(), nullptr);
    }
    // The METER screen selects a strip of its own, so the selection is
    // cleared just before the tab key.
    void OpenWithNothingSelected()
    {
        Press(kHostMeter);
        ASSERT_TRUE(system->GetSelectedCh().Clear());
        F(3);
        ASSERT_NE(Screen(), nullptr);
        // The three ticks let the cursor group settle before the caller reads focus, selection or
        // target.
        Ticks(3);
    }
    [[nodiscard]] static CLCDScreenNameList* Screen()
    {
        // This is null whenever another screen is current, and the tests use that to see that NAME
        // LIST has been left.
        return dynamic_cast<CLCDScreenNameList*>(GetCurrentLCDScreen());
    }
    // The label a key shows: none while it is not available.
    [[nodiscard]] std::string Label(int n)
    {
        CHMIFKeyCmdr* key = KeyAt(n);
        // A missing slot and an unavailable key both read as "", so an empty string in the label
        // tables means no usable key.
        return key != nullptr && key->IsAvailable() ? key->GetLabel() : "";
    }
    [[nodiscard]] CNameListCrsChNameCh* Cell(int kind, int index)
    {
        // Searches every cell of the screen in turn. It gives null when no cell matches, such as a
        // kind/index beyond its group's count.
        for (CNameListCrsChNameCh* cell : Find<CNameListCrsChNameCh>(Screen())) {
            if (cell->Equals(kind, index)) return cell;
        }
        return nullptr;
    }
    [[nodiscard]] CHMICursor* Focused()
    {
        // This reads the current screen, not Screen(), so it also answers while another screen is
        // shown. It gives null when there is no screen or no cursor group.
        CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && screen->GetCurrentCrsGroup() != nullptr
                   ? screen->GetCurrentCrsGroup()->GetFocused()
                   : nullptr;
    }
    void FocusCell(int kind, int index)
    {
        CNameListCrsChNameCh* cell = Cell(kind, index);
        ASSERT_NE(cell, nullptr);
        // Moves the cursor directly, as a click on the LCD would, with no SEL key. The ticks let
        // the selection and the target follow before the caller checks them.
        Screen()->GetCurrentCrsGroup()->SetFocus(cell);
        Ticks(3);
    }
    [[nodiscard]] CNameListPaneChLink* MarkOf(int kind, int even)
    {
        // The mark is searched for inside the cell. Only the first cell of a CH, AUX or MTX pair
        // holds one, so other cells give null.
        CNameListCrsChNameCh* cell = Cell(kind, even);
        return cell != nullptr ? FindOne<CNameListPaneChLink>(cell) : nullptr;
    }
    [[nodiscard]] CLCDWindowPopupMsg* Message() { return dynamic_cast<CLCDWindowPopupMsg*>(Front()); }
    // The screen's shared target server, which cursor moves write. Tests compare it with the
    // system selection where the two can differ.
    [[nodiscard]] static CTargetChServer& Target() { return *GetNameListTarget(); }
};

TEST_F(NameListTest, TheMeterKeysThirdTabShowsTheFrameTheSevenGroupsAndItsKeys)
{
    OpenNameList();
    CLCDScreenNameList* screen = Screen();
    ASSERT_NE(screen->GetTitle(), nullptr);
    EXPECT_STREQ(screen->GetTitle(), "METER");
    CLCDPaneFrameBlueS* frame = FindOne<CLCDPaneFrameBlueS>(screen);
    ASSERT_NE(frame, nullptr);
    // The rect is left, top, right, bottom: 71 + 578 = 649 and 4 + 372 = 376.
    EXPECT_EQ(frame->GetRect(), (SRect16{71, 4, 71 + 578, 4 + 372}));

    const auto holders = Find<CNameListPaneGrpHolder>(screen);
    // The holders come back in tree order, which the rows table below follows one to one.
    ASSERT_EQ(holders.size(), 7u);
    struct SRow {
        SPoint16 at;
        int kind;
        int count;
    };
    // Each row gives the holder's place, the kind of its cells and their count. The last holder
    // carries all 32 channels.
    const SRow rows[] = {{{17, 20}, CTargetCh::kAux, 8},   {{159, 20}, CTargetCh::kMtx, 4},
                         {{159, 120}, CTargetCh::kMain, 2}, {{159, 160}, CTargetCh::kMainC, 1},
                         {{301, 20}, CTargetCh::kDca, 4},   {{443, 20}, CTargetCh::kMute, 4},
                         {{17, 204}, CTargetCh::kCh, 32}};
    for (std::size_t n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(test::PlaceOf(*holders[n]).x, rows[n].at.x);
        EXPECT_EQ(test::PlaceOf(*holders[n]).y, rows[n].at.y);
        const auto cells = Find<CNameListCrsChNameCh>(holders[n]);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(rows[n].count));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_TRUE(cells[i]->Equals(rows[n].kind, static_cast<int>(i)));
            // A cell's id packs its kind and index as kind * 256 + index, so index 5 of kind k
            // gets k * 256 + 5.
            EXPECT_EQ(cells[i]->GetId(), rows[n].kind * 256 + static_cast<int>(i));
        }
    }
    // Aux cells keep their own bus.
    EXPECT_EQ(Find<CNameListCrsChNameAux>(holders[0]).size(), 8u);
    // CH 9 tops the second column, CH 32 ends the fourth.
    EXPECT_EQ(RectOf(*Cell(CTargetCh::kCh, 8)), (SRect16{144, 2, 236, 20}));
    // Eight channels per column, with rows 20 apart (2 + 7 * 20 = 142) and columns 142 apart (144
    // + 2 * 142 = 428).
    EXPECT_EQ(RectOf(*Cell(CTargetCh::kCh, 31)), (SRect16{428, 142, 520, 160}));
    // Marks on the first cell of every CH, AUX and MTX pair only.
    EXPECT_EQ(Find<CNameListPaneChLink>(screen).size(), 16u + 4u + 2u);
    // AUX index 2 opens the second AUX pair, so it carries a mark.
    ASSERT_NE(MarkOf(CTargetCh::kAux, 2), nullptr);
    EXPECT_EQ(MarkOf(CTargetCh::kAux, 2)->GetRect(), (SRect16{94, 6, 106, 34}));

    // The labels of F1 to F8 in order, with the embedded \r kept as written. The empty strings are
    // slots with no available key.
    const char* labels[] = {"METER", "LAYER\rVIEW", "NAME\rLIST", "", "LINK", "NAME\rEDIT", "COPY", ""};
    // With CH index 0 selected, LINK, NAME EDIT and COPY are available. The MUTE and MAIN tests
    // show they are not available for every kind.
    Select(CTargetCh::kCh, 0);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Label(n), labels[n - 1]);
    }
    ASSERT_NE(KeyAt(6), nullptr);
    EXPECT_TRUE(KeyAt(6)->IsLatched());
    // The memorizer holds index 2, the third tab, so a later METER press brings NAME LIST back, as
    // the next lines check.
    EXPECT_EQ(CMeterScreens::Get()->GetMemorizer().GetCurrent(), 2);

    // The METER key reopens the tab it remembers.
    Press(kHostChDisp);
    // CH DISPLAY replaces the screen, so Screen() reads null until METER brings the remembered tab
    // back.
    EXPECT_EQ(Screen(), nullptr);
    Press(kHostMeter);
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(NameListTest, TheCursorStartsOnTheSelectedStripAndFollowsTheSelKeys)
{
    // The selection made before opening decides where the cursor starts, here MTX index 2.
    Select(CTargetCh::kMtx, 2);
    OpenNameList();
    Ticks(3);
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused(), Cell(CTargetCh::kMtx, 2));
    EXPECT_TRUE(Target().Equals(CTargetCh::kMtx, 2));

    const int strip = StripOf(CTargetCh::kAux, 4);
    // The assert treats a negative strip as no panel strip showing that AUX.
    ASSERT_GE(strip, 0);
    PressSel(strip);
    Ticks(3);
    EXPECT_EQ(Focused(), Cell(CTargetCh::kAux, 4));
    EXPECT_TRUE(Target().Equals(CTargetCh::kAux, 4));

    // And the other way: moving the cursor selects the strip.
    FocusCell(CTargetCh::kCh, 9);
    // A cursor move writes both the system selection and the target server.
    EXPECT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kCh, 9));
    EXPECT_TRUE(Target().Equals(CTargetCh::kCh, 9));
}

TEST_F(NameListTest, OpenedWithNothingSelectedTheCursorSelectsNothingUntilItMoves)
{
    OpenWithNothingSelected();
    ASSERT_NE(Focused(), nullptr);
    // The cursor stands on a cell, yet neither the selection nor the target is set. With nothing
    // targeted, LINK and COPY show no label.
    EXPECT_FALSE(system->GetSelectedCh().IsValid());
    EXPECT_FALSE(Target().IsValid());
    EXPECT_EQ(Label(5), "");
    EXPECT_EQ(Label(7), "");
    // The first cell's highlight being refreshed is no move either.
    Screen()->GetCurrentCrsGroup()->RefreshFocusState();
    Ticks(3);
    EXPECT_FALSE(system->GetSelectedCh().IsValid());

    // A real move selects, and so does coming back to where it stood.
    auto* first = dynamic_cast<CNameListCrsChNameCh*>(Focused());
    ASSERT_NE(first, nullptr);
    const int kind = first->GetKind();
    // Names CTargetCh's GetIndex explicitly, the same base whose index Equals compares.
    const int index = first->CTargetCh::GetIndex();
    FocusCell(CTargetCh::kCh, 9);
    EXPECT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kCh, 9));
    // Coming back to the starting cell counts as a move, so that cell is now selected even though
    // the cursor began there.
    FocusCell(kind, index);
    EXPECT_TRUE(system->GetSelectedCh().Equals(kind, index));
    EXPECT_TRUE(Target().Equals(kind, index));
}

TEST_F(NameListTest, OpenedWithNothingSelectedASelKeyStillMovesTheCursor)
{
    OpenWithNothingSelected();
    const int strip = StripOf(CTargetCh::kAux, 0);
    ASSERT_GE(strip, 0);
    // A SEL press moves the cursor even when no strip was selected before.
    PressSel(strip);
    Ticks(3);
    EXPECT_EQ(Focused(), Cell(CTargetCh::kAux, 0));
    EXPECT_TRUE(Target().Equals(CTargetCh::kAux, 0));
}

TEST_F(NameListTest, AuxCellsReturnToTheirOwnBusWhenTheCentreBusChanges)
{
    OpenNameList();
    const auto cells = Find<CNameListCrsChNameAux>(Screen());
    ASSERT_EQ(cells.size(), 8u);
    // Moved off by something else, a cell comes back at the next change.
    ASSERT_TRUE(cells[2]->Set(CTargetCh::kAux, 6));
    test::ForEachCenterBusSetting([this] { Ticks(3); }, [&cells] {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            // The cell's own target, its name listener's target and its id must all return
            // together.
            EXPECT_TRUE(cells[i]->Equals(CTargetCh::kAux, static_cast<int>(i)));
            EXPECT_TRUE(cells[i]->GetNameListener().GetTarget().Equals(CTargetCh::kAux, static_cast<int>(i)));
            EXPECT_EQ(cells[i]->GetId(), NameListCellId(CTargetCh::kAux, static_cast<int>(i)));
        }
    });
}

TEST_F(NameListTest, OnAMuteGroupTheSelectionStaysLinkAndCopyGoAndNameEditEditsTheGroup)
{
    Select(CTargetCh::kCh, 6);
    OpenNameList();
    // The target becomes the mute group, while the strip selection stays on CH index 6.
    FocusCell(CTargetCh::kMute, 1);
    EXPECT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kCh, 6));
    EXPECT_TRUE(Target().Equals(CTargetCh::kMute, 1));
    ASSERT_NE(KeyAt(5), nullptr);
    EXPECT_FALSE(KeyAt(5)->IsAvailable());
    ASSERT_NE(KeyAt(7), nullptr);
    EXPECT_FALSE(KeyAt(7)->IsAvailable());
    // F7 on the unavailable COPY opens no copy popup.
    F(7);
    EXPECT_EQ(Popup<CLCDWinPopupChCopy>(), nullptr);

    // NAME EDIT follows the target, not the selection, so it edits MUTE group index 1.
    F(6);
    ASSERT_NE(ChNameEditTarget(), nullptr);
    EXPECT_TRUE(ChNameEditTarget()->Equals(CTargetCh::kMute, 1));
    EXPECT_NE(Front(), Screen());
}

TEST_F(NameListTest, LinkOnMainCTogglesItsLinkWithoutAQuestion)
{
    // Starting unlinked gives each LINK press a known effect: 0, then 1, then 0.
    Put(kMainCLink, 0);
    OpenNameList();
    FocusCell(CTargetCh::kMainC, 0);
    EXPECT_EQ(Label(5), "LINK to\rMAIN L/R");
    // Unlike a CH pair, MAIN C toggles at once with no question.
    F(5);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Get(kMainCLink), 1);
    F(5);
    EXPECT_EQ(Get(kMainCLink), 0);
}

TEST_F(NameListTest, TheLinkKeysControlKeepsItsSectionAndFollowsTheTargetUnderItsOwnLock)
{
    OpenNameList();
    // The control is reached through the LINK key to check how it follows the target.
    auto* key = dynamic_cast<CNameListFKeyCmdrLink*>(KeyAt(5));
    ASSERT_NE(key, nullptr);
    auto* control = dynamic_cast<CNameListCtrlPrmCrsCh*>(key->GetControl());
    ASSERT_NE(control, nullptr);
    // The control asks itself: its lock guards the target's strip.
    EXPECT_EQ(&control->GetLock(), static_cast<CHMICtrlLock*>(control));
    EXPECT_EQ(control->GetSource(), &Target());
    // Each row gives a focused cell and the link address the control must then use. CH index 0
    // comes last, so a CH target is checked again after MAIN C.
    const struct {
        int kind;
        int index;
        prm::Address link;
    } kCases[] = {
        {CTargetCh::kCh, 3, kCh3Link},          {CTargetCh::kAux, 5, 0x07040003},
        {CTargetCh::kMtx, 2, 0x11020003},       {CTargetCh::kMainC, 0, kMainCLink},
        {CTargetCh::kCh, 0, 0x04000003},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
        FocusCell(c.kind, c.index);
        EXPECT_TRUE(Target().Equals(c.kind, c.index));
        // For every kind the section stays 3 and the sub index stays 0. Only the address follows
        // the target.
        EXPECT_EQ(control->GetSection(), 3);
        EXPECT_EQ(control->GetSubIndex(), 0);
        EXPECT_EQ(control->GetAddress(), c.link);
    }
}

TEST_F(NameListTest, OnMainLLinkIsBlankAndCopyOpensTheBusCopy)
{
    OpenNameList();
    // MAIN L shows no LINK label but still has COPY, which opens the bus copy popup with MAIN L as
    // its source.
    FocusCell(CTargetCh::kMain, 0);
    EXPECT_EQ(Label(5), "");
    EXPECT_EQ(Label(7), "COPY");
    F(7);
    auto* copy = Popup<CLCDWinPopupChCopy>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetSource()->Equals(CTargetCh::kMain, 0));
    ASSERT_NE(copy->GetTitle(), nullptr);
    EXPECT_STREQ(copy->GetTitle(), "AUX/MTX/MAIN COPY");
    // The popup ends at y 427, and while it is open F8 reads CLOSE.
    EXPECT_EQ(copy->GetRect().bottom, 427);
    EXPECT_EQ(Label(8), "CLOSE");
}

TEST_F(NameListTest, LinkOnAnUnlinkedPairAsksAndOnALinkedPairUnlinksAtOnce)
{
    // CH indices 2 and 3 are shown as CH3 and CH4 in the question, so display numbers are index +
    // 1.
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 2, "KICK"));
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 3, "SNARE"));
    Put(kCh3Link, 0);
    OpenNameList();
    // Focusing the second cell of the pair reaches the pair's link.
    FocusCell(CTargetCh::kCh, 3);
    EXPECT_EQ(Label(5), "LINK");
    F(5);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "LINK CH3 (KICK) and CH4 (SNARE)?");
    EXPECT_EQ(Get(kCh3Link), 0);
    // F6 is CANCEL: it closes the message and leaves the link at 0.
    F(6); // CANCEL
    EXPECT_EQ(Message(), nullptr);

    // The pair is linked directly through Put, so LINK now unlinks at once with no question.
    Put(kCh3Link, 1);
    F(5);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Get(kCh3Link), 0);
}

TEST_F(NameListTest, TheMarkBetweenCh3AndCh4AsksLinksAndUnlinksAndRedraws)
{
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 2, "KICK"));
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 3, "SNARE"));
    Put(kCh3Link, 0);
    OpenNameList();
    // The mark hangs on CH index 2, the pair's first cell.
    CNameListPaneChLink* mark = MarkOf(CTargetCh::kCh, 2);
    ASSERT_NE(mark, nullptr);
    const SRect16 abs = mark->GetAbsRect();
    // Open corners: the right bar is gone in the middle.
    EXPECT_FALSE(mark->IsLinked());
    // Pixels are read in LCD coordinates from the mark's absolute rect: its corner, and the point
    // 6 right and 14 down, in the middle of the right bar.
    EXPECT_TRUE(LcdPixelIs(abs.left, abs.top, kLCDColorUnlinkedText));
    EXPECT_TRUE(LcdPixelIs(abs.left + 6, abs.top + 14, 0));

    Click(*mark);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "LINK CH3 (KICK) and CH4 (SNARE)?");
    // F8 answers LINK (L -> R). The ticks let the mark redraw as linked.
    F(8); // LINK (L -> R)
    EXPECT_EQ(Get(kCh3Link), 1);
    Ticks(3);
    EXPECT_TRUE(mark->IsLinked());
    EXPECT_TRUE(LcdPixelIs(abs.left, abs.top, kLCDColorText));
    EXPECT_TRUE(LcdPixelIs(abs.left + 6, abs.top + 14, kLCDColorText));

    // A second click on the now linked mark unlinks without a question and reopens the gap.
    Click(*mark);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Get(kCh3Link), 0);
    EXPECT_FALSE(mark->IsLinked());
    EXPECT_TRUE(LcdPixelIs(abs.left + 6, abs.top + 14, 0));
}

TEST_F(NameListTest, WithoutAccessToThePairTheMarkAndLinkChangeNothing)
{
    Put(kCh3Link, 1);
    OpenNameList();
    // Writes 0 to the channel-access right built with sub 2. The mark's click is then refused and
    // a denied notice shows.
    PutUser(user_rights::WithSub(user_rights::kChannelAccess, 2), 0);
    CNameListPaneChLink* mark = MarkOf(CTargetCh::kCh, 2);
    ASSERT_NE(mark, nullptr);
    Click(*mark);
    EXPECT_EQ(Get(kCh3Link), 1);
    EXPECT_TRUE(DeniedShown());
    // LINK on the same pair is refused too: no change and no question.
    FocusCell(CTargetCh::kCh, 2);
    F(5);
    EXPECT_EQ(Get(kCh3Link), 1);
    EXPECT_EQ(Message(), nullptr);

    // With the right back at 1, the same click unlinks the linked pair at once.
    PutUser(user_rights::WithSub(user_rights::kChannelAccess, 2), 1);
    Click(*mark);
    EXPECT_EQ(Get(kCh3Link), 0);
}

TEST_F(NameListTest, TheMeterKeyAgainStaysWhileMeterIsHomeAndLeadsHomeOtherwise)
{
    // With the home screen setting at 1, METER on NAME LIST keeps it. With 0, METER leads to the
    // screen whose key is 257.
    PutUser(CLCDScreen::kHomeScreenAddress, 1);
    OpenNameList();
    Press(kHostMeter);
    EXPECT_NE(Screen(), nullptr);
    PutUser(CLCDScreen::kHomeScreenAddress, 0);
    Press(kHostMeter);
    Ticks(3);
    EXPECT_EQ(Screen(), nullptr);
    ASSERT_NE(GetCurrentLCDScreen(), nullptr);
    EXPECT_EQ(GetCurrentLCDScreen()->GetScreenKey(), 257);
}

TEST_F(NameListTest, ShiftF6IsNoMeterSetupHere)
{
    OpenNameList();
    // Shift is set as a modifier flag around the F6 press and cleared before the ticks.
    windows.SetModifierFlags(platform::kModifierShift);
    EmuKeyDown(kHostF1 + 5);
    EmuKeyUp(kHostF1 + 5);
    windows.SetModifierFlags(0);
    Ticks(3);
    // The METER screens' SHIFT+F6 (METER SETUP) is not this screen's: its F6 is NAME EDIT.
    for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
        EXPECT_STRNE(w->GetTitle() != nullptr ? w->GetTitle() : "", "METER SETUP");
    }
    ASSERT_NE(Front(), nullptr);
    EXPECT_STREQ(Front()->GetTitle(), "NAME EDIT");
}

TEST_F(NameListTest, TheFixedMainBracketIsDrawingOnly)
{
    OpenNameList();
    CLCDPaneFrameBlueS* frame = FindOne<CLCDPaneFrameBlueS>(Screen());
    ASSERT_NE(frame, nullptr);
    const SRect16 abs = frame->GetAbsRect();
    // This point, 256 right and 128 down from the frame corner, is drawn in the text colour. A
    // click on it opens nothing and leaves the screen in place.
    const int x = abs.left + 256;
    const int y = abs.top + 128;
    EXPECT_TRUE(LcdPixelIs(x, y, kLCDColorText));
    EmuLcdMouseDown(x, y);
    EmuLcdMouseUp(x, y);
    Ticks(3);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(NameListTest, ACellRedrawsItsNameAndColourWhenTheyChange)
{
    OpenNameList();
    CNameListCrsChNameCh* cell = Cell(CTargetCh::kCh, 4);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 4, "BASS"));
    // The value 3 written at CH index 4's PrmAddress(1) is what ColorOfValue turns into the corner
    // colour checked below.
    Put(CTargetCh(CTargetCh::kCh, 4).PrmAddress(1), 3);
    Ticks(3);
    // "BASS" comes back with two trailing spaces.
    EXPECT_EQ(cell->GetNameListener().GetText(), "BASS  ");
    const SRect16 abs = cell->GetAbsRect();
    // The name box's corner has the strip's colour.
    EXPECT_TRUE(LcdPixelIs(abs.left + 32, abs.top + 1, CTargetCh::ColorOfValue(3)));
}

} // namespace
