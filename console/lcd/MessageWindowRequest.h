#pragma once

// Opening and closing console message windows from any code: the console
// link reports alarms this way, the library synchronisation closes its own
// windows, and a user-lock refusal says "This operation is not allowed.".
// The work runs as an HMI task packet.

#include <cstdint>

// The message window kinds a request can name.
enum EMessageWindowKind : std::uint32_t {
    kMsgWinCaution = 0,
    kMsgWinCautionOK = 1,
    kMsgWinError = 2,
    kMsgWinConfirm = 3,
};

// Opens a message window of the kind (a kind above 3 opens nothing) with
// the two texts (either may be null); a window still open with the same id
// (-1 none) closes first, so that a repeated message replaces its window.
// The texts are copied before the packet is posted.
void PostMessageWindowRequest(std::uint32_t kind, const char* firstText, const char* secondText,
                              std::int16_t windowId);

// Asks the first open window with the id in every window group to close; -1 does nothing.
void CloseWindowsWithId(std::int32_t windowId);
// The same, posted to the HMI task; answers the id (-1 at once for -1).
std::int32_t PostCloseWindowsWithId(std::int32_t windowId);
