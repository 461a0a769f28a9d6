// The application's main window on a real display (run under xvfb-run): it
// starts, shows the 965 x 685 panel drawn, ticks, answers its menu and quits
// when asked; a screenshot of the panel is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/CExtraKeysWindow.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/KQ_68_JTXAppDelegate.h"
#include "app/bridge/EmuBridge.h"
#include "app/link/COnlineManager.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/screens/scene/SceneScreens.h"
#include "framework/LPaneRoot.h"
#include "framework/LPeriodicalService.h"
#include "platform/BitmapContext.h"
#include "platform/Clock.h"
#include "platform/GtkWindowSystem.h"
#include "platform/MyCocoaWindow.h"
#include "platform/RunLoop.h"
#include "tests/support/PaneSearch.h"

#include "GtkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The few toolkit calls that find a shown message box and read where it
// stands; declared here so that this test needs no toolkit headers.
extern "C" {
struct SToolkitList {
    void* data;
    SToolkitList* next;
    SToolkitList* prev;
};
SToolkitList* gtk_window_list_toplevels();
void g_list_free(SToolkitList* list);
unsigned long gtk_message_dialog_get_type();
int g_type_check_instance_is_a(void* instance, unsigned long type);
int gtk_widget_get_mapped(void* widget);
void* gtk_window_get_transient_for(void* window);
void gtk_window_get_position(void* window, int* x, int* y);
void gtk_window_get_size(void* window, int* width, int* height);
void gtk_dialog_response(void* dialog, int response);
unsigned g_timeout_add(unsigned interval, int (*function)(void*), void* data);
int g_source_remove(unsigned tag);
int gtk_window_is_active(void* window);
void gtk_window_present(void* window);
}

namespace {

using test::OutputFolder;

// Counts the millisecond service's ticks.
class TickCounter : public LHMIPeriodical {
public:
    TickCounter() : LHMIPeriodical(true) { (void)SetPeriod(10); StartCountdown(); }
    void OnPeriodic(int32_t) override { ++ticks; }
    int ticks = 0;
};

class MainWindowTest : public test::AppWindowFixture {
protected:
    MainWindowTest() : AppWindowFixture("main-window-test") {}
};

TEST_F(MainWindowTest, StartsShowsThePanelAndQuitsOnRequest)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    TickCounter ticks;
    // The 10 ms tick runs the millisecond service.
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return ticks.ticks >= 5; }));

    // The client area and the title.
    LPaneRoot* root = frame->GetRootPane();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetSize(), (LSize{965, 685}));
    platform::NativeView* view = root->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFrame().width, 965);
    EXPECT_EQ(view->GetFrame().height, 685);
    platform::NativeWindow* window = frame->GetCocoaWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetTitle(), "Untitled - KQ-52 Editor");

    EXPECT_TRUE(frame->IsTimerRunning());

    // The panel is drawn: what the view shows has the panel's colours.
    std::vector<uint32_t> pixels;
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 965 + static_cast<size_t>(x)] & 0xFFFFFF; };
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return view->ReadPixels({0, 0, 965, 685}, pixels) && pixels.size() == 965u * 685u && at(4, 300) == 0x363535u;
    }));
    ASSERT_EQ(pixels.size(), 965u * 685u);
    std::set<uint32_t> colours(pixels.begin(), pixels.end());
    EXPECT_GT(colours.size(), 20u);
    EXPECT_EQ(at(4, 300), 0x363535u);  // the backdrop left of the LCD
    EXPECT_NE(at(830, 80), at(4, 300)); // the key frame's keys

    // The LCD (at 11, 11) shows the console's frame: its lines in black
    // around a screen area that is not.
    const auto lcd = [&](int x, int y) { return at(11 + x, 11 + y); };
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return view->ReadPixels({0, 0, 965, 685}, pixels) && pixels.size() == 965u * 685u && lcd(400, 45) == 0u;
    }));
    ASSERT_EQ(pixels.size(), 965u * 685u);
    EXPECT_EQ(lcd(400, 45), 0u);
    EXPECT_EQ(lcd(400, 427), 0u);
    EXPECT_EQ(lcd(721, 200), 0u);
    EXPECT_NE(lcd(300, 200), 0u);
    EXPECT_NE(lcd(760, 200), 0u);

    // Keys light when the console sets their LEDs: the CH 1-16 layer key,
    // CH DISP, strip 1's SOLO and strip 3's MUTE. The console has lit the
    // layer key of layer 0 already, so all four are darkened first.
    const uint32_t shownFirst = at(845, 478);
    for (const int32_t control : {11000, 11401, 11200, 11302}) EXPECT_TRUE(root->SetCtrlValue(control, 0));
    (void)test::ProcessEventsUntil(
        [&] { return view->ReadPixels({0, 0, 965, 685}, pixels) && pixels.size() == 965u * 685u && at(845, 478) != shownFirst; });
    ASSERT_EQ(pixels.size(), 965u * 685u);
    const uint32_t darkKey = at(845, 478);
    for (const int32_t control : {11000, 11401, 11200, 11302}) EXPECT_TRUE(root->SetCtrlValue(control, 1));
    EXPECT_TRUE(test::ProcessEventsUntil(
        [&] { return view->ReadPixels({0, 0, 965, 685}, pixels) && pixels.size() == 965u * 685u && at(845, 478) != darkKey; }));
    ASSERT_EQ(pixels.size(), 965u * 685u);

    // A screenshot in the build folder.
    {
        std::vector<uint32_t> copy(pixels);
        for (uint32_t& p : copy) p |= 0xFF000000u;
        auto surface = platform::ImageSurface::WrapARGB(copy.data(), 965, 685, 965 * 4);
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->SavePng((OutputFolder() / "main-window.png").string()));
    }

    // The menu bar asks the main frame: ZIRA setup only while offline.
    platform::MyAppMenuBar* menu = m_app->delegate.GetMenuBar();
    ASSERT_NE(menu, nullptr);
    menu->RefreshAll();
    EXPECT_TRUE(menu->IsItemEnabled(kCmdZiraSetup));
    EXPECT_TRUE(menu->IsItemEnabled(kCmdFileOpen));
    // Opening the item's menu asks again.
    m_app->app.GetLink().SetState(COnlineManager::kStateOnline);
    EXPECT_FALSE(menu->ChooseItem(kCmdZiraSetup));
    EXPECT_FALSE(menu->IsItemEnabled(kCmdZiraSetup));
    EXPECT_TRUE(menu->IsItemEnabled(kCmdSystemSetup));
    m_app->app.GetLink().SetState(COnlineManager::kStateOffline);
    // New and quitting ask whether to save first; No goes on.
    m_boxes.answers = {7, 7};
    EXPECT_TRUE(menu->ChooseItem(kCmdFileNew));

    // Quit on request: the window closes and the frame stays until the end.
    m_app->delegate.RequestQuit();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return frame->IsWindowGone(); }));
    EXPECT_EQ(m_boxes.messages,
              (std::vector<std::string>{"Save changes to \"Untitled.q5pj\"?", "Save changes to \"Untitled.q5pj\"?"}));
    EXPECT_EQ(frame->GetCocoaWindow(), nullptr);
    EXPECT_FALSE(frame->IsTimerRunning());
    m_app->delegate.ApplicationWillTerminate();
}

