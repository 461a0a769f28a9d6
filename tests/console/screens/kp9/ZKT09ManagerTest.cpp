// The KP-9 MANAGER opened as a person opens it, with the panel keys 396
// (ZIRA A) and 397 (ZIRA B) through the bridge: its unit list, count, port,
// engineer's monitor and soft keys, offline and online.

#include "console/screens/kp9/ZKT09Manager.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmSoloManager.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "console/surface/CUIUserBtnServices.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace test;

// Drives the KP-9 MANAGER through the bridge's ZIRA A and ZIRA B panel keys and checks what it
// shows and sends, offline and online. Units are put on a port with Report, and values are written
// with PutUnit and PutSys. Results are read back from the current parameter store, the panes' text
// and pixels counted on the LCD. The fixture finds the MANAGER window, its first pane of a type
// and its unit list. Two subclasses add engineer's-monitor helpers: one writes a version and a
// name into a unit before opening on it, the other reads a pane's pixels and its control's
// address.
constexpr std::int32_t kHostF6 = 0x0305;

class ZKT09ManagerTest : public ZKT09ScreenFixture {
protected:
    [[nodiscard]] CLCDWinPopupZKT09Manager* Manager() { return Window<CLCDWinPopupZKT09Manager>(); }
    template <class T>
    [[nodiscard]] T* Pane()
    {
        const auto panes = test::PanesOf<T>(Manager());
        // The first pane of type T in the MANAGER, or nullptr when it holds none.
        return panes.empty() ? nullptr : panes.front();
    }
    [[nodiscard]] CLCDCrsZKT09List* List() { return Pane<CLCDCrsZKT09List>(); }
    [[nodiscard]] CLCDFKeyCmdrZKT09EngMon* Key()
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        // Soft key slot 5 of the current set, or nullptr when that slot holds another kind of key.
        return keys != nullptr ? dynamic_cast<CLCDFKeyCmdrZKT09EngMon*>(keys->GetBuffer(0).At(5)) : nullptr;
    }
    // Offered means the key exists and shows a label; a blank label counts as not offered.
    [[nodiscard]] bool EngMonOffered() { return Key() != nullptr && !Key()->GetLabel().empty(); }

    // Pixels of a colour in a rect of a row of the list, in row coordinates.
    int CountInRow(int row, SRect16 rect, int colour)
    {
        const SPoint16 at = List()->GetAbsOrigin();
        // Rows count from the first visible row: for row 3 with first row 1, the rect lies two row
        // heights below the list's origin.
        const int top = at.y + row * kp9::kRowHeight - List()->GetScrollList().GetFirst() * kp9::kRowHeight;
        return CountIn({static_cast<std::int16_t>(at.x + rect.left), static_cast<std::int16_t>(top + rect.top),
                        static_cast<std::int16_t>(at.x + rect.right), static_cast<std::int16_t>(top + rect.bottom)},
                       colour);
    }
    // Moves one column at a time, asserting each step, so a column the list refuses stops the test
    // there.
    void SelectColumn(int column)
    {
        while (List()->GetColumn() > column) ASSERT_TRUE(List()->SetColumn(List()->GetColumn() - 1));
        while (List()->GetColumn() < column) ASSERT_TRUE(List()->SetColumn(List()->GetColumn() + 1));
    }
};

