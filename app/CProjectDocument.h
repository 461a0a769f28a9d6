#pragma once

// The project document: the console's state as a ".q5pj" file. The
// document is only a path (the application's); the data lives in the
// console and the project reader and writer turn it into file bytes and
// back. File > New, Open, Save and Save As and the save-changes prompt.

#include "app/devices/DocResult.h"
#include "framework/LVariData.h"

#include <cstdint>
#include <string>

// Answers of the save-changes prompt.
enum : int32_t {
    kPromptSaved = 1,
    kPromptCancel = 2,
    kPromptNo = 7,
};

inline constexpr int64_t kDocLoadLimit = 11'999'999;
inline constexpr char kUntitledName[] = "Untitled.q5pj";

// The project saved into a file (atomically): 0, 13 when the console could
// not save, 110 when the file could not be written.
[[nodiscard]] int32_t SaveProjectFile(const std::string& path);
// The whole file read and loaded: 0, 110 when it cannot be opened, 13 when
// empty, short or not a project, 8 when above the load limit (nothing read).
[[nodiscard]] int32_t LoadProjectFile(const std::string& path);

// Saves to the path, asking for one when it is empty or ask is set; on
// success the window title names it; failures show their message; a
// cancelled panel answers 1223 silently.
int32_t SaveDocumentFile(const char* path, bool ask);
// Loads the file; on success the window title names it.
int32_t OpenDocumentFile(const char* path);
// Whether to save the document before New, Open, closing the window or a
// synchronisation from the console replaces it: 1 saved (the document is
// untitled now), 7 no, 2 cancelled or the save failed. It always asks: the
// console's state lives in places no snapshot covers cheaply (its memory,
// the scene memory, the libraries in the emulated flash), and a question
// too many costs less than a show lost without one.
[[nodiscard]] int32_t PromptSaveChanges();

void CmdFileNew();
void CmdFileOpen();
void CmdFileSave();
void CmdFileSaveAs();
