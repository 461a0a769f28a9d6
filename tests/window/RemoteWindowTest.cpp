// REMOTE in the running application on a real display (run under
// xvfb-run): the SYSTEM key of the Extra Keys window, then F4, opens the
// MIDI tab; the screenshot of the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/lcd/CLCDColors.h"
#include "console/screens/remote/RemotePanes.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kSystemKey = 0x0C08;
constexpr std::int32_t kF4 = 0x0303;

using test::LcdRgb;

void Press(std::int32_t hostKey)
{
    EmuKeyDown(hostKey);
    EmuKeyUp(hostKey);
}

// The soft-key row of the LCD: 48 pixels high from y 427.
std::vector<std::uint32_t> SoftKeyRow(const test::SWindowPixels& window)
{
    std::vector<std::uint32_t> row;
    for (int y = 427; y < 475; ++y) {
        for (int x = 0; x < 640; ++x) row.push_back(window.Lcd(x, y));
    }
    return row;
}

class RemoteWindowTest : public test::AppWindowFixture {
protected:
    RemoteWindowTest() : AppWindowFixture("remote-window-test") {}

    // Waits until the soft-key row shows something else than `before`; answers what it shows.
    std::vector<std::uint32_t> RowChangedFrom(platform::NativeView& view, const std::vector<std::uint32_t>& before)
    {
        test::SWindowPixels window;
        std::vector<std::uint32_t> row;
        EXPECT_TRUE(test::ProcessEventsUntil([&] {
            if (!window.Read(view)) return false;
            row = SoftKeyRow(window);
            return row != before;
        }));
        return row;
    }
};

TEST_F(RemoteWindowTest, SystemF4ShowsTheMidiTabOnTheLcd)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    test::SWindowPixels start;
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return start.Read(*view); }));
    Press(kSystemKey);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "SYSTEM"; })) << test::FrontTitle();
    const std::vector<std::uint32_t> systemKeys = RowChangedFrom(*view, SoftKeyRow(start));
    Press(kF4);
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        return test::FrontTitle() == "REMOTE" && test::SoftKeyLabel(0) == "MIDI" && test::SoftKeyLabel(7) == "CLOSE";
    })) << test::FrontTitle();
    const auto panes = test::PanesOf<CLCDPaneSerialPortInfo>(test::FrontWindow());
    ASSERT_EQ(panes.size(), 1u);
    // The serial-port pane's background shows once the tab is drawn.
    const SPoint16 at = panes[0]->GetAbsOrigin();
    test::SWindowPixels window;
    const auto drawn = [&] {
        return window.Read(*view) && window.Lcd(at.x + panes[0]->Width() - 2, at.y + 1) == LcdRgb(kLCDColorInfoBack);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(drawn));
    // The tab keys replace SYSTEM's in the soft-key row.
    (void)RowChangedFrom(*view, systemKeys);
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("remote-midi.png"));
    Quit();
}

} // namespace
