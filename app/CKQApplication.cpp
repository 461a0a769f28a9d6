#include "app/CKQApplication.h"

#include "app/CEmuConsoleSystem.h"
#include "app/CMainFrame.h"
#include "app/CMidiClient.h"
#include "app/CProjectDocument.h"
#include "app/bridge/EmuBridge.h"
#include "app/devices/CAppPreferences.h"
#include "app/devices/CUsbMemory.h"
#include "app/link/CConsoleLink.h"
#include "app/panel/CPanelImages.h"
#include "framework/LMidiSystem.h"
#include "platform/MidiBackEndVirtual.h"
#include "platform/MidiSocketEndpoint.h"
#include "platform/PreferenceFile.h"
#include "platform/Resources.h"
#include "platform/WindowSystem.h"

#include <cstdio>

namespace {

std::string ResourcesOf(const SKQAppConfig& config)
{
    return config.resources.empty() ? platform::ResourceDirectory() : config.resources;
}

// One box for every notice of the start, each its own paragraph.
std::string StartNoticeText(const std::vector<std::string>& notices)
{
    std::string text = "Some settings could not be used.";
    for (const std::string& notice : notices) text += "\n\n" + notice;
    return text;
}

} // namespace

CKQApplication::CKQApplication(const SKQAppConfig& config, platform::Clock& clock)
    : m_framework(clock), m_keys(m_framework.PeriodicalService()), m_draw(ResourcesOf(config)),
      m_scripts(m_draw.ScriptRefs()), m_blink(m_framework.PeriodicalService()), m_link(m_framework.PeriodicalService())
{
    platform::SetApplicationName(kApplicationName);
    RegisterPanelImages(m_draw.Images());

    // A console socket needs the virtual back end, whose endpoints it adds.
    const platform::MidiBackEndKind kind = config.consoleSocket.empty()
                                               ? platform::MidiBackEndKindFromName(config.midiBackEnd)
                                               : platform::MidiBackEndKind::kVirtual;
    m_midi = std::make_unique<LMidiSystem>(
        platform::MakeMidiBackEnd(kind),
        [this](platform::MidiBackEnd& backEnd) {
            auto client = std::make_unique<CMidiClient>(backEnd, kApplicationName);
            m_midiClient = client.get();
            return client;
        });
    if (auto* backEnd = dynamic_cast<platform::MidiBackEndVirtual*>(&m_midi->GetBackEnd());
        backEnd != nullptr && !config.consoleSocket.empty()) {
        m_consoleSocket = std::make_unique<platform::MidiSocketEndpoint>(*backEnd, config.consoleSocket);
        std::string reason;
        if (!m_consoleSocket->Start(&reason)) {
            // Only the socket could reach a console: ONLINE says so instead of
            // sending the user to the USB cable.
            std::string refusal = "The console socket was refused, so no console can be reached.\n\n- " + reason + ".";
            m_link.SetPortRefusal(refusal);
            AddStartNotice(std::move(refusal));
            m_consoleSocket.reset();
        }
    }

    m_preferenceFile = std::make_unique<platform::PreferenceFile>(
        config.preferencesPath.empty() ? platform::PreferenceFile::DefaultPath() : config.preferencesPath);
    if (m_preferenceFile->Load() == platform::PreferenceFile::LoadResult::Damaged) {
        AddStartNotice(DescribeUnreadPreferences(*m_preferenceFile));
    }
    m_preferences = std::make_unique<CAppPreferences>(*m_preferenceFile);

    // The console side; its private messages go to the application object
    // until the main frame exists.
    SEmuConsoleHost host;
    host.preferences = m_preferences.get();
    host.mainFrame = &m_app;
    // The USB memory's drive D: is a folder of the computer, a preference of ours.
    std::string refusal;
    host.usbMemoryFolder = CUsbMemory::ChooseFolder(
        ReadProfileBytes(*m_preferenceFile, "Drive", "UsbMemoryFolder", CUsbMemory::DefaultFolder()), refusal);
    if (!refusal.empty()) AddStartNotice(std::move(refusal));
    m_console = std::make_unique<CEmuConsoleSystem>(host);
    m_link.BindLink(&m_console->GetLink(), m_midi.get());
    m_link.SetSavePrompt(&PromptSaveChanges);
}

CKQApplication::~CKQApplication()
{
    // The MIDI input stops before the frame it posts to goes: the ports
    // close (no read call runs afterwards), then nothing names the frame.
    m_link.Stop();
    m_link.BindLink(nullptr, nullptr);
    if (m_console) {
        m_console->GetLink().ClosePorts();
        m_console->GetLink().SetPostTarget(nullptr);
        SEmuConsole console = EmuGetConsole();
        if (console.mainFrame == m_mainFrame.get()) {
            console.mainFrame = nullptr;
            EmuBindConsole(console);
        }
    }
    // The socket's reader thread feeds the input: it stops with the ports.
    m_consoleSocket.reset();
    // The back end's thread reports setup changes until the MIDI system goes,
    // after the frame: its posts stop here.
    if (m_midiClient != nullptr) m_midiClient->SetPostTarget(nullptr);
    m_mainFrame.reset();
    m_console.reset();
    m_preferences.reset();
    m_preferenceFile.reset();
    m_midi.reset();
}

CHMIPeriodicalService& CKQApplication::GetConsoleService() noexcept { return m_console->GetConsoleService(); }

bool CKQApplication::Launch()
{
    m_mainFrame = std::make_unique<CMainFrame>(&m_app);
    // The bridge posts its private messages to the main frame.
    SEmuConsole console = EmuGetConsole();
    console.mainFrame = m_mainFrame.get();
    EmuBindConsole(console);
    m_console->GetLink().SetPostTarget(m_mainFrame.get());
    m_midiClient->SetPostTarget(m_mainFrame.get());
    m_app.SetMainWindow(m_mainFrame.get());
    if (m_preferences) m_app.SetStartPreferences(m_preferences->GetSnapshot());
    (void)m_mainFrame->CreateMainWindow();
    m_midi->Rescan();
    m_link.Start();
    m_mainFrame->ShowCocoaWindow(true);
    if (!m_startNotices.empty()) (void)m_app.PostNotice(StartNoticeText(m_startNotices).c_str());
    return true;
}

void CKQApplication::AddStartNotice(std::string notice)
{
    std::fprintf(stderr, "kq52-editor: %s\n", notice.c_str());
    m_startNotices.push_back(std::move(notice));
}

void CKQApplication::Terminate()
{
    m_link.Stop();
    m_console->GetLink().ClosePorts();
    if (m_preferences) {
        CEmuPreferenceConsole console;
        (void)SaveAppPreferences(*m_preferences, console);
    }
}
