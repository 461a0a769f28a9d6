/*
 * Adapts the console's level-meter manager to the bridge's meter services. It holds only a
 * reference, so the manager must outlive this object.
 */
#pragma once

// The bridge's meter services over the console's level-meter manager.

#include "app/bridge/EmuConsoleServices.h"

class CLevelMeterManager;

class CEmuLevelMeters : public CEmuMeterServices {
public:
    explicit CEmuLevelMeters(CLevelMeterManager& manager) noexcept : m_manager(manager) {}

    void ResetMeters(std::int32_t mask) override;
    bool DeliverMeterWord(std::int32_t word) override;
    void DeliverMeterRecords(const std::uint8_t* data, std::int32_t length) override;
    void MarkRequestDue() override;
    bool SendStopRequest(bool wait) override;
    void SetLevelMeterOn(bool on) override;

private:
    CLevelMeterManager& m_manager;
};
