/*
 * Keeps the online manager's state, listeners and candidates without any console link. The first
 * manager built becomes global. Start joins the periodic service, and each tick turns Closing or
 * Connect into Offline, clearing candidates on Connect. SetState stores a new state and tells
 * every listener.
 */
#include "app/COnlineManagerStandIn.h"

#include "framework/LMessageBox.h"

namespace {
COnlineManager* g_manager = nullptr;
} // namespace

COnlineListener::COnlineListener()
{
    if (COnlineManager* manager = COnlineManager::Get()) manager->AddListener(*this);
}

COnlineManager::COnlineManager() : LHMIPeriodical(false)
{
    // Later managers leave the global one in place.
    if (!g_manager) g_manager = this;
}

COnlineManager::COnlineManager(LHMIPeriodicalService& service) : LHMIPeriodical(service, false)
{
    if (!g_manager) g_manager = this;
}

COnlineManager::~COnlineManager()
{
    // Only the global manager clears the pointer.
    if (g_manager == this) g_manager = nullptr;
}

COnlineManager* COnlineManager::Get() noexcept { return g_manager; }

void COnlineManager::Start()
{
    Attach();
    (void)SetPeriod(kPeriodMs);
    StartCountdown();
    m_started = true;
}

void COnlineManager::Stop()
{
    ClearCandidates();
    StopCountdown();
    m_started = false;
}

void COnlineManager::OnPeriodic(int32_t)
{
    switch (m_state) {
    case kStateClosing:
        SetState(kStateOffline);
        break;
    // Connect cannot succeed here, so it falls back to offline after one tick.
    case kStateConnect:
        // No link to connect through.
        ClearCandidates();
        SetState(kStateOffline);
        break;
    default:
        break;
    }
}

void COnlineManager::GoOffline(bool runNow)
{
    SetState(kStateClosing);
    if (runNow) OnPeriodic(0);
}

void COnlineManager::SetState(int32_t state)
{
    if (state == m_state) return;
    m_state = state;
    // Listeners are told only when the state really changed.
    for (COnlineListener* listener = m_listeners.First(); listener; listener = m_listeners.Next()) {
        listener->OnOnlineStateChanged();
    }
}

// Only trailing tabs go; inner tabs stay.
void COnlineManager::ShowMessage(const char* text)
{
    std::string shown(text ? text : "");
    while (!shown.empty() && shown.back() == '\t') shown.pop_back();
    (void)ShowMessageBox(shown.c_str(), 0, nullptr);
}
