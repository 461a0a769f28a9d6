#pragma once

#include "app/CKQApplication.h"
#include "platform/MyAppMenuBar.h"
#include "platform/MySleepNotifier.h"

#include <memory>
#include <span>

// The main menu: titles and placement are ours, the tags are the commands'.
[[nodiscard]] std::span<const platform::MenuSpec> MainMenus();

// The application's delegate: launches the main window with its menu bar,
// turns menu choices into posted commands and asks the main frame which
// items are enabled, passes sleep and wake on, and ends the run when the
// main window is gone.
class KQ_68_JTXAppDelegate : public platform::MenuCommandSink {
public:
    explicit KQ_68_JTXAppDelegate(CKQApplication& app) : m_app(app) {}
    ~KQ_68_JTXAppDelegate() override;
    KQ_68_JTXAppDelegate(const KQ_68_JTXAppDelegate&) = delete;
    KQ_68_JTXAppDelegate& operator=(const KQ_68_JTXAppDelegate&) = delete;

    // The launch; a path opens that project once the main loop runs. False
    // when the main window could not be made.
    bool ApplicationDidFinishLaunching(const char* path);
    // Stops the console link and writes changed preferences.
    void ApplicationWillTerminate();
    // Closing the main window quits.
    [[nodiscard]] static bool ApplicationShouldTerminateAfterLastWindowClosed() { return true; }

    // Registers for sleep and wake (messages 536 with 4 or 7 to the main
    // frame); false when the system offers no notice, which is allowed.
    bool RegisterPowerNotification();

    // Runs the main loop until the main window is gone.
    void Run();
    // Asks the main window to close, as its close box does.
    void RequestQuit();

    // platform::MenuCommandSink
    void OnMenuCommand(int tag) override { HandleMenuCommand(tag); }
    bool IsMenuItemEnabled(int tag) override { return ValidateMenuItem(tag); }
    void HandleMenuCommand(int tag);
    [[nodiscard]] bool ValidateMenuItem(int tag);

    [[nodiscard]] platform::MyAppMenuBar* GetMenuBar() const noexcept { return m_menuBar.get(); }

private:
    CKQApplication& m_app;
    std::unique_ptr<platform::MyAppMenuBar> m_menuBar;
    std::unique_ptr<platform::MySleepNotifier> m_sleep;
    bool m_running = false;
};
