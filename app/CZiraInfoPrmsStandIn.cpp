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
    for (CZiraInfoListener* listener = mListeners.First(); listener; listener = mListeners.Next()) {
        listener->OnZiraInfoChanged(mPort);
    }
}
