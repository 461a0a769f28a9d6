// The unit box the source screens include, the one-line unit list, the
// selected unit's icon and script panes and the engineer's monitor popup,
// each in a test window opened on the LCD.

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/kp9/ZKT09Controls.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace test;
using S = std::int16_t;

// Builds a draw script once that fills SRect16{0, 0, 20, 10} in the text colour, and returns the
// same static script on every later call; it is rebuilt only while the data holds no script or no
// bytes.
const SHMIDrawScript* FilledScript()
{
    static CHMIDrawScriptData data;
    if (data.Script() == nullptr || data.Bytes().empty()) {
        CHMIDrawScriptBuilder d;
        d.FillIn(kLCDColorText, SRect16{0, 0, 20, 10}).End();
        d.BuildInto(data);
    }
    return data.Script();
}

// A unit window holding the unit box (of this run's screens), the one-line
// list (unless left out), the icon and a script pane.
void WriteUnitWindow(CHMILayout& layout, bool withList = true)
{
    // Nesting: the popup holds two frames, the first with the included unit box and the second
    // with the list, icon and script; the CLOSE key is added to the popup after the second frame
    // is ended.
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupSelZKT09>(S{-1}, S{-1}, S{-1}, S{300}, "UNIT", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    // The first frame is 64 high at the top; the second starts at y 70, just below it.
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{64}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    b.Include(CZKT09UnitBox::Get()->GetLayout());
    b.End();
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{70}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    if (withList) {
        // Left out when withList is false, so that a test can select a unit that is not listed
        // without the list handing its first row back to the selection.
        b.Add<CLCDCrsZKT09ListOneLine>(S{3}, S{32}, S{352}, S{28});
    }
    b.Add<CLCDPaneSelZKT09Icon>(S{400}, S{10});
    // The script pane is given the same 20 by 10 size as the rectangle FilledScript fills.
    b.Add<CLCDPaneSelZKT09Script>(S{460}, S{10}, S{20}, S{10}, FilledScript());
    b.End();
    // F key 7 closes the window through CloseWindowFKeyCallback.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    b.BuildInto(layout);
}

// Built only once: a non-empty byte buffer marks the static layout as built, so later calls return
// it unchanged.
const CHMILayout* EngMonWindow()
{
    static CHMILayout layout;
    if (!layout.Bytes().empty()) return &layout;
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupEngMonZKT09>(S{-1}, S{-1}, S{-1}, S{200}, "ENG MON",
                                   static_cast<const SHMIDrawScript*>(nullptr));
    b.End();
    b.BuildInto(layout);
    return &layout;
}

class ZKT09UnitBoxTest : public ZKT09ScreenFixture {
protected:
    ZKT09UnitBoxTest() : ZKT09ScreenFixture(5)
    {
        // Port 0 lists units 3 and 7, and unit 7 becomes the selection before any window is
        // opened.
        Report(0, {3, 7});
        EXPECT_TRUE(Server().SetPortAndUnit(0, 7));
        const std::string name = "DRUMMER ";
        // Each character i of "DRUMMER " goes to unit 7's name address with sub-index i placed
        // from bit 7 up (i << 7); the tests expect GetName to return it without the trailing
        // space.
        for (int i = 0; i < 8; ++i) PutUnit(On(kp9::kUnitName, 0, 7) | static_cast<prm::Address>(i << 7), name[static_cast<std::size_t>(i)]);
    }
    void OpenUnit(bool withList = true)
    {
        WriteUnitWindow(m_unitWindow, withList);
        ASSERT_NE(OpenWindow(&m_unitWindow, nullptr), nullptr);
        // Five ticks let the panes pick up the selection before the test reads them.
        Ticks(5);
    }
    template <class T>
    [[nodiscard]] T* Pane()
    {
        // Takes the first pane of type T under the unit popup, or returns null when there is none
        // or no popup is open.
        const auto panes = PanesOf<T>(Window<CLCDWinPopupSelZKT09>());
        return panes.empty() ? nullptr : panes.front();
    }
    int Inked(CHMIPane& pane, int colour)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        // Counts pixels of the given colour inside the pane's absolute bounds.
        return CountIn({at.x, at.y, static_cast<S>(at.x + pane.Width()), static_cast<S>(at.y + pane.Height())}, colour);
    }
    CHMILayout m_unitWindow;
    void Click(CHMIPane& pane)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        // Presses and releases at offset 20,10 inside the pane, then ticks so the click is
        // handled.
        EmuLcdMouseDown(at.x + 20, at.y + 10);
        EmuLcdMouseUp(at.x + 20, at.y + 10);
        Ticks(5);
    }
};

