#pragma once

// Stand-ins for the project document until it exists: the document opens a
// project file through the bridge.

#include <cstdint>

void CmdFileNew();
void CmdFileOpen();
void CmdFileSave();
void CmdFileSaveAs();

// Result codes of the document path.
enum : int32_t {
    kDocOk = 0,
    kDocNotEnoughMemory = 8,
    kDocInvalidData = 13,
    kDocOpenFailed = 110,
    kDocCancelled = 1223,
};

// Reads the project file into memory and loads it; on success the window
// title names it. Failures show their message and answer their code.
int32_t OpenDocumentFile(const char* path);
// Whether to save the changes before they are lost: 6 yes, 7 no, 2 cancel.
// With no document changes to keep, the answer is no.
[[nodiscard]] int32_t PromptSaveChanges();
// The console alarm of that number (the texts are the console link's).
void ShowConsoleAlarm(int32_t number);
