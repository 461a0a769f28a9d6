/*
 * Registers the handler in its window's value-dial list when built and unregisters it when
 * destroyed.
 */
#include "console/hmi/CHMIValueDialHandler.h"

#include "console/hmi/CHMIWindow.h"

CHMIValueDialHandler::CHMIValueDialHandler(CHMIWindow* window) noexcept : m_window(window)
{
    if (window != nullptr) {
        window->GetValueDialHandlers().Append(this);
    }
}

CHMIValueDialHandler::~CHMIValueDialHandler()
{
    // Skipped after Detach, once the window's list is being destroyed.
    if (m_window != nullptr) {
        (void)m_window->GetValueDialHandlers().Remove(this);
    }
}
