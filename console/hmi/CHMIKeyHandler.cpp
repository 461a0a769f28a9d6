/*
 * Joins the window's key-handler list on construction and leaves it on destruction, unless Detach
 * has cleared the window pointer first.
 */
#include "console/hmi/CHMIKeyHandler.h"

#include "console/hmi/CHMILEDManager.h"
#include "console/hmi/CHMIWindow.h"

CHMIKeyHandler::CHMIKeyHandler(CHMIWindow* window) noexcept : m_window(window)
{
    if (window != nullptr) {
        window->GetKeyHandlers().Append(this);
    }
}

CHMIKeyHandler::~CHMIKeyHandler()
{
    if (m_window != nullptr) {
        (void)m_window->GetKeyHandlers().Remove(this);
    }
}

void CHMIKeyHandler::SetLit(bool lit)
{
    // An unchanged flag skips the LED refresh request.
    if (lit == m_lit) {
        return;
    }
    m_lit = lit;
    if (CHMILEDManager* leds = GetCurrentLEDManager(); leds != nullptr) {
        leds->MarkRefresh();
    }
}
