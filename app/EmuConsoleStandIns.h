#pragma once

// Minimal implementations of the console subsystems that the bridge calls
// and that do not exist yet. Each does the least that keeps the desktop side
// working offline and answers honestly ("nothing there", "not available");
// the start-up replaces each by the real subsystem when it is built.

#include "app/CEmuMeterStore.h"
#include "app/EmuConsoleServices.h"

// No strip handler: no strip has a channel, there is no panel encoder,
// packets and LED refreshes have no receiver.
class CEmuSurfaceStandIn : public CEmuSurfaceServices {
public:
    void PanelCreated() override {}
    void PostFaderTouch(std::int32_t) override {}
    void PostFaderMove(std::int32_t, std::int32_t) override {}
    [[nodiscard]] bool HasPanelEncoder() const override { return false; }
    void PostEncoderTurn(std::int32_t, std::int32_t) override {}
    [[nodiscard]] std::optional<SEmuStripTarget> GetAssignedStrip(std::int32_t) const override { return std::nullopt; }
    void RefreshPanelSelLeds(std::int32_t) override {}
    void RefreshPanelSoloLeds(std::int32_t) override {}
    void RefreshPanelMuteLeds(std::int32_t) override {}
    void ApplyUserPreferences() override {}
};

// Offline only: keeps the two synchronisation settings, sends nothing, maps
// no address, makes no parser. Values decode by the plain signed widths.
class CEmuLinkStandIn : public CEmuLinkServices {
public:
    [[nodiscard]] std::int32_t GetSyncTransferDirection() const override { return m_direction; }
    void SetSyncTransferDirection(std::int32_t direction) override { m_direction = direction; }
    [[nodiscard]] bool GetSyncUserLibraries() const override { return m_userLibraries; }
    void SetSyncUserLibraries(bool on) override { m_userLibraries = on; }
    void SendConsoleParam(std::int32_t, std::int32_t) override {}
    void SendLibEntryAck(std::int32_t, std::int32_t, std::int32_t) override {}
    [[nodiscard]] SEmuPrmMap ConsoleSysExAddressToParam(std::int32_t) const override { return {}; }
    [[nodiscard]] SEmuPrmMap UnitSysExAddressToParam(std::int32_t, std::int32_t) const override { return {}; }
    // Types 0, 2 and 4 sign-extend 7, 14 and 28 bits; 9 turns 127 into -1; others stay.
    [[nodiscard]] std::int32_t DecodeConsoleValue(std::int32_t value, std::int32_t type) const override;
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewUnitLibReplyParser(std::int32_t, std::int32_t) override
    {
        return nullptr;
    }
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewUnitLibMsgParser(std::int32_t, std::int32_t) override
    {
        return nullptr;
    }
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewZiraUnitListParser() override { return nullptr; }
    [[nodiscard]] bool IsValidLibKind(std::int32_t) const override { return false; }
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewLibEditParser(std::int32_t) override { return nullptr; }
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewLibMsgParser() override { return nullptr; }

private:
    std::int32_t m_direction = 0;
    bool m_userLibraries = true;
};

// No project writer or reader yet: both report failure.
class CEmuProjectStandIn : public CEmuProjectServices {
public:
    static constexpr std::int32_t kNotAvailable = -1;
    [[nodiscard]] std::int32_t WriteProject(CDataStreamRW&) override { return kNotAvailable; }
    [[nodiscard]] std::int32_t ReadProject(CDataStreamRW&) override { return kNotAvailable; }
};

class CEmuUnitStandIn : public CEmuUnitServices {
public:
    void ResetZiraSplitDevices() override {}
    void RefreshZiraInfo(std::int32_t) override {}
    void StartVirtualSplitUnitManager() override {}
    void ResetZKT70Unit(std::int32_t) override {}
    void SetSelectedUnitPrm(std::int32_t, std::int32_t, std::int32_t) override {}
    void SetZKT09Prm(std::int32_t, std::int32_t) override {}
};

// Every stand-in in one object, built by the start-up.
struct SEmuStandIns {
    CEmuSurfaceStandIn surface;
    CEmuMeterStore meters;
    CEmuLinkStandIn link;
    CEmuProjectStandIn projects;
    CEmuUnitStandIn units;
};
