#include "app/CKQApplication.h"

#include "app/CAppPreferences.h"
#include "app/CConsoleLink.h"
#include "app/CEmuConsoleSystem.h"
#include "app/CMainFrame.h"
#include "app/CMidiClient.h"
#include "app/CPanelImages.h"
#include "app/EmuBridge.h"
#include "framework/LMidiSystem.h"
#include "platform/MidiBackEndVirtual.h"
#include "platform/MidiSocketEndpoint.h"
#include "platform/PreferenceFile.h"
#include "platform/Resources.h"

#include <cassert>
#include <cstdio>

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
    RegisterPanelImages(mDraw.Images());

    // A console socket needs the virtual back end, whose endpoints it adds.
    const platform::MidiBackEndKind kind = config.consoleSocket.empty()
                                               ? platform::MidiBackEndKindFromName(config.midiBackEnd)
                                               : platform::MidiBackEndKind::kVirtual;
    mMidi = std::make_unique<LMidiSystem>(
        platform::MakeMidiBackEnd(kind),
        [](platform::MidiBackEnd& backEnd) { return std::make_unique<CMidiClient>(backEnd, "KQ-52 Editor"); });
    if (auto* backEnd = dynamic_cast<platform::MidiBackEndVirtual*>(&mMidi->GetBackEnd());
        backEnd != nullptr && !config.consoleSocket.empty()) {
        mConsoleSocket = std::make_unique<platform::MidiSocketEndpoint>(*backEnd, config.consoleSocket);
        std::string reason;
        if (!mConsoleSocket->Start(&reason)) {
            std::fprintf(stderr, "kq52-editor: no console socket: %s\n", reason.c_str());
            mConsoleSocket.reset();
        }
    }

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
    mLink.BindLink(&mConsole->GetLink(), mMidi.get());
    gApplication = this;
}

CKQApplication::~CKQApplication()
{
    // The MIDI input stops before the frame it posts to goes: the ports
    // close (no read call runs afterwards), then nothing names the frame.
    mLink.Stop();
    mLink.BindLink(nullptr, nullptr);
    if (mConsole) {
        mConsole->GetLink().ClosePorts();
        mConsole->GetLink().SetPostTarget(nullptr);
        SEmuConsole console = EmuGetConsole();
        if (console.mainFrame == mMainFrame.get()) {
            console.mainFrame = nullptr;
            EmuBindConsole(console);
        }
    }
    // The socket's reader thread feeds the input: it stops with the ports.
    mConsoleSocket.reset();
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
    mConsole->GetLink().SetPostTarget(mMainFrame.get());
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
