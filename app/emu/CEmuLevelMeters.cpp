/*
 * Passes meter resets, meter data and request control from the bridge straight to the level-meter
 * manager.
 */
#include "app/emu/CEmuLevelMeters.h"

#include "console/meter/CLevelMeterManager.h"

void CEmuLevelMeters::ResetMeters(std::int32_t mask) { m_manager.ResetKinds(mask); }

bool CEmuLevelMeters::DeliverMeterWord(std::int32_t word)
{
    // A word whose slot fails IsSlot is refused with false and never reaches the manager.
    if (!IsSlot(SlotOfWord(word))) return false;
    m_manager.ApplyPolyPressure(word);
    return true;
}

// Records always go to the manager's fixed data address, and its result is dropped, so the caller
// sees no failure.
void CEmuLevelMeters::DeliverMeterRecords(const std::uint8_t* data, std::int32_t length)
{
    (void)m_manager.ApplyMeterData(CLevelMeterManager::kDataAddress, data, length);
}

void CEmuLevelMeters::MarkRequestDue() { m_manager.MarkRequestDirty(); }

bool CEmuLevelMeters::SendStopRequest(bool wait) { return m_manager.SendStopRequest(wait); }

void CEmuLevelMeters::SetLevelMeterOn(bool on) { m_manager.SetLevelMeterOn(on); }
