#pragma once

// The routes of the UI manager whose owners are other components: the strip
// handlers of the panel layer, the selected-send and selected-EQ-band
// services, the user buttons and the help popup. Each owner implements its
// interface and installs it; a route nobody installed takes nothing, so a
// key that goes there is not handled.

#include <cstdint>

// The current SEL (group 4), SOLO (5) and MUTE (6) handlers and the current
// fader handler's layer keys.
class CUIStripKeyRoute {
public:
    virtual ~CUIStripKeyRoute() = default;
    // The current handler of the key's group takes the press of a strip key.
    virtual void OnStripKeyDown(int group, int strip) = 0;
    // The current fader handler's layer key (whole code); true when taken.
    [[nodiscard]] virtual bool OnLayerKey(std::int32_t code) = 0;
};

// The selected-send service's AUX and MTX keys.
class CUISendKeyRoute {
public:
    virtual ~CUISendKeyRoute() = default;
    virtual void OnAuxKey(int index) = 0;
    virtual void OnMtxKey(int index) = 0;
};

// The selected EQ band service's band keys.
class CUIEqBandKeyRoute {
public:
    virtual ~CUIEqBandKeyRoute() = default;
    virtual void OnBandKey(int index) = 0;
};

// The user-button manager's user-defined keys.
class CUIUserKeyRoute {
public:
    virtual ~CUIUserKeyRoute() = default;
    [[nodiscard]] virtual bool OnUserKeyDown(int index) = 0;
    [[nodiscard]] virtual bool OnUserKeyUp(int index) = 0;
};

// The help contents popup and the help page browser: the HELP key closes
// every help window that is open, or opens the contents when none was.
class CUIHelpRoute {
public:
    virtual ~CUIHelpRoute() = default;
    // Closes the open help windows; true when there was one.
    [[nodiscard]] virtual bool CloseHelp() = 0;
    virtual void OpenHelpContents() = 0;
};

// The host keyboard's modifiers of the current host event.
class CUIHostModifiers {
public:
    virtual ~CUIHostModifiers() = default;
    [[nodiscard]] virtual bool IsShiftDown() const = 0;
    [[nodiscard]] virtual bool IsControlDown() const = 0;
};

struct SUIKeyRoutes {
    CUIStripKeyRoute* strips = nullptr;
    CUISendKeyRoute* sends = nullptr;
    CUIEqBandKeyRoute* eqBands = nullptr;
    CUIUserKeyRoute* userKeys = nullptr;
    CUIHelpRoute* help = nullptr;
};
