// GROUP MIX opened as a person opens it: the MANAGER (key 397), F2 SETUP,
// F5 GROUP MIX. Its two tabs, the two views that share one switch, the
// controls bound to the groups of their columns, and its soft keys.

#include "console/screens/kp9/ZKT09GroupMix.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/screens/kp9/ZKT09GroupEq.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09LedDial.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace test;

// EDIT EQ is a global that F3 sets and the reopening test leaves at 1, so the destructor puts it
// back to 0 for the next test.
class ZKT09GroupMixScreenTest : public ZKT09ScreenFixture {
protected:
    ZKT09GroupMixScreenTest() : ZKT09ScreenFixture(5) {}
    ~ZKT09GroupMixScreenTest() override { ZKT09GroupMixEqEdit() = 0; }

    // The window list is walked from the front, so the screen is still found under a message
    // popup. The result is null once the screen is closed.
    [[nodiscard]] CHMIWindow* GroupMix()
    {
        for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
            if (w->GetTitle() != nullptr && std::string(w->GetTitle()) == "KP-9 GROUP MIX") return w;
        }
        return nullptr;
    }
    // HostF takes a zero-based index, so HostF(1) is F2 SETUP and HostF(4) is F5 GROUP MIX.
    void OpenFromSetup()
    {
        Press(kHostZiraB);
        ASSERT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
        Press(HostF(1));
        ASSERT_NE(Window<CLCDWinPopupZKT09Overview>(), nullptr);
        Press(HostF(4));
        ASSERT_NE(GroupMix(), nullptr);
        EXPECT_EQ(Front(), GroupMix());
    }
    template <class T>
    [[nodiscard]] std::vector<T*> All()
    {
        return PanesOf<T>(GroupMix());
    }
    [[nodiscard]] CLCDPanePrmBlkGrpMix& Block()
    {
        const auto blocks = All<CLCDPanePrmBlkGrpMix>();
        EXPECT_EQ(blocks.size(), 1U);
        return *blocks.front();
    }
    // A pane whose control is not a parameter control yields address 0. It then fails the address
    // comparisons rather than being dereferenced.
    [[nodiscard]] static prm::Address AddressOf(CHMIPaneCtrlHolder& pane)
    {
        auto* control = dynamic_cast<CHMICtrlPrm*>(pane.GetControl());
        return control != nullptr ? control->GetListener().GetAddress() : 0;
    }
    [[nodiscard]] prm::Address Group(int group, int parameter)
    {
        return Server().MakeGroupPrmAddress(group, parameter, 0);
    }
    [[nodiscard]] std::int32_t Unit(prm::Address address) { return GetCurZKT09PrmRW().Get(address); }
    [[nodiscard]] std::vector<int> GraphGroups()
    {
        std::vector<int> groups;
        // The base class is named explicitly, so this reads the group the graph pane holds.
        for (CLCDCrsEQGraphZKT09Grp* graph : All<CLCDCrsEQGraphZKT09Grp>()) groups.push_back(graph->CLCDPaneEQGraphZKT09Grp::GetGroup());
        return groups;
    }
    [[nodiscard]] static std::vector<int> Groups(int first)
    {
        std::vector<int> groups;
        for (int g = first; g < first + 8; ++g) groups.push_back(g);
        return groups;
    }
    // Focus is set directly on the window's cursor group. The three ticks let its side effects,
    // such as selecting a group, take place.
    void Focus(CHMICursor& cursor)
    {
        static_cast<CHMICrsGroup*>(GroupMix())->SetFocus(&cursor);
        Ticks(3);
    }
    // Every pane of a kind in the window, its bound address per column.
    template <class T>
    void ExpectColumns(int parameter, int first, int perColumn = 1)
    {
        const auto panes = All<T>();
        ASSERT_EQ(panes.size(), static_cast<std::size_t>(8 * perColumn)) << parameter;
        for (std::size_t i = 0; i < panes.size(); ++i) {
            const int column = static_cast<int>(i) / perColumn;
            EXPECT_EQ(AddressOf(*panes[i]), Group(first + column, parameter)) << parameter << " column " << column;
        }
    }
};

