/*
 * Links window-state listeners to their server through an intrusive list. A listener joins its
 * server's list on construction and leaves it on destruction. A destroyed server clears each
 * listener's back pointer, so the later leave is skipped. Listeners hear of changes when a
 * CLCDUniWindowWithState opens or a notifier is destroyed.
 */
#include "console/hmi/CUIWindowState.h"

#include "console/hmi/CHMILayoutBuilder.h"

CUIWindowStateServer::~CUIWindowStateServer()
{
    // With m_server cleared, a listener that outlives the server does not touch the freed list.
    m_listeners.ForEach([](CUIWindowStateListener& listener) { listener.m_server = nullptr; });
}

void CUIWindowStateServer::Notify()
{
    m_listeners.ForEach([](CUIWindowStateListener& listener) { listener.OnWindowStateChanged(); });
}

CUIWindowStateListener::CUIWindowStateListener(CUIWindowStateServer* server) noexcept : m_server(server)
{
    if (server != nullptr) {
        server->GetListeners().Append(this);
    }
}

CUIWindowStateListener::~CUIWindowStateListener()
{
    if (m_server != nullptr) {
        (void)m_server->GetListeners().Remove(this);
    }
}

CUIWindowStateNotifier::~CUIWindowStateNotifier()
{
    if (m_server != nullptr) {
        // A notifier without a server tells no one.
        m_server->Notify();
    }
}

// The pane part reads its fields first and the server reference second, the order in which
// WriteRecord writes them.
CUIWindowStateHolder::CUIWindowStateHolder(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CUIWindowStateNotifier(HMIReadRef<CUIWindowStateServer>(stream))
{
}

void CUIWindowStateHolder::WriteRecord(CHMILayoutBuilder& builder, CUIWindowStateServer* server)
{
    // The pane fields are written as 0 and 0, ahead of the server reference.
    CHMIPane::WriteRecord(builder, 0, 0);
    builder.Ref(server);
}

bool CLCDUniWindowWithState::Open(CHMIWindow* opener, std::uint8_t flag)
{
    // A failed open notifies nobody.
    if (!CHMIUniWindow::Open(opener, flag)) {
        return false;
    }
    m_server.Notify();
    return true;
}
