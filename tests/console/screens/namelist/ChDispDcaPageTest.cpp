// CH DISPLAY's DCA page as a person reaches it: DCA 2 selected by its SEL
// key, then the CH DISP key; ENTER and clicks through the bridge.

#include "console/screens/namelist/ChDispDcaPage.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/screens/groups/GroupScreens.h"
#include "tests/console/screens/namelist/CenterBusTestSupport.h"
#include "tests/console/screens/select/SelectPopupTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The pane rect of a cell (the cursor has its own).
const SRect16& RectOf(CHMIPane& pane) { return pane.GetRect(); }

constexpr std::int32_t kHostChDisp = 0x0C01;
constexpr std::int32_t kHostEnter = 0x040D;

// This packs a DCA parameter address: 0x0b in the top byte, the DCA in bits 16 to 23, the sub
// index in bits 8 to 15 and the parameter in the low byte. Member(1, 6, 4) is 0x0b010604.
constexpr prm::Address Member(int dca, int param, int sub = 0)
{
    return 0x0b000000u | static_cast<prm::Address>(dca) << 16 | static_cast<prm::Address>(sub) << 8 |
           static_cast<prm::Address>(param);
}

class ChDispDcaPageTest : public test::SelectPopupFixture {
protected:
    // DCA n selected by its SEL key, then CH DISPLAY.
    void OpenPage(int dca)
    {
        // The DCA's strip is looked up and its SEL key pressed, and the selection is checked
        // before CH DISP opens the page. The page must show five name holders.
        const int strip = StripOf(CTargetCh::kDca, dca);
        ASSERT_GE(strip, 0);
        PressSel(strip);
        ASSERT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kDca, dca));
        Press(kHostChDisp);
        ASSERT_NE(GetCurrentLCDScreen(), nullptr);
        ASSERT_EQ(Find<CChDispPaneChNameHolder>(GetCurrentLCDScreen()).size(), 5u);
    }
    [[nodiscard]] CChDispCrsDcaGrpAsgnChName* Cell(int kind, int index)
    {
        for (auto* cell : Find<CChDispCrsDcaGrpAsgnChName>(GetCurrentLCDScreen())) {
            // A cell is matched by the channel its target server points at, not by position.
            if (cell->GetTargetServer().Equals(kind, index)) return cell;
        }
        return nullptr;
    }
    void Enter(int kind, int index)
    {
        CChDispCrsDcaGrpAsgnChName* cell = Cell(kind, index);
        ASSERT_NE(cell, nullptr);
        // Focus is set directly on the cell, with two ticks so it takes, before ENTER toggles the
        // cell's flag.
        GetCurrentLCDScreen()->GetCurrentCrsGroup()->SetFocus(cell);
        Ticks(2);
        Press(kHostEnter);
    }
    void PutName(int dca, const char* name)
    {
        // A name fills six character parameters; shorter names are padded with 0, so "" writes six
        // zeros.
        for (int k = 0; k < 6; ++k) {
            const std::int32_t c = k < static_cast<int>(std::strlen(name)) ? name[k] : 0;
            Put(CTargetCh(CTargetCh::kDca, dca).PrmAddress(0, k), c);
        }
    }
    // The page of DCA n and its level box, drawn.
    [[nodiscard]] CChDispPaneDcaGrpValueBox* OpenLevelBox(int dca)
    {
        OpenPage(dca);
        Ticks(3);
        // Three more ticks let the page draw before its pixels are read.
        return FindOne<CChDispPaneDcaGrpValueBox>(GetCurrentLCDScreen());
    }
    // The LCD pixels of a rectangle, row by row.
    [[nodiscard]] std::vector<SColorARGB> Pixels(const SRect16& rect)
    {
        std::vector<SColorARGB> pixels;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                SColorARGB c;
                // Each pixel is copied out of the device memory with memcpy, row-major, with right
                // and bottom exclusive.
                std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, y), sizeof c);
                pixels.push_back(c);
            }
        }
        return pixels;
    }
};

