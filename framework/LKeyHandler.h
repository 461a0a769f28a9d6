#pragma once

#include "framework/LObjLinker.h"

#include <cstdint>

class LPaneRoot;

// Something of a window's pane tree that takes framework key codes. A handler
// built with a root joins that root's key-handler list; it leaves it when it
// dies.
class LKeyHandler : public LObjLinker<LKeyHandler> {
public:
    explicit LKeyHandler(LPaneRoot* root);
    virtual ~LKeyHandler();
    LKeyHandler(const LKeyHandler&) = delete;
    LKeyHandler& operator=(const LKeyHandler&) = delete;

    // True when the code was handled.
    virtual bool OnKeyDown(int32_t& code);
    virtual bool OnKeyUp(int32_t& code);

    [[nodiscard]] LPaneRoot* GetKeyRoot() const noexcept { return m_keyRoot; }

private:
    LPaneRoot* m_keyRoot;
};
