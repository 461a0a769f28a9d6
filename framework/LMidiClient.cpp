#include "framework/LMidiClient.h"

#include <atomic>

namespace {
std::atomic<LMidiClient*> gCurrentClient{nullptr};
} // namespace

LMidiNotifyListener::~LMidiNotifyListener()
{
    if (mClient != nullptr) {
        mClient->RemoveNotifyListener(*this);
    }
}

LMidiClient::LMidiClient(platform::MidiBackEnd& backEnd, const char* name)
    : mBackEnd(backEnd), mName(name != nullptr ? name : "Client")
{
    AddNotifyListener(*this);
    if (mBackEnd.CreateClient(mName.View(), this, mClientRef) != platform::MidiStatus::kOk) {
        mClientRef = 0;
    }
    gCurrentClient.store(this);
}

LMidiClient::~LMidiClient()
{
    LMidiClient* self = this;
    (void)gCurrentClient.compare_exchange_strong(self, nullptr);
    if (mClientRef != 0) {
        mBackEnd.DisposeClient(mClientRef);
    }
    std::lock_guard lock(mListMutex);
    for (LMidiNotifyListener* l = mNotifyListeners.First(); l != nullptr; l = mNotifyListeners.Next()) {
        l->mClient = nullptr;
    }
    mNotifyListeners.UnlinkAll();
}

LMidiClient* LMidiClient::GetCurrent() noexcept { return gCurrentClient.load(); }

void LMidiClient::AddNotifyListener(LMidiNotifyListener& listener)
{
    std::lock_guard lock(mListMutex);
    if (listener.mClient != nullptr && listener.mClient != this) {
        listener.mClient->RemoveNotifyListener(listener);
    }
    mNotifyListeners.Join(&listener);
    listener.mClient = this;
}

void LMidiClient::RemoveNotifyListener(LMidiNotifyListener& listener)
{
    std::lock_guard lock(mListMutex);
    if (listener.mClient == this) {
        (void)mNotifyListeners.Leave(&listener);
        listener.mClient = nullptr;
    }
}

void LMidiClient::OnMidiNotification(int32_t messageId) { OnNotification(messageId); }

void LMidiClient::OnNotification(int32_t messageId)
{
    if (messageId != platform::kMidiMsgSetupChanged) {
        return;
    }
    std::lock_guard lock(mListMutex);
    for (LMidiNotifyListener* l = mNotifyListeners.First(); l != nullptr; l = mNotifyListeners.Next()) {
        l->OnSetupChanged();
    }
}
