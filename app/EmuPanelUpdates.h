#pragma once

// The console software's updates of the on-screen panel: LEDs by panel
// number, faders, the SEL, SOLO and MUTE lamps, strip displays, the strip
// frame and the two alternative key frames, all addressed by pane id. Each
// does nothing while the main window or its panel does not exist.

#include "console/surface/CUIPanelOutput.h"

#include <cstdint>
#include <span>

class LPaneRoot;

// Pane ids of the panel.
enum EEmuPanelPane : std::int32_t {
    kPanelPaneStripFrame = 1001,
    kPanelPaneKeyFrame = 1003,
    kPanelPaneSofKeyFrame = 1004,
    kPanelPaneStripDisplay = 3000,
    kPanelPaneStripNumber = 4000,
    kPanelPaneFader = 10000,
    kPanelPaneLed = 11000,
    kPanelPaneSelLamp = 11100,
    kPanelPaneSoloLamp = 11200,
    kPanelPaneMuteLamp = 11300,
};

// One pair of the LED map; the map ends with a negative id.
struct SEmuPanelLed {
    std::int32_t ledId;
    std::int32_t panelNumber;
};
[[nodiscard]] std::span<const SEmuPanelLed> EmuPanelLedMap() noexcept;

// The panel LED number of a console LED (the first pair with the id), -1 none.
[[nodiscard]] std::int32_t PanelLedNumber(std::int32_t ledId);
// Sets the LED in the main window and in the extra keys window, and keeps
// its state for windows opened later.
void SetPanelLedByNumber(std::int32_t number, std::int32_t state);
// Gives the root's LED keys the kept states.
void ShowPanelLeds(LPaneRoot& root);
// A new panel starts with every LED dark.
void ForgetPanelLeds();
void SetPanelFaderPane(std::int32_t strip, std::int32_t position);
// Sets the lamp, then refreshes the strip's display (pane 4000 + strip).
void SetPanelSelLamp(std::int32_t strip, std::int32_t state);
void SetPanelSoloLamp(std::int32_t strip, std::int32_t state);
void SetPanelMuteLamp(std::int32_t strip, std::int32_t state);
void RefreshPanelPane(std::int32_t paneId);
// Panes 2000, 2001, 2002, 5000 to 5024, then 1002.
void RefreshPanelStripPanes();
void RefreshPanelStripDisplay(std::int32_t strip);
// A new layout kind rebuilds the strip frame and moves every fader again.
void SetPanelStripFrameKind(std::int32_t kind);
// Set: the key frame hidden and the sends-on-fader frame shown; clear: back.
void SetPanelAlternative(bool alternative);

// The entry points as the console's surface control sees the panel.
class CEmuPanelOutput final : public CUIPanelOutput {
public:
    [[nodiscard]] int PanelLedNumber(int ledId) const override { return ::PanelLedNumber(ledId); }
    void SetPanelLedByNumber(int number, int state) override { ::SetPanelLedByNumber(number, state); }
    void SetPanelFaderPane(int strip, int position) override { ::SetPanelFaderPane(strip, position); }
    void SetPanelSelLamp(int strip, int state) override { ::SetPanelSelLamp(strip, state); }
    void SetPanelSoloLamp(int strip, int state) override { ::SetPanelSoloLamp(strip, state); }
    void SetPanelMuteLamp(int strip, int state) override { ::SetPanelMuteLamp(strip, state); }
    void RefreshPanelPane(int paneId) override { ::RefreshPanelPane(paneId); }
    void RefreshPanelStripPanes() override { ::RefreshPanelStripPanes(); }
    void RefreshPanelStripDisplay(int strip) override { ::RefreshPanelStripDisplay(strip); }
    void SetPanelStripFrameKind(int kind) override { ::SetPanelStripFrameKind(kind); }
    void SetPanelAlternative(bool alternative) override { ::SetPanelAlternative(alternative); }
};
