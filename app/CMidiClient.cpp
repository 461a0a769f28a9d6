#include "app/CMidiClient.h"

#include "app/CMainFrame.h"
#include "framework/LThreadMsgHandler.h"

#include <array>
#include <cstring>

namespace {

// 65E8773D-8F56-11D0-A3B9-00A0C9223196 in its stored byte order.
constexpr std::array<uint8_t, 16> kMidiDeviceClassId{
    0x3D, 0x77, 0xE8, 0x65, 0x56, 0x8F, 0xD0, 0x11, 0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96,
};

} // namespace

const uint8_t* MidiDeviceClassId() { return kMidiDeviceClassId.data(); }

SDeviceInterfaceRecord MidiDeviceRecord()
{
    SDeviceInterfaceRecord record;
    std::memcpy(record.classId, kMidiDeviceClassId.data(), sizeof(record.classId));
    return record;
}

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
