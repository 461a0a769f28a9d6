/*
 * Shows a negative library result code as a caution box, with at most one box open across all
 * window groups. Codes of 0 or more answer true at once; a code with no text, or one raised while
 * the box is already open, shows nothing.
 */
#include "console/library/LibResultCaution.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/library/CLibManager.h"

namespace lib {

namespace {

[[nodiscard]] bool IsCautionOpen()
{
    bool open = false;
    GetHMIWindowGroups().ForEach([&open](CHMIWindowGroup& group) {
        open = open || group.FindWindowById(kLibCautionWindowId) != nullptr;
    });
    return open;
}

} // namespace

bool ShowLibResultCaution(int code, CHMIWindow* opener)
{
    if (code >= 0) {
        return true;
    }
    const char* text = LibResultText(code);
    if (text == nullptr || IsCautionOpen()) {
        return false;
    }
    CUIMsgWinReqCautionOK request(text);
    request.windowId = kLibCautionWindowId;
    (void)request.Open(opener);
    return false;
}

} // namespace lib
