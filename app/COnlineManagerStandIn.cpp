#include "app/COnlineManagerStandIn.h"

#include "framework/LMessageBox.h"

namespace {
COnlineManager* gManager = nullptr;
} // namespace

COnlineListener::COnlineListener()
{
    if (COnlineManager* manager = COnlineManager::Get()) manager->AddListener(*this);
}

COnlineManager::COnlineManager() : LHMIPeriodical(false)
{
    if (!gManager) gManager = this;
}

COnlineManager::COnlineManager(LHMIPeriodicalService& service) : LHMIPeriodical(service, false)
{
    if (!gManager) gManager = this;
}

COnlineManager::~COnlineManager()
{
    if (gManager == this) gManager = nullptr;
}

COnlineManager* COnlineManager::Get() noexcept { return gManager; }

void COnlineManager::Start()
{
    Attach();
    (void)SetPeriod(kPeriodMs);
    StartCountdown();
    mStarted = true;
}

void COnlineManager::Stop()
{
    ClearCandidates();
    StopCountdown();
    mStarted = false;
}

void COnlineManager::OnPeriodic(int32_t)
{
    switch (mState) {
    case kStateClosing:
        SetState(kStateOffline);
        break;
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
    if (state == mState) return;
    mState = state;
    for (COnlineListener* listener = mListeners.First(); listener; listener = mListeners.Next()) {
        listener->OnOnlineStateChanged();
    }
}

void COnlineManager::ShowMessage(const char* text)
{
    std::string shown(text ? text : "");
    while (!shown.empty() && shown.back() == '\t') shown.pop_back();
    (void)ShowMessageBox(shown.c_str(), 0, nullptr);
}
