// KP-9 GROUP MIX in the running application on a real display (run under
// xvfb-run): ZIRA B opens the KP-9 MANAGER, F2 its SETUP, F5 GROUP MIX and
// F3 the EQ view, and the main window shows the SOLO buttons, then the EQ
// dials of the offline virtual unit; screenshots of both views are kept in
// the build folder.

#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/kp9/ZKT09GroupEq.h"
#include "console/screens/kp9/ZKT09GroupMix.h"
#include "console/screens/kp9/ZKT09LedDial.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::LcdRgb;

// Soft-key labels: switched off, and on.
constexpr int kKeyPen = 15;
constexpr int kKeyOnPen = 72;

void PressKey(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

template <class W>
W* FrontWindowOf()
{
    for (CHMIWindow* w = GetCurrentLCDScreen() != nullptr ? GetCurrentLCDScreen()->GetGroup()->GetFront() : nullptr;
         w != nullptr; w = w->GetNext()) {
        if (auto* found = dynamic_cast<W*>(w); found != nullptr) return found;
    }
    return nullptr;
}

CHMIWindow* GroupMixWindow()
{
    CHMIWindow* w = GetCurrentLCDScreen() != nullptr ? GetCurrentLCDScreen()->GetGroup()->GetFront() : nullptr;
    return w != nullptr && w->GetTitle() != nullptr && std::string(w->GetTitle()) == "KP-9 GROUP MIX" ? w : nullptr;
}

// The soft key at a position carries the label.
bool KeyLabelled(int position, const char* label)
{
    CHMIFKeyManager* keys = GetCurrentFKeyManager();
    CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(position) : nullptr;
    return key != nullptr && key->GetLabel() == label;
}

class ZKT09GroupMixWindowTest : public test::LcdWindowFixture {
protected:
    ZKT09GroupMixWindowTest() : LcdWindowFixture("kp9-groupmix-window-test") {}
    ~ZKT09GroupMixWindowTest() override { ZKT09GroupMixEqEdit() = 0; }

    // Whether the soft key at a position (F1 = 0) shows a pixel of the colour.
    bool KeyShows(int position, int colour)
    {
        const int left = 166 + 78 * (position - 2);
        for (int y = 430; y < 475; ++y) {
            for (int x = left; x < left + 74; ++x) {
                if (Lcd(x, y) == LcdRgb(colour)) return true;
            }
        }
        return false;
    }
};

TEST_F(ZKT09GroupMixWindowTest, SetupGroupMixShowsTheEqViewOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    PressKey(0x0D0D); // ZIRA B: the KP-9 MANAGER
    ASSERT_TRUE(test::ProcessEventsUntil([] { return FrontWindowOf<CLCDWinPopupZKT09Manager>() != nullptr; }));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyLabelled(1, "SETUP"); }));
    PressKey(0x0301); // F2 SETUP
    ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyLabelled(4, "GROUP\rMIX"); }));
    PressKey(0x0304); // F5 GROUP MIX
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GroupMixWindow() != nullptr && KeyLabelled(2, "EDIT\rEQ"); }));
    // The normal view first: its SOLO buttons drawn.
    ASSERT_TRUE(test::ProcessEventsUntil([&] {
        const auto solos = test::PanesOf<CLCDCrsVImgBtnZKT09Grp>(GroupMixWindow());
        if (solos.size() != 8 || !ReadWindow()) return false;
        const SPoint16 at = solos.front()->GetAbsOrigin();
        // F4 is unused here (SETUP's F4 has a label).
        return Lcd(at.x + 2, at.y + 2) == LcdRgb(3) && !KeyShows(3, kKeyPen);
    }));
    SaveWindow("kp9-groupmix-normal.png");
    PressKey(0x0302); // F3 EDIT EQ
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        CHMIWindow* w = GroupMixWindow();
        return w != nullptr && !test::PanesOf<CLCDCrsZKT09LedDialEqFreq>(w).empty();
    }));
    CHMIWindow* mix = GroupMixWindow();
    const auto* block = test::PanesOf<CLCDPanePrmBlkGrpMix>(mix).front();
    const SPoint16 at = block->GetAbsOrigin();
    // The group area's grey between the dials, the black line under the
    // title and the vertical line of the label column.
    const auto shown = [&] {
        return ReadWindow() && Lcd(at.x + 112 + 30, at.y + 150) == LcdRgb(6) && Lcd(at.x + 50, at.y + 20) == LcdRgb(0) &&
               Lcd(at.x + 48, at.y + 150) == LcdRgb(0) && KeyShows(2, kKeyOnPen) &&
               !KeyShows(2, kKeyPen);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("kp9-groupmix.png");
    Quit();
}

} // namespace
