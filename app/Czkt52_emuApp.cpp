/*
 * Routes the application's menu commands and two private messages to their handlers through a
 * static message map, and offers the calls that queue work for the run loop. Most handlers hand
 * straight off to a dialog or document function and drop its result. PostOpenPath and PostNotice
 * wrap the caller's text in a heap LVariString that the posted message owns; OnOpenPath and
 * OnShowNotice only borrow it when the message is dispatched. IsCommandEnabled asks the main frame
 * through an update-UI query rather than keeping any state of its own.
 */
#include "app/Czkt52_emuApp.h"

#include "app/CExtraKeysWindow.h"
#include "app/CMainFrame.h"
#include "app/CProjectDocument.h"
#include "app/bridge/EmuBridge.h"
#include "app/dialogs/CDlgAbout.h"
#include "app/dialogs/CDlgInitialize.h"
#include "app/dialogs/CDlgPreferences.h"
#include "app/dialogs/CDlgSystemSetup.h"
#include "app/dialogs/CDlgZiraConfig.h"
#include "app/link/COnlineManager.h"
#include "framework/LCmdMessageOwning.h"
#include "framework/LMessageBox.h"

#include <array>
#include <memory>

namespace {

// Each id in EMenuCommand is listed once with its handler, and the two posted messages go through
// MsgOnMessage so that their handlers receive the wParam and lParam words.
constexpr std::array kAppEntries{
    MsgOnCommand<&Czkt52_emuApp::OnAbout>(kCmdAbout),
    MsgOnCommand<&Czkt52_emuApp::OnFileNew>(kCmdFileNew),
    MsgOnCommand<&Czkt52_emuApp::OnFileOpen>(kCmdFileOpen),
    MsgOnCommand<&Czkt52_emuApp::OnFileSave>(kCmdFileSave),
    MsgOnCommand<&Czkt52_emuApp::OnFileSaveAs>(kCmdFileSaveAs),
    MsgOnCommand<&Czkt52_emuApp::OnPreferences>(kCmdPreferences),
    MsgOnCommand<&Czkt52_emuApp::OnZiraSetup>(kCmdZiraSetup),
    MsgOnCommand<&Czkt52_emuApp::OnInitialize>(kCmdInitialize),
    MsgOnCommand<&Czkt52_emuApp::OnSystemSetup>(kCmdSystemSetup),
    MsgOnCommand<&Czkt52_emuApp::OnExtraKeys>(kCmdExtraKeys),
    MsgOnCommand<&Czkt52_emuApp::OnQuit>(kCmdQuit),
    MsgOnMessage<&Czkt52_emuApp::OnOpenPath>(kMsgOpenPath),
    MsgOnMessage<&Czkt52_emuApp::OnShowNotice>(kMsgShowNotice),
};

// A notice warns: OK alone, the warning icon.
constexpr uint32_t kNoticeBoxFlags = 0x30;

} // namespace

Czkt52_emuApp::Czkt52_emuApp() : CurrentInstance(this) {}

Czkt52_emuApp::~Czkt52_emuApp() = default;

const LMessageMap* Czkt52_emuApp::GetMessageMap() const
{
    // Built on the first call and shared by every later call.
    static const LMessageMap map{nullptr, kAppEntries};
    return &map;
}

void Czkt52_emuApp::OnAbout() { (void)RunAboutDialog(nullptr); }
void Czkt52_emuApp::OnFileNew() { CmdFileNew(); }
void Czkt52_emuApp::OnFileOpen() { CmdFileOpen(); }
void Czkt52_emuApp::OnFileSave() { CmdFileSave(); }
void Czkt52_emuApp::OnFileSaveAs() { CmdFileSaveAs(); }
void Czkt52_emuApp::OnPreferences()
{
    // A fresh preference console is built for each opening of the dialog.
    CEmuPreferenceConsole console;
    (void)ShowPreferencesDialog(console, nullptr);
}

void Czkt52_emuApp::OnZiraSetup()
{
    COnlineManager* link = COnlineManager::Get();
    // With no online manager the dialog opens; any link state other than offline shows the
    // offline-only notice and returns without opening it.
    if (link && link->GetState() != COnlineManager::kStateOffline) {
        link->ShowOfflineOnly();
        return;
    }
    (void)RunZiraConfigDialog(nullptr);
}

void Czkt52_emuApp::OnInitialize() { (void)RunInitializeDialog(nullptr); }

void Czkt52_emuApp::OnSystemSetup()
{
    CEmuPreferenceConsole console;
    (void)RunSystemSetupDialog(console, nullptr);
}

void Czkt52_emuApp::OnExtraKeys() { CExtraKeysWindow::Toggle(); }

void Czkt52_emuApp::OnQuit()
{
    CMainFrame* frame = CMainFrame::Get();
    // Does nothing when there is no main frame or when the frame has no native window.
    if (platform::NativeWindow* window = frame != nullptr ? frame->GetCocoaWindow() : nullptr) window->PerformClose();
}

// The result of OpenDocumentFile is dropped, so the message answers 0 whether or not the project
// opened.
LMsgResult Czkt52_emuApp::OnOpenPath(intptr_t, intptr_t path)
{
    // The message owns the path.
    if (const LVariString* text = BorrowPayload<LVariString>(path)) (void)OpenDocumentFile(text->c_str());
    return 0;
}

LMsgResult Czkt52_emuApp::OnShowNotice(intptr_t, intptr_t text)
{
    if (const LVariString* shown = BorrowPayload<LVariString>(text)) {
        (void)ShowMessageBox(shown->c_str(), kNoticeBoxFlags, nullptr);
    }
    return 0;
}

bool Czkt52_emuApp::PostMenuCommand(int32_t id)
{
    // Returns whatever Enqueue reports; the id is widened to uint32_t and becomes the command word
    // of the message.
    return Enqueue(std::make_unique<LCmdMessage>(kWmCommand, static_cast<uint32_t>(id)));
}

bool Czkt52_emuApp::IsCommandEnabled(int32_t id)
{
    LCmdMsgUpdCmdUI query(static_cast<uint32_t>(id));
    // With no main frame the query is never dispatched, and IsEnabled gives the query's untouched
    // value.
    if (CMainFrame* frame = CMainFrame::Get()) (void)frame->Dispatch(query);
    return query.IsEnabled();
}

bool Czkt52_emuApp::PostOpenPath(const char* path)
{
    // A null path becomes an empty string, so the message always carries a string; PostOwned takes
    // ownership of the copy.
    return PostOwned(*this, kMsgOpenPath, 0, std::make_unique<LVariString>(path ? path : ""));
}

bool Czkt52_emuApp::PostNotice(const char* text)
{
    return PostOwned(*this, kMsgShowNotice, 0, std::make_unique<LVariString>(text ? text : ""));
}
