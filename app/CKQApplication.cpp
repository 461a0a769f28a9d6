#include "app/CKQApplication.h"

#include "app/CAppPreferences.h"
#include "app/CEmuConsoleSystem.h"
#include "app/CMainFrame.h"
#include "app/CMidiClient.h"
#include "app/CPanelImages.h"
#include "app/EmuBridge.h"
#include "framework/LMidiSystem.h"
#include "platform/PreferenceFile.h"
#include "platform/Resources.h"
#include "platform/WindowSystem.h"

#include <cassert>

namespace {

CKQApplication* gApplication = nullptr;

std::string ResourcesOf(const SKQAppConfig& config)
{
    return config.resources.empty() ? platform::ResourceDirectory() : config.resources;
}

} // namespace

CKQApplication::CKQApplication(const SKQAppConfig& config, platform::Clock& clock)
    : mFramework(clock), mKeys(mFramework.PeriodicalService()), mDraw(ResourcesOf(config)),
      mScripts(mDraw.ScriptRefs()), mBlink(mFramework.PeriodicalService()), mLink(mFramework.PeriodicalService())
{
    assert(gApplication == nullptr);
    platform::SetApplicationName(kApplicationName);
    RegisterPanelImages(mDraw.Images());

    const platform::MidiBackEndKind kind = platform::MidiBackEndKindFromName(config.midiBackEnd);
    mMidi = std::make_unique<LMidiSystem>(
        platform::MakeMidiBackEnd(kind),
        [](platform::MidiBackEnd& backEnd) { return std::make_unique<CMidiClient>(backEnd, kApplicationName); });

    mPreferenceFile = std::make_unique<platform::PreferenceFile>(
        config.preferencesPath.empty() ? platform::PreferenceFile::DefaultPath() : config.preferencesPath);
    (void)mPreferenceFile->Load();
    mPreferences = std::make_unique<CAppPreferences>(*mPreferenceFile);

    // The console side; its private messages go to the application object
    // until the main frame exists.
    SEmuConsoleHost host;
    host.preferences = mPreferences.get();
    host.mainFrame = &mApp;
    mConsole = std::make_unique<CEmuConsoleSystem>(host);
    gApplication = this;
}

CKQApplication::~CKQApplication()
{
    mMainFrame.reset();
    mConsole.reset();
    mPreferences.reset();
    mPreferenceFile.reset();
    mMidi.reset();
    if (gApplication == this) gApplication = nullptr;
}

CHMIPeriodicalService& CKQApplication::GetConsoleService() noexcept { return mConsole->GetConsoleService(); }

CKQApplication* CKQApplication::Get() noexcept { return gApplication; }

bool CKQApplication::Launch()
{
    mMainFrame = std::make_unique<CMainFrame>(&mApp);
    // The bridge posts its private messages to the main frame.
    SEmuConsole console = EmuGetConsole();
    console.mainFrame = mMainFrame.get();
    EmuBindConsole(console);
    mApp.SetMainWindow(mMainFrame.get());
    if (mPreferences) mApp.SetStartPreferences(mPreferences->GetSnapshot());
    (void)mMainFrame->CreateMainWindow();
    mMidi->Rescan();
    mLink.Start();
    mMainFrame->ShowCocoaWindow(true);
    return true;
}

void CKQApplication::Terminate()
{
    mLink.Stop();
    if (mPreferences) {
        CEmuPreferenceConsole console;
        (void)SaveAppPreferences(*mPreferences, console);
    }
}

LMidiDevices* AppMidiInputDevices()
{
    CKQApplication* app = CKQApplication::Get();
    return app ? &app->GetMidi().GetInDevices() : nullptr;
}
