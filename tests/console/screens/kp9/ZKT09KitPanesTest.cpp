// The kit pieces the later KP-9 screens build on, in a test window opened
// on the LCD: group names and their NAME EDIT, the all-groups key, the
// PREV/NEXT UNIT arrow keys, the number-and-name pane, and the sub-display
// names.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace test;
using S = std::int16_t;
using U8 = std::uint8_t;

// The group control the all-groups key on F-key 6 works on.
constexpr prm::Address kGroupSolo = 0x30000001;
// A zero-based group index; the name editor titles this group GROUP3.
constexpr int kEditedGroup = 2;

// A unit window of the kit: a focusable group name, a plain one, the unit's
// number and name, and the arrow and all-groups keys.
const CHMILayout* KitWindow()
{
    // The layout is built on the first call and reused by every later one, since the static layout
    // keeps its bytes.
    static CHMILayout layout;
    if (!layout.Bytes().empty()) return &layout;
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupSelZKT09>(S{-1}, S{-1}, S{-1}, S{200}, "KIT", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    // A clickable name of group 2 and a display-only name of group 0 come first, then the
    // number-and-name pane anchored at x 400, which reaches kHalfWidth to each side of it.
    b.Add<CLCDCrsZKT09GrpName>(S{100}, S{20}, S{70}, S{16}, U8{kEditedGroup});
    b.Add<CLCDPaneZKT09GrpName>(S{200}, S{20}, S{70}, S{16}, U8{0});
    b.Add<CLCDPaneSelZKT09NumberNameC>(S{400}, S{60});
    b.End();
    // The arrow keys on F-keys 0 and 1 take arguments 1 and 2, which ArrowOrigin maps to a left
    // and a right arrow; F-key 6 acts on kGroupSolo of every group and F-key 7 closes the window.
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrArrow>>(U8{0}, "PREV\rUNIT", &SelectPrevZKT09Unit, 1);
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrArrow>>(U8{1}, "NEXT\rUNIT", &SelectNextZKT09Unit, 2);
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrSelZKT09GrpCtrl>>(U8{6}, "SOLO\rCLEAR", kGroupSolo);
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    b.BuildInto(layout);
    return &layout;
}

class ZKT09KitPanesTest : public ZKT09ScreenFixture {
protected:
    ZKT09KitPanesTest() : ZKT09ScreenFixture(5)
    {
        // Units 3, 7 and 9 are listed on port 0 and unit 3 is selected, so the arrow keys have
        // neighbours to step to.
        Report(0, {3, 7, 9});
        GoOnline();
        EXPECT_TRUE(Server().SetPortAndUnit(0, 3));
        Ticks(3);
    }
    void OpenKit()
    {
        ASSERT_NE(OpenWindow(KitWindow(), nullptr), nullptr);
        Ticks(5);
        ASSERT_NE(Kit(), nullptr);
    }
    [[nodiscard]] CLCDWinPopupSelZKT09* Kit() { return Window<CLCDWinPopupSelZKT09>(); }
    template <class T>
    [[nodiscard]] T* Pane()
    {
        const auto panes = PanesOf<T>(Kit());
        return panes.empty() ? nullptr : panes.front();
    }
    // Presses and releases 5 pixels inside the pane's top-left corner, then ticks so the click is
    // handled.
    void Click(CHMIPane& pane)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        EmuLcdMouseDown(at.x + 5, at.y + 5);
        EmuLcdMouseUp(at.x + 5, at.y + 5);
        Ticks(5);
    }
    // Writes through its own target, so a name can be set on a unit other than the selected one;
    // name must hold at least kGroupNameLength characters, since each one is read by index.
    void PutGroupName(int port, int unit, int group, const std::string& name)
    {
        CTargetZKT09 target;
        ASSERT_TRUE(target.SetPortAndUnit(port, unit));
        for (int i = 0; i < kp9::kGroupNameLength; ++i) {
            PutUnit(target.MakeGroupPrmAddress(group, 0, i), name[static_cast<std::size_t>(i)]);
        }
    }
    // Reads the full, padded name of a group of the selected unit one character at a time.
    [[nodiscard]] std::string GroupName(int group)
    {
        std::string name;
        for (int i = 0; i < kp9::kGroupNameLength; ++i) {
            name.push_back(static_cast<char>(GetCurZKT09PrmRW().Get(Server().MakeGroupPrmAddress(group, 0, i))));
        }
        return name;
    }
};

