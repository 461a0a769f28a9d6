#pragma once

// The console software's way to the desktop panel: LEDs by panel number,
// faders, the SEL, SOLO and MUTE lamps, strip displays, the strip frame and
// the pair of alternative panes. The application installs its panel; until
// then (and while the panel does not exist) nothing is shown.

#include <cstdint>

class CUIPanelOutput {
public:
    virtual ~CUIPanelOutput() = default;
    // The panel LED of a console LED id, -1 when it has none.
    [[nodiscard]] virtual int PanelLedNumber(int ledId) const = 0;
    virtual void SetPanelLedByNumber(int number, int state) = 0;
    virtual void SetPanelFaderPane(int strip, int position) = 0;
    virtual void SetPanelSelLamp(int strip, int state) = 0;
    virtual void SetPanelSoloLamp(int strip, int state) = 0;
    virtual void SetPanelMuteLamp(int strip, int state) = 0;
    virtual void RefreshPanelPane(int paneId) = 0;
    virtual void RefreshPanelStripPanes() = 0;
    virtual void RefreshPanelStripDisplay(int strip) = 0;
    virtual void SetPanelStripFrameKind(int kind) = 0;
    virtual void SetPanelAlternative(bool alternative) = 0;
};

// The installed panel, or null.
[[nodiscard]] CUIPanelOutput* GetPanelOutput() noexcept;
void SetPanelOutput(CUIPanelOutput* panel) noexcept;
