// KP-9 COPY in the running application on a real display (run under
// xvfb-run), online with the simulated console and three units on port B:
// ZIRA B of the Extra Keys window opens the KP-9 MANAGER, F3 opens KP-9
// COPY, ENTER marks two destinations, PASTE and the question's PASTE copy
// the source's settings to both, whose simulated units acknowledge their
// images, and the copy ends with "Completed.". A screenshot of the marked
// list is kept in the build folder.

#include "KP9WindowTestSupport.h"
#include "LcdWindowTestSupport.h"
#include "SimConsoleWindowSupport.h"
#include "tests/support/ZKT09UnitReport.h"
#include "app/Czkt52_emuApp.h"
#include "app/bridge/EmuBridge.h"
#include "app/link/CConsoleLink.h"
#include "app/link/COnlineManager.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09CopyManager.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Copy.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

namespace {

using test::LcdRgb;

constexpr int kCopyPortB = 1;
constexpr std::array<int, 3> kCopyUnits{2, 4, 6};

// The front window of the MANAGER's group with a title.
CHMIWindow* CopyFrontTitled(const char* title)
{
    CHMIWindow* manager = CZKT09Screens::Get()->Manager().FindOpen();
    CHMIWindowGroup* group = manager != nullptr ? manager->GetGroup() : nullptr;
    CHMIWindow* front = group != nullptr ? group->GetFront() : nullptr;
    return front != nullptr && front->GetTitle() != nullptr && std::string(front->GetTitle()) == title ? front
                                                                                                        : nullptr;
}

CHMIWindow* CopyWindow()
{
    CHMIWindow* manager = CZKT09Screens::Get()->Manager().FindOpen();
    CHMIWindowGroup* group = manager != nullptr ? manager->GetGroup() : nullptr;
    for (CHMIWindow* w = group != nullptr ? group->GetFront() : nullptr; w != nullptr; w = w->GetNext()) {
        if (w->GetTitle() != nullptr && std::string(w->GetTitle()) == "KP-9 COPY" &&
            dynamic_cast<CLCDWinPopupSelZKT09*>(w) != nullptr) {
            return w;
        }
    }
    return nullptr;
}

bool CopyKeyLabelled(int position, const char* label)
{
    CHMIFKeyManager* keys = GetCurrentFKeyManager();
    CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(position) : nullptr;
    return key != nullptr && key->GetLabel() == label;
}

void PressCopyKey(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

class KP9CopyWindowTest : public test::LcdWindowFixture {
protected:
    KP9CopyWindowTest() : LcdWindowFixture("kp9-copy-window-test") {}
    void TearDown() override
    {
        test::UnplugSimulatedConsole(m_app != nullptr ? &m_app->app : nullptr, m_endpoint);
        LcdWindowFixture::TearDown();
    }

    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_endpoint;
};

TEST_F(KP9CopyWindowTest, PasteCopiesToTheMarkedSimulatedUnits)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    m_endpoint = test::PlugSimulatedConsole(m_app->app);
    ASSERT_NE(m_endpoint, nullptr);
    test::ReportNamedZKT09Units(kCopyPortB, kCopyUnits);
    m_app->app.GetLink().SetState(COnlineManager::kStateOnline);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return IsZKT09LinkOnline(); }));

    ASSERT_NO_FATAL_FAILURE(test::ClickExtraKey(0x0D0D));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CZKT09Screens::Get()->Manager().FindOpen() != nullptr; }));
    ASSERT_TRUE(GetTargetZKT09Server()->SetPortAndUnit(kCopyPortB, kCopyUnits[0]));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CopyKeyLabelled(2, "COPY"); }));
    PressCopyKey(0x0302);  // F3 COPY
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CopyWindow() != nullptr && CopyKeyLabelled(4, "PASTE"); }));

    // The two other units marked by ENTER on their rows.
    CLCDCrsZKT09MarkList* list = kp9_copy::FindMarkList(CopyWindow());
    ASSERT_NE(list, nullptr);
    for (const int unit : {kCopyUnits[1], kCopyUnits[2]}) {
        (void)list->GetScrollList().Select(CTargetZKT09List(kCopyPortB).GetRowOf(unit));
        PressCopyKey(0x040D);
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return list->IsMarked(unit); }));
    }
    const SPoint16 at = list->GetAbsOrigin();
    const int markedRow = CTargetZKT09List(kCopyPortB).GetRowOf(kCopyUnits[1]) - list->GetScrollList().GetFirst();
    // The mark sign in a marked row's mark column, none in the first row's (the virtual unit's).
    const auto markIn = [&](int row) {
        for (int y = 3; y < 16; ++y) {
            for (int x = 10; x < 34; ++x) {
                if (Lcd(at.x + x, at.y + row * kp9_copy::kRowHeight + y) == LcdRgb(kLCDColorText)) return true;
            }
        }
        return false;
    };
    const auto shown = [&] { return ReadWindow() && markIn(markedRow) && !markIn(0); };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    ASSERT_NO_FATAL_FAILURE(test::SettleCloseKey());
    ASSERT_TRUE(ReadWindow());
    SaveWindow("kp9-copy.png");

    PressCopyKey(0x0304);  // F5 PASTE
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        auto* question = dynamic_cast<CLCDWindowPopupMsg*>(CopyFrontTitled("CONFIRMATION"));
        return question != nullptr && question->GetButtonLabel() == "PASTE" && CopyKeyLabelled(7, "PASTE");
    }));
    PressCopyKey(0x0307);  // F8 PASTE
    const auto completed = [] {
        auto* message = dynamic_cast<CLCDWindowPopupMsg*>(CopyFrontTitled("KP-9 COPY"));
        return message != nullptr && message->GetText1() == "Completed.";
    };
    ASSERT_TRUE(test::ProcessEventsUntil(completed, std::chrono::seconds(10)));
    EXPECT_FALSE(GetZKT09Model()->Copies().IsRunning());
    std::vector<int> reached;
    for (const auto& image : m_endpoint->Console().UnitImagesReceived()) reached.push_back(image.unit);
    EXPECT_EQ(reached, (std::vector<int>{4, 6}));
    EXPECT_TRUE(list->Marks().IsNoneSet());
    Quit();
}

} // namespace
