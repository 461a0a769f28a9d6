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
#include "console/lcd/CLCDColors.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/screens/library/CLCDCrsLibList.h"
#include "console/screens/library/LibListCore.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/geqedit/GeqEdit.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LPaneRoot.h"
#include "tests/console/screens/fxedit/pages/ChStripTestLayouts.h"
#include "tests/console/screens/fxedit/vintage/VFxConsoleMix.h"
#include "tests/support/PaneSearch.h"
#include "tests/window/SimConsoleWindowSupport.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kHostIntFx = 0x0C02;
constexpr std::int32_t kHostF2 = 0x0301;
constexpr std::int32_t kHostF5 = 0x0304;
constexpr std::int32_t kHostF6 = 0x0305;
constexpr std::int32_t kHostF4 = 0x0303;
constexpr std::int32_t kHostF1 = 0x0300;
constexpr std::int32_t kHostF8 = 0x0307;
constexpr std::int32_t kHostFxEdit1 = 0x0D04; // key 388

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

// The page area of the open FX EDIT window on the LCD (empty when none).
SRect16 FxEditPageRect()
{
    auto* page = FindPane<CLCDPanePrmBlkEditFxPrms>(CFxEditScreens::Get()->Opener().FindOpen());
    return page != nullptr ? page->GetAbsRect() : SRect16{};
}

// Waits until the window shows what `shown` checks, lets it settle, and
// keeps a screenshot of it in the test output folder.
template <class Shown>
void ExpectShownAndSaved(platform::NativeView& view, test::SWindowPixels& pixels, Shown shown, const char* name)
{
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    (void)test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
    ASSERT_TRUE(pixels.Read(view));
    EXPECT_TRUE(pixels.SavePng(name));
}

// Key 388, F7 "LIBRARY" and a recall of the preset `name`, which turns FX 1
// into effect `type`; F8 confirms when the user asked for it.
void RecallPreset(const std::string& name, int type)
{
    Press(kHostFxEdit1);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CFxEditScreens::Get()->Opener().FindOpen() != nullptr; }));
    // F7 on most effect types; the GEQ x1 page has it on F4.
    int library = -1;
    ASSERT_TRUE(test::ProcessEventsUntil([&] {
        for (int k = 0; k < 8 && library < 0; ++k) {
            if (KeyReads(k, "LIBRARY")) library = k;
        }
        return library >= 0;
    }));
    Press(kHostF1 + library);
    CLCDCrsLibList* list = nullptr;
    ASSERT_TRUE(test::ProcessEventsUntil([&] {
        CHMIWindow* front = GetCurrentWindowGroup() != nullptr ? GetCurrentWindowGroup()->GetFront() : nullptr;
        list = FindPane<CLCDCrsLibList>(front);
        return list != nullptr;
    }));
    int row = -1;
    for (int r = 0; r < list->Core()->PresetCount() && row < 0; ++r) {
        if (list->Core()->RowName(r) == name) row = r;
    }
    ASSERT_GE(row, 0);
    (void)list->GetScrollList().Select(row);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyReads(3, "RECALL"); }));
    Press(kHostF4);
    const auto recalled = [type] { return GetCurrentPrmRW().Get(FxPrmAddress(0, 1, 0)) == type; };
    const auto asked = [] {
        CHMIWindow* front = GetCurrentWindowGroup() != nullptr ? GetCurrentWindowGroup()->GetFront() : nullptr;
        return front != nullptr && front->GetTitle() != nullptr && std::string(front->GetTitle()) == "CONFIRMATION";
    };
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return recalled() || asked(); }));
    if (!recalled()) { // the user asked to confirm recalls: F8 "RECALL"
        ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyReads(7, "RECALL"); }));
        Press(kHostF8);
    }
    ASSERT_TRUE(test::ProcessEventsUntil(recalled));
}

