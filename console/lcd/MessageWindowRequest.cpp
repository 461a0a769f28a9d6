/*
 * Message-window work runs on the HMI task. PostMessageWindowRequest copies the texts into owned
 * strings and posts a call; that call closes the windows with the same id, then builds and opens
 * the request of the kind. Closing by id runs either on the spot or posted.
 */
#include "console/lcd/MessageWindowRequest.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/runtime/TaskMsgBase.h"

#include <memory>
#include <optional>
#include <string>

namespace {

// The copies a posted request carries until its handler has opened the window.
struct SMessageWindowCopies {
    // An optional keeps a null text null, distinct from an empty string.
    std::optional<std::string> first;
    std::optional<std::string> second;

    [[nodiscard]] const char* First() const noexcept { return first ? first->c_str() : nullptr; }
    [[nodiscard]] const char* Second() const noexcept { return second ? second->c_str() : nullptr; }
};

std::optional<std::string> Copy(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// The request of each kind; a confirmation shows the second text as its message.
std::unique_ptr<CUIMsgWinRequest> MakeRequest(std::uint32_t kind, const SMessageWindowCopies& texts)
{
    switch (kind) {
    case kMsgWinCaution: return std::make_unique<CUIMsgWinReqCaution>(texts.First(), texts.Second());
    case kMsgWinCautionOK: return std::make_unique<CUIMsgWinReqCautionOK>(texts.First(), texts.Second());
    case kMsgWinError: return std::make_unique<CUIMsgWinReqError>(texts.First(), texts.Second());
    // A confirmation drops the first text.
    case kMsgWinConfirm: return std::make_unique<CUIMsgWinReqConfirm>(texts.Second(), nullptr);
    default: return nullptr;
    }
}

} // namespace

void PostMessageWindowRequest(std::uint32_t kind, const char* firstText, const char* secondText,
                              std::int16_t windowId)
{
    // Kinds above kMsgWinConfirm return before anything is posted, so the posted call only sees
    // kinds MakeRequest builds.
    if (kind > kMsgWinConfirm) {
        return;
    }
    // The copies move into the posted call, so the caller's buffers need not outlive this
    // function.
    SMessageWindowCopies texts{Copy(firstText), Copy(secondText)};
    (void)RunCallForTask(GetHMITask(), [kind, windowId, texts = std::move(texts)]() {
        CloseWindowsWithId(windowId);
        std::unique_ptr<CUIMsgWinRequest> request = MakeRequest(kind, texts);
        // The id travels with the request, so a later close by this id can find the window.
        request->windowId = windowId;
        (void)request->Open(nullptr);
        return 0;
    });
}

void CloseWindowsWithId(std::int32_t windowId)
{
    if (windowId == -1) {
        return;
    }
    GetHMIWindowGroups().ForEach([windowId](CHMIWindowGroup& group) {
        // Ids are searched as 16-bit values; -1 has already been handled above.
        if (CHMIWindow* window = group.FindWindowById(static_cast<std::int16_t>(windowId)); window != nullptr) {
            (void)window->RequestClose();
        }
    });
}

std::int32_t PostCloseWindowsWithId(std::int32_t windowId)
{
    if (windowId == -1) {
        return -1;
    }
    (void)RunCallForTask(GetHMITask(), [windowId]() {
        CloseWindowsWithId(windowId);
        return 0;
    });
    // Answering the id lets a caller keep or chain it.
    return windowId;
}
