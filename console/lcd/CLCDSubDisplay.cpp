/*
 * Builds the sub display's manager, its layers and the two alert drawers, and publishes the
 * display and its manager as the running ones. The manager receives the layers' addresses before
 * those members are constructed, and it only stores them. Every layer receives the manager's
 * address.
 */
#include "console/lcd/CLCDSubDisplay.h"

namespace {

CLCDSubDisplay* g_subDisplay = nullptr;

} // namespace

CLCDSubDisplay* GetLCDSubDisplay() noexcept { return g_subDisplay; }

CLCDSubDisplay::CLCDSubDisplay(const CHMITextFont& textFont, CPeriodicalService* service)
    : font(textFont), manager({&prm, &ubChEd, &mute, &osc, &rec, &recExt, &btMode}, blank, service),
      prm(&manager, service), ubChEd(&manager), mute(textFont, &manager), osc(textFont, &manager),
      rec(textFont, &manager, service), recExt(textFont, &manager, service), btMode(&manager, service), blank(&manager)
{
    g_subDisplay = this;
    SetLCDSubDispManager(&manager);
}

CLCDSubDisplay::~CLCDSubDisplay()
{
    if (g_subDisplay == this) g_subDisplay = nullptr;
    // The global manager is cleared only while it is still this display's own manager.
    if (GetLCDSubDispManager() == &manager) SetLCDSubDispManager(nullptr);
}

void CLCDSubDisplay::Start()
{
    osc.BindOscillator();
    rec.BindTransport();
    recExt.BindTransport();
    manager.RefreshMirror();
}

void ShowOperationDenied(bool talkbackMic)
{
    if (g_subDisplay == nullptr) return;
    if (talkbackMic) {
        // The value is 0 because the locked drawers draw no value.
        g_subDisplay->tbAlert.Show(0);
    } else {
        g_subDisplay->locked.Show(0);
    }
}
