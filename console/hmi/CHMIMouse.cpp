#include "console/hmi/CHMIMouse.h"

namespace {

constinit CHMIMouse* g_currentMouse = nullptr;

} // namespace

CHMIMouse* GetCurrentMouse() noexcept
{
    return g_currentMouse;
}

void SetCurrentMouse(CHMIMouse* mouse) noexcept
{
    g_currentMouse = mouse;
}

CHMIMouse::~CHMIMouse()
{
    if (g_currentMouse == this) {
        g_currentMouse = nullptr;
    }
}

CHMIMouseBtnRepeat::CHMIMouseBtnRepeat() : CHMIPeriodical(true)
{
    Halt();
}