TEST_F(MainWindowTest, TheSceneKeyShowsTheSceneScreenOnTheLcd)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    platform::NativeView* view = frame->GetRootPane()->GetView();
    ASSERT_NE(view, nullptr);
    CSceneManager* scenes = GetSceneManager();
    ASSERT_NE(scenes, nullptr);
    // Three stored scenes, the second one filtered with its CH category partly kept.
    for (const auto& [number, name] : {std::pair<int, const char*>{0, "Opening"}, {1, "Band set"}, {2, "Encore"}}) {
        ASSERT_EQ(scenes->Store(number, 0, 0, reinterpret_cast<const char*>(scenes->BuildStoreRecord(name, {}).data())),
                  1);
    }
    std::array<std::uint8_t, scene::kInfoSize> info{};
    info[0] = 0x03;
    info[6] = 0x0F;
    ASSERT_TRUE(scenes->GetData().SetInfo(1, info));
    ASSERT_EQ(scenes->Recall(0, 0, 0, nullptr), 1);
    ASSERT_TRUE(scenes->SetCursor(1, false));

    EmuKeyDown(0x0C07); // the SCENE key
    EmuKeyUp(0x0C07);
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        const CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && screen->GetTitle() != nullptr && std::string(screen->GetTitle()) == "SCENE";
    }));
    // The list reaches the window: its header band (palette colour 32) and
    // the cursor row (colour 36) stand in the LCD at (11, 11).
    std::vector<uint32_t> pixels;
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 965 + static_cast<size_t>(x)] & 0xFFFFFF; };
    const auto shown = [&] {
        return view->ReadPixels({0, 0, 965, 685}, pixels) && pixels.size() == 965u * 685u &&
               at(11 + 100, 11 + 70) == (LCDPalette()[32] & 0xFFFFFFu) &&
               at(11 + 100, 11 + 93 + 20 + 10) == (LCDPalette()[36] & 0xFFFFFFu);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    ASSERT_EQ(pixels.size(), 965u * 685u);
    std::vector<uint32_t> copy(pixels);
    for (uint32_t& p : copy) p |= 0xFF000000u;
    auto surface = platform::ImageSurface::WrapARGB(copy.data(), 965, 685, 965 * 4);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->SavePng((OutputFolder() / "scene-screen.png").string()));

    // SCENE QUICKVIEW through its opener: its list's header band reaches the
    // bottom part of the LCD, and its soft keys replace the screen's (F3 has
    // none).
    ASSERT_NE(CSceneScreens::Get(), nullptr);
    const std::vector<uint32_t> scenePixels(pixels);
    ASSERT_TRUE(CSceneScreens::Get()->QuickView().Open(GetCurrentLCDScreen(), 0));
    const int quickY = 11 + 427 - 167 + 9 + 37 + 11 + 20;
    const auto keyChanged = [&] {
        for (int y = 445; y < 480; ++y) {
            for (int x = 185; x < 245; ++x) {
                const size_t i = static_cast<size_t>(y) * 965 + static_cast<size_t>(x);
                if ((pixels[i] & 0xFFFFFF) != (scenePixels[i] & 0xFFFFFF)) return true;
            }
        }
        return false;
    };
    const auto quickShown = [&] {
        return view->ReadPixels({0, 0, 965, 685}, pixels) && pixels.size() == 965u * 685u &&
               at(11 + 100, quickY) == (LCDPalette()[32] & 0xFFFFFFu) &&
               at(11 + 100, quickY - 70) != (LCDPalette()[32] & 0xFFFFFFu) && keyChanged();
    };
    EXPECT_TRUE(test::ProcessEventsUntil(quickShown));
    ASSERT_EQ(pixels.size(), 965u * 685u);
    copy = pixels;
    for (uint32_t& p : copy) p |= 0xFF000000u;
    surface = platform::ImageSurface::WrapARGB(copy.data(), 965, 685, 965 * 4);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->SavePng((OutputFolder() / "scene-quickview.png").string()));
    m_app->delegate.RequestQuit();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return frame->IsWindowGone(); }));
    m_app->delegate.ApplicationWillTerminate();
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheMainLoop)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    m_boxes.answers = {7};
    auto quit = platform::CurrentRunLoop().AddTimer(300, [this] { m_app->delegate.RequestQuit(); });
    m_app->delegate.Run();
    EXPECT_TRUE(m_app->app.GetMainFrame()->IsWindowGone());
    m_app->delegate.ApplicationWillTerminate();
}

