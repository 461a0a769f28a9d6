/*
 * Keeps each listener in one file-level list while it exists: the constructor appends it and the
 * destructor removes it. The base handlers only ask the pane, when there is one, to redraw.
 */
#include "console/lcd/CUIZIRAStatusListener.h"

#include "console/hmi/CHMIPane.h"

namespace {

// constinit makes the list constant-initialised, so listeners built during static initialisation
// find it ready.
constinit CObjAnchor<CUIZIRAStatusListener> g_listeners;

} // namespace

CObjAnchor<CUIZIRAStatusListener>& GetZiraStatusListeners() noexcept
{
    return g_listeners;
}

CUIZIRAStatusListener::CUIZIRAStatusListener(CHMIPane* pane) noexcept : m_pane(pane)
{
    g_listeners.Append(this);
}

CUIZIRAStatusListener::~CUIZIRAStatusListener()
{
    (void)g_listeners.Remove(this);
}

void CUIZIRAStatusListener::OnZiraRefresh()
{
    if (m_pane != nullptr) {
        m_pane->RequestRedraw();
    }
}

void CUIZIRAStatusListener::OnZiraPortChanged(std::int32_t /*port*/)
{
    if (m_pane != nullptr) {
        m_pane->RequestRedraw();
    }
}