// The other units run an effect without effect memory, which the reverbs need.
void LeaveTheEffectMemoryToFx1()
{
    constexpr std::uint32_t kClampOnly = 8;
    constexpr int kNoShare = 9;
    auto& store = dynamic_cast<CPrmFlagRW&>(GetCurrentPrmRW());
    for (int unit = 1; unit < 4; ++unit) {
        ASSERT_TRUE(SetPrmWithFlags(store, FxPrmAddress(unit, 1, 0), kNoShare, kClampOnly));
    }
}

// A legend of a vintage front panel: its text and its picture's place in
// the page (the pictures are 6 rows high, of which the letters take five).
struct SPanelLegend {
    const char* text;
    int x, y, width;
};

// True when row y of the page holds legend ink between x and x + width.
bool LegendInkInRow(const test::SWindowPixels& pixels, const SRect16& page, int x, int y, int width)
{
    constexpr int kLegendPen = 15;
    for (int i = x; i < x + width; ++i) {
        if (pixels.Lcd(page.left + i, page.top + y) == test::LcdRgb(kLegendPen)) return true;
    }
    return false;
}

// The legend's five rows of letters from its top row down, none above or below.
bool ShowsWholeLegend(const test::SWindowPixels& pixels, const SRect16& page, const SPanelLegend& l)
{
    for (int row = 0; row < 5; ++row) {
        if (!LegendInkInRow(pixels, page, l.x, l.y + row, l.width)) return false;
    }
    return !LegendInkInRow(pixels, page, l.x, l.y - 1, l.width) && !LegendInkInRow(pixels, page, l.x, l.y + 5, l.width);
}

void ExpectWholeLegends(const test::SWindowPixels& pixels, const SRect16& page, std::span<const SPanelLegend> legends)
{
    for (const SPanelLegend& l : legends) {
        SCOPED_TRACE(l.text);
        for (int row = 0; row < 5; ++row) {
            EXPECT_TRUE(LegendInkInRow(pixels, page, l.x, l.y + row, l.width)) << "row " << row;
        }
        EXPECT_FALSE(LegendInkInRow(pixels, page, l.x, l.y - 1, l.width)) << "row above";
        EXPECT_FALSE(LegendInkInRow(pixels, page, l.x, l.y + 5, l.width)) << "row below";
    }
}

// Waits until the open page shows its legends whole and what `more` checks,
// keeps the screenshot, checks the legends row by row and closes FX EDIT (F8).
template <class More>
void ExpectWholeLegendsThenClose(platform::NativeView& view, std::span<const SPanelLegend> legends, const char* shot,
                                 More more)
{
    const SRect16 abs = FxEditPageRect();
    ASSERT_GT(abs.Width(), 0);
    test::SWindowPixels pixels;
    const auto shown = [&] {
        if (!pixels.Read(view) || !more(pixels, abs)) return false;
        for (const SPanelLegend& l : legends) {
            if (!ShowsWholeLegend(pixels, abs, l)) return false;
        }
        return true;
    };
    ExpectShownAndSaved(view, pixels, shown, shot);
    ExpectWholeLegends(pixels, abs, legends);
    Press(kHostF8); // CLOSE
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CFxEditScreens::Get()->Opener().FindOpen() == nullptr; }));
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
    const SRect16 abs = FxEditPageRect();
    ASSERT_GT(abs.Width(), 0);
    // The page background inside the page frame.
    test::SWindowPixels pixels;
    const auto shown = [&] {
        return pixels.Read(*view) && pixels.Lcd(abs.left + 30, abs.top + 10) == test::LcdRgb(kLCDColorEditBack);
    };
    ExpectShownAndSaved(*view, pixels, shown, "fxedit.png");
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
    ExpectShownAndSaved(*view, pixels, shown, "geqedit.png");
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
    if (!pixels.ReadSettled(*view)) {
        ASSERT_TRUE(pixels.Read(*view));
    }
    EXPECT_TRUE(pixels.SavePng("fxb-chstrip.png"));
    (void)popup->RequestClose();
    Stop();
}