void* WidgetOf(LWindow& window)
{
    auto* glue = dynamic_cast<platform::MyCocoaWindow*>(window.GetCocoaWindow());
    return glue != nullptr ? glue->Widget() : nullptr;
}

struct SScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool Holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

SScreenRect ScreenRectOf(void* window)
{
    SScreenRect r;
    gtk_window_get_position(window, &r.x, &r.y);
    gtk_window_get_size(window, &r.width, &r.height);
    return r;
}

// What a shown message box stood over: its parent and the centre of its frame.
struct SShownBox {
    bool seen = false;
    void* parent = nullptr;
    int centreX = 0, centreY = 0;
};

// Polls for a mapped message box; reads it and closes it without an answer.
int ReadAndCloseMessageBox(void* data)
{
    constexpr int kResponseDeleteEvent = -4;
    auto* shown = static_cast<SShownBox*>(data);
    SToolkitList* windows = gtk_window_list_toplevels();
    for (SToolkitList* item = windows; item != nullptr; item = item->next) {
        if (g_type_check_instance_is_a(item->data, gtk_message_dialog_get_type()) == 0 ||
            gtk_widget_get_mapped(item->data) == 0) {
            continue;
        }
        shown->seen = true;
        shown->parent = gtk_window_get_transient_for(item->data);
        const SScreenRect r = ScreenRectOf(item->data);
        shown->centreX = r.x + r.width / 2;
        shown->centreY = r.y + r.height / 2;
        gtk_dialog_response(item->data, kResponseDeleteEvent);
    }
    g_list_free(windows);
    return shown->seen ? 0 : 1; // remove the source once read
}

