// KP-9 LIBRARY in the running application on a real display (run under
// xvfb-run), offline: ZIRA B of the Extra Keys window opens the KP-9
// MANAGER with a listed unit selected, F4 opens KP-9 LIBRARY with two
// stored entries, one locked; a screenshot of the window is kept in the
// build folder.

#include "KP9WindowTestSupport.h"
#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Library.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the application offline and checks the KP-9 LIBRARY window on the LCD. It reports one
// personal-mixer unit on port B with an eight-character name, opens the KP-9 MANAGER through the
// Extra Keys window, and selects that unit. It then stores two library entries, locks the second,
// and presses F4. Once the second entry shows as drawn, a screenshot is saved. LibraryWindow walks
// the MANAGER's window group from front to back, so it finds nothing until the MANAGER is open.
constexpr int kPortB = 1;
constexpr int kUnit = 4;
constexpr std::int32_t kHostF4 = 0x0303;

CHMIWindow* LibraryWindow()
{
    CHMIWindow* manager = CZKT09Screens::Get()->Manager().FindOpen();
    CHMIWindowGroup* group = manager != nullptr ? manager->GetGroup() : nullptr;
    for (CHMIWindow* w = group != nullptr ? group->GetFront() : nullptr; w != nullptr; w = w->GetNext()) {
        if (w->GetTitle() != nullptr && std::string(w->GetTitle()) == "KP-9 LIBRARY") return w;
    }
    return nullptr;
}

class KP9LibraryWindowTest : public test::LcdWindowFixture {
protected:
    KP9LibraryWindowTest() : LcdWindowFixture("kp9-library-window-test") {}

    static void ReportUnit()
    {
        // The unit is added to port B's device list first; its name goes into the remote
        // parameters afterwards, then Rebuild refreshes the unit list so the MANAGER can show it.
        CZiraSplitDevInfoManager& manager = GetZiraSplitDevManager(kPortB);
        SZiraSplitDevInfo entry;
        entry.serial = 0x104;
        entry.id = kUnit;
        entry.model = CZiraSplitDevInfoManager::kPersonalMixerKind;
        CZiraSplitDevInfoManager::PostAddUnit(manager, entry, false);
        const std::string name = "STAGE L ";
        // Each character goes to the name address offset by i << 7, so character 3 lands at offset
        // 384; the trailing space fills the eighth slot.
        for (int i = 0; i < 8; ++i) {
            (void)GetRemoteZKT09PrmRW().SetClamped(
                ZKT09OnUnit(kp9::kUnitName, kPortB, kUnit) | static_cast<prm::Address>(i << 7),
                name[static_cast<std::size_t>(i)]);
        }
        manager.GetUnitList().Rebuild(false);
    }
};

TEST_F(KP9LibraryWindowTest, ManagerF4ShowsTheLibraryWithItsEntriesOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ReportUnit();
    CLibManager* library = CLibManager::Find(lib::kLibZKT09);
    ASSERT_NE(library, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::ClickExtraKey(0x0D0D));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CZKT09Screens::Get()->Manager().FindOpen() != nullptr; }));
    // This passes if the selection call succeeds or if the server already points at kUnit.
    ASSERT_TRUE(GetTargetZKT09Server()->SetPortAndUnit(kPortB, kUnit) || GetTargetZKT09Server()->GetUnit() == kUnit);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return IsSelectedZKT09UnitListed(); }));
    ASSERT_NO_FATAL_FAILURE(test::SettleCloseKey());
    // The two entries take slots 0 and 1, and each Store is expected to return 1.
    ASSERT_EQ(library->Store(0, kPortB, kUnit, "STAGE L"), 1);
    ASSERT_EQ(library->Store(1, kPortB, kUnit, "DRUMS"), 1);
    // Index 1 is the second entry, "DRUMS", which becomes the locked one.
    ASSERT_TRUE(library->GetData().GetIndex().SetLock(1, true));
    EmuKeyDown(kHostF4);
    EmuKeyUp(kHostF4);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return LibraryWindow() != nullptr; }));
    const auto lists = test::PanesOf<CLCDCrsZKT09LibList>(LibraryWindow());
    ASSERT_EQ(lists.size(), 1u);
    const SPoint16 list = lists.front()->GetAbsOrigin();
    // The second entry's name drawn over its row's background.
    const auto shown = [&] {
        if (!ReadWindow()) return false;
        // One row height below the list origin is the second row; the background is sampled at x
        // 50, just left of the scanned area.
        const int top = list.y + kp9_lib::kEntryRowHeight;
        const auto back = Lcd(list.x + 50, top + 2);
        int text = 0;
        for (int x = 54; x < 110; ++x) {
            for (int y = 4; y < 16; ++y) text += Lcd(list.x + x, top + y) != back ? 1 : 0;
        }
        // The scan covers 56 by 12 pixels, and more than 20 pixels unlike the background count as
        // the name drawn.
        return text > 20;
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    // Waits until F8 reads CLOSE, plus half a second, so the soft keys are drawn before the final
    // read.
    ASSERT_NO_FATAL_FAILURE(test::SettleCloseKey());
    ASSERT_TRUE(ReadWindow());
    SaveWindow("kp9-library.png");

    Quit();
}

} // namespace
