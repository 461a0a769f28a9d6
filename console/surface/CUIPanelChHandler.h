#pragma once

// The exchangeable handlers of the panel's channel strips: SEL, SOLO and
// MUTE keys with their LEDs, the faders with the layer keys, the meters,
// and the whole-strip record that bundles all five. The panel layer carries
// a default of each kind; an open LCD window may offer its own, and the
// front-most offer is current. A handler that goes away clears every
// current cell that names it.

#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>
#include <string>

class CTargetCh;
class CUIPanelChFader;
class CUIPanelChStrip;

class CUIPanelChItemHandler {
public:
    CUIPanelChItemHandler() = default;
    CUIPanelChItemHandler(const CUIPanelChItemHandler&) = delete;
    CUIPanelChItemHandler& operator=(const CUIPanelChItemHandler&) = delete;
    virtual ~CUIPanelChItemHandler() = default;
};

// The LED states of the strip lamps.
enum EPanelLamp : int { kLampOff = 0, kLampOn = 1, kLampBlink = 2 };

class CUIPanelChSelHandler : public CUIPanelChItemHandler {
public:
    ~CUIPanelChSelHandler() override;
    virtual void Activate() {}
    virtual void Deactivate() {}
    // The base turns the strip's SEL LED off.
    virtual void UpdateStrip(int strip);
    virtual void OnKeyDown(int /*strip*/) {}
    virtual void OnKeyUp(int /*strip*/) {}
    // While current: UpdateStrip of the strip, or of every strip for -1.
    virtual void Refresh(int strip);
    // The default LED rule: on when the strip holds the selected channel.
    void UpdateSelectedLed(int strip);
};

class CUIPanelChSoloHandler : public CUIPanelChItemHandler {
public:
    ~CUIPanelChSoloHandler() override;
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void UpdateStrip(int strip);
    virtual void OnKeyDown(int /*strip*/) {}
    virtual void OnKeyUp(int /*strip*/) {}
    void Refresh(int strip);
};

class CUIPanelChMuteHandler : public CUIPanelChItemHandler {
public:
    ~CUIPanelChMuteHandler() override;
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void UpdateStrip(int strip);
    virtual void OnKeyDown(int /*strip*/) {}
    virtual void OnKeyUp(int /*strip*/) {}
    void Refresh(int strip);
};

class CUIPanelFaderHandler : public CUIPanelChItemHandler {
public:
    ~CUIPanelFaderHandler() override;
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Selects the touched strip's channel with the panel mark.
    virtual void OnFaderTouched(int fader);
    [[nodiscard]] virtual CUIPanelChFader* GetFader(int /*strip*/) { return nullptr; }
    // The panel layer's main fader.
    [[nodiscard]] virtual CUIPanelChFader* GetMainFader();
    [[nodiscard]] virtual bool GetStatusFlag() { return false; }
    // The fader of the index back to its nominal position.
    virtual void ResetFader(int fader);
    // The layer's strip of the fader, none when it has no channel.
    [[nodiscard]] virtual CUIPanelChStrip* GetStripForFader(int fader);
    [[nodiscard]] virtual bool OnLayerKey(std::int32_t /*code*/) { return false; }
    // The base darkens every layer-key LED.
    virtual void ShowLayerLeds();
    [[nodiscard]] virtual const CTargetCh* GetFaderTarget(int /*fader*/) { return nullptr; }
    [[nodiscard]] virtual int GetLayerStripKind();
    virtual void GetLayerName(int /*mode*/, std::string& /*out*/) {}
};

class CUIPanelChMeterHandler : public CUIPanelChItemHandler {
public:
    ~CUIPanelChMeterHandler() override;
    [[nodiscard]] virtual int GetMeterIndex(int /*strip*/) { return -1; }
    virtual void Activate() {}
    virtual void Deactivate() {}
};

// The whole-strip record's SEL, SOLO and MUTE parts share their operation
// names; each part passes them on under a name of its own, so one record
// can answer the three kinds apart.
class CUIPanelChStripSelPart : public CUIPanelChSelHandler {
public:
    void UpdateStrip(int strip) override { UpdateSelStrip(strip); }
    void OnKeyDown(int strip) override { OnSelKeyDown(strip); }
    virtual void UpdateSelStrip(int strip) { CUIPanelChSelHandler::UpdateStrip(strip); }
    virtual void OnSelKeyDown(int /*strip*/) {}
};

class CUIPanelChStripSoloPart : public CUIPanelChSoloHandler {
public:
    void UpdateStrip(int strip) override { UpdateSoloStrip(strip); }
    void OnKeyDown(int strip) override { OnSoloKeyDown(strip); }
    virtual void UpdateSoloStrip(int strip) { CUIPanelChSoloHandler::UpdateStrip(strip); }
    virtual void OnSoloKeyDown(int /*strip*/) {}
};

