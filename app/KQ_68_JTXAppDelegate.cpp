#include "app/KQ_68_JTXAppDelegate.h"

#include "app/CMainFrame.h"
#include "platform/RunLoop.h"

KQ_68_JTXAppDelegate::~KQ_68_JTXAppDelegate() = default;

bool KQ_68_JTXAppDelegate::ApplicationDidFinishLaunching(const char* path)
{
    if (!mApp.Launch()) return false;
    CMainFrame* frame = mApp.GetMainFrame();
    if (!frame) return false;
    frame->SetOnWindowGone([this] {
        if (mRunning && ApplicationShouldTerminateAfterLastWindowClosed()) platform::CurrentRunLoop().Stop();
    });
    if (platform::NativeWindow* window = frame->GetCocoaWindow()) {
        mMenuBar = platform::MyAppMenuBar::Install(*window, MainMenus(), *this);
    }
    if (path && *path) (void)mApp.GetApp().PostOpenPath(path);
    return true;
}

void KQ_68_JTXAppDelegate::ApplicationWillTerminate()
{
    mMenuBar.reset();
    mApp.Terminate();
}

bool KQ_68_JTXAppDelegate::RegisterPowerNotification()
{
    mSleep = platform::MySleepNotifier::Register([](platform::MySleepNotifier::Event event) {
        CMainFrame* frame = CMainFrame::Get();
        if (!frame) return;
        const intptr_t code = event == platform::MySleepNotifier::Event::kWillSleep ? CMainFrame::kPowerSuspend
                                                                                    : CMainFrame::kPowerResume;
        (void)frame->Send(kWmPowerBroadcast, code, 0);
    });
    return mSleep != nullptr;
}

void KQ_68_JTXAppDelegate::Run()
{
    const CMainFrame* frame = mApp.GetMainFrame();
    if (!frame || frame->IsWindowGone()) return;
    mRunning = true;
    platform::CurrentRunLoop().Run();
    mRunning = false;
}

void KQ_68_JTXAppDelegate::RequestQuit()
{
    CMainFrame* frame = mApp.GetMainFrame();
    if (!frame) return;
    if (platform::NativeWindow* window = frame->GetCocoaWindow()) window->PerformClose();
}

void KQ_68_JTXAppDelegate::HandleMenuCommand(int tag) { (void)mApp.GetApp().PostMenuCommand(tag); }

bool KQ_68_JTXAppDelegate::ValidateMenuItem(int tag) { return mApp.GetApp().IsCommandEnabled(tag); }
