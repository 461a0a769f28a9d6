#pragma once

// The sub display's objects, built once at start-up in this order: the
// manager, the seven layers by priority and the blank layer, then the two
// alert drawers (so the talkback alert is the current drawer afterwards).
// One at a time; it is the current sub display while it lives.

#include "console/lcd/CLCDSubDispLayer.h"
#include "console/lcd/CLCDSubDispManager.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"

class CHMITextFont;
class CPeriodicalService;

class CLCDSubDisplay {
public:
    // font: the LCD's standard text font (CLCDTextFont14pl). The periodicals
    // join the service (the current HMI service when null).
    explicit CLCDSubDisplay(const CHMITextFont& font, CPeriodicalService* service = nullptr);
    CLCDSubDisplay(const CLCDSubDisplay&) = delete;
    CLCDSubDisplay& operator=(const CLCDSubDisplay&) = delete;
    ~CLCDSubDisplay();

    // The HMI task's start: the oscillator and recorder layers bind to their
    // parameters and the mirror receives the whole shown layer.
    void Start();

    const CHMITextFont& font;
    CLCDSubDispManager manager;
    CLCDSubDispLayerPRM prm;
    CLCDSubDispLayerUbChEd ubChEd;
    CLCDSubDispLayerMUTE mute;
    CLCDSubDispLayerOSC osc;
    CLCDSubDispLayerREC rec;
    CLCDSubDispLayerRECExt recExt;
    CLCDSubDispLayerBTMode btMode;
    CLCDSubDispLayer blank;
    CLCDSubDispDrawLocked locked;
    CLCDSubDispDrawTbAlert tbAlert;
};

// The running sub display (null before start-up and after shut-down).
[[nodiscard]] CLCDSubDisplay* GetLCDSubDisplay() noexcept;
// A refused edit: "OPERATION DENIED" (with "(TALKBACK MIC)" below for the
// talkback input's gain) on the running sub display.
void ShowOperationDenied(bool talkbackMic = false);
