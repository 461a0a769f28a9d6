/*
 * Implements the delegate's life cycle. Launch builds the main window and makes its loss stop the
 * run loop, installs the menu bar on the native window, and posts an optional path to open. Run
 * spins the current run loop while m_running is set, so only a window loss during the loop stops
 * it. Menu commands and enablement questions go to the application, and sleep and wake notices
 * become power broadcast messages sent to the main frame.
 */
#include "app/KQ_68_JTXAppDelegate.h"

#include "app/CMainFrame.h"
#include "platform/RunLoop.h"

KQ_68_JTXAppDelegate::~KQ_68_JTXAppDelegate() = default;

bool KQ_68_JTXAppDelegate::ApplicationDidFinishLaunching(const char* path)
{
    if (!m_app.Launch()) return false;
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame) return false;
    // Checking m_running keeps a window lost before or after Run from stopping a loop that is not
    // running.
    frame->SetOnWindowGone([this] {
        if (m_running && ApplicationShouldTerminateAfterLastWindowClosed()) platform::CurrentRunLoop().Stop();
    });
    if (platform::NativeWindow* window = frame->GetCocoaWindow()) {
        m_menuBar = platform::MyAppMenuBar::Install(*window, MainMenus(), *this);
    }
    // The path is posted rather than opened now, so the open happens once the main loop runs; a
    // null or empty path is skipped.
    if (path && *path) (void)m_app.GetApp().PostOpenPath(path);
    return true;
}

void KQ_68_JTXAppDelegate::ApplicationWillTerminate()
{
    // The menu bar is released before the application terminates, because it was installed with
    // this delegate as its sink.
    m_menuBar.reset();
    m_app.Terminate();
}

bool KQ_68_JTXAppDelegate::RegisterPowerNotification()
{
    // The main frame is looked up at each event rather than captured, so a notice that arrives
    // after the frame is gone is dropped.
    m_sleep = platform::MySleepNotifier::Register([](platform::MySleepNotifier::Event event) {
        CMainFrame* frame = CMainFrame::Get();
        if (!frame) return;
        const intptr_t code = event == platform::MySleepNotifier::Event::kWillSleep ? CMainFrame::kPowerSuspend
                                                                                    : CMainFrame::kPowerResume;
        (void)frame->Send(kWmPowerBroadcast, code, 0);
    });
    return m_sleep != nullptr;
}

void KQ_68_JTXAppDelegate::Run()
{
    const CMainFrame* frame = m_app.GetMainFrame();
    if (!frame || frame->IsWindowGone()) return;
    m_running = true;
    platform::CurrentRunLoop().Run();
    m_running = false;
}

void KQ_68_JTXAppDelegate::RequestQuit()
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame) return;
    if (platform::NativeWindow* window = frame->GetCocoaWindow()) window->PerformClose();
}

void KQ_68_JTXAppDelegate::HandleMenuCommand(int tag) { (void)m_app.GetApp().PostMenuCommand(tag); }

bool KQ_68_JTXAppDelegate::ValidateMenuItem(int tag) { return m_app.GetApp().IsCommandEnabled(tag); }