// Stored mode 1 is the mix view on groups 0 to 7. Parameter 1 binds the solo buttons, 6 the level
// dials, 8 the reverb sends and 7 the pan dials.
TEST_F(ZKT09GroupMixScreenTest, SetupOpensTheFirstLayerWithEightColumnsOfTheSelectedUnit)
{
    OpenFromSetup();
    EXPECT_EQ(Block().GetStoredMode(), 1);
    EXPECT_EQ(GraphGroups(), Groups(0));
    ExpectColumns<CLCDCrsVImgBtnZKT09Grp>(1, 0);
    ExpectColumns<CLCDCrsZKT09LedDialGrpLevel>(6, 0);
    ExpectColumns<CLCDCrsZKT09LedDialRevSend>(8, 0);
    // Pan dials only: the EQ gain dials are pan dials too and belong to the other view.
    EXPECT_TRUE(All<CLCDCrsZKT09LedDialEqGain>().empty());
    EXPECT_TRUE(All<CLCDCrsZKT09LedDialEqFreq>().empty());
    ExpectColumns<CLCDCrsZKT09LedDialPan>(7, 0);
    const auto names = All<CLCDCrsZKT09GrpName>();
    ASSERT_EQ(names.size(), 8U);
    // The columns stand 72 pixels apart.
    const auto graphs = All<CLCDCrsEQGraphZKT09Grp>();
    for (std::size_t c = 0; c < names.size(); ++c) {
        EXPECT_EQ(names[c]->CLCDPaneZKT09GrpName::GetGroup(), static_cast<int>(c));
        EXPECT_EQ(names[c]->GetAbsOrigin().x - names[0]->GetAbsOrigin().x, 72 * static_cast<int>(c));
        EXPECT_EQ(graphs[c]->GetAbsOrigin().x - graphs[0]->GetAbsOrigin().x, 72 * static_cast<int>(c));
    }
    // Each dial's value box reads the dial's parameter and shows its raw value.
    PutUnit(Group(4, 6), -125);
    const auto boxes = All<CLCDPaneZKT09LedValueBox>();
    // Each of the 8 columns has three dial boxes: level, pan and reverb send.
    ASSERT_EQ(boxes.size(), 24U);
    for (CLCDPaneZKT09LedValueBox* box : boxes) {
        const prm::Address address = AddressOf(*box);
        // Each box must be bound to parameter 6, 7 or 8 of the group named by its own address
        // bits.
        EXPECT_TRUE(address == Group((address >> 13) & 63, 6) || address == Group((address >> 13) & 63, 7) ||
                    address == Group((address >> 13) & 63, 8))
            << std::hex << address;
        EXPECT_EQ(box->GetShownValue(), Unit(address)) << std::hex << address;
    }
}

// F2 selects tab 1, which holds groups 8 to 15. The fourth solo button there belongs to group 8 +
// 3 = 11.
TEST_F(ZKT09GroupMixScreenTest, TheSecondLayerShowsGroupsNineToSixteenAndSoloFocusSelectsItsGroup)
{
    OpenFromSetup();
    Press(HostF(1));
    ASSERT_NE(GroupMix(), nullptr);
    EXPECT_EQ(CZKT09GroupMixScreens::Get()->Tabs().GetCurrent(), 1);
    EXPECT_EQ(GraphGroups(), Groups(8));
    ExpectColumns<CLCDCrsZKT09LedDialGrpLevel>(6, 8);
    const auto solos = All<CLCDCrsVImgBtnZKT09Grp>();
    ASSERT_EQ(solos.size(), 8U);
    Focus(*solos[3]);
    EXPECT_EQ(solos[3]->GetHighlightState(), CHMICursor::kFocused);
    EXPECT_EQ(Server().GetGroup(), 11);
    // F1 goes back to the first layer.
    Press(HostF(0));
    EXPECT_EQ(CZKT09GroupMixScreens::Get()->Tabs().GetCurrent(), 0);
    EXPECT_EQ(GraphGroups(), Groups(0));
}