// FX 1 runs CH STRIP x2; key 388 and F4 "DELAY" show the delays of both
// sides (screenshot "fxedit-chstrip-delay.png").
TEST_F(FxEditWindowTest, ChStripDelayPageShowsBothSides)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    auto& store = dynamic_cast<CPrmFlagRW&>(GetCurrentPrmRW());
    constexpr std::uint32_t kChecked = 9;
    ASSERT_TRUE(SetPrmWithFlags(store, FxPrmAddress(0, 1, 0), fx_chstrip::kType, kChecked));
    Press(kHostFxEdit1);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyReads(3, "DELAY"); }));
    Press(kHostF4);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetEditFxPageServer().GetPage() == 3; }));
    const SRect16 abs = FxEditPageRect();
    ASSERT_GT(abs.Width(), 0);
    // Side B's unit column at (2, 19) of its panel at (1, 117) of the pane at (3, 3), in the panel colour beside it.
    test::SWindowPixels pixels;
    const auto shown = [&] {
        return pixels.Read(*view) && pixels.Lcd(abs.left + 3 + 1 + 4, abs.top + 3 + 117 + 21) == test::LcdRgb(63) &&
               pixels.Lcd(abs.left + 3 + 1 + 1, abs.top + 3 + 117 + 60) == test::LcdRgb(67);
    };
    ExpectShownAndSaved(*view, pixels, shown, "fxedit-chstrip-delay.png");
    Stop();
}

// Key 388, F7 "LIBRARY" and a recall of the preset "X.MOD DELAY": the page of
// the cross-modulation delay (screenshot "fxedit-xmod.png").
TEST_F(FxEditWindowTest, RecallingXModDelayShowsItsPage)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(RecallPreset("X.MOD DELAY", 6));
    // The preset's delay times arrive whole.
    EXPECT_EQ(GetCurrentPrmRW().Get(FxPrmAddress(0, 2, 16)), 200000);
    EXPECT_EQ(GetCurrentPrmRW().Get(FxPrmAddress(0, 2, 18)), 250000);
    const SRect16 abs = FxEditPageRect();
    ASSERT_GT(abs.Width(), 0);
    // The title band of the MODULATION box, at (64, 0) of the boxes' pane at (33, 35) of the page.
    test::SWindowPixels pixels;
    const auto shown = [&] {
        return pixels.Read(*view) && pixels.Lcd(abs.left + 33 + 64 + 2, abs.top + 35 + 2) == test::LcdRgb(63) &&
               pixels.Lcd(abs.left + 33 + 64 + 5, abs.top + 35 + 40) == test::LcdRgb(67);
    };
    ExpectShownAndSaved(*view, pixels, shown, "fxedit-xmod.png");
    Stop();
}

// Key 388, F7 "LIBRARY" and a recall of the preset "DELAY x2": the two side
// panels of the dual delay (screenshot "fxedit-delayx2.png").
TEST_F(FxEditWindowTest, RecallingDelayX2ShowsItsSidePanels)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(RecallPreset("DELAY x2", 3));
    const SRect16 abs = FxEditPageRect();
    ASSERT_GT(abs.Width(), 0);
    // The title band of side B's DELAY box, at (66, 19) of the panel at (4, 120) of the page.
    test::SWindowPixels pixels;
    const auto shown = [&] {
        return pixels.Read(*view) && pixels.Lcd(abs.left + 4 + 66 + 2, abs.top + 120 + 19 + 2) == test::LcdRgb(63) &&
               pixels.Lcd(abs.left + 4 + 5, abs.top + 120 + 2) == test::LcdRgb(67);
    };
    ExpectShownAndSaved(*view, pixels, shown, "fxedit-delayx2.png");
    Stop();
}

