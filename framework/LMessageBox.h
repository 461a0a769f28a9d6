#pragma once

#include <cstdint>

// The desktop message box. The text before the first blank line is the
// message, the rest the informative text; flags & 0x0F choose the buttons
// (0 OK, 1 OK Cancel, 3 Yes No Cancel, 4 Yes No) and 0x10 and 0x30 the
// critical style. Answers 1 OK, 2 Cancel, 6 Yes, 7 No, or 0 when the box was
// closed otherwise. A title of none keeps the default.
int32_t ShowMessageBox(const char* text, uint32_t flags, const char* title);
