// The KP-9 MANAGER in the running application on a real display (run under
// xvfb-run), offline: the ZIRA B key of the Extra Keys window opens it over
// the virtual unit, and the main window shows it on its LCD; a screenshot of
// the window is kept in the build folder.

#include "LcdWindowTestSupport.h"
#include "app/CExtraKeysWindow.h"
#include "app/Czkt52_emuApp.h"
#include "app/panel/CPanePanelSwLED.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "framework/LPaneRoot.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using test::LcdRgb;

CPanePanelSwLED* KeyWithId(LPane* pane, uint16_t keyId)
{
    for (LPane* c = pane->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        if (auto* key = dynamic_cast<CPanePanelSwLED*>(c); key != nullptr && key->GetKeyId() == keyId) return key;
        if (CPanePanelSwLED* key = KeyWithId(c, keyId)) return key;
    }
    return nullptr;
}

class KP9ManagerWindowTest : public test::LcdWindowFixture {
protected:
    KP9ManagerWindowTest() : LcdWindowFixture("kp9-manager-window-test") {}
};

TEST_F(KP9ManagerWindowTest, ZiraBOfTheExtraKeysShowsTheManagerOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NE(CZKT09Screens::Get(), nullptr);
    ASSERT_NE(Czkt52_emuApp::Get(), nullptr);
    ASSERT_TRUE(Czkt52_emuApp::Get()->PostMenuCommand(kCmdExtraKeys));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CExtraKeysWindow::Find() != nullptr; }));
    CPanePanelSwLED* ziraB = KeyWithId(CExtraKeysWindow::Find()->GetRootPane(), 0x0D0D);
    ASSERT_NE(ziraB, nullptr);
    ziraB->OnPressed();
    ziraB->OnReleased();
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CZKT09Screens::Get()->Manager().FindOpen() != nullptr; }));
    CHMIWindow* popup = CZKT09Screens::Get()->Manager().FindOpen();
    const SRect16 abs = popup->GetAbsRect();
    const int left = abs.left + popup->GetLocalRect().left;
    const int top = abs.top + popup->GetLocalRect().top;

    // The list header band and the selected row's cursor on UNIT NAME.
    const auto shown = [&] {
        return ReadWindow() && Lcd(left + 97 + 140, top + 7 + 5) == LcdRgb(kp9::kGrid) &&
               (Lcd(left + 97 + 132 + 200, top + 7 + 32 + 8) == LcdRgb(36) ||
                Lcd(left + 97 + 132 + 200, top + 7 + 32 + 8) == LcdRgb(37));
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    // The soft keys are the MANAGER's, then drawn on a later tick.
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        const CHMIFKeyCmdr* close = keys != nullptr ? keys->GetBuffer(0).At(7) : nullptr;
        return close != nullptr && close->GetLabel() == "CLOSE";
    }));
    (void)test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
    ASSERT_TRUE(ReadWindow());
    SaveWindow("kp9-manager.png");

    Quit();
}

} // namespace