// The presets "P.SHIFTER x2" and "M.TAP DELAY" (page 0): their panels on
// the LCD (screenshots "fxedit-pshifter.png" and "fxedit-mtap.png").
TEST_F(FxEditWindowTest, RecallingPShifterAndMTapShowsTheirPages)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    struct SCase {
        const char* preset;
        int type;
        int bandX, bandY; // a point of a box's title band in the page
        const char* shot;
    };
    const SCase cases[] = {
        {"P.SHIFTER x2", 10, 0, 0, "fxedit-pshifter.png"},
        {"M.TAP DELAY", 5, 10 + 70 + 2, 13 + 22 + 2, "fxedit-mtap.png"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.preset);
        ASSERT_NO_FATAL_FAILURE(RecallPreset(c.preset, c.type));
        const SRect16 abs = FxEditPageRect();
        ASSERT_GT(abs.Width(), 0);
        test::SWindowPixels pixels;
        // Panel colour inside the first panel; the tap box's band where there is one.
        const auto shown = [&] {
            return pixels.Read(*view) && pixels.Lcd(abs.left + 12, abs.top + 30) == test::LcdRgb(67) &&
                   (c.bandX == 0 || pixels.Lcd(abs.left + c.bandX, abs.top + c.bandY) == test::LcdRgb(63));
        };
        ExpectShownAndSaved(*view, pixels, shown, c.shot);
        Press(kHostF8); // CLOSE
        ASSERT_TRUE(test::ProcessEventsUntil([] { return CFxEditScreens::Get()->Opener().FindOpen() == nullptr; }));
    }
    Stop();
}

// The stereo reverb's REVERB page after a recall of "St.REVERB"
// (screenshot "fxedit-streverb.png").
TEST_F(FxEditWindowTest, RecallingStReverbShowsItsReverbPage)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(LeaveTheEffectMemoryToFx1());
    ASSERT_NO_FATAL_FAILURE(RecallPreset("St.REVERB", 1));
    const SRect16 abs = FxEditPageRect();
    ASSERT_GT(abs.Width(), 0);
    // The REVERB box's title band at (86, 22) of the panel at (10, 13) of the page, the panel inside it.
    test::SWindowPixels pixels;
    const auto shown = [&] {
        return pixels.Read(*view) && pixels.Lcd(abs.left + 10 + 88, abs.top + 13 + 23) == test::LcdRgb(63) &&
               pixels.Lcd(abs.left + 10 + 90, abs.top + 13 + 45) == test::LcdRgb(67);
    };
    ExpectShownAndSaved(*view, pixels, shown, "fxedit-streverb.png");
    Stop();
}

// LONG DELAY, St.CHORUS and the REVERB+GATE GATE page after their presets'
// recalls: each panel on the LCD (screenshots "fxedit-longdelay.png",
// "fxedit-chorus.png" and "fxedit-reverbgate.png").
TEST_F(FxEditWindowTest, RecallingLongDelayChorusAndReverbGateShowsTheirPanels)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(LeaveTheEffectMemoryToFx1());
    struct SCase {
        const char* preset;
        int type;
        int page;
        const char* pageKey; // the page's soft key
        int panelX, panelY;  // a point of the panel, in the page
        const char* shot;
    };
    const SCase cases[] = {
        {"LONG DELAY", 4, 0, "", 12, 16, "fxedit-longdelay.png"},
        {"St.CHORUS", 7, 0, "", 12, 70, "fxedit-chorus.png"},
        {"REVERB+GATE", 2, 2, "GATE", 12, 70, "fxedit-reverbgate.png"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.preset);
        ASSERT_NO_FATAL_FAILURE(RecallPreset(c.preset, c.type));
        if (c.page > 0) {
            ASSERT_TRUE(test::ProcessEventsUntil([&] { return KeyReads(c.page, c.pageKey); }));
            Press(kHostF1 + c.page);
            ASSERT_TRUE(test::ProcessEventsUntil([&] { return GetEditFxPageServer().GetPage() == c.page; }));
        }
        const SRect16 abs = FxEditPageRect();
        ASSERT_GT(abs.Width(), 0);
        test::SWindowPixels pixels;
        const auto shown = [&] {
            return pixels.Read(*view) && pixels.Lcd(abs.left + c.panelX, abs.top + c.panelY) == test::LcdRgb(67);
        };
        ExpectShownAndSaved(*view, pixels, shown, c.shot);
        Press(kHostF8); // CLOSE
        ASSERT_TRUE(test::ProcessEventsUntil([] { return CFxEditScreens::Get()->Opener().FindOpen() == nullptr; }));
    }
    Stop();
}

