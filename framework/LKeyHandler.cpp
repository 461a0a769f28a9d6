#include "framework/LKeyHandler.h"

#include "framework/LPaneRoot.h"

LKeyHandler::LKeyHandler(LPaneRoot* root) : mKeyRoot(root)
{
    if (mKeyRoot != nullptr) {
        mKeyRoot->KeyHandlers().Join(this);
    }
}

LKeyHandler::~LKeyHandler() = default;

bool LKeyHandler::OnKeyDown(int32_t&) { return false; }
bool LKeyHandler::OnKeyUp(int32_t&) { return false; }
