// KP-9 MEMORY in the running application on a real display (run under
// xvfb-run), online with the simulated console: ZIRA B of the Extra Keys
// window opens the KP-9 MANAGER, ENTER on the MEMORY column opens KP-9
// MEMORY, whose names the simulated unit answers one at a time; a
// screenshot of the window is kept in the build folder.

#include "KP9WindowTestSupport.h"
#include "LcdWindowTestSupport.h"
#include "SimConsoleWindowSupport.h"
#include "tests/support/ZKT09UnitReport.h"
#include "app/CExtraKeysWindow.h"
#include "app/Czkt52_emuApp.h"
#include "app/bridge/EmuBridge.h"
#include "app/link/CConsoleLink.h"
#include "app/link/COnlineManager.h"
#include "app/panel/CPanePanelSwLED.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CLCDColors.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Memory.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "framework/LMidiSystem.h"
#include "framework/LPaneRoot.h"
#include "platform/MidiBackEndVirtual.h"
#include "tests/app/EmuScreenTestSupport.h"
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

namespace {

using test::LcdRgb;

constexpr int kPortB = 1;
constexpr std::array<int, 2> kUnits{3, 9};

// The MEMORY tab, found among the LCD's windows through the MANAGER's group.
CHMIWindow* MemoryWindow()
{
    CHMIWindow* manager = CZKT09Screens::Get()->Manager().FindOpen();
    CHMIWindowGroup* group = manager != nullptr ? manager->GetGroup() : nullptr;
    for (CHMIWindow* w = group != nullptr ? group->GetFront() : nullptr; w != nullptr; w = w->GetNext()) {
        if (dynamic_cast<CLCDWinPopupSelZKT09*>(w) != nullptr) return w;
    }
    return nullptr;
}

class KP9MemoryWindowTest : public test::LcdWindowFixture {
protected:
    KP9MemoryWindowTest() : LcdWindowFixture("kp9-memory-window-test") {}
    void TearDown() override
    {
        test::UnplugSimulatedConsole(m_app != nullptr ? &m_app->app : nullptr, m_endpoint);
        LcdWindowFixture::TearDown();
    }

    // The simulated console on the virtual MIDI ports, its data routed as online.
    void Plug()
    {
        m_endpoint = test::PlugSimulatedConsole(m_app->app);
        ASSERT_NE(m_endpoint, nullptr);
    }

    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_endpoint;
};

TEST_F(KP9MemoryWindowTest, EnterOnMemoryShowsTheUnitsMemoryNamesOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(Plug());
    m_endpoint->Console().SetUnitMemoryName(3, 1, "INTRO");
    m_endpoint->Console().SetUnitMemoryName(3, 2, "VERSE");
    m_endpoint->Console().SetUnitMemoryName(3, 3, "CHORUS");
    m_endpoint->Console().SetUnitMemoryName(3, 4, "BRIDGE");
    test::ReportNamedZKT09Units(kPortB, kUnits);
    m_app->app.GetLink().SetState(COnlineManager::kStateOnline);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return IsZKT09LinkOnline(); }));

    ASSERT_NO_FATAL_FAILURE(test::ClickExtraKey(0x0D0D));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CZKT09Screens::Get()->Manager().FindOpen() != nullptr; }));
    ASSERT_TRUE(GetTargetZKT09Server()->SetPortAndUnit(kPortB, kUnits[0]));
    const auto lists = test::PanesOf<CLCDCrsZKT09List>(CZKT09Screens::Get()->Manager().FindOpen());
    ASSERT_EQ(lists.size(), 1u);
    while (lists.front()->GetColumn() < kp9::kColMemory) ASSERT_TRUE(lists.front()->SetColumn(lists.front()->GetColumn() + 1));
    while (lists.front()->GetColumn() > kp9::kColMemory) ASSERT_TRUE(lists.front()->SetColumn(lists.front()->GetColumn() - 1));
    EmuKeyDown(0x040D);
    EmuKeyUp(0x040D);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return MemoryWindow() != nullptr; }));

    // The unit answers the names one after the other.
    const auto named = [] {
        char name[17] = {};
        return GetZKT09Model()->Memories().GetMemoryName(kPortB, kUnits[0], 3, name, true) &&
               std::string(name) == "BRIDGE";
    };
    ASSERT_TRUE(test::ProcessEventsUntil(named, std::chrono::seconds(10)));
    CHMIWindow* window = MemoryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::string(window->GetTitle()), "KP-9 MEMORY");
    const auto memoryLists = test::PanesOf<CLCDCrsZKT09MemoryList>(window);
    ASSERT_EQ(memoryLists.size(), 1u);
    const SPoint16 list = memoryLists.front()->GetAbsOrigin();
    // The list header band above the rows, and a name's text in row 1.
    const auto shown = [&] {
        if (!ReadWindow() || Lcd(list.x + 100, list.y - 10) != LcdRgb(kLCDColorGrid)) return false;
        for (int x = 71; x < 120; ++x) {
            for (int y = 4; y < 16; ++y) {
                if (Lcd(list.x + x, list.y + kp9::kMemoryRowHeight + y) == LcdRgb(kLCDColorText)) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    ASSERT_NO_FATAL_FAILURE(test::SettleCloseKey());
    ASSERT_TRUE(ReadWindow());
    SaveWindow("kp9-memory.png");

    Quit();
}

} // namespace
