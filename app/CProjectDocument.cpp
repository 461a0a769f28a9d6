/*
 * Saves and loads the project document as a .q5pj file, each inside a progress dialog whose
 * Execute returns a document result code. SaveDocumentFile and OpenDocumentFile show the message
 * for a failure and set the window title on success. PromptSaveChanges asks before New, Open or a
 * replacing synchronisation, saving to the current path when the answer is yes. New and Open take
 * the link offline at once before replacing the console's state.
 */
#include "app/CProjectDocument.h"

#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/bridge/EmuBridge.h"
#include "app/devices/CDataStreamProject.h"
#include "app/devices/CFile.h"
#include "platform/AtomicFile.h"
#include "app/dialogs/CDlgPrjProgress.h"
#include "app/link/COnlineManager.h"
#include "console/stage/CZiraInfoPrms.h"
#include "framework/LMessageBox.h"
#include "platform/WindowSystem.h"

#include <filesystem>
#include <fcntl.h>

namespace {

constexpr uint32_t kErrorBoxFlags = 0x10;
constexpr uint32_t kPromptBoxFlags = 0x33;
constexpr int32_t kAnswerYes = 6;
constexpr int32_t kAnswerNo = 7;

// Saves the console's project into the path, inside the progress dialog.
class CDlgPrjProgressSave : public CDlgPrjProgress {
public:
    using CDlgPrjProgress::CDlgPrjProgress;
    // Execute's value is a document result code such as kDocOk.
    [[nodiscard]] int32_t Execute() override { return SaveProjectFile(GetPath()); }
};

// Loads the project of the path into the console, inside the progress dialog.
class CDlgPrjProgressLoad : public CDlgPrjProgress {
public:
    using CDlgPrjProgress::CDlgPrjProgress;
    [[nodiscard]] int32_t Execute() override { return LoadProjectFile(GetPath()); }
};

// A code with no message text shows no box.
void ShowDocError(int32_t code)
{
    std::string shown(DocResultMessage(code));
    if (shown.empty()) return;
    // The texts end in a tab, which a message box does not show.
    while (!shown.empty() && shown.back() == '\t') shown.pop_back();
    (void)ShowMessageBox(shown.c_str(), kErrorBoxFlags, nullptr);
}

std::string DocumentPath()
{
    const Czkt52_emuApp* app = Czkt52_emuApp::Get();
    // With no application the path is empty, which later counts as untitled.
    return app != nullptr ? std::string(app->GetDocumentPath().c_str()) : std::string();
}

void SetTitle(const char* path)
{
    if (CMainFrame* frame = CMainFrame::Get()) frame->SetDocumentTitle(path);
}

void GoOffline()
{
    // The closing tick runs now, so the ports close before the document changes.
    if (COnlineManager* link = COnlineManager::Get()) link->GoOffline(true);
}

// Both ZIRA ports back to the default unit (port A, then B), then announced
// as the ZIRA setup announces its edits, so that a screen showing a port
// (PATCHBAY's unit box and input columns) redraws with the new unit.
void ResetZiraPorts()
{
    CZiraInfo& portA = GetZiraInfo(CZiraInfo::kPortA);
    CZiraInfo& portB = GetZiraInfo(CZiraInfo::kPortB);
    // Both ports are reset before either announces, so a redraw after port A's notice already sees
    // B reset.
    portA.Reset(-1);
    portB.Reset(-1);
    portA.NotifyChanged();
    portB.NotifyChanged();
}

} // namespace

int32_t SaveProjectFile(const std::string& path)
{
    CProjectBytes bytes;
    // A console failure maps to kDocInvalidData, and a write failure to kDocOpenFailed.
    if (!EmuSaveProject(bytes)) return kDocInvalidData;
    if (!platform::WriteFileAtomically(path, bytes.GetBuffer(), static_cast<int64_t>(bytes.GetLength()))) return kDocOpenFailed;
    return kDocOk;
}

