#include "app/CMidiClient.h"

#include "app/CMainFrame.h"

void CMidiClient::OnNotification(int32_t messageId)
{
    LMidiClient::OnNotification(messageId);
    if (messageId != platform::kMidiMsgSetupChanged) return;
    // Constant for the whole run, so a posted message may refer to it.
    static const SDeviceInterfaceRecord kMidiRecord = MidiDeviceRecord();
    if (CMainFrame* frame = CMainFrame::Get()) {
        (void)frame->Post(kWmDeviceChange, CMainFrame::kDeviceArrival, reinterpret_cast<intptr_t>(&kMidiRecord));
    }
}
