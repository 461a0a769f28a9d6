/*
 * A handler with a root joins that root's key-handler list; a null root joins none. The default
 * handlers answer false for every code.
 */
#include "framework/LKeyHandler.h"

#include "framework/LPaneRoot.h"

LKeyHandler::LKeyHandler(LPaneRoot* root) : m_keyRoot(root)
{
    if (m_keyRoot != nullptr) {
        m_keyRoot->KeyHandlers().Join(this);
    }
}

LKeyHandler::~LKeyHandler() = default;

bool LKeyHandler::OnKeyDown(int32_t&) { return false; }
bool LKeyHandler::OnKeyUp(int32_t&) { return false; }
