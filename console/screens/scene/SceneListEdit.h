#pragma once

// The soft keys of SCENE LIST EDIT: rename, copy, cut, paste, insert, clear
// and lock of the cursor scene. Copy and cut fill the clipboard of the
// popup's list; every change but lock and rename asks first in the plain
// scene message popup and runs as a library command.

#include <cstdint>
#include <string>

class CHMIFKeyCmdr;

namespace scene {
bool ListNameEditFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ListCopyFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ListCutFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ListPasteFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ListInsertFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);

// "Are you sure you want to copy SCENE #005?"
[[nodiscard]] std::string ListEditQuestion(const char* verb, int scene);
} // namespace scene
