#pragma once

// Minimal implementations of the console subsystems that the bridge calls
// and that do not exist yet. Each does the least that keeps the desktop side
// working offline and answers honestly ("nothing there", "not available");
// the start-up replaces each by the real subsystem when it is built.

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

// Every stand-in in one object, built by the start-up.
struct SEmuStandIns {
    CEmuSurfaceStandIn surface;
};
