/*
 * Tests panel meter listeners. A listener finds its level meter from its meter index shifted by a
 * watched selection value, and a binding made before the meter manager builds its meters resolves
 * only after RebindAll.
 */
#include "console/surface/CPanelMeterListeners.h"

#include "SurfaceTestSupport.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/meter/CLevelMeterManager.h"

#include <gtest/gtest.h>

namespace {

class CProbe : public CLevelMeterListenerU {
public:
    void OnLevelChanged() override {}
};

class PanelMeterTest : public testing::Test, public test::CSelectedChFixture {
protected:
    // Installs the fixture's selected-channel server, so Select changes the watched odd-member
    // value.
    PanelMeterTest() { SetHMISelectionServers(&selected, nullptr); }
    ~PanelMeterTest() override { SetHMISelectionServers(nullptr, nullptr); }
    CLevelMeterManager manager{&service};
};

TEST_F(PanelMeterTest, ListenerFollowsTheSelectedChannelsOddMember)
{
    manager.Build();
    CProbe probe;
    probe.SetMeterIndex(50);
    probe.SetOffset(&selected.GetWatched(CUISelectedCh::kIndexOdd));
    // Selecting channel 1 moves the probe from meter 50 to 51, and channel 2 brings it back to 50.
    EXPECT_EQ(probe.GetMeter(), manager.GetMeter(50));
    Select(CTargetCh::kCh, 1);
    EXPECT_EQ(probe.GetMeter(), manager.GetMeter(51));
    Select(CTargetCh::kCh, 2);
    EXPECT_EQ(probe.GetMeter(), manager.GetMeter(50));
}

TEST_F(PanelMeterTest, BindingsMadeBeforeTheMetersFindThemAfterwards)
{
    CPanelMeterListeners panel;
    GetPanelMeterListener(4)->SetMeterIndex(22);
    EXPECT_EQ(GetPanelMeterListener(4)->GetMeter(), nullptr);
    manager.Build();
    panel.RebindAll();
    EXPECT_EQ(GetPanelMeterListener(4)->GetMeter(), manager.GetMeter(22));
    // Binding a listener does not make its meter active.
    EXPECT_FALSE(manager.GetMeter(22)->IsActive());
    // There is no listener 64.
    EXPECT_EQ(GetPanelMeterListener(64), nullptr);
}

} // namespace