TEST_F(ChDispDcaPageTest, TheDcaPageShowsItsControlsAndTheGridOfEveryChannel)
{
    OpenPage(1);
    CLCDScreen* screen = GetCurrentLCDScreen();
    CLCDCrsFaderVM* fader = FindOne<CLCDCrsFaderVM>(screen);
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(test::PlaceOf(*fader).x, 631);
    EXPECT_EQ(test::PlaceOf(*fader).y, 173);
    const auto* control = dynamic_cast<const CHMICtrlPrm*>(fader->GetControl());
    ASSERT_NE(control, nullptr);
    // The fader binds DCA parameter 5, with id 2000 and default 97.
    EXPECT_EQ(control->GetAddress(), Member(1, 5));
    EXPECT_EQ(control->GetId(), 2000);
    EXPECT_EQ(control->GetDefault(), 97);

    const auto buttons = Find<CLCDCrsColorBtnSwBF>(screen);
    ASSERT_EQ(buttons.size(), 2u);
    // In Find order, the first switch binds parameter 4 and the second parameter 3.
    EXPECT_EQ(dynamic_cast<const CHMICtrlPrm*>(buttons[0]->GetControl())->GetAddress(), Member(1, 4));
    EXPECT_EQ(dynamic_cast<const CHMICtrlPrm*>(buttons[1]->GetControl())->GetAddress(), Member(1, 3));

    CChDispPaneSelChNameBox* name = FindOne<CChDispPaneSelChNameBox>(screen);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->GetTarget().Equals(CTargetCh::kDca, 1));
    EXPECT_NE(FindOne<CChDispPaneDcaGrpValueBox>(screen), nullptr);

    // This is the total number of assignment cells across all groups, 47.
    EXPECT_EQ(Find<CChDispCrsDcaGrpAsgnChName>(screen).size(), 8u + 4u + 2u + 1u + 32u);
    EXPECT_EQ(Find<CChDispCrsDcaGrpAsgnChNameAux>(screen).size(), 8u);
    EXPECT_EQ(Find<CNameListPaneChLink>(screen).size(), 0u);
    ASSERT_NE(Cell(CTargetCh::kCh, 8), nullptr);
    EXPECT_EQ(RectOf(*Cell(CTargetCh::kCh, 8)), (SRect16{144, 2, 236, 20}));
    // Each cell's sub index is the channel or bus number. CH cells use parameter 6, AUX 8 and MTX
    // 9; MAIN L and R share 7, and MAIN C uses 10.
    EXPECT_EQ(Cell(CTargetCh::kCh, 4)->GetAddress(), Member(1, 6, 4));
    EXPECT_EQ(Cell(CTargetCh::kAux, 3)->GetAddress(), Member(1, 8, 3));
    EXPECT_EQ(Cell(CTargetCh::kMtx, 2)->GetAddress(), Member(1, 9, 2));
    // MAIN L and R share one flag; MAIN C has its own.
    EXPECT_EQ(Cell(CTargetCh::kMain, 0)->GetAddress(), Member(1, 7));
    EXPECT_EQ(Cell(CTargetCh::kMain, 1)->GetAddress(), Member(1, 7));
    EXPECT_EQ(Cell(CTargetCh::kMainC, 0)->GetAddress(), Member(1, 10));
}

TEST_F(ChDispDcaPageTest, EnterAssignsAndClearsAChannel)
{
    // The flag is cleared before the page opens, so the first ENTER sets it and the second clears
    // it.
    Put(Member(1, 6, 4), 0);
    OpenPage(1);
    Enter(CTargetCh::kCh, 4);
    EXPECT_EQ(Get(Member(1, 6, 4)), 1);
    EXPECT_TRUE(Cell(CTargetCh::kCh, 4)->IsMember());
    Enter(CTargetCh::kCh, 4);
    EXPECT_EQ(Get(Member(1, 6, 4)), 0);
    EXPECT_FALSE(Cell(CTargetCh::kCh, 4)->IsMember());
}

