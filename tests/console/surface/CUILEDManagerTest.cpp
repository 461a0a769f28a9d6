/*
 * Checks that a newly built LED manager becomes the current one, passes state changes straight to
 * the panel output, and holds requested on/off changes until the periodic service flushes them.
 * The fixture installs the service and a recording panel before it builds the manager, and it
 * clears them in reverse order.
 */
#include "console/surface/CUILEDManager.h"
#include "console/surface/CUIPanelOutput.h"
#include "tests/console/surface/SurfaceTestSupport.h"

#include "console/runtime/CPeriodicalService.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using CRecPanel = test::CRecLedPanel;

class CUILEDManagerTest : public testing::Test {
protected:
    CUILEDManagerTest()
    {
        CHMIPeriodicalService::SetCurrent(&service);
        SetPanelOutput(&panel);
        manager = std::make_unique<CUILEDManager>();
    }
    ~CUILEDManagerTest() override
    {
        // The manager is released before the panel and the service are cleared, which is the
        // reverse of the order they were set up in.
        manager.reset();
        SetPanelOutput(nullptr);
        CHMIPeriodicalService::SetCurrent(nullptr);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            service.TickAll();
        }
    }

    CHMIPeriodicalService service{false, true};
    CRecPanel panel;
    std::unique_ptr<CUILEDManager> manager;
};

TEST_F(CUILEDManagerTest, BuiltItIsTheCurrentLedManager)
{
    EXPECT_EQ(GetCurrentLEDManager(), manager.get());
    EXPECT_EQ(manager->GetLEDCount(), 76);
    manager.reset();
    EXPECT_EQ(GetCurrentLEDManager(), nullptr);
}

TEST_F(CUILEDManagerTest, StatesGoToThePanelLedOfTheId)
{
    manager->SetState(23, 2);
    // Id 23 reaches panel LED 1023 with its state unchanged.
    EXPECT_EQ(panel.leds, (std::vector<std::pair<int, int>>{{1023, 2}}));
    panel.leds.clear();
    manager->SetState(74, 1); // no panel LED
    EXPECT_TRUE(panel.leds.empty());
    SetPanelOutput(nullptr);
    // Nothing is held while no panel is set, so putting the panel back replays nothing.
    manager->SetState(23, 1); // no panel
    SetPanelOutput(&panel);
    EXPECT_TRUE(panel.leds.empty());
}

TEST_F(CUILEDManagerTest, RequestsShowAtTheNextHundredMillisecondTick)
{
    // Ten ticks land the count on a flush, so the next nine ticks stay short of the following one.
    Ticks(10); // a flush with nothing pending
    manager->RequestOn(31);
    manager->RequestOff(32);
    Ticks(9);
    EXPECT_TRUE(panel.leds.empty());
    Ticks(1);
    EXPECT_EQ(panel.leds, (std::vector<std::pair<int, int>>{{1031, 1}, {1032, 0}}));
}

} // namespace
