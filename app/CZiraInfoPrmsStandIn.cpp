#include "app/CZiraInfoPrmsStandIn.h"

CZiraInfoPrms& CZiraInfoPrms::Of(int32_t port)
{
    // Two objects for the whole run, built on first use.
    static CZiraInfoPrms portA(kPortA);
    static CZiraInfoPrms portB(kPortB);
    return port == kPortA ? portA : portB;
}

void CZiraInfoPrms::NotifyListeners()
{
    for (CZiraInfoListener* listener = m_listeners.First(); listener; listener = m_listeners.Next()) {
        listener->OnZiraInfoChanged(m_port);
    }
}