class CUIPanelChStripMutePart : public CUIPanelChMuteHandler {
public:
    void UpdateStrip(int strip) override { UpdateMuteStrip(strip); }
    void OnKeyDown(int strip) override { OnMuteKeyDown(strip); }
    virtual void UpdateMuteStrip(int strip) { CUIPanelChMuteHandler::UpdateStrip(strip); }
    virtual void OnMuteKeyDown(int /*strip*/) {}
};

class CUIPanelChStripHandler : public CUIPanelChStripSelPart,
                               public CUIPanelChStripSoloPart,
                               public CUIPanelChStripMutePart,
                               public CUIPanelFaderHandler,
                               public CUIPanelChMeterHandler {
public:
    ~CUIPanelChStripHandler() override;
    virtual void ActivateStrip() {}
    virtual void DeactivateStrip() {}
    // The main strip for the main index, a layer strip below the strip
    // count, else none.
    [[nodiscard]] virtual CUIPanelChStrip* GetStrip(int strip);
    // GetStrip, none when that strip has no channel.
    [[nodiscard]] CUIPanelChStrip* GetAssignedStrip(int strip);

    [[nodiscard]] CUIPanelChSelHandler& AsSel() noexcept { return *this; }
    [[nodiscard]] CUIPanelChSoloHandler& AsSolo() noexcept { return *this; }
    [[nodiscard]] CUIPanelChMuteHandler& AsMute() noexcept { return *this; }
    [[nodiscard]] CUIPanelFaderHandler& AsFader() noexcept { return *this; }
    [[nodiscard]] CUIPanelChMeterHandler& AsMeter() noexcept { return *this; }
};

// ---- the current handlers ---------------------------------------------------------------

struct SPanelHandlers {
    static constexpr int kSelOverrideCount = 16;

    CUIPanelChSelHandler* sel = nullptr;
    CUIPanelChSoloHandler* solo = nullptr;
    CUIPanelChMuteHandler* mute = nullptr;
    CUIPanelFaderHandler* fader = nullptr;
    CUIPanelChMeterHandler* meter = nullptr;
    CUIPanelChStripHandler* strip = nullptr;
    std::array<CUIPanelChSelHandler*, kSelOverrideCount> selOverrides{};
};
[[nodiscard]] SPanelHandlers& PanelHandlers() noexcept;

// Told when the fader handler changed or the faders were rebound.
class CUIPanelFaderListener : public CObjLinker<CUIPanelFaderListener> {
public:
    CUIPanelFaderListener() noexcept;
    CUIPanelFaderListener(const CUIPanelFaderListener&) = delete;
    CUIPanelFaderListener& operator=(const CUIPanelFaderListener&) = delete;
    virtual ~CUIPanelFaderListener();
    virtual void OnPanelFaderChanged() {}
};
[[nodiscard]] CObjAnchor<CUIPanelFaderListener>& PanelFaderListeners() noexcept;

// Told when the strip layout kind may have changed.
class CUIJtxFaderSplitListener : public CObjLinker<CUIJtxFaderSplitListener> {
public:
    CUIJtxFaderSplitListener() noexcept;
    CUIJtxFaderSplitListener(const CUIJtxFaderSplitListener&) = delete;
    CUIJtxFaderSplitListener& operator=(const CUIJtxFaderSplitListener&) = delete;
    virtual ~CUIJtxFaderSplitListener();
    virtual void OnFaderSplitChanged() {}
};
[[nodiscard]] CObjAnchor<CUIJtxFaderSplitListener>& FaderSplitListeners() noexcept;

// The lamp of a strip, only when the handler is the current one of its kind.
void SetPanelSelLed(const CUIPanelChSelHandler* handler, int strip, int state);
void SetPanelSoloLed(const CUIPanelChSoloHandler* handler, int strip, int state);
void SetPanelMuteLed(const CUIPanelChMuteHandler* handler, int strip, int state);
// The current handler's refresh; nothing when none is current.
void RefreshPanelSelLeds(int strip);
void RefreshPanelSoloLeds(int strip);
void RefreshPanelMuteLeds(int strip);

// Chooses the current handlers from the windows of the LCD window group,
// front-most first (fader flag: rebind the faders even when the fader
// handler stays).
void SelectPanelHandlers(bool faderFlag);
// The fader handler the panel's faders and layer keys go to now (none before start).
[[nodiscard]] CUIPanelFaderHandler* GetCurrentPanelFaderHandler() noexcept;
void SelectPanelSelHandler();
// The current fader handler's layer LEDs and strip layout on the panel; the
// fader-split listeners are told.
void ShowPanelFaderLayout();
// The DCA group assignment's opener (DCA index, tab; -1 the default tab),
// installed by the group screens; none opens nothing.
using DcaGrpAsgnOpener = void (*)(int dca, int tab);
void SetDcaGrpAsgnOpener(DcaGrpAsgnOpener opener) noexcept;
void OpenDcaGrpAsgn(int dca, int tab);

// The meter of strip i (0-63) follows the current meter handler's slot.
void RebindPanelMeter(int strip);
// SEL override slots outrank every window.
void SetPanelSelOverride(int slot, CUIPanelChSelHandler* handler);
void ClearPanelSelOverride(const CUIPanelChSelHandler* handler);
