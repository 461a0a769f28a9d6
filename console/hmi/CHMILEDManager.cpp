#include "console/hmi/CHMILEDManager.h"

namespace {

constinit CHMILEDManager* g_currentLEDManager = nullptr;

std::size_t BitSetBytes(int leds)
{
    return static_cast<std::size_t>((leds + 7) / 8);
}

} // namespace

CHMILEDManager* GetCurrentLEDManager() noexcept
{
    return g_currentLEDManager;
}

void SetCurrentLEDManager(CHMILEDManager* manager) noexcept
{
    g_currentLEDManager = manager;
}

CHMILEDManager::CHMILEDManager(int leds)
    : m_leds(leds > 0 ? leds : 0), m_lit(BitSetBytes(m_leds), 0), m_blink(BitSetBytes(m_leds), 0),
      m_uses(static_cast<std::size_t>(m_leds), 0), m_states(static_cast<std::size_t>(m_leds), 0)
{
}

CHMILEDManager::~CHMILEDManager()
{
    if (g_currentLEDManager == this) {
        g_currentLEDManager = nullptr;
    }
}

CHMILEDBlinker::CHMILEDBlinker() : CHMIPeriodical(true)
{
    SetInterval(kIntervalMs);
    // Armed at once when the service runs; else it waits for the service's start.
    if (GetService() != nullptr && GetService()->IsRunning()) {
        Restart();
    }
}

void CHMILEDBlinker::OnPeriodic(std::int32_t /*ticks*/)
{
    m_phase ^= 1;
}
