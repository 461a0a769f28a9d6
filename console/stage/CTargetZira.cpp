/*
 * Holds the single merge-unit target port and passes each accepted SetTarget on to the listeners.
 * A listener links itself into its server's list when it is built and unlinks when it is
 * destroyed, so a listener must not outlive its server.
 */
#include "console/stage/CTargetZira.h"

CTargetZiraListener::CTargetZiraListener(CTargetZiraServer* server) noexcept : m_server(server)
{
    if (m_server != nullptr) {
        m_server->GetListeners().Append(this);
    }
}

CTargetZiraListener::~CTargetZiraListener()
{
    if (m_server != nullptr) {
        (void)m_server->GetListeners().Remove(this);
    }
}

std::int32_t CTargetZiraListener::GetTargetPort() const noexcept
{
    return m_server != nullptr ? m_server->GetPort() : 0;
}

bool CTargetZiraServer::SetTarget(std::int32_t port)
{
    if (port != 0 && port != 1) {
        return false;
    }
    if (port != GetPort()) {
        StorePort(static_cast<std::int8_t>(port));
    }
    m_listeners.ForEach([](CTargetZiraListener& listener) { listener.OnTargetChanged(); });
    return true;
}

CTargetZiraServer& GetTargetZiraServer() noexcept
{
    // This local static is built on the first call, so a listener constructed early still finds
    // the server.
    static CTargetZiraServer server;
    return server;
}
