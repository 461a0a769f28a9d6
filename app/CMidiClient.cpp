#include "app/CMidiClient.h"

#include "app/CMainFrame.h"
#include "framework/LThreadMsgHandler.h"

void CMidiClient::OnNotification(int32_t messageId)
{
    LMidiClient::OnNotification(messageId);
    if (messageId != platform::kMidiMsgSetupChanged) return;
    // Constant for the whole run, so a posted message may refer to it.
    static const SDeviceInterfaceRecord kMidiRecord = MidiDeviceRecord();
    (void)m_target.With([](LThreadMsgHandler& frame) {
        return frame.Post(kWmDeviceChange, CMainFrame::kDeviceArrival, reinterpret_cast<intptr_t>(&kMidiRecord));
    });
}
