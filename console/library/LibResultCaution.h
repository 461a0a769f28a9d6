#pragma once

// The one caution box of the libraries: a negative result code shown with
// its text, at most one box at a time.

class CHMIWindow;

namespace lib {

// The library caution box's window id.
inline constexpr short kLibCautionWindowId = 630;

// -1 shows nothing and answers false; 0 or more answers true; any other
// code opens the caution box with its text (unless it is open) and answers false.
bool ShowLibResultCaution(int code, CHMIWindow* opener = nullptr);

} // namespace lib
