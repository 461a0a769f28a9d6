#pragma once

// The CH EDIT functions of the user buttons: while the button is held the
// SEL keys switch one switch of their strip's channel (phantom power, pad,
// phase, gate, compressor or limiter) or set the strip's fader to unity.
// The held button installs its SEL part as the SEL override of its button
// number (the lowest held number wins); the SEL LEDs blink where the switch
// is on; the sub display's user-button layer shows what the SEL keys do.

#include "console/params/CPrmListener.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUIUserBtnHandler.h"

#include <cstdint>
#include <memory>

class CUIValueFormatter;

class CUIUserBtnHandlerChSw : public CUIUserBtnHandler,
                              public CLCDSubDispDrawSelChSW,
                              public CUIPanelChSelHandler,
                              public CUIPanelLayerListener,
                              public CUIPanelFaderListener,
                              public CPrmListener {
public:
    static constexpr int kCaptionY = 10;
    static constexpr std::uint8_t kCaptionPen = 35;
    static constexpr std::uint8_t kCaptionBack = 32;
    static constexpr const char* kSelPrefix = "[SEL]:";

    struct SSwitchDesc {
        const char* name;    // the drawer's name, shown with the new state
        const char* caption; // what the SEL keys do
        std::uint8_t channelGroup;
        std::uint8_t busGroup;
        std::uint32_t kindMask;
        const CUIValueFormatter* formatter; // null: OFF/ON
    };

    explicit CUIUserBtnHandlerChSw(const SSwitchDesc& desc);
    // Its SEL override cleared, its listeners detached.
    ~CUIUserBtnHandlerChSw() override;

    // ---- the user button ---------------------------------------------------------------
    // LED, listener attached, switches counted, SEL override set; not taken.
    bool OnPress() override;
    // LED, SEL override cleared, listener detached; not taken.
    bool OnRelease() override;
    // The offset-relative address of the strip's switch; none in the base.
    [[nodiscard]] virtual SPrmOfstAddr GetSwitchPrm(CTargetChServer& strip);

    // ---- the SEL part ------------------------------------------------------------------
    void Activate() override { ShowCaption(); }
    void Deactivate() override { HideCaption(); }
    void UpdateStrip(int strip) override { UpdateSelLed(strip); }
    void OnKeyDown(int strip) override { OnSelKeyDown(strip); }
    // "[SEL]:" and the caption, centred on the user-button layer, shown.
    virtual void ShowCaption();
    virtual void HideCaption();
    // Blinking where the strip's switch is on, else off.
    virtual void UpdateSelLed(int strip);
    // Toggles the strip's switch after the lock, and shows the new state.
    virtual void OnSelKeyDown(int strip);

    // ---- the listener part: every change of the current store recounts ---------------------
    void AttachToNotifier(CPrmNotifier* notifier) override { AttachToNotifierWide(notifier); }
    bool RefreshCache() override { return RecountSwitches(); }
    void OnValueChanged() override { Refresh(-1); }
    void OnLayerChanged() override { (void)UpdateIfChanged(); }
    void OnPanelFaderChanged() override { (void)UpdateIfChanged(); }
    // Bit n for each strip whose switch is on; true when the set changed.
    bool RecountSwitches();

    [[nodiscard]] std::uint32_t GetSwitchSet() const noexcept { return m_switches; }
    [[nodiscard]] const CTargetCh& GetEditedChannel() const noexcept { return m_edited; }
    [[nodiscard]] const char* GetSelCaption() const noexcept { return m_caption; }
    [[nodiscard]] CUICtrlLockTargetCh& GetChLock() noexcept { return m_lock; }

protected:
    // The current fader handler's strip of the index, none without a channel.
    [[nodiscard]] static CUIPanelChStrip* StripOf(int strip);

private:
    CTargetCh m_edited;
    CUICtrlLockTargetCh m_lock;
    std::uint32_t m_switches = 0;
    const char* m_caption;
};

// +48V SW and PAD SW: a preamp parameter of the strip's input, by the input
// board type (1 or 3; other types have none).
class CUIUserBtnHndlChPreamp : public CUIUserBtnHandlerChSw {
public:
    CUIUserBtnHndlChPreamp(const SSwitchDesc& desc, int paramType1, int paramType3)
        : CUIUserBtnHandlerChSw(desc), m_paramType1(paramType1), m_paramType3(paramType3)
    {
    }
    [[nodiscard]] SPrmOfstAddr GetSwitchPrm(CTargetChServer& strip) override;

private:
    int m_paramType1;
    int m_paramType3;
};

class CUIUserBtnHndlChP48V : public CUIUserBtnHndlChPreamp {
public:
    CUIUserBtnHndlChP48V();
};

class CUIUserBtnHndlChPadSw : public CUIUserBtnHndlChPreamp {
public:
    CUIUserBtnHndlChPadSw();
};

// A channel parameter of the strip.
class CUIUserBtnHndlChParam : public CUIUserBtnHandlerChSw {
public:
    CUIUserBtnHndlChParam(const SSwitchDesc& desc, int param) : CUIUserBtnHandlerChSw(desc), m_param(param) {}
    [[nodiscard]] SPrmOfstAddr GetSwitchPrm(CTargetChServer& strip) override;

private:
    int m_param;
};

class CUIUserBtnHndlChPhase : public CUIUserBtnHndlChParam {
public:
    CUIUserBtnHndlChPhase();
};

class CUIUserBtnHndlChGateSw : public CUIUserBtnHndlChParam {
public:
    CUIUserBtnHndlChGateSw();
};

// The compressor of an input channel, the limiter of an output channel.
class CUIUserBtnHndlChCompSw : public CUIUserBtnHandlerChSw {
public:
    CUIUserBtnHndlChCompSw();
    // Also sets the drawer's name and kind mask for the strip's kind.
    [[nodiscard]] SPrmOfstAddr GetSwitchPrm(CTargetChServer& strip) override;
};

// SET UNITY: a SEL key resets its strip's fader; the SEL LEDs keep the
// panel's rule.
class CUIUserBtnHndlChUnity : public CUIUserBtnHandlerChSw {
public:
    CUIUserBtnHndlChUnity();
    void UpdateSelLed(int strip) override { UpdateSelectedLed(strip); }
    void OnSelKeyDown(int strip) override;
};

// The handler of CH EDIT item 0-5 (+48V, PHASE, GATE, COMP, UNITY, PAD); none otherwise.
[[nodiscard]] std::unique_ptr<CUIUserBtnHandler> MakeUserBtnChSwitch(int item);
