#include "app/panel/CLEDBlinkServer.h"

namespace {

CLEDBlinkServer* g_server = nullptr;

} // namespace

CLEDBlinkListener::CLEDBlinkListener()
{
    if (CLEDBlinkServer* server = CLEDBlinkServer::Get()) server->AddListener(*this);
}

CLEDBlinkListener::CLEDBlinkListener(CLEDBlinkServer& server) { server.AddListener(*this); }

CLEDBlinkServer::CLEDBlinkServer() : LHMIPeriodical(true) { Start(); }

CLEDBlinkServer::CLEDBlinkServer(LHMIPeriodicalService& service) : LHMIPeriodical(service, true) { Start(); }

CLEDBlinkServer::~CLEDBlinkServer()
{
    if (g_server == this) g_server = nullptr;
}

void CLEDBlinkServer::Start()
{
    (void)SetPeriod(kPeriodMs);
    StartCountdown();
    if (g_server == nullptr) g_server = this;
}

void CLEDBlinkServer::OnPeriodic(int32_t)
{
    m_phase ^= 1;
    for (CLEDBlinkListener* l = m_listeners.First(); l != nullptr; l = m_listeners.Next()) {
        l->OnBlink();
    }
}

CLEDBlinkServer* CLEDBlinkServer::Get() noexcept { return g_server; }
