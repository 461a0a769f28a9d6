#pragma once

// The host keyboard's modifiers as the console's key manager asks for them:
// the Shift and Control modifiers of the current host event.

#include "console/surface/CUIKeyRoutes.h"

class CEmuHostModifiers final : public CUIHostModifiers {
public:
    [[nodiscard]] bool IsShiftDown() const override;
    [[nodiscard]] bool IsControlDown() const override;
};
