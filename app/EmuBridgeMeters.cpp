#include "app/EmuBridgeState.h"

// Level meters: words from the MIDI input thread into the meter store.

void EmuMeterData(std::int32_t word)
{
    CEmuMeterServices* meters = emu_bridge::InputMeters();
    if (!EmuIsLevelMeterOn() || meters == nullptr) return;
    // A malformed word can name a slot below 0 as well as above 422.
    if (!CEmuMeterServices::IsSlot(CEmuMeterServices::SlotOfWord(word))) return;
    (void)meters->DeliverMeterWord(word);
}

void EmuResetMeters()
{
    if (emu_bridge::Console().meters) emu_bridge::Console().meters->ResetMeters(CEmuMeterServices::kResetAll);
}