TEST_F(ZKT09KitPanesTest, AGroupNameClickOpensNameEditWhoseOKStoresTheEntryBlankPadded)
{
    PutGroupName(0, 3, kEditedGroup, "DRUMS ");
    OpenKit();
    auto* name = Pane<CLCDCrsZKT09GrpName>();
    ASSERT_NE(name, nullptr);
    // Trailing blanks are not shown.
    EXPECT_EQ(name->GetName(), "DRUMS");
    Click(*name);
    // The click also makes the clicked pane's group the server's current group.
    EXPECT_EQ(Server().GetGroup(), kEditedGroup);
    CHMIWindow* edit = Front();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(std::string(edit->GetTitle()), "NAME EDIT");
    EXPECT_EQ(CLCDPaneZKT09GrpNameEditInfo::Text(), "GROUP3 NAME");
    const auto entries = PanesOf<CLCDCrsZKT09GrpNameEdit>(edit);
    ASSERT_EQ(entries.size(), 1u);
    // The editor starts with the stored name, padding included.
    EXPECT_EQ(std::string(entries.front()->GetBuffer(), kp9::kGroupNameLength), "DRUMS ");
    entries.front()->ClearAll();
    ASSERT_TRUE(entries.front()->TypeChar('A'));
    ASSERT_TRUE(entries.front()->TypeChar('B'));
    sends.Clear();
    // F8 confirms the edit: the editor closes and the two typed characters are stored, padded with
    // blanks to the full name length.
    Press(kHostF8);
    EXPECT_EQ(Front(), Kit());
    EXPECT_EQ(GroupName(kEditedGroup), "AB    ");
    // Each changed character is sent to the unit.
    ASSERT_FALSE(sends.values.empty());
    for (const auto& [address, value] : sends.values) {
        // Masking bits 7 to 12, where the character index sits, leaves the address of the name's
        // first character, so every send belongs to this group's name.
        EXPECT_EQ(address & ~(0x3Fu << 7), Server().MakeGroupPrmAddress(kEditedGroup, 0, 0));
        EXPECT_EQ(value, GetCurZKT09PrmRW().Get(address));
    }
    EXPECT_EQ(name->GetName(), "AB");
}

TEST_F(ZKT09KitPanesTest, TheAllGroupsKeyIsLitWhileAnyGroupIsOnAndClearsEveryGroup)
{
    OpenKit();
    auto* key = dynamic_cast<CLCDFKeyCmdrSelZKT09GrpCtrl*>(GetCurrentFKeyManager()->GetBuffer(0).At(6));
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->IsOn());
    // Solo is turned on for groups 5 and 15 of unit 3 and for group 5 of unit 7.
    PutUnit(On(ZKT09OnIndex(kGroupSolo, 5), 0, 3), 1);
    PutUnit(On(ZKT09OnIndex(kGroupSolo, 15), 0, 3), 1);
    PutUnit(On(ZKT09OnIndex(kGroupSolo, 5), 0, 7), 1); // another unit
    EXPECT_TRUE(key->IsOn());
    Press(HostF(6));
    // The key turns off solo in every group of the selected unit 3 but leaves unit 7's group 5 on.
    for (int group = 0; group < kp9::kGroupCount; ++group) {
        EXPECT_EQ(GetCurZKT09PrmRW().Get(On(ZKT09OnIndex(kGroupSolo, group), 0, 3)), 0) << group;
    }
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(ZKT09OnIndex(kGroupSolo, 5), 0, 7)), 1);
    EXPECT_FALSE(key->IsOn());
}