// With the Extra Keys window open and focused, the save question of File >
// New stands centred over the main window, not over the Extra Keys window.
TEST_F(MainWindowTest, TheSaveQuestionStandsOverTheMainWindowWhileExtraKeysHasTheFocus)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    void* main = WidgetOf(*frame);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Czkt52_emuApp::Get()->PostMenuCommand(kCmdExtraKeys));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CExtraKeysWindow::Find() != nullptr; }));
    void* keys = WidgetOf(*CExtraKeysWindow::Find());
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return gtk_widget_get_mapped(keys) != 0; }));
    gtk_window_present(keys);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return gtk_window_is_active(keys) != 0; }));
    const SScreenRect mainRect = ScreenRectOf(main);
    const SScreenRect keysRect = ScreenRectOf(keys);

    m_boxes.showBoxes = true;
    SShownBox shown;
    const unsigned poll = g_timeout_add(20, &ReadAndCloseMessageBox, &shown);
    ASSERT_TRUE(Czkt52_emuApp::Get()->PostMenuCommand(kCmdFileNew));
    const bool seen = test::ProcessEventsUntil([&] { return shown.seen; });
    if (!seen) g_source_remove(poll);
    m_boxes.showBoxes = false;
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown.parent, main);
    EXPECT_TRUE(mainRect.Holds(shown.centreX, shown.centreY)) << shown.centreX << "," << shown.centreY;
    EXPECT_FALSE(keysRect.Holds(shown.centreX, shown.centreY)) << shown.centreX << "," << shown.centreY;
    // Unanswered, the question cancels New: the document stays.
    EXPECT_EQ(m_boxes.messages.size(), 1u);
    Quit();
}

// RECALL PARAMETER EDIT (SCENE, then F4 PARAM EDIT): the FADE box's heading
// and the "USE FADE" label under it share no pixel row; the heading's letters
// (pen 34) end above the label's (pen 10 while off) begin (screenshot
// "scene-recall-parameter-edit.png").
TEST_F(MainWindowTest, TheFadeHeadingClearsTheUseFadeLabel)
{
    constexpr std::int32_t kHostF4 = 0x0303;
    constexpr int kHeadingPen = 34;
    constexpr int kLabelPenOff = 10;
    constexpr SPoint16 kHeading{67, 15};  // in the FADE box
    constexpr SPoint16 kLabel{19, 3};     // in the select button
    constexpr int kTimeBoxX = 97;         // the fade time's box, right of the heading's letters
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    platform::NativeView* view = m_app->app.GetMainFrame()->GetRootPane()->GetView();
    ASSERT_NE(view, nullptr);
    CSceneManager* scenes = GetSceneManager();
    ASSERT_NE(scenes, nullptr);
    ASSERT_EQ(scenes->Store(1, 0, 0, reinterpret_cast<const char*>(scenes->BuildStoreRecord("Band set", {}).data())), 1);
    ASSERT_TRUE(scenes->SetCursor(1, false));
    EmuKeyDown(0x0C07); // the SCENE key
    EmuKeyUp(0x0C07);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(3) == "PARAM\rEDIT"; })) << test::SoftKeyLabel(3);
    EmuKeyDown(kHostF4);
    EmuKeyUp(kHostF4);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "RECALL PARAMETER EDIT"; }));
    CLCDPaneSelBtnBox* fade = nullptr;
    for (CLCDPaneSelBtnBox* box : test::PanesOf<CLCDPaneSelBtnBox>(test::FrontWindow())) {
        if (box->GetCaption() != nullptr && std::string(box->GetCaption()) == "FADE") fade = box;
    }
    ASSERT_NE(fade, nullptr);
    CLCDCrsSelBtnBlue* useFade = nullptr;
    for (CLCDCrsSelBtnBlue* button : test::PanesOf<CLCDCrsSelBtnBlue>(fade)) {
        if (button->GetTitle() != nullptr && std::string(button->GetTitle()) == "USE FADE") useFade = button;
    }
    ASSERT_NE(useFade, nullptr);
    test::SWindowPixels window;
    ASSERT_TRUE(window.ReadSettled(*view));
    EXPECT_TRUE(window.SavePng("scene-recall-parameter-edit.png"));
    const SRect16 box = fade->GetAbsRect();
    const SRect16 button = useFade->GetAbsRect();
    // The heading's lowest row of ink over its columns left of the time box,
    // the label's highest left of the heading.
    int headingBottom = -1;
    for (int y = box.top; y < button.bottom; ++y) {
        for (int x = box.left + kHeading.x; x < box.left + kTimeBoxX; ++x) {
            if (window.Lcd(x, y) == test::LcdRgb(kHeadingPen)) headingBottom = y;
        }
    }
    int labelTop = -1;
    for (int y = button.bottom - 1; y >= box.top; --y) {
        for (int x = button.left + kLabel.x; x < box.left + kHeading.x; ++x) {
            if (window.Lcd(x, y) == test::LcdRgb(kLabelPenOff)) labelTop = y;
        }
    }
    ASSERT_GE(headingBottom, box.top + kHeading.y);
    ASSERT_GE(labelTop, button.top);
    EXPECT_LT(headingBottom, labelTop);
    Quit();
}

} // namespace