TEST_F(ZKT09ManagerTest, ZiraBShowsTheVirtualUnitOfflineAndTheSameKeyClosesIt)
{
    Press(kHostZiraB);
    CLCDWinPopupZKT09Manager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(std::string(manager->GetTitle()), "KP-9 MANAGER");
    // The MANAGER sits on the ordinary popup layer.
    EXPECT_EQ(manager->GetLayer(), CLCDWindowPopup::kLayer);
    EXPECT_EQ(Pane<CLCDPaneTargetZKT09Port>()->GetText(), "ZIRA B");
    EXPECT_EQ(Pane<CLCDPaneZKT09NumOfUnits>()->GetText(), "1 unit");
    ASSERT_NE(List(), nullptr);
    // Offline, the list holds only the virtual unit, which is selected and becomes the server's
    // unit.
    EXPECT_EQ(List()->UnitAtRow(0), kp9::kVirtualUnit);
    EXPECT_EQ(List()->GetScrollList().GetSelected(), 0);
    EXPECT_EQ(Server().GetUnit(), kp9::kVirtualUnit);
    // "---" in the MEMORY column while offline, nothing past the list's one unit.
    EXPECT_GT(CountInRow(0, {219, 9, 245, 21}, kLCDColorText), 0);
    EXPECT_EQ(CountInRow(1, {113, 6, 204, 24}, kLCDColorText), 0);
    // The list sits in the pane that holds the displayed-unit parameter.
    auto* displayed = Pane<CLCDPaneZKT09Displayed>();
    ASSERT_NE(displayed, nullptr);
    auto* control = dynamic_cast<CHMICtrlPrm*>(displayed->GetControl());
    ASSERT_NE(control, nullptr);
    // The displayed-unit pane's control listens on kp9::kDisplayed, and the list is that pane's
    // child.
    EXPECT_EQ(control->GetListener().GetAddress(), kp9::kDisplayed);
    EXPECT_EQ(List()->GetParent(), displayed);
    // The virtual unit is never offered as the engineer's monitor.
    EXPECT_FALSE(EngMonOffered());
    // Pressing the shown port's key again closes the window.
    Press(kHostZiraB);
    EXPECT_EQ(Manager(), nullptr);
}

TEST_F(ZKT09ManagerTest, ZiraASwitchesThePortKeepingTheUnitAndCountsItsUnits)
{
    Press(kHostZiraB);
    // ZIRA A while port B is shown switches the port instead of closing; the virtual unit stays
    // selected and port A counts no units.
    Press(kHostZiraA);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Server().GetPort(), 0);
    EXPECT_EQ(Server().GetUnit(), kp9::kVirtualUnit);
    EXPECT_EQ(Pane<CLCDPaneTargetZKT09Port>()->GetText(), "ZIRA A");
    EXPECT_EQ(Pane<CLCDPaneZKT09NumOfUnits>()->GetText(), "0 unit");
    // Two reported units change both the count text, now plural, and the list's length.
    Report(0, {3, 7});
    EXPECT_EQ(Pane<CLCDPaneZKT09NumOfUnits>()->GetText(), "2 units");
    EXPECT_EQ(List()->GetScrollList().GetCount(), 2);
    Press(kHostZiraA);
    EXPECT_EQ(Manager(), nullptr);
}

TEST_F(ZKT09ManagerTest, TheListComesBackOnItsColumnWhenOpenedAgain)
{
    Report(0, {3, 7});
    Press(kHostZiraA);
    ASSERT_NE(List(), nullptr);
    // The column chosen before closing is where the list comes back.
    SelectColumn(kp9::kColMute);
    Press(kHostZiraA);
    ASSERT_EQ(Manager(), nullptr);
    Press(kHostZiraA);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetColumn(), kp9::kColMute);
    // Puts the list back on NAME, since the column is kept after the window closes.
    SelectColumn(kp9::kColName);
}

TEST_F(ZKT09ManagerTest, CopyWantsASecondUnitOnThePort)
{
    // Local code for the F3 soft key, pressed once with one unit on the port and once with two.
    constexpr std::int32_t kHostF3 = 0x0302;
    // The copy page's layout is swapped for TestPage so that its opening can be seen by title; it
    // is unset at the end.
    SetZKT09PageLayout(EZKT09Page::kCopy, &TestPage);
    const auto front = [this] { return system->GetToolkit().lcdGroup.GetFront(); };
    Report(0, {3});
    Press(kHostZiraA);
    ASSERT_NE(Manager(), nullptr);
    Press(kHostF3);
    // With only unit 3 on port A, F3 leaves the MANAGER in front.
    EXPECT_EQ(front(), Manager());
    Report(0, {7});
    Press(kHostF3);
    // Reporting unit 7 gives the port a second unit, and the same key then opens the copy page.
    EXPECT_EQ(std::string(front()->GetTitle()), "TEST PAGE");
    SetZKT09PageLayout(EZKT09Page::kCopy, nullptr);
}

TEST_F(ZKT09ManagerTest, TheUserKeyOpenerIsTheManagers)
{
    ASSERT_NE(UserBtnServices().zkt09Manager, nullptr);
    // The user key's opener carries the same layout stream that the screens give the MANAGER.
    EXPECT_EQ(UserBtnServices().zkt09Manager->GetStream(), CZKT09Screens::Get()->GetManagerLayout());
}

