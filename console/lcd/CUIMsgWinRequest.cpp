/*
 * Opens message popups from requests. Each kind's constructor takes its title, default first line
 * and body from the shared compiled layouts, then lets the given texts replace those defaults.
 * Open sets the popup layer for the single OpenWindow call, fills the popup when the window is a
 * message popup, and stamps the window id.
 */
#include "console/lcd/CUIMsgWinRequest.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDWindowPopup.h"

namespace {

constexpr const char* kAreYouSure = "Are you sure?";

} // namespace

CUIMsgWinRequest::CUIMsgWinRequest()
    : onOK(&CloseWindowFKeyCallback), onCancel(&CloseWindowFKeyCallback), windowStream(&GetUIMsgWinLayouts().window),
      body1(&GetUIMsgWinLayouts().message)
{
}

bool CUIMsgWinRequest::Open(CHMIWindow* opener) const
{
    // The layer is reset to -1 before the null check, so a failed open does not leave it set for
    // the next popup.
    SetNextPopupMsgLayer(layer);
    CHMIWindow* window = OpenWindow(windowStream, opener);
    // The layer was for this request's popup only.
    SetNextPopupMsgLayer(-1);
    if (window == nullptr) {
        return false;
    }
    // A window that is not a message popup is not filled but still gets the window id.
    if (auto* popup = dynamic_cast<CLCDWindowPopupMsg*>(window); popup != nullptr) {
        popup->Fill(*this);
    }
    window->SetWindowId(windowId);
    return true;
}

CUIMsgWinReqMessage::CUIMsgWinReqMessage(const char* first, const char* second)
{
    SetKind("MESSAGE", nullptr, &GetUIMsgWinLayouts().message);
    SetTexts(first, second);
}

CUIMsgWinReqCaution::CUIMsgWinReqCaution(const char* first, const char* second)
{
    SetKind("CAUTION", kAreYouSure, &GetUIMsgWinLayouts().caution);
    SetTexts(first, second);
}

CUIMsgWinReqCautionOK::CUIMsgWinReqCautionOK(const char* first, const char* second)
{
    SetKind("CAUTION", kAreYouSure, &GetUIMsgWinLayouts().cautionOK);
    SetTexts(first, second);
}

CUIMsgWinReqError::CUIMsgWinReqError(const char* first, const char* second)
{
    SetKind("ERROR", "Error.", &GetUIMsgWinLayouts().error);
    // The label matches the CLOSE key of the error body.
    buttonLabel = "CLOSE";
    SetTexts(first, second);
}

CUIMsgWinReqConfirm::CUIMsgWinReqConfirm(const char* first, const char* second)
{
    SetKind("CONFIRMATION", kAreYouSure, &GetUIMsgWinLayouts().confirm);
    SetTexts(first, second);
}

CUIMsgWinReqConfirmSelCh::CUIMsgWinReqConfirmSelCh(const char* first, const char* second)
    : CUIMsgWinReqConfirm(first, second)
{
    // Keeps the confirmation's title and texts and only swaps in the body that also holds the
    // channel-change closer.
    body1 = &GetUIMsgWinLayouts().confirmSelCh;
}
