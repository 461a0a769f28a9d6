#include "app/bridge/EmuBridgeState.h"

// Level meters: data from the MIDI input thread into the metering.

void EmuMeterData(std::int32_t word)
{
    CEmuMeterServices* meters = emu_bridge::InputMeters();
    if (!EmuIsLevelMeterOn() || meters == nullptr) return;
    // A malformed word can name a slot below 0 as well as above 422.
    if (!CEmuMeterServices::IsSlot(CEmuMeterServices::SlotOfWord(word))) return;
    (void)meters->DeliverMeterWord(word);
}

void EmuMeterRecords(const std::uint8_t* data, std::int32_t length)
{
    if (CEmuMeterServices* meters = emu_bridge::InputMeters()) meters->DeliverMeterRecords(data, length);
}

void EmuResetMeters()
{
    if (emu_bridge::Console().meters) emu_bridge::Console().meters->ResetMeters(CEmuMeterServices::kResetAll);
}

bool EmuSendMeterStop(bool wait)
{
    CEmuMeterServices* meters = emu_bridge::Console().meters;
    return meters != nullptr && meters->SendStopRequest(wait);
}