TEST_F(ZKT09ManagerTest, RowsFollowTheSelectedUnitBothWays)
{
    Report(0, {3, 7, 9});
    Press(kHostZiraA);
    ASSERT_NE(List(), nullptr);
    // Selecting row 2 of units 3, 7 and 9 makes unit 9 the server's unit after the ticks; setting
    // unit 3 on the server moves the selection back to row 0.
    ASSERT_TRUE(List()->GetScrollList().Select(2));
    Ticks(3);
    EXPECT_EQ(Server().GetUnit(), 9);
    ASSERT_TRUE(Server().SetUnit(3));
    Ticks(3);
    EXPECT_EQ(List()->GetScrollList().GetSelected(), 0);
}

// A step of the selection redraws the row it leaves and the row it reaches
// (a scroll, the whole list); the LCD then shows what a whole redraw of the
// window shows.
TEST_F(ZKT09ManagerTest, SelectionStepsShowWhatAWholeRedrawShows)
{
    // Twenty units, so the selection can move far enough for the list to scroll.
    Report(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    Press(kHostZiraA);
    ASSERT_NE(List(), nullptr);
    SelectColumn(kp9::kColMemory);
    for (const int row : {1, 2, 5, 4, 8, 9, 3, 12, 0}) {
        SCOPED_TRACE(row);
        // Each step must change the LCD, and what the partial redraw left must match a redraw of
        // the whole window.
        const std::vector<std::uint32_t> before = test::LcdFrame(*system);
        ASSERT_TRUE(List()->GetScrollList().Select(row));
        Ticks(2);
        EXPECT_GT(test::DifferingPixels(before, test::LcdFrame(*system)), 0);
        test::ExpectWholeRedrawShowsTheSame(*system);
    }
}

TEST_F(ZKT09ManagerTest, PrevAndNextUnitStepAlongThePortsListAndStopAtItsEnds)
{
    Report(0, {3, 7, 9});
    ASSERT_TRUE(Server().SetPortAndUnit(0, 3));
    // From unit 3, forward twice reaches 9 and a third forward stays on 9; back twice then returns
    // to 3. Each call reports true even when the unit does not move.
    const std::array<std::pair<bool, int>, 5> kSteps{{{true, 7}, {true, 9}, {true, 9}, {false, 7}, {false, 3}}};
    for (const auto& [forward, unit] : kSteps) {
        EXPECT_TRUE(forward ? SelectNextZKT09Unit(2, nullptr) : SelectPrevZKT09Unit(1, nullptr));
        EXPECT_EQ(Server().GetUnit(), unit);
    }
    // Back from the first unit stays on 3 and still returns true.
    EXPECT_TRUE(SelectPrevZKT09Unit(1, nullptr));
    EXPECT_EQ(Server().GetUnit(), 3);
}

TEST_F(ZKT09ManagerTest, OnPortAAUnitWithTheMonitorsIdKeepsItsRow)
{
    Report(0, {3, 7});
    // Unit 7 has the monitor's id, yet on port A it stays listed and keeps row 1 across a close
    // and reopen.
    PutSys(kp9::kEngMonUnit, 7);
    Press(kHostZiraA);
    ASSERT_TRUE(Server().SetPortAndUnit(0, 7));
    // The second press closes the MANAGER and the third reopens it.
    Press(kHostZiraA);
    Press(kHostZiraA);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetScrollList().GetSelected(), 1);
    EXPECT_EQ(Server().GetUnit(), 7);
}

TEST_F(ZKT09ManagerTest, OnlineEnterTogglesSafeAndMuteAndSendsThem)
{
    Report(0, {3, 7});
    GoOnline();
    Press(kHostZiraA);
    ASSERT_NE(List(), nullptr);
    SelectColumn(kp9::kColSafe);
    // Cleared just before ENTER, so exactly one send is seen: memory safe of port 0 unit 3 set to
    // 1.
    sends.values.clear();
    Press(kHostEnter);
    ASSERT_EQ(sends.values.size(), 1u);
    EXPECT_EQ(sends.values[0], std::make_pair(On(kp9::kMemorySafe, 0, 3), 1));
    EXPECT_GT(CountInRow(0, {273, 10, 273 + 9, 20}, 0), 0); // the mark in the cursor cell: pen 0 on 36
    SelectColumn(kp9::kColMute);
    Press(kHostEnter);
    // MUTE is written to the current store too and reads back as 1.
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kp9::kMute, 0, 3)), 1);
    EXPECT_GT(CountInRow(0, {322, 10, 322 + 9, 20}, 0), 0); // cursor cell pen 0 on 36
    // The muted icon: its lower picture.
    EXPECT_GT(CountInRow(0, {53, 1, 96, 27}, 38), 0);
}

