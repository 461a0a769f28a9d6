#pragma once

// The bridge's way into the console's surface control: fader moves and
// the reset gesture are posted to the HMI task, the strip questions and LED
// refreshes go to the panel layer and the current strip handlers. Before
// the HMI task builds the panel layer (and after its end) nothing happens.

#include "app/bridge/EmuConsoleServices.h"

class CEmuSurface final : public CEmuSurfaceServices {
public:
    void PanelCreated() override;
    void PostFaderTouch(std::int32_t strip) override;
    void PostFaderMove(std::int32_t strip, std::int32_t position) override;
    // While the HMI task's encoders exist.
    [[nodiscard]] bool HasPanelEncoder() const override;
    void PostEncoderTurn(std::int32_t encoder, std::int32_t steps) override;
    [[nodiscard]] std::optional<SEmuStripTarget> GetAssignedStrip(std::int32_t strip) const override;
    void RefreshPanelSelLeds(std::int32_t strip) override;
    void RefreshPanelSoloLeds(std::int32_t strip) override;
    void RefreshPanelMuteLeds(std::int32_t strip) override;
    void ApplyUserPreferences() override {}
    void GetStripGroupTitle(std::int32_t group, char* text, std::size_t size) const override;
    [[nodiscard]] std::int32_t GetPanelStripCount() const override;
    void SyncPanelFader(std::int32_t strip) override;

    [[nodiscard]] bool IsPanelCreated() const noexcept { return m_panelCreated; }

private:
    bool m_panelCreated = false;
};