TEST_F(ChDispDcaPageTest, ALinkedPairSharesTheLeadsFlag)
{
    Put(Member(1, 6, 4), 0);
    Put(Member(1, 6, 5), 0);
    OpenPage(1);
    EXPECT_EQ(Cell(CTargetCh::kCh, 5)->GetAddress(), Member(1, 6, 5));
    // Writing parameter 3 of CH 4 links CH 4 and 5, so the second cell rebinds to CH 4's flag.
    Put(CTargetCh(CTargetCh::kCh, 4).PrmAddress(3), 1);
    Ticks(2);
    // Linking rebinds the second cell to the lead's flag at once.
    EXPECT_EQ(Cell(CTargetCh::kCh, 5)->GetAddress(), Member(1, 6, 4));
    // ENTER on CH 5 writes only the lead's flag, and both cells then show membership.
    Enter(CTargetCh::kCh, 5);
    EXPECT_EQ(Get(Member(1, 6, 4)), 1);
    EXPECT_EQ(Get(Member(1, 6, 5)), 0);
    EXPECT_TRUE(Cell(CTargetCh::kCh, 4)->IsMember());
    EXPECT_TRUE(Cell(CTargetCh::kCh, 5)->IsMember());
}

TEST_F(ChDispDcaPageTest, AnotherDcaRebindsEveryCell)
{
    // CH 4 is a member of DCA 1 but not of DCA 2, so selecting DCA 2 must change both the address
    // and the shown state.
    Put(Member(1, 6, 4), 1);
    Put(Member(2, 6, 4), 0);
    OpenPage(1);
    EXPECT_TRUE(Cell(CTargetCh::kCh, 4)->IsMember());
    Select(CTargetCh::kDca, 2);
    EXPECT_EQ(Cell(CTargetCh::kCh, 4)->GetAddress(), Member(2, 6, 4));
    EXPECT_FALSE(Cell(CTargetCh::kCh, 4)->IsMember());
    EXPECT_TRUE(FindOne<CChDispPaneSelChNameBox>(GetCurrentLCDScreen())->GetTarget().Equals(CTargetCh::kDca, 2));
}

TEST_F(ChDispDcaPageTest, TheRightsGuardTheAssignmentTheFaderAndMute)
{
    // All flags and the level are put in known states first, so any write that gets through would
    // be seen.
    Put(Member(1, 6, 4), 0);
    Put(Member(1, 3), 0);
    Put(Member(1, 4), 0);
    Put(Member(1, 5), -100);
    OpenPage(1);
    // Without the assign right, ENTER leaves the flag at 0 and shows the denied message.
    PutUser(group_screen::kDcaAssignRight, 0);
    Enter(CTargetCh::kCh, 4);
    EXPECT_EQ(Get(Member(1, 6, 4)), 0);
    EXPECT_TRUE(DeniedShown());
    PutUser(group_screen::kDcaAssignRight, 1);

    // Without the edit right, the parameter 3 switch and the fader do nothing, while the parameter
    // 4 switch still writes 1. Restoring the right lets parameter 3 switch on.
    PutUser(group_screen::kDcaEditRight, 0);
    const auto buttons = Find<CLCDCrsColorBtnSwBF>(GetCurrentLCDScreen());
    ASSERT_EQ(buttons.size(), 2u);
    Click(*buttons[1]);
    EXPECT_EQ(Get(Member(1, 3)), 0);
    Click(*buttons[0]);
    EXPECT_EQ(Get(Member(1, 4)), 1);
    CHMIControl* fader = FindOne<CLCDCrsFaderVM>(GetCurrentLCDScreen())->GetControl();
    // 97 is the fader default, and the level must stay at -100 while the right is withheld.
    std::int32_t index = 97;
    fader->SetValue(index);
    Ticks(2);
    EXPECT_EQ(Get(Member(1, 5)), -100);
    PutUser(group_screen::kDcaEditRight, 1);
    Click(*buttons[1]);
    EXPECT_EQ(Get(Member(1, 3)), 1);
}

TEST_F(ChDispDcaPageTest, MembersShowTheirNameAndOthersOnlyTheirNumberInPen5)
{
    Put(Member(1, 6, 0), 1);
    Put(Member(1, 6, 1), 0);
    // Both channels get value 3 on parameter 1, so only membership differs: the member cell shows
    // that value's colour at (32, 1), and the other shows palette index 0.
    Put(CTargetCh(CTargetCh::kCh, 0).PrmAddress(1), 3);
    Put(CTargetCh(CTargetCh::kCh, 1).PrmAddress(1), 3);
    OpenPage(1);
    Ticks(3);
    const SRect16 member = Cell(CTargetCh::kCh, 0)->GetAbsRect();
    const SRect16 other = Cell(CTargetCh::kCh, 1)->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(member.left + 32, member.top + 1, CTargetCh::ColorOfValue(3)));
    EXPECT_TRUE(LcdPixelIs(other.left + 32, other.top + 1, 0));
}

