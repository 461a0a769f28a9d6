#include "app/CMidiClient.h"

#include "app/CMainFrame.h"
#include "framework/LThreadMsgHandler.h"

void CMidiClient::SetPostTarget(LThreadMsgHandler* target)
{
    const std::lock_guard lock(m_targetLock);
    m_target = target;
}

void CMidiClient::OnNotification(int32_t messageId)
{
    LMidiClient::OnNotification(messageId);
    if (messageId != platform::kMidiMsgSetupChanged) return;
    // Constant for the whole run, so a posted message may refer to it.
    static const SDeviceInterfaceRecord kMidiRecord = MidiDeviceRecord();
    // Posting only queues the message, so holding the lock meanwhile costs the
    // main thread nothing but the wait of one enqueue when it changes the target.
    const std::lock_guard lock(m_targetLock);
    if (m_target != nullptr) {
        (void)m_target->Post(kWmDeviceChange, CMainFrame::kDeviceArrival, reinterpret_cast<intptr_t>(&kMidiRecord));
    }
}