int32_t LoadProjectFile(const std::string& path)
{
    // A folder or device opens but is no project: only a regular file is read.
    std::error_code error;
    // The error_code overload does not throw; a missing path also gives false.
    if (!std::filesystem::is_regular_file(path, error)) return kDocOpenFailed;
    CFile file;
    if (!file.Open(path.c_str(), O_RDONLY)) return kDocOpenFailed;
    const int64_t size = file.GetSize();
    // An empty file is invalid data. A size above the limit is refused before reading, for example
    // 12'000'000 bytes gives kDocNotEnoughMemory.
    if (size <= 0) return kDocInvalidData;
    if (size > kDocLoadLimit) return kDocNotEnoughMemory;
    // The file's bytes go straight into memory that is not cleared first.
    CProjectBytes data;
    // The cast cannot overflow, since size is at most 11'999'999 here.
    if (!data.Reserve(static_cast<uint32_t>(size))) return kDocNotEnoughMemory;
    // A short read counts as invalid data.
    if (file.Read(data.GetBuffer(), size) != size) return kDocInvalidData;
    (void)file.Close();
    return EmuLoadProject({data.GetBuffer(), static_cast<std::size_t>(size)}) ? kDocOk : kDocInvalidData;
}

int32_t SaveDocumentFile(const char* path, bool ask)
{
    std::string name = path != nullptr ? path : "";
    // The panel starts from the given name, or from Untitled.q5pj when there is none.
    if (name.empty() || ask) {
        platform::FilePanelSpec panel;
        panel.save = true;
        panel.extension = "q5pj";
        panel.initialName = name.empty() ? kUntitledName : name;
        std::string chosen;
        // A cancelled panel returns kDocCancelled without any box.
        if (!platform::Windows().RunFilePanel(panel, chosen)) return kDocCancelled;
        name = chosen;
    }
    CDlgPrjProgressSave progress(name);
    const int32_t result = progress.Run();
    // On failure the title keeps its old name.
    if (result != kDocOk) {
        ShowDocError(result);
        return result;
    }
    SetTitle(name.c_str());
    return kDocOk;
}

int32_t OpenDocumentFile(const char* path)
{
    // A null path still shows the open-failed message.
    if (path == nullptr) {
        ShowDocError(kDocOpenFailed);
        return kDocOpenFailed;
    }
    CDlgPrjProgressLoad progress(path);
    const int32_t result = progress.Run();
    if (result != kDocOk) {
        ShowDocError(result);
        return result;
    }
    SetTitle(path);
    return kDocOk;
}

int32_t PromptSaveChanges()
{
    std::string name = DocumentPath();
    // The prompt names only the part after the last '/', so "/a/b/show.q5pj" shows "show.q5pj".
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (name.empty()) name = kUntitledName;
    const std::string text = "Save changes to \"" + name + "\"?";
    const int32_t answer = ShowMessageBox(text.c_str(), kPromptBoxFlags, nullptr);
    if (answer == kAnswerNo) return kPromptNo;
    // Any answer other than Yes or No counts as cancel.
    if (answer != kAnswerYes) return kPromptCancel;
    const std::string path = DocumentPath();
    const int32_t result = SaveDocumentFile(path.c_str(), false);
    if (result != kDocOk) {
        // A cancelled panel stays silent here too.
        if (result != kDocCancelled) (void)ShowMessageBox("Save Error.", kErrorBoxFlags, nullptr);
        return kPromptCancel;
    }
    SetTitle(nullptr);
    return kPromptSaved;
}

void CmdFileNew()
{
    // Both No and a completed save continue.
    if (PromptSaveChanges() == kPromptCancel) return;
    GoOffline();
    SetTitle(nullptr);
    EmuInitialize(1, 1, 1, 1, true);
    ResetZiraPorts();
}

void CmdFileOpen()
{
    if (PromptSaveChanges() == kPromptCancel) return;
    // The link goes offline before the panel opens, so it stays offline even if the panel is
    // cancelled.
    GoOffline();
    platform::FilePanelSpec panel;
    std::string path;
    if (!platform::Windows().RunFilePanel(panel, path)) return;
    (void)OpenDocumentFile(path.c_str());
}

void CmdFileSave()
{
    // An empty path makes SaveDocumentFile ask for one.
    const std::string path = DocumentPath();
    (void)SaveDocumentFile(path.c_str(), false);
}

void CmdFileSaveAs()
{
    const std::string path = DocumentPath();
    (void)SaveDocumentFile(path.c_str(), true);
}