TEST_F(ChDispDcaPageTest, TheLevelBoxIsCaptionedWithTheSelectedDcasName)
{
    // DCA 1 gets six wide letters and DCA 2 none, at the same level, so their pixel pictures
    // differ only in the caption.
    PutName(1, "WWWWWW");
    PutName(2, "");
    Put(Member(1, 5), 0);
    Put(Member(2, 5), 0);
    CChDispPaneDcaGrpValueBox* box = OpenLevelBox(1);
    ASSERT_NE(box, nullptr);
    const SRect16 area = box->GetAbsRect();
    const std::vector<SColorARGB> named = Pixels(area);

    // The same level under a DCA without a name: only the caption differs.
    Select(CTargetCh::kDca, 2);
    Ticks(3);
    const std::vector<SColorARGB> unnamed = Pixels(area);
    ASSERT_EQ(named.size(), unnamed.size());
    const int width = area.right - area.left;
    const int centre = box->GetCaptionOrigin().x;
    int left = 0;
    int right = 0;
    for (std::size_t n = 0; n < named.size(); ++n) {
        // n % width is the column within the area; each differing pixel counts to the left or
        // right of the caption origin's x.
        if (!(named[n] == unnamed[n])) {
            (static_cast<int>(n) % width < centre ? left : right) += 1;
        }
    }
    // Six wide letters centred on the caption's origin.
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);

    Select(CTargetCh::kDca, 1);
    Ticks(3);
    // Selecting DCA 1 again gives back exactly the first picture.
    EXPECT_TRUE(Pixels(area) == named);
}

TEST_F(ChDispDcaPageTest, TheLevelBoxCaptionRedrawsWhenOnlyTheDcasNameChanges)
{
    PutName(1, "");
    Put(Member(1, 5), 0);
    CChDispPaneDcaGrpValueBox* box = OpenLevelBox(1);
    ASSERT_NE(box, nullptr);
    const SRect16 area = box->GetAbsRect();
    // The caption starts empty, follows each rename of the selected DCA, and returns to the
    // unnamed picture when the name is cleared.
    EXPECT_EQ(box->GetCaptionText(), "");
    const std::vector<SColorARGB> unnamed = Pixels(area);

    // Renamed with the page open and DCA 2 still selected.
    PutName(1, "WWWWWW");
    Ticks(3);
    EXPECT_EQ(box->GetCaptionText(), "WWWWWW");
    EXPECT_FALSE(Pixels(area) == unnamed);
    PutName(1, "AB");
    Ticks(3);
    EXPECT_EQ(box->GetCaptionText(), "AB");

    PutName(1, "");
    Ticks(3);
    EXPECT_TRUE(Pixels(area) == unnamed);
    // Another DCA's name does not touch the caption.
    PutName(2, "WWWWWW");
    Ticks(3);
    EXPECT_EQ(box->GetCaptionText(), "");
    EXPECT_TRUE(Pixels(area) == unnamed);
}

TEST_F(ChDispDcaPageTest, AuxCellsKeepTheirOwnBusAndFlagWhenTheCentreBusChanges)
{
    OpenPage(1);
    const auto cells = Find<CChDispCrsDcaGrpAsgnChNameAux>(GetCurrentLCDScreen());
    ASSERT_EQ(cells.size(), 8u);
    // Moved off by something else, a cell comes back at the next change.
    ASSERT_TRUE(const_cast<CTargetCh&>(cells[3]->GetTargetServer()).Set(CTargetCh::kAux, 6));
    test::ForEachCenterBusSetting([this] { Ticks(3); }, [&cells] {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(cells[i]->GetTargetServer().Equals(CTargetCh::kAux, static_cast<int>(i)));
            EXPECT_EQ(cells[i]->GetAddress(), Member(1, 8, static_cast<int>(i)));
        }
    });
}

} // namespace
