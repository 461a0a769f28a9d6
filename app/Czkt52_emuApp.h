#pragma once

#include "app/devices/CAppPreferences.h"
#include "common/CurrentInstance.h"
#include "framework/LThreadMsgHandler.h"
#include "framework/LVariData.h"

#include <cstdint>

class CMainFrame;
class LWindow;

// Menu command ids (the menu items' tags).
enum EMenuCommand : int32_t {
    kCmdAbout = 57664,
    kCmdQuit = 57665,
    kCmdFileNew = 32771,
    kCmdFileOpen = 32772,
    kCmdFileSave = 32773,
    kCmdFileSaveAs = 32774,
    kCmdPreferences = 32775,
    kCmdZiraSetup = 32776,
    kCmdInitialize = 32777,
    kCmdSystemSetup = 32780,
    kCmdExtraKeys = 32790,
};

// Opens a project: wParam ignored, lParam a heap LVariString with the path.
inline constexpr int32_t kMsgOpenPath = 32768;
// Shows a notice in a message box: wParam ignored, lParam a heap LVariString with the text.
inline constexpr int32_t kMsgShowNotice = 32769;

// The application base: a main-thread command target that knows its main window.
class CWinApp : public LThreadMsgHandlerMain {
public:
    CWinApp() : m_application(this) {}

    [[nodiscard]] LWindow* GetMainWindow() const noexcept { return m_mainWindow; }
    void SetMainWindow(LWindow* window) noexcept { m_mainWindow = window; }

private:
    uint32_t m_spare = 0;
    LWindow* m_mainWindow = nullptr;
    CWinApp* m_application;
};

// The application object: receives the menu commands and the open-a-path
// message, keeps the document path and the preferences as they stood at start.
// It is the current instance (Czkt52_emuApp::Get()) while it lives; none
// before it is built.
class Czkt52_emuApp : public CWinApp, public common::CurrentInstance<Czkt52_emuApp> {
public:
    Czkt52_emuApp();
    ~Czkt52_emuApp() override;

    const LMessageMap* GetMessageMap() const override;

    void OnAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnPreferences();
    // Offline only: otherwise shows "Offline Mode Only.".
    void OnZiraSetup();
    void OnInitialize();
    void OnSystemSetup();
    // Opens or closes the extra keys window.
    void OnExtraKeys();
    // The orderly quit of closing the main window (save prompt, link stop, preferences).
    void OnQuit();
    LMsgResult OnOpenPath(intptr_t, intptr_t path);
    LMsgResult OnShowNotice(intptr_t, intptr_t text);

    // Queues the command as message 273 with the id, to run from the run loop.
    bool PostMenuCommand(int32_t id);
    // The main frame's update-UI answer for the command (enabled when nothing answers).
    [[nodiscard]] bool IsCommandEnabled(int32_t id);
    // Posts message 32768 with a copy of the path.
    bool PostOpenPath(const char* path);
    // Posts message 32769 with a copy of the text: the box comes from the run
    // loop, over the main window once it is shown.
    bool PostNotice(const char* text);

    void SetDocumentPath(const char* path) { m_documentPath.Assign(path ? path : ""); }
    [[nodiscard]] const LVariString& GetDocumentPath() const noexcept { return m_documentPath; }
    void SetStartPreferences(const SPreferenceBlock& block) noexcept { m_startPreferences = block; }
    [[nodiscard]] const SPreferenceBlock& GetStartPreferences() const noexcept { return m_startPreferences; }

private:
    LVariString m_documentPath;
    SPreferenceBlock m_startPreferences{};
};