// Online, the simulated console's current mix brings KL-99 x2, then KE-77,
// on FX 2, types only a console's rack holds; key 389 shows their front
// panels (screenshots "fxedit-kl99-online.png", "fxedit-ke77-online.png"):
// KL-99's two panels with their sunken button sections, the under panel's
// switch caption and KE-77's POWER caption each with every row of letters.
TEST_F(FxEditWindowTest, TheConsolesVintageUnitsOnFx2ShowTheirFrontPanels)
{
    constexpr int kFx2 = 1;
    constexpr int kCurrentMix = test::kConsoleCurrentMix;
    constexpr std::int32_t kHostFxEdit2 = 0x0D05; // key 389
    static constexpr SPanelLegend kKL99[] = {{"MOD LINK", 112, 189 + 12, 41}};
    static constexpr SPanelLegend kKE77[] = {{"POWER", 60 + 26, 108, 33}};
    struct SCase {
        int type;
        std::span<const SPanelLegend> legends;
        bool sunkenSections; // KL-99's: the top edges (colour 2) of both panels' button sections
        const char* shot;
    };
    const SCase cases[] = {
        {15, kKL99, true, "fxedit-kl99-online.png"},
        {13, kKE77, false, "fxedit-ke77-online.png"},
    };
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    auto endpoint = test::PlugSimulatedConsole(m_app->app);
    ASSERT_NE(endpoint, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        endpoint->Console().SetEntry(kCurrentMix, 0,
                                     test::VFxConsoleMix(m_app->app.GetConsole().GetCurrentScene(), kFx2, c.type));
        endpoint->Console().SendEntry(kCurrentMix, 0);
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return GetCurrentPrmRW().Get(FxPrmAddress(kFx2, 1, 0)) == c.type; }));
        Press(kHostFxEdit2);
        ASSERT_TRUE(test::ProcessEventsUntil([] { return CFxEditScreens::Get()->Opener().FindOpen() != nullptr; }));
        const auto sections = [&](const test::SWindowPixels& pixels, const SRect16& abs) {
            return !c.sunkenSections || (pixels.Lcd(abs.left + 150, abs.top + 14) == test::LcdRgb(2) &&
                                         pixels.Lcd(abs.left + 150, abs.top + 95 + 14) == test::LcdRgb(2));
        };
        ASSERT_NO_FATAL_FAILURE(ExpectWholeLegendsThenClose(*view, c.legends, c.shot, sections));
    }
    Stop();
}

// A recall of "KM-33" shows its front panel: the grey body and the sunken
// LEVEL window (screenshot "fxedit-km33.png").
TEST_F(FxEditWindowTest, RecallingKM33ShowsItsFrontPanel)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(RecallPreset("KM-33", 16));
    const SRect16 abs = FxEditPageRect();
    ASSERT_GT(abs.Width(), 0);
    // Inside the panel's plain frame (colour 3) and inside the sunken window (colour 0).
    test::SWindowPixels pixels;
    const auto shown = [&] {
        return pixels.Read(*view) && pixels.Lcd(abs.left + 40, abs.top + 10) == test::LcdRgb(3) &&
               pixels.Lcd(abs.left + 600, abs.top + 158) == test::LcdRgb(0) &&
               pixels.Lcd(abs.left + 2, abs.top + 0) == test::LcdRgb(97);
    };
    ExpectShownAndSaved(*view, pixels, shown, "fxedit-km33.png");
    Stop();
}

