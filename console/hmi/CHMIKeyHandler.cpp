#include "console/hmi/CHMIKeyHandler.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/hmi/CHMIWindow.h"

void CHMIKeyHandler::SetLit(bool lit)
{
    if (lit == m_lit) {
        return;
    }
    m_lit = lit;
    if (CHMILEDManager* leds = GetCurrentLEDManager(); leds != nullptr) {
        leds->MarkRefresh();
    }
}

bool RouteWindowKeyDown(CHMIWindow& window, std::int32_t key)
{
    CHMICursor* focused = GetActiveFocusedCursor();
    CHMICrsGroup* group = focused != nullptr ? focused->GetGroup() : nullptr;
    if (group != nullptr && group->GetWindow() == &window) {
        CHMIWindowGroup* windows = window.GetGroup();
        if (focused->OnKeyDown(key)) {
            return true;
        }
        // The cursor's key may have closed the window.
        if (windows != nullptr && !windows->Contains(&window)) {
            return true;
        }
    }
    if (window.OnKeyDown(key)) {
        return true;
    }
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if ((window.GetFlags() & CHMIWindow::kFlagExitCloses) != 0 && keys != nullptr && keys->IsExitKey(key)) {
        (void)window.RequestClose();
        return true;
    }
    return false;
}
