/*
 * Connects a MIDI client to the back end and fans setup changes out to its listeners. The newest
 * client is published through an atomic pointer. The back end calls OnMidiNotification, which
 * passes setup-changed messages to every listed listener under a recursive mutex. Client and
 * listeners point at each other, so whichever dies first unlinks the other.
 */
#include "framework/LMidiClient.h"

#include <atomic>

namespace {
std::atomic<LMidiClient*> g_currentClient{nullptr};
} // namespace

LMidiNotifyListener::~LMidiNotifyListener()
{
    // Unlinking here stops the client from calling a destroyed listener.
    if (m_client != nullptr) {
        m_client->RemoveNotifyListener(*this);
    }
}

LMidiClient::LMidiClient(platform::MidiBackEnd& backEnd, const char* name)
    : m_backEnd(backEnd), m_name(name != nullptr ? name : "Client")
{
    // The client is listed as its own listener.
    AddNotifyListener(*this);
    // A client whose creation failed keeps ref 0, so the destructor skips DisposeClient. It still
    // becomes the current client.
    if (m_backEnd.CreateClient(m_name.View(), this, m_clientRef) != platform::MidiStatus::kOk) {
        m_clientRef = 0;
    }
    g_currentClient.store(this);
}

LMidiClient::~LMidiClient()
{
    // Clears the current pointer only if it still names this client, so a newer client stays
    // current.
    LMidiClient* self = this;
    (void)g_currentClient.compare_exchange_strong(self, nullptr);
    if (m_clientRef != 0) {
        m_backEnd.DisposeClient(m_clientRef);
    }
    std::lock_guard lock(m_listMutex);
    // Nulling every listener's link, including the client's own, keeps later listener destructors
    // from calling back into this dead client.
    for (LMidiNotifyListener* l = m_notifyListeners.First(); l != nullptr; l = m_notifyListeners.Next()) {
        l->m_client = nullptr;
    }
    m_notifyListeners.UnlinkAll();
}

LMidiClient* LMidiClient::GetCurrent() noexcept { return g_currentClient.load(); }

void LMidiClient::AddNotifyListener(LMidiNotifyListener& listener)
{
    std::lock_guard lock(m_listMutex);
    // A listener belongs to one client at a time, so it is taken out of the other client's list
    // first.
    if (listener.m_client != nullptr && listener.m_client != this) {
        listener.m_client->RemoveNotifyListener(listener);
    }
    m_notifyListeners.Join(&listener);
    listener.m_client = this;
}

void LMidiClient::RemoveNotifyListener(LMidiNotifyListener& listener)
{
    std::lock_guard lock(m_listMutex);
    // A listener listed with another client, or with none, is left alone.
    if (listener.m_client == this) {
        (void)m_notifyListeners.Leave(&listener);
        listener.m_client = nullptr;
    }
}

void LMidiClient::OnMidiNotification(int32_t messageId) { OnNotification(messageId); }

void LMidiClient::OnNotification(int32_t messageId)
{
    // Messages other than setup-changed are ignored.
    if (messageId != platform::kMidiMsgSetupChanged) {
        return;
    }
    std::lock_guard lock(m_listMutex);
    for (LMidiNotifyListener* l = m_notifyListeners.First(); l != nullptr; l = m_notifyListeners.Next()) {
        l->OnSetupChanged();
    }
}
