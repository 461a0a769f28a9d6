/*
 * Asks any window that carries the notice's id, in every window group, to close, and then opens a
 * CAUTION box with an OK key under that same id.
 */
#include "console/lcd/CLCDScenePrmCheckNoticeView.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CUIMsgWinRequest.h"

void CLCDScenePrmCheckNoticeView::ShowNotice(const char* line1, const char* line2)
{
    GetHMIWindowGroups().ForEach([this](CHMIWindowGroup& group) {
        if (CHMIWindow* open = group.FindWindowById(m_windowId); open != nullptr) {
            (void)open->RequestClose();
        }
    });
    CUIMsgWinReqCautionOK request(line1, line2);
    request.windowId = m_windowId;
    (void)request.Open();
}
