#pragma once

#include "app/Czkt52_emuApp.h"
#include "app/link/COnlineManager.h"
#include "app/panel/CLEDBlinkServer.h"
#include "app/panel/CMainPaneScript.h"
#include "framework/LDrawServices.h"
#include "framework/LFramework.h"
#include "framework/LKeyManager.h"

#include <memory>
#include <string>
#include <vector>

class CAppPreferences;
class CEmuConsoleSystem;
class CHMIPeriodicalService;
class CMainFrame;
class CMidiClient;
class LMidiSystem;
namespace platform {
class Clock;
class MidiSocketEndpoint;
class PreferenceFile;
} // namespace platform

// Where the application finds its parts.
struct SKQAppConfig {
    std::string resources;        // panel images and strings; empty: the default folder
    std::string preferencesPath;  // empty: the user's default preference file
    std::string midiBackEnd;      // "virtual" or the ALSA sequencer
    std::string consoleSocket;    // a private directory: the console is reached over its socket (virtual back end)
};

// The name the application shows (window titles, message boxes, the MIDI client).
inline constexpr const char* kApplicationName = "KQ-52 Editor";

// The application's long-lived objects, built in component order by one
// start-up and destroyed in reverse: the framework's services and key
// manager, the drawing services with the panel images and the main window's
// scripts, the LED blink server, the console link, the MIDI system, the
// preferences, the console side (every console singleton, bound to the
// bridge), the emulated USB drive and the application object. The main frame
// comes at launch.
class CKQApplication {
public:
    CKQApplication(const SKQAppConfig& config, platform::Clock& clock);
    ~CKQApplication();
    CKQApplication(const CKQApplication&) = delete;
    CKQApplication& operator=(const CKQApplication&) = delete;

    // Binds the main thread to the current run loop (the entry's first act).
    void StartMainThread() { m_framework.StartMainThread(); }

    // The launch: the main frame (which starts the console software), its
    // window from template 128, the MIDI device lists, the console link
    // offline, the window shown, then one message box for what start-up
    // refused, posted. False when the frame could not be made.
    bool Launch();
    // The end of the run: the link stops and changed preferences are written.
    void Terminate();

    [[nodiscard]] CMainFrame* GetMainFrame() const noexcept { return m_mainFrame.get(); }
    [[nodiscard]] Czkt52_emuApp& GetApp() noexcept { return m_app; }
    [[nodiscard]] LFrameworkServices& GetFramework() noexcept { return m_framework; }
    [[nodiscard]] LDrawServices& GetDraw() noexcept { return m_draw; }
    [[nodiscard]] COnlineManager& GetLink() noexcept { return m_link; }
    [[nodiscard]] LMidiSystem& GetMidi() noexcept { return *m_midi; }
    // The console socket's endpoint when one was asked for and could be opened.
    [[nodiscard]] platform::MidiSocketEndpoint* GetConsoleSocket() noexcept { return m_consoleSocket.get(); }
    [[nodiscard]] CHMIPeriodicalService& GetConsoleService() noexcept;
    [[nodiscard]] CEmuConsoleSystem& GetConsole() noexcept { return *m_console; }

private:
    // A refusal met while starting: on stderr at once, and in a message box
    // once the main window is shown (a user who started the program from
    // the desktop sees no stderr).
    void AddStartNotice(std::string notice);

    LFrameworkServices m_framework;
    LKeyManager m_keys;
    LDrawServices m_draw;
    CMainPaneScript m_scripts;
    CLEDBlinkServer m_blink;
    COnlineManager m_link;
    std::unique_ptr<LMidiSystem> m_midi;
    CMidiClient* m_midiClient = nullptr;  // the MIDI system's client, made by it
    std::unique_ptr<platform::MidiSocketEndpoint> m_consoleSocket;
    std::unique_ptr<platform::PreferenceFile> m_preferenceFile;
    std::unique_ptr<CAppPreferences> m_preferences;
    std::unique_ptr<CEmuConsoleSystem> m_console;
    Czkt52_emuApp m_app;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::vector<std::string> m_startNotices;
};
