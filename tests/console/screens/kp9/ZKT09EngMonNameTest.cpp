// The focusable name of the engineer's monitor unit in a test window on the
// LCD: it follows the monitor's id, takes the cursor only while a monitor is
// set, fills in the cursor's colour while focused, and ENTER or a click
// opens the monitor's name edit once that page exists.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace test;
using S = std::int16_t;

constexpr int kMonitor = 5;
constexpr int kOther = 6;
constexpr std::uint8_t kFocusBack = 36;

const CHMILayout* EngMonNameWindow()
{
    static CHMILayout layout;
    if (!layout.Bytes().empty()) return &layout;
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{400}, S{120}, "ENG MON", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CLCDCrsEngMonZKT09Name>(S{40}, S{40}, S{200}, S{26}, S{60});
    b.End().End();
    b.BuildInto(layout);
    return &layout;
}

class ZKT09EngMonNameTest : public ZKT09ScreenFixture {
protected:
    ZKT09EngMonNameTest() : ZKT09ScreenFixture(5)
    {
        Report(1, {kMonitor, kOther});
        PutName(kMonitor, "MIX 1   ");
        PutName(kOther, "DRUMMER ");
    }
    ~ZKT09EngMonNameTest() override { SetZKT09PageLayout(EZKT09Page::kEngMonName, nullptr); }

    void PutName(int unit, const std::string& name)
    {
        for (int i = 0; i < 8; ++i) {
            PutUnit(On(kp9::kUnitName, kp9::kPortB, unit) | static_cast<prm::Address>(i << 7), name[static_cast<std::size_t>(i)]);
        }
    }
    CLCDCrsEngMonZKT09Name* Open()
    {
        EXPECT_NE(OpenWindow(EngMonNameWindow(), nullptr), nullptr);
        Ticks(5);
        const auto panes = PanesOf<CLCDCrsEngMonZKT09Name>(Front());
        return panes.empty() ? nullptr : panes.front();
    }
    // Pixels of the focus colour inside the pane, clear of its cursor frame.
    int FocusPixelsIn(CHMIPane& pane)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        return CountIn({static_cast<S>(at.x + 2), static_cast<S>(at.y + 2), static_cast<S>(at.x + pane.Width() - 2),
                        static_cast<S>(at.y + pane.Height() - 2)},
                       kFocusBack);
    }
    [[nodiscard]] std::string FrontTitle() { return Front()->GetTitle(); }
};

TEST_F(ZKT09EngMonNameTest, WithoutAMonitorItIsBlankAndTakesNoCursor)
{
    PutSys(kp9::kEngMonUnit, -1);
    CLCDCrsEngMonZKT09Name* name = Open();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetName(), "");
    EXPECT_FALSE(name->CanFocus());
    EXPECT_FALSE(name->IsFocused());
    EXPECT_EQ(FocusPixelsIn(*name), 0);
    SetZKT09PageLayout(EZKT09Page::kEngMonName, &TestPage);
    EXPECT_FALSE(name->OpenEditor());
    EXPECT_EQ(FrontTitle(), "ENG MON");
}

TEST_F(ZKT09EngMonNameTest, ItFollowsTheMonitorAndFillsInTheCursorColourWhileFocused)
{
    PutSys(kp9::kEngMonUnit, kMonitor);
    CLCDCrsEngMonZKT09Name* name = Open();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetName(), "MIX 1");
    EXPECT_TRUE(name->CanFocus());
    EXPECT_TRUE(name->IsFocused());
    EXPECT_GT(FocusPixelsIn(*name), name->Width() * name->Height() / 2);

    PutSys(kp9::kEngMonUnit, kOther);
    EXPECT_EQ(name->GetName(), "DRUMMER");

    // The monitor released: the pane empties and gives up the cursor.
    PutSys(kp9::kEngMonUnit, -1);
    Ticks(5);
    EXPECT_EQ(name->GetName(), "");
    EXPECT_FALSE(name->CanFocus());
    EXPECT_FALSE(name->IsFocused());
    EXPECT_EQ(FocusPixelsIn(*name), 0);
}

TEST_F(ZKT09EngMonNameTest, EnterOrAClickOpensTheNameEditOnceItExists)
{
    PutSys(kp9::kEngMonUnit, kMonitor);
    CLCDCrsEngMonZKT09Name* name = Open();
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->IsFocused());
    // Without the page (its popup built elsewhere is taken away here) nothing opens.
    SetZKT09PageLayout(EZKT09Page::kEngMonName, nullptr);
    Press(kHostEnter);
    EXPECT_EQ(FrontTitle(), "ENG MON");

    SetZKT09PageLayout(EZKT09Page::kEngMonName, &TestPage);
    Press(kHostEnter);
    EXPECT_EQ(FrontTitle(), "TEST PAGE");
    ASSERT_TRUE(Front()->RequestClose());
    Ticks(5);
    ASSERT_EQ(FrontTitle(), "ENG MON");

    const SPoint16 at = name->GetAbsOrigin();
    EmuLcdMouseDown(at.x + 5, at.y + 5);
    EmuLcdMouseUp(at.x + 5, at.y + 5);
    Ticks(5);
    EXPECT_EQ(FrontTitle(), "TEST PAGE");
}

} // namespace