TEST_F(ZKT09ManagerTest, OfflineEnterOnTheEditableColumnsIsNotHandled)
{
    Report(0, {3, 7});
    Press(kHostZiraA);
    ASSERT_NE(List(), nullptr);
    // Offline, ActivateRow refuses every column from NAME to MUTE, and the mute stays 0.
    for (int column = kp9::kColName; column <= kp9::kColMute; ++column) {
        SCOPED_TRACE(column);
        SelectColumn(column);
        EXPECT_FALSE(List()->ActivateRow(0));
    }
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kp9::kMute, 0, 3)), 0);
}

TEST_F(ZKT09ManagerTest, MuteClearUnmutesEveryListedUnitOfTheShownPort)
{
    Report(0, {3, 7, 9});
    PutUnit(On(kp9::kMute, 0, 7), 1);
    PutUnit(On(kp9::kMute, 0, 12), 1); // not on the port's list
    PutUnit(On(kp9::kMute, 1, 1), 1);  // the other port
    // ZIRA B, then ZIRA A, leaves the MANAGER showing port A.
    Press(kHostZiraB);
    Press(kHostZiraA);
    ASSERT_NE(Manager(), nullptr);
    // The all-units mute of port 0 reads on while listed unit 7 is muted.
    EXPECT_TRUE(CZKT09AllUnitsPrm(kp9::kMute, 0).IsOn());
    // F1 unmutes only the units listed on port 0: unit 12, unlisted, and port 1's unit 1 keep
    // their mute, and the all-units mute goes off.
    Press(kHostF1);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kp9::kMute, 0, 7)), 0);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kp9::kMute, 0, 12)), 1);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kp9::kMute, 1, 1)), 1);
    EXPECT_FALSE(CZKT09AllUnitsPrm(kp9::kMute, 0).IsOn());
}

// A name as a unit reports it, NUL characters and all (the store's own
// writes keep to printable characters), and the UNIT NAME cell of row 0.
TEST_F(ZKT09ManagerTest, ANameWithNulCharactersClosesUpInTheList)
{
    Report(0, {3});
    // Writes the name bytes straight into unit 3's image, opens the MANAGER, copies the raw pixels
    // of row 0's UNIT NAME cell, then closes the MANAGER, so each call starts from a closed
    // window.
    const auto drawnAs = [this](const std::string& name) {
        std::uint8_t* image = GetZKT09Model()->Current().GetUnitImage(0, 3);
        EXPECT_NE(image, nullptr);
        if (image == nullptr) return std::vector<std::uint32_t>{};
        std::copy_n(name.data(), zkt09::kUnitNameLength, image + zkt09::kUnitName);
        Press(kHostZiraA);
        std::vector<std::uint32_t> pixels;
        if (List() != nullptr) {
            const SPoint16 at = List()->GetAbsOrigin();
            for (int y = at.y + 6; y < at.y + 24; ++y) {
                for (int x = at.x + 113; x < at.x + 204; ++x) {
                    std::uint32_t p = 0;
                    std::memcpy(&p, system->GetLcdDevice().PixelAddress(x, y), sizeof p);
                    pixels.push_back(p);
                }
            }
        }
        Press(kHostZiraA);
        return pixels;
    };
    using namespace std::string_literals;
    // The s suffix keeps embedded NULs in the strings; a plain char pointer would stop at the
    // first one.
    const std::vector<std::uint32_t> ab = drawnAs("AB      "s);
    const std::vector<std::uint32_t> abcd = drawnAs("ABCD    "s);
    ASSERT_FALSE(abcd.empty());
    // AB and ABCD must draw differently, or the equalities below would prove nothing.
    EXPECT_NE(ab, abcd);
    // NULs between or before the letters draw exactly like "ABCD    ": they are dropped and the
    // characters close up.
    EXPECT_EQ(drawnAs("AB\0CD   "s), abcd);
    EXPECT_EQ(drawnAs("\0\0ABCD  "s), abcd);
}

