/*
 * Keeps one shared blink phase. Each server starts its 400 ms countdown when it is built, and each
 * expiry flips the phase and calls every listener's OnBlink. A listener built without a server
 * joins the current one, if there is one.
 */
#include "app/panel/CLEDBlinkServer.h"

CLEDBlinkListener::CLEDBlinkListener()
{
    if (CLEDBlinkServer* server = CLEDBlinkServer::Get()) server->AddListener(*this);
}

CLEDBlinkListener::CLEDBlinkListener(CLEDBlinkServer& server) { server.AddListener(*this); }

CLEDBlinkServer::CLEDBlinkServer() : LHMIPeriodical(true), CurrentInstance(this) { Start(); }

CLEDBlinkServer::CLEDBlinkServer(LHMIPeriodicalService& service) : LHMIPeriodical(service, true), CurrentInstance(this)
{
    Start();
}

CLEDBlinkServer::~CLEDBlinkServer() = default;

void CLEDBlinkServer::Start()
{
    (void)SetPeriod(kPeriodMs);
    StartCountdown();
}

void CLEDBlinkServer::OnPeriodic(int32_t)
{
    // XOR with 1 keeps the phase alternating between 0 and 1.
    m_phase ^= 1;
    for (CLEDBlinkListener* l = m_listeners.First(); l != nullptr; l = m_listeners.Next()) {
        l->OnBlink();
    }
}
