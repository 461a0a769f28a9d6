/*
 * Handles the file commands of the document. Open runs a file panel for "q5pj" files and passes
 * the chosen path to OpenDocumentFile. That function reads the whole file into memory, hands it to
 * the bridge's project loader and titles the main frame after the path. New, Save, Save As and the
 * console alarm do nothing, and PromptSaveChanges always answers 7.
 */
#include "app/CAppCommandsStandIn.h"

#include "app/CMainFrame.h"
#include "app/EmuBridge.h"
#include "framework/LFrameWnd.h"
#include "framework/LMessageBox.h"
#include "framework/LVariData.h"
#include "platform/WindowSystem.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The largest file size read, in bytes. A file of 12,000,000 bytes fails with the
// not-enough-memory message and code.
constexpr long kLoadLimit = 11'999'999;

void ShowDocError(const char* text)
{
    // Trailing tabs are dropped before showing, so "File open failed.\t" appears as "File open
    // failed.".
    std::string shown(text);
    while (!shown.empty() && shown.back() == '\t') shown.pop_back();
    (void)ShowMessageBox(shown.c_str(), 0x10, nullptr);
}

} // namespace

void CmdFileNew() {}
void CmdFileSave() {}
void CmdFileSaveAs() {}

void CmdFileOpen()
{
    platform::FilePanelSpec panel;
    panel.extension = "q5pj";
    std::string path;
    if (!platform::Windows().RunFilePanel(panel, path)) return;
    (void)OpenDocumentFile(path.c_str());
}

int32_t OpenDocumentFile(const char* path)
{
    // A folder or device opens but is no project: only a readable regular file is read.
    std::error_code error;
    const bool regular = path != nullptr && std::filesystem::is_regular_file(path, error);
    std::FILE* file = regular ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        ShowDocError("File open failed.\t");
        return kDocOpenFailed;
    }
    LVariData data;
    bool readOk = std::fseek(file, 0, SEEK_END) == 0;
    const long size = readOk ? std::ftell(file) : -1;
    // The position at the end is the size. The file is read only when it is within the limit and
    // the rewind to the start succeeds.
    readOk = readOk && size >= 0 && size <= kLoadLimit && std::fseek(file, 0, SEEK_SET) == 0;
    if (readOk) {
        data.SetLength(static_cast<uint32_t>(size));
        // A length that did not take, or a short read, fails. A zero-length file skips fread and
        // goes on to the loader with empty data.
        readOk = data.GetLength() == static_cast<uint32_t>(size) &&
                 (size == 0 || std::fread(data.GetBuffer(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size));
    }
    std::fclose(file);
    if (!readOk) {
        // Only a size over the limit counts as a memory failure. A failed first seek leaves size
        // at -1 and reports an open failure.
        const bool tooLarge = size > kLoadLimit;
        ShowDocError(tooLarge ? "Not enough memory.\t" : "File open failed.\t");
        return tooLarge ? kDocNotEnoughMemory : kDocOpenFailed;
    }
    if (!EmuLoadProjectFromMemory(data)) {
        ShowDocError("Invalid data.\t");
        return kDocInvalidData;
    }
    if (CMainFrame* frame = CMainFrame::Get()) frame->SetDocumentTitle(path);
    return kDocOk;
}

int32_t PromptSaveChanges() { return 7; }

void ShowConsoleAlarm(int32_t) {}