TEST_F(ZKT09KitPanesTest, ArrowKeysStepTheUnitAndTheGroupNamesFollow)
{
    PutGroupName(0, 3, 0, "VOX   ");
    PutGroupName(0, 7, 0, "KEYS  ");
    OpenKit();
    CLCDPaneZKT09GrpName* plain = nullptr;
    // Picks the plain name pane of group 0, which shows VOX while unit 3 is selected.
    for (CLCDPaneZKT09GrpName* pane : PanesOf<CLCDPaneZKT09GrpName>(Kit())) {
        if (pane->GetGroup() == 0) plain = pane;
    }
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetName(), "VOX");
    // NEXT UNIT goes from 3 to 7, the next listed unit, and the group 0 name now reads that unit's
    // KEYS.
    Press(HostF(1));
    EXPECT_EQ(Server().GetUnit(), 7);
    EXPECT_EQ(plain->GetName(), "KEYS");
    Press(HostF(0));
    EXPECT_EQ(Server().GetUnit(), 3);
    // Argument 1 a left arrow, 2 a right one, anything else none.
    const std::array<std::pair<std::intptr_t, int>, 3> kArrows{{{1, 12}, {2, 60}, {0, -1}}};
    for (const auto& [argument, x] : kArrows) {
        SPoint16 at{-1, -1};
        // A true return means an arrow is drawn, at x 12 for the left one and at x 60 for the
        // right one.
        EXPECT_EQ(CLCDFKeyCmdrArrow::ArrowOrigin(argument, at), x >= 0);
        if (x >= 0) {
            EXPECT_EQ(at.x, x);
        }
    }
}

TEST_F(ZKT09KitPanesTest, TheNumberAndNamePaneShowsOnlyAListedUnit)
{
    const std::string name = "STAGE L ";
    // The unit name's characters sit at successive steps of 1 << 7 from the unit 7 name address.
    for (int i = 0; i < 8; ++i) PutUnit(On(kp9::kUnitName, 0, 7) | static_cast<prm::Address>(i << 7), name[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(Server().SetUnit(7));
    OpenKit();
    auto* pane = Pane<CLCDPaneSelZKT09NumberNameC>();
    ASSERT_NE(pane, nullptr);
    // The pane's rect is centred on the x of 400 it was given.
    EXPECT_EQ(pane->GetRect().left, 400 - CLCDPaneZKT09NumberNameC::kHalfWidth);
    EXPECT_EQ(pane->Width(), 2 * CLCDPaneZKT09NumberNameC::kHalfWidth);
    // Counts text-coloured pixels inside the pane, which tells whether anything is drawn there.
    const auto inked = [&] {
        const SPoint16 at = pane->GetAbsOrigin();
        return CountIn(
            {at.x, at.y, static_cast<S>(at.x + pane->Width()), static_cast<S>(at.y + pane->Height())}, kLCDColorText);
    };
    EXPECT_TRUE(pane->HasUnit());
    EXPECT_GT(inked(), 0);
    // Unit 12 is in no list of the port: the pane stays empty.
    ASSERT_TRUE(Server().SetUnit(12));
    Ticks(5);
    EXPECT_EQ(inked(), 0);
}

TEST(ZKT09SubDispNameTest, NamesTheSourceOrGroupNumberOfTheAddress)
{
    const struct {
        const char* caption;
        prm::Address address;
        const char* second;
        const char* expected;
    } kCases[] = {
        {"SRC", 0x0800000E | 11u << 13, "LEVEL", "KP-9 SRC12 LEVEL"},
        {"GROUP", 0x30000006 | 15u << 13, "LEVEL", "KP-9 GROUP16 LEVEL"},
        {"SRC", 0x38000000 | 39u << 13, nullptr, "KP-9 SRC40"},
        {"VOL", 0x18000004, nullptr, "KP-9 VOL"},
    };
    // The one-based number comes from the index held from bit 13 up, e.g. 11 << 13 gives SRC12 and
    // 15 << 13 gives GROUP16; a null second word adds nothing, and the VOL case gets no number.
    for (const auto& c : kCases) EXPECT_EQ(ZKT09SubDispName(c.caption, c.address, c.second), c.expected);
}

} // namespace