// The knob titles of the grey vintage panels (the two KH-44 channels, the
// KF-55 MODULATION knobs) and the KM-33's under-panel caption keep their
// top row of letters (screenshots "fxedit-kh44.png", "fxedit-kf55.png",
// "fxedit-km33-legends.png").
TEST_F(FxEditWindowTest, TheVintageKnobTitlesShowTheirTopRow)
{
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    static constexpr SPanelLegend kKH44[] = {
        {"LFO-1 DEPTH", 37, 13, 53}, {"LFO-1 RATE", 104, 13, 48}, {"LFO-2 DEPTH", 175, 13, 53},
        {"LFO-2 RATE", 242, 13, 48}, {"RESONANCE", 383, 13, 53},  {"B LFO-1 DEPTH", 37, 98 + 13, 53},
        {"B LFO-2 RATE", 242, 98 + 13, 48},
    };
    static constexpr SPanelLegend kKF55[] = {{"MANUAL", 109, 30, 59}, {"RATE", 191, 30, 21}, {"DEPTH", 252, 30, 27}};
    static constexpr SPanelLegend kKM33[] = {{"INPUT MODE", 513, 176 + 15, 51}};
    struct SCase {
        const char* preset;
        int type;
        std::span<const SPanelLegend> legends;
        const char* shot;
    };
    const SCase cases[] = {
        {"KH-44 x2", 17, kKH44, "fxedit-kh44.png"},
        {"KF-55", 18, kKF55, "fxedit-kf55.png"},
        {"KM-33", 16, kKM33, "fxedit-km33-legends.png"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.preset);
        ASSERT_NO_FATAL_FAILURE(RecallPreset(c.preset, c.type));
        ASSERT_NO_FATAL_FAILURE(ExpectWholeLegendsThenClose(
            *view, c.legends, c.shot, [](const test::SWindowPixels&, const SRect16&) { return true; }));
    }
    Stop();
}

// X.MOD DELAY: the millisecond readouts ("200ms", "250ms") of the L and R
// TIME boxes stand above their knobs: each readout's band (colour 63) and
// text end on the row above its knob, whose top row shows no band
// (screenshot "fxedit-xmod-readouts.png").
TEST_F(FxEditWindowTest, TheXModDelayReadoutsLeaveTheirKnobsWhole)
{
    constexpr int kReadoutBack = 63;
    platform::NativeView* view = Start();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(RecallPreset("X.MOD DELAY", 6));
    const auto window = [] { return CFxEditScreens::Get()->Opener().FindOpen(); };
    // The page is built anew on a later tick.
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] { return test::PanesOf<CLCDPaneEditFxDelayMSec>(window()).size() == 2u; }));
    const std::vector<CLCDPaneEditFxDelayMSec*> readouts = test::PanesOf<CLCDPaneEditFxDelayMSec>(window());
    const std::vector<CLCDCrsDialSP*> dials = test::PanesOf<CLCDCrsDialSP>(window());
    test::SWindowPixels pixels;
    const auto textIn = [&](const SRect16& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (pixels.Lcd(x, y) != test::LcdRgb(kReadoutBack)) return true;
            }
        }
        return false;
    };
    const auto shown = [&] {
        return pixels.Read(*view) && textIn(readouts[0]->GetAbsRect()) && textIn(readouts[1]->GetAbsRect());
    };
    ExpectShownAndSaved(*view, pixels, shown, "fxedit-xmod-readouts.png");
    for (CLCDPaneEditFxDelayMSec* readout : readouts) {
        const SRect16 r = readout->GetAbsRect();
        CLCDCrsDialSP* below = nullptr;
        for (CLCDCrsDialSP* dial : dials) {
            if (dial->GetAbsRect().left == r.left) below = dial;
        }
        ASSERT_NE(below, nullptr);
        const SRect16 d = below->GetAbsRect();
        EXPECT_LE(r.bottom, d.top);
        int band = 0;
        for (int x = r.left; x < r.right; ++x) band += pixels.Lcd(x, d.top) == test::LcdRgb(kReadoutBack) ? 1 : 0;
        EXPECT_LT(band, r.Width());
    }
    Stop();
}

} // namespace