class ZKT09EngMonTest : public ZKT09ManagerTest {
protected:
    // Writes the version's bytes, in host order, into the unit's image at a fixed offset. It names
    // the unit "MIX 1" through eight parameters, each with its character index from bit 7 of the
    // address. It then opens that port's MANAGER and selects the unit.
    void OpenOnUnit(int port, int unit, std::uint16_t version)
    {
        std::uint8_t* image = GetZKT09Model()->Current().GetUnitImage(port, unit);
        ASSERT_NE(image, nullptr);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&version), sizeof version, image + 2012);
        const std::string name = "MIX 1   ";
        for (int i = 0; i < 8; ++i) PutUnit(On(kp9::kUnitName, port, unit) | static_cast<prm::Address>(i << 7), name[i]);
        Press(port == 0 ? kHostZiraA : kHostZiraB);
        ASSERT_TRUE(Server().SetPortAndUnit(port, unit));
        Ticks(3);
    }
};

TEST_F(ZKT09EngMonTest, AnOldUnitIsAskedToBeUpdated)
{
    Report(1, {4});
    // Version 0x1002 still shows SET AS ENG MON, but F6 answers with the update message.
    OpenOnUnit(1, 4, 0x1002);
    ASSERT_NE(Key(), nullptr);
    EXPECT_EQ(Key()->GetLabel(), "SET AS\rENG MON");
    Press(kHostF6);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This function is not supported in this KP-9.");
    EXPECT_EQ(Message()->GetText2(), "Please update this KP-9.");
}

TEST_F(ZKT09EngMonTest, SetMakesThePortBUnitTheMonitorAndItLeavesTheList)
{
    Report(1, {4, 6});
    OpenOnUnit(1, 4, 0x1003);
    // Counted first, so the drop by one can be checked after the unit becomes the monitor.
    const int before = CTargetZKT09List(1).GetCount();
    Press(kHostF6);
    ASSERT_NE(Message(), nullptr);
    // The unit's name is quoted with its trailing spaces dropped.
    EXPECT_EQ(Message()->GetText1(), "Are you sure you want to Set \"MIX 1\"");
    EXPECT_EQ(Message()->GetText2(), "as ENGINEER'S MONITOR?");
    EXPECT_EQ(Message()->GetButtonLabel(), "SET");
    Press(kHostF8);
    // Confirming makes unit 4 the monitor, takes it off port B's list and relabels the key.
    EXPECT_EQ(GetSysPrmRW().Get(kp9::kEngMonUnit), 4);
    EXPECT_EQ(CTargetZKT09List(1).GetCount(), before - 1);
    EXPECT_EQ(Key()->GetLabel(), "ENG MON\rSETUP");
}

TEST_F(ZKT09EngMonTest, OnPortAItIsNotOffered)
{
    Report(0, {4});
    OpenOnUnit(0, 4, 0x1003);
    EXPECT_FALSE(EngMonOffered());
    Press(kHostF6);
    EXPECT_EQ(Message(), nullptr);
    // On port A the key is blank, F6 shows nothing, and the monitor id stays negative.
    EXPECT_LT(GetSysPrmRW().Get(kp9::kEngMonUnit), 0);
}

class ZKT09EngMonPanesTest : public ZKT09ManagerTest {
protected:
    // Pads with spaces to eight characters and ignores anything past eight.
    void PutName(int unit, const std::string& name)
    {
        for (int i = 0; i < 8; ++i) {
            const char c = i < static_cast<int>(name.size()) ? name[static_cast<std::size_t>(i)] : ' ';
            PutUnit(On(kp9::kUnitName, kp9::kPortB, unit) | static_cast<prm::Address>(i << 7), c);
        }
    }
    // The pen pixels of a rect of a pane, in pane coordinates, row by row.
    std::vector<bool> PenPixels(CHMIPane& pane, SRect16 rect)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        // Row-major, so two calls on equal rects compare pixel by pixel.
        std::vector<bool> pixels;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                pixels.push_back(LcdPixelIs(at.x + x, at.y + y, kLCDColorText));
        }
        return pixels;
    }
    // Pixels of a pane that are not the background.
    int Drawn(CHMIPane& pane)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        const SRect16 r{at.x, at.y, static_cast<std::int16_t>(at.x + pane.Width()),
                        static_cast<std::int16_t>(at.y + pane.Height())};
        // Every pane pixel that is not the list background counts; 0 means the pane erased itself.
        return (r.right - r.left) * (r.bottom - r.top) - CountIn(r, kLCDColorListBack);
    }
    [[nodiscard]] static prm::Address ControlAddress(CHMICtrlHolder& holder)
    {
        auto* control = dynamic_cast<CHMICtrlPrm*>(holder.GetControl());
        // kNoAddress when the holder's control is not a parameter control.
        return control != nullptr ? control->GetListener().GetAddress() : prm::kNoAddress;
    }
};