// F3 sets EDIT EQ to 1 and stored mode to 2. In this view the solo buttons go, and the frequency
// dials bind parameter 4.
TEST_F(ZKT09GroupMixScreenTest, EditEqSwitchesBothTabsToTheEqViewAndEnterOnAGraphSwitchesBack)
{
    OpenFromSetup();
    Press(HostF(2));
    EXPECT_EQ(ZKT09GroupMixEqEdit(), 1);
    EXPECT_EQ(Block().GetStoredMode(), 2);
    EXPECT_TRUE(All<CLCDCrsVImgBtnZKT09Grp>().empty());
    ExpectColumns<CLCDCrsZKT09LedDialEqFreq>(4, 0);
    // HI, MID and LO gain in stream order.
    const auto gains = All<CLCDCrsZKT09LedDialEqGain>();
    ASSERT_EQ(gains.size(), 24U);
    for (int c = 0; c < 8; ++c) {
        // Each column holds three gain dials at indexes 3c, 3c + 1 and 3c + 2.
        const auto at = static_cast<std::size_t>(3 * c);
        EXPECT_EQ(AddressOf(*gains[at]), Group(c, 5)) << c;
        EXPECT_EQ(AddressOf(*gains[at + 1]), Group(c, 3)) << c;
        EXPECT_EQ(AddressOf(*gains[at + 2]), Group(c, 2)) << c;
    }
    // The MID FREQ boxes show the frequency itself, not a step of the dial.
    PutUnit(Group(2, 4), 2500);
    const auto freqBoxes = All<CLCDPaneZKT09LedValueBoxR>();
    ASSERT_EQ(freqBoxes.size(), 8U);
    // Box 0's group was never written, so its 1000 is the MID FREQ the screen starts with. Box 2
    // shows group 2's written 2500.
    EXPECT_EQ(freqBoxes[0]->GetShownValue(), 1000);
    EXPECT_EQ(freqBoxes[2]->GetShownValue(), 2500);
    // LAYER 9-16 chosen in the EQ view opens in the EQ view.
    Press(HostF(1));
    EXPECT_EQ(Block().GetStoredMode(), 2);
    EXPECT_EQ(GraphGroups(), Groups(8));
    ExpectColumns<CLCDCrsZKT09LedDialEqFreq>(4, 8);
    const auto graphs = All<CLCDCrsEQGraphZKT09Grp>();
    // The third graph on layer 9 to 16 is group 10, and ENTER on it returns both tabs to the mix
    // view.
    Focus(*graphs[2]);
    EXPECT_EQ(Server().GetGroup(), 10);
    Press(kHostEnter);
    EXPECT_EQ(ZKT09GroupMixEqEdit(), 0);
    EXPECT_EQ(Block().GetStoredMode(), 1);
    ExpectColumns<CLCDCrsVImgBtnZKT09Grp>(1, 8);
}

// F2 and F3 leave the screen on layer 9 to 16 in the EQ view, and F8 closes it back to the
// overview. F5 reopens it in that same layer and view.
TEST_F(ZKT09GroupMixScreenTest, ReopeningShowsTheTabAndViewUsedLast)
{
    OpenFromSetup();
    Press(HostF(1));
    Press(HostF(2));
    Press(kHostF8);
    EXPECT_EQ(GroupMix(), nullptr);
    ASSERT_NE(Window<CLCDWinPopupZKT09Overview>(), nullptr);
    Press(HostF(4));
    ASSERT_NE(GroupMix(), nullptr);
    EXPECT_EQ(GraphGroups(), Groups(8));
    EXPECT_EQ(Block().GetStoredMode(), 2);
}

// F5 toggles the selected unit's reverb on and off.
TEST_F(ZKT09GroupMixScreenTest, ReverbOnSoloClearAndResetWorkOnTheSelectedUnit)
{
    OpenFromSetup();
    const prm::Address reverb = On(kp9_mix::kReverbOn, Server().GetPort(), Server().GetUnit());
    ASSERT_EQ(Unit(reverb), 0);
    Press(HostF(4));
    EXPECT_EQ(Unit(reverb), 1);
    Press(HostF(4));
    EXPECT_EQ(Unit(reverb), 0);

    PutUnit(Group(3, 1), 1);
    PutUnit(Group(12, 1), 1);
    // F6 clears the solos of all kGroupCount groups, so group 12 on the other layer is cleared
    // too.
    Press(HostF(5));
    for (int g = 0; g < kp9::kGroupCount; ++g) EXPECT_EQ(Unit(Group(g, 1)), 0) << g;

    PutUnit(Group(5, 4), 2500);
    PutUnit(reverb, 1);
    // F7 asks first, and only F8 on the question resets. The reset returns MID FREQ to its
    // starting 1000 and turns reverb off, and the screen stays open.
    Press(HostF(6));
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This resets Group Mix (Group Names not changed)");
    Press(kHostF8);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Unit(Group(5, 4)), 1000);
    EXPECT_EQ(Unit(reverb), 0);
    EXPECT_NE(GroupMix(), nullptr);
}

} // namespace
