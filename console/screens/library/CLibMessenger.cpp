/*
 * Shows the library messages through the console's message windows, all under one window id, and
 * runs a confirmation's OK action. The action waits in one shared slot, because only one
 * confirmation can be open under that id. RunPendingAction is the OK callback that closes the box
 * and then runs the action. GetLibMessenger returns the messenger set by SetLibMessenger, or a
 * built-in one when none is set.
 */
#include "console/screens/library/CLibMessenger.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/lcd/MessageWindowRequest.h"
#include "console/library/LibResultCaution.h"

namespace {

CLibMessenger* g_messenger = nullptr;

// The action of the confirmation that is open (one at a time: one window id).
CLibMessenger::Action& PendingAction()
{
    static CLibMessenger::Action pending;
    return pending;
}

bool RunPendingAction(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    (void)CloseWindowFKeyCallback(argument, commander);
    // The action is moved out and the slot emptied before it runs, so an action that opens a new
    // confirmation leaves that confirmation's action in place.
    CLibMessenger::Action run = std::move(PendingAction());
    PendingAction() = nullptr;
    if (run) {
        run();
    }
    return true;
}

} // namespace

void CLibMessenger::Caution(const char* text) { PostMessageWindowRequest(kMsgWinCaution, text, nullptr, WindowId()); }

void CLibMessenger::Error(const char* text) { PostMessageWindowRequest(kMsgWinError, text, nullptr, WindowId()); }

// A message first closes any window open under this id before opening its own.
void CLibMessenger::Message(const char* text, const char* second)
{
    (void)PostCloseWindowsWithId(WindowId());
    CUIMsgWinReqMessage request(text, second);
    request.windowId = WindowId();
    (void)request.Open();
}

void CLibMessenger::Confirm(const char* text, const char* question, const char* button, Action onOK)
{
    CUIMsgWinReqConfirm request(text, question);
    request.buttonLabel = button;
    OpenConfirmation(request, std::move(onOK));
}

void CLibMessenger::OpenConfirmation(CUIMsgWinRequest& request, Action onOK)
{
    (void)PostCloseWindowsWithId(WindowId());
    // A confirmation that was already open loses its action here; only the newest OK runs.
    PendingAction() = std::move(onOK);
    request.windowId = WindowId();
    request.onOK = &RunPendingAction;
    (void)request.Open();
}

void CLibMessenger::ShowResult(int code) { (void)lib::ShowLibResultCaution(code); }

void CLibMessenger::CloseOpener(CHMIWindow* opener)
{
    // A confirmation answered late may name a window that has closed since.
    bool open = false;
    // The opener is closed only while some window group still holds it, and a null opener is never
    // closed.
    GetHMIWindowGroups().ForEach([&](CHMIWindowGroup& group) { open = open || group.Contains(opener); });
    if (opener != nullptr && open) {
        (void)opener->RequestClose();
    }
}

void SetLibMessenger(CLibMessenger* messenger) noexcept { g_messenger = messenger; }

CLibMessenger& GetLibMessenger() noexcept
{
    static CLibMessenger boxes;
    // Without a set messenger, the static base messenger shows the console's message boxes.
    return g_messenger != nullptr ? *g_messenger : boxes;
}
