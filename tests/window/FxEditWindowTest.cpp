// FX EDIT and GEQ EDIT in the running application on a real display (run
// under xvfb-run): INT FX, then the rack's EDIT keys open them, and the main
// window shows them on its LCD; screenshots of the window are kept in the
// build folder (GEQ EDIT with bands 8-23 on the console faders).

#include "AppWindowTestSupport.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/geqedit/GeqEdit.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LPaneRoot.h"
#include "tests/console/screens/fxedit/pages/ChStripTestLayouts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::int32_t kHostIntFx = 0x0C02;
constexpr std::int32_t kHostF2 = 0x0301;
constexpr std::int32_t kHostF5 = 0x0304;
constexpr std::int32_t kHostF6 = 0x0305;

void Press(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

// True once soft key k carries the label.
bool KeyReads(int k, const char* label)
{
    CHMIFKeyManager* keys = GetCurrentFKeyManager();
    const CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(k) : nullptr;
    return key != nullptr && key->GetLabel() == label;
}

template <class T>
T* FindPane(CHMIPane* pane)
{
    if (pane == nullptr) return nullptr;
    if (auto* found = dynamic_cast<T*>(pane)) return found;
    for (CHMIPane* c = pane->GetChildren().Head(); c != nullptr; c = c->GetNextLinked()) {
        if (T* found = FindPane<T>(c)) return found;
    }
    return nullptr;
}

class FxEditWindowTest : public test::AppWindowFixture {
protected:
    FxEditWindowTest() : AppWindowFixture("fxedit-window-test") {}

    platform::NativeView* Start()
    {
        if (!m_app->delegate.ApplicationDidFinishLaunching(nullptr)) return nullptr;
        m_frame = m_app->app.GetMainFrame();
        platform::NativeView* view =
            m_frame != nullptr && m_frame->GetRootPane() != nullptr ? m_frame->GetRootPane()->GetView() : nullptr;
        if (view != nullptr) {
            (void)test::ProcessEventsUntil([] { return GetSelectedCh() != nullptr && GetSelectedCh()->IsValid(); });
        }
        return view;
    }
    void Stop()
    {
        m_app->delegate.RequestQuit();
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return m_frame->IsWindowGone(); }));
        m_app->delegate.ApplicationWillTerminate();
    }

    CMainFrame* m_frame = nullptr;
};

TEST_F(FxEditWindowTest, EditFx1OfTheEffectsRackShowsFxEditOnTheLcd)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    Press(kHostIntFx);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyReads(4, "EDIT\rFX1"); }));
    Press(kHostF5);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CFxEditScreens::Get()->Opener().FindOpen() != nullptr; }));
    CHMIWindow* window = CFxEditScreens::Get()->Opener().FindOpen();
    auto* page = FindPane<CLCDPanePrmBlkEditFxPrms>(window);
    ASSERT_NE(page, nullptr);
    const SRect16 abs = page->GetAbsRect();
    // The page background inside the page frame.
    test::SWindowPixels pixels;
    const auto shown = [&] {
        return pixels.Read(*view) && pixels.Lcd(abs.left + 30, abs.top + 10) == test::LcdRgb(fx_edit::kBackColor);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    (void)test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
    ASSERT_TRUE(pixels.Read(*view));
    EXPECT_TRUE(pixels.SavePng("fxedit.png"));
    Stop();
}

TEST_F(FxEditWindowTest, EditGeq1ShowsGeqEditWithBandsOnTheFaders)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    Press(kHostIntFx);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyReads(4, "EDIT\rFX1"); }));
    Press(kHostF2);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyReads(4, "EDIT\rGEQ1"); }));
    Press(kHostF5);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CGeqEditScreens::Get()->Opener().FindOpen() != nullptr; }));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyReads(5, "125-4k\rON FADER"); }));
    Press(kHostF6);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GeqOnFaderMode() == 2; }));
    CHMIWindow* window = CGeqEditScreens::Get()->Opener().FindOpen();
    auto* holder = FindPane<CGeqEditPaneGeqFaderHolder>(window);
    ASSERT_NE(holder, nullptr);
    const SRect16 abs = holder->GetAbsRect();
    // The range highlight from x 163 on the label row; band 7's label cell beside it is not lit.
    test::SWindowPixels pixels;
    const auto shown = [&] {
        return pixels.Read(*view) && pixels.Lcd(abs.left + 164, abs.top + 4) == test::LcdRgb(93) &&
               pixels.Lcd(abs.left + 150, abs.top + 4) != test::LcdRgb(93);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    (void)test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
    ASSERT_TRUE(pixels.Read(*view));
    EXPECT_TRUE(pixels.SavePng("geqedit.png"));
    SetGeqOnFaderMode(0);
    Stop();
}

TEST_F(FxEditWindowTest, TheChStripBlocksShowTheKnobsOfTheirSidesChoice)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    // FX 1 runs CH STRIP x2: side A on GATE and Enhancer, side B on EXPANDER and De-esser.
    constexpr std::uint32_t kClampOnly = 8;
    auto& store = dynamic_cast<CPrmFlagRW&>(GetCurrentPrmRW());
    // Checked, so that the new type's parameters take their defaults.
    constexpr std::uint32_t kChecked = 9;
    ASSERT_TRUE(SetPrmWithFlags(store, FxPrmAddress(0, 1, 0), fx_chstrip::kType, kChecked));
    ASSERT_TRUE(SetPrmWithFlags(store, FxPrmAddress(0, 2, fx_chstrip::kGateModeIndex), 1, kClampOnly));
    ASSERT_TRUE(SetPrmWithFlags(store, FxPrmAddress(0, 2, fx_chstrip::kGateModeIndex + fx_chstrip::kSideBOffset), 0,
                                kClampOnly));
    ASSERT_TRUE(SetPrmWithFlags(store, FxPrmAddress(0, 2, fx_chstrip::kEnhancerSelIndex + fx_chstrip::kSideBOffset), 1,
                                kClampOnly));
    (void)GetTargetFxServer().Set(0, -1, false);
    test::CChStripTestLayouts layouts;
    test::SWindowPixels before;
    ASSERT_TRUE(before.Read(*view));
    CHMIWindow* popup = OpenWindow(layouts.Popup(), nullptr);
    ASSERT_NE(popup, nullptr);
    auto* gateA = FindPane<CLCDPanePrmBlkFxChStripGate>(popup);
    ASSERT_NE(gateA, nullptr);
    EXPECT_EQ(gateA->GetStoredMode(), 3);
    const SRect16 abs = gateA->GetAbsRect();
    // The block's knobs reach the LCD: most of its rect changed.
    test::SWindowPixels pixels;
    const auto shown = [&] {
        if (!pixels.Read(*view)) return false;
        int changed = 0;
        for (int y = abs.top; y < abs.bottom; ++y)
            for (int x = abs.left; x < abs.right; ++x) changed += pixels.Lcd(x, y) != before.Lcd(x, y) ? 1 : 0;
        return changed * 2 > (abs.bottom - abs.top) * (abs.right - abs.left);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    (void)test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
    ASSERT_TRUE(pixels.Read(*view));
    EXPECT_TRUE(pixels.SavePng("fxb-chstrip.png"));
    (void)popup->RequestClose();
    Stop();
}

} // namespace