// With unit 7 selected, the number row matches unit 7's list row, and the icon has the icon size
// and image 0. An offline click sets nothing. Online, a click sets mute to 1, sends exactly that
// one value and shows image 1. Selecting unit 3 moves the icon back to image 0 and moves the
// number and name to unit 3.
TEST_F(ZKT09UnitBoxTest, TheUnitBoxShowsTheSelectedUnitAndItsIconSwitchesTheMuteOnline)
{
    OpenUnit();
    auto* number = Pane<CLCDPaneSelZKT09Number>();
    auto* name = Pane<CLCDPaneSelZKT09Name>();
    auto* icon = Pane<CLCDPaneZKT09Icon>();
    ASSERT_NE(number, nullptr);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(number->GetRow(), CTargetZKT09List(0).GetRowOf(7));
    EXPECT_GE(number->GetRow(), 0);
    EXPECT_EQ(name->GetName(), "DRUMMER");
    EXPECT_EQ(icon->Width(), kp9::kIconWidth);
    EXPECT_EQ(icon->Height(), kp9::kIconRows);
    EXPECT_EQ(icon->GetImageIndex(), 0);
    // Offline a click changes nothing.
    Click(*icon);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kp9::kMute, 0, 7)), 0);
    GoOnline();
    // Clears the sends made while going online, so only the click's send is counted.
    sends.Clear();
    Click(*icon);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(On(kp9::kMute, 0, 7)), 1);
    ASSERT_EQ(sends.values.size(), 1u);
    EXPECT_EQ(sends.values[0], std::make_pair(On(kp9::kMute, 0, 7), 1));
    EXPECT_EQ(icon->GetImageIndex(), 1);
    // Its control follows the selection.
    ASSERT_TRUE(Server().SetUnit(3));
    Ticks(5);
    EXPECT_EQ(icon->GetImageIndex(), 0);
    EXPECT_EQ(number->GetRow(), CTargetZKT09List(0).GetRowOf(3));
    EXPECT_NE(name->GetName(), "DRUMMER");
}

// The one-line list shows a single row with unit 7 selected. SetColumn accepts the memory and name
// columns, refuses the number column and leaves the name column current.
TEST_F(ZKT09UnitBoxTest, TheOneLineListNeverEntersTheNumberColumn)
{
    OpenUnit();
    auto* list = Pane<CLCDCrsZKT09ListOneLine>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 1);
    EXPECT_EQ(list->UnitAtRow(list->GetScrollList().GetSelected()), 7);
    ASSERT_TRUE(list->SetColumn(kp9::kColMemory));
    EXPECT_TRUE(list->SetColumn(kp9::kColName));
    EXPECT_FALSE(list->SetColumn(kp9::kColNumber));
    EXPECT_EQ(list->GetColumn(), kp9::kColName);
}

TEST_F(ZKT09UnitBoxTest, IconAndScriptPanesShowOnlyWhileTheUnitIsListed)
{
    // Without the one-line list, which hands its first row back to the
    // selection when the selected unit is not among its rows.
    OpenUnit(false);
    auto* icon = Pane<CLCDPaneSelZKT09Icon>();
    auto* script = Pane<CLCDPaneSelZKT09Script>();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(script, nullptr);
    // The icon draws in colour 15; the script pane draws the text-colour fill from FilledScript.
    EXPECT_GT(Inked(*icon, 15), 0);
    EXPECT_GT(Inked(*script, kLCDColorText), 0);
    // Unit 12 is not listed: both erase themselves; the window of unit 7 stays.
    ASSERT_TRUE(Server().SetUnit(12));
    Ticks(5);
    EXPECT_EQ(Inked(*icon, 15), 0);
    EXPECT_EQ(Inked(*script, kLCDColorText), 0);
    EXPECT_NE(Window<CLCDWinPopupSelZKT09>(), nullptr);
}

// Port 1 lists units 4 and 6, and the monitor is set to unit 4 before the popup opens. Setting it
// to 6 must close the popup, and the check runs without any tick after the change.
TEST_F(ZKT09UnitBoxTest, TheEngineersMonitorPopupClosesWhenTheMonitorChanges)
{
    Report(1, {4, 6});
    PutSys(kp9::kEngMonUnit, 4);
    ASSERT_NE(OpenWindow(EngMonWindow(), nullptr), nullptr);
    Ticks(3);
    ASSERT_NE(Window<CLCDWinPopupEngMonZKT09>(), nullptr);
    PutSys(kp9::kEngMonUnit, 6);
    EXPECT_EQ(Window<CLCDWinPopupEngMonZKT09>(), nullptr);
}

// Each case expects only the sub-index (from bit 7), the port (bit 19) and the unit (from bit 20)
// to be replaced. For example, the third case turns sub 5, port 1, unit 3 into sub 2, port 0, unit
// 9, and the other bits stay as given.
TEST(ZKT09ControlAddressTest, ReplacesPortUnitAndSubIndexOnly)
{
    const struct {
        prm::Address address;
        int port;
        int unit;
        int sub;
        prm::Address expected;
    } kCases[] = {
        {0x28000005, 0, 7, 0, 0x28000005 | 7u << 20},
        {0x0800000E | 11u << 13, 1, 127, 0, 0x0800000E | 11u << 13 | 1u << 19 | 127u << 20},
        {0x50000000 | 5u << 7 | 1u << 19 | 3u << 20, 0, 9, 2, 0x50000000 | 2u << 7 | 9u << 20},
    };
    for (const auto& c : kCases) EXPECT_EQ(ZKT09ControlAddress(c.address, c.port, c.unit, c.sub), c.expected);
}

} // namespace
