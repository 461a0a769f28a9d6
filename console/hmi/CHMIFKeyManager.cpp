#include "console/hmi/CHMIFKeyManager.h"

#include "console/hmi/CHMIFKeyHandler.h"
#include "console/hmi/CHMIStream.h"

namespace {

constinit CHMIFKeyManager* g_currentFKeyManager = nullptr;

} // namespace

CHMIFKeyManager* GetCurrentFKeyManager() noexcept
{
    return g_currentFKeyManager;
}

void SetCurrentFKeyManager(CHMIFKeyManager* manager) noexcept
{
    g_currentFKeyManager = manager;
}

CHMIFKeyManager::CHMIFKeyManager(int keys)
    : CHMIPeriodical(false), m_keys(keys > 0 ? keys : 0), m_current(m_keys), m_collected(m_keys),
      m_keyListeners(static_cast<std::size_t>(m_keys))
{
    SetInterval(kRebuildIntervalMs);
    Halt();
}

CHMIFKeyManager::~CHMIFKeyManager()
{
    if (g_currentFKeyManager == this) {
        g_currentFKeyManager = nullptr;
    }
}

void CHMIFKeyManager::ResetCollection()
{
    m_collected.Clear();
}

void CHMIFKeyManager::RequestRebuild()
{
    m_rebuildPending = true;
    if (GetService() != nullptr && !GetService()->GetListeners().Contains(this)) {
        Attach();
    }
    SetPeriodAndArm(kRebuildIntervalMs);
}

void CHMIFKeyManager::OnPeriodic(std::int32_t /*ticks*/)
{
    Halt();
    m_rebuildPending = false;
    ++m_rebuilds;
}

CHMIFKeyCmdr::CHMIFKeyCmdr() noexcept
{
    HMIBuildContext().fkeyCommander = this;
}

CHMIFKeyCmdr::~CHMIFKeyCmdr()
{
    if (HMIBuildContext().fkeyCommander == this) {
        HMIBuildContext().fkeyCommander = nullptr;
    }
}

CHMIWindow* CHMIFKeyCmdr::GetWindow() const
{
    return m_handler != nullptr ? m_handler->GetWindow() : nullptr;
}
