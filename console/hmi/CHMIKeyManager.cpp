#include "console/hmi/CHMIKeyManager.h"

namespace {

constinit CHMIKeyManager* g_currentKeyManager = nullptr;

} // namespace

CHMIKeyManager* GetCurrentKeyManager() noexcept
{
    return g_currentKeyManager;
}

void SetCurrentKeyManager(CHMIKeyManager* manager) noexcept
{
    g_currentKeyManager = manager;
}

CHMIKeyManager::CHMIKeyManager() : CHMIPeriodical(true)
{
    Halt();
}

CHMIKeyManager::~CHMIKeyManager()
{
    if (g_currentKeyManager == this) {
        g_currentKeyManager = nullptr;
    }
}

bool CHMIKeyManager::KeyDown(std::int32_t /*key*/)
{
    return false;
}

bool CHMIKeyManager::KeyUp(std::int32_t /*key*/)
{
    return false;
}