TEST_F(ZKT09EngMonPanesTest, IconAndNameArePanesOfTheirOwnOnTheMonitorsId)
{
    constexpr int kMonitor = 5;
    Report(1, {kMonitor, 6});
    PutName(kMonitor, "IX");
    // Port B has units 5 and 6, with unit 5, named "IX", as the monitor.
    PutSys(kp9::kEngMonUnit, kMonitor);
    Press(kHostZiraB);
    auto* icon = Pane<CLCDPaneZKT09EngMonIcon>();
    auto* name = Pane<CLCDPaneEngMonZKT09Name>();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(name, nullptr);
    // Side by side in the ENGINEER'S MONITOR frame, each holding a control on the id.
    EXPECT_EQ(icon->GetParent(), name->GetParent());
    EXPECT_EQ(icon->GetRect().left, 185);
    EXPECT_EQ(icon->GetRect().top, 5);
    EXPECT_EQ(name->GetRect().left, 245);
    EXPECT_EQ(name->GetRect().top, 9);
    EXPECT_EQ(ControlAddress(*icon), kp9::kEngMonUnit);
    EXPECT_EQ(ControlAddress(*name), kp9::kEngMonUnit);
    EXPECT_EQ(icon->GetUnitId(), kMonitor);
    EXPECT_EQ(name->GetName(), "IX");
    EXPECT_GT(Drawn(*icon), 0);

    // One character a fixed step after the other: the second stays where it
    // is whatever the width of the first.
    const int step = CLCDPaneEngMonZKT09Name::kCharStep;
    const int x = name->GetTextX();
    const SRect16 first{static_cast<std::int16_t>(x), 0, static_cast<std::int16_t>(x + step), name->Height()};
    const SRect16 second{static_cast<std::int16_t>(x + step), 0, static_cast<std::int16_t>(x + 2 * step),
                         name->Height()};
    const std::vector<bool> narrowFirst = PenPixels(*name, first);
    const std::vector<bool> secondAfterNarrow = PenPixels(*name, second);
    PutName(kMonitor, "LX");
    EXPECT_EQ(name->GetName(), "LX");
    EXPECT_NE(PenPixels(*name, first), narrowFirst);
    EXPECT_EQ(PenPixels(*name, second), secondAfterNarrow);

    // No monitor: both erase themselves.
    PutSys(kp9::kEngMonUnit, -1);
    EXPECT_LT(icon->GetUnitId(), 0);
    EXPECT_EQ(name->GetName(), "");
    EXPECT_EQ(Drawn(*icon), 0);
    EXPECT_EQ(Drawn(*name), 0);
    // Another monitor: the name follows the id.
    PutName(6, "DRUMS");
    PutSys(kp9::kEngMonUnit, 6);
    EXPECT_EQ(name->GetName(), "DRUMS");
    EXPECT_GT(Drawn(*icon), 0);
}

TEST_F(ZKT09EngMonPanesTest, TheUnitCountIsDrawnAgainWhenAUnitBecomesTheMonitor)
{
    Report(1, {5, 6});
    Press(kHostZiraB);
    auto* count = Pane<CLCDPaneZKT09NumOfUnits>();
    ASSERT_NE(count, nullptr);
    const SRect16 all{0, 0, count->Width(), count->Height()};
    const std::vector<bool> before = PenPixels(*count, all);
    const std::string text = count->GetText();
    // Making unit 5 the monitor lists one unit fewer on port B and the pane redraws; clearing the
    // monitor restores both the text and the pixels.
    PutSys(kp9::kEngMonUnit, 5);
    // One unit fewer listed, and the pane shows it.
    EXPECT_NE(count->GetText(), text);
    EXPECT_NE(PenPixels(*count, all), before);
    PutSys(kp9::kEngMonUnit, -1);
    EXPECT_EQ(count->GetText(), text);
    EXPECT_EQ(PenPixels(*count, all), before);
}

} // namespace
