#pragma once

// The panel encoders 0-7 and their handlers. Encoder 6 is the data dial
// that steps whatever the LCD cursor points at (the desktop's mouse wheel);
// the others edit parameters of the selected channel. An open LCD window
// may offer its own encoder handler set; the front-most offer takes the
// turns first.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUISelectedAux.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMIControl;
class CHMICtrlPrm;
class CHMIValueStepper;
class CUISelectedCh;
class CUIValueFormatter;

class CUIPanelEncoderHandler {
public:
    CUIPanelEncoderHandler() = default;
    CUIPanelEncoderHandler(const CUIPanelEncoderHandler&) = delete;
    CUIPanelEncoderHandler& operator=(const CUIPanelEncoderHandler&) = delete;
    // Clears the current-handler cell when it names this handler.
    virtual ~CUIPanelEncoderHandler();

    [[nodiscard]] virtual bool OnEncoder(int /*encoder*/, std::int32_t /*delta*/) { return false; }
    // The base refreshes every encoder LED.
    virtual void Activate();
    virtual void Deactivate() {}
    // -1: no opinion.
    [[nodiscard]] virtual int GetEncoderLedState(int /*encoder*/) { return -1; }
};

// One encoder's handler.
class CUIEncoderHandler {
public:
    CUIEncoderHandler() = default;
    CUIEncoderHandler(const CUIEncoderHandler&) = delete;
    CUIEncoderHandler& operator=(const CUIEncoderHandler&) = delete;
    virtual ~CUIEncoderHandler() = default;

    // Nothing while the console is locked or without a control.
    [[nodiscard]] virtual bool OnTurn(std::int32_t delta);
    [[nodiscard]] virtual CHMIControl* GetControl() { return nullptr; }
};

// The data dial: the focused cursor of the active LCD window takes the
// step, else the windows' value-dial handlers from the front.
class CUIEncoderHndlrAlpha : public CUIEncoderHandler {
public:
    [[nodiscard]] bool OnTurn(std::int32_t delta) override;
};

// An encoder on a parameter of the selected channel: its control is bound
// to the address the handler works out for the present selection, behind
// the selected channel's edit lock. Every edit and every turn against a
// range end shows the label and the value on the sub display.
class CUIEncoderHndlrSelChPrm : public CUIEncoderHandler, public CLCDSubDispDrawSelCh {
public:
    CUIEncoderHndlrSelChPrm(std::uint32_t requiredBits, std::uint8_t channelGroup, std::uint8_t busGroup);
    ~CUIEncoderHndlrSelChPrm() override;

    // None when the selected channel lacks every required section bit or the
    // handler finds no parameter.
    [[nodiscard]] CHMIControl* GetControl() override;
    [[nodiscard]] const char* GetLabel(int word) const noexcept;
    // The label and the control's value on the sub display.
    void ShowValue();

protected:
    // The parameter for the selection now (kNoAddress: none), with its
    // stepper and label.
    [[nodiscard]] virtual prm::Address Choose() = 0;
    // The value the sub display shows for the control's raw value.
    [[nodiscard]] virtual std::int32_t ShownValue(std::int32_t raw) { return raw; }
    void Use(CHMIValueStepper* stepper, const CUIValueFormatter* formatter, const char* first,
             const char* second) noexcept;
    // The chosen address is relative to this cell of the selected channel.
    void UseCell(SPrmOffset* cell) noexcept { m_cell = cell; }
    // Another lock than the handler's channel lock (null: the channel lock).
    void UseLock(CHMICtrlLock* lock) noexcept;

private:
    // Holds the control and passes its changes and limits to the sub display.
    class CShowHolder : public CHMICtrlHolder {
    public:
        explicit CShowHolder(CUIEncoderHndlrSelChPrm& owner) noexcept : m_owner(owner) {}
        void OnChanged(std::int32_t /*index*/) override { m_owner.ShowValue(); }
        void OnValueLimit(std::int32_t /*overshoot*/) override { m_owner.ShowValue(); }

    private:
        CUIEncoderHndlrSelChPrm& m_owner;
    };

    std::uint32_t m_required;
    CUICtrlLockSelCh m_lock;
    CShowHolder m_holder{*this};
    CHMICtrlPrm* m_control;
    SPrmOffset* m_cell = nullptr;
};

// Encoder 5: the selected channel's pan or balance.
class CUIEncoderHndlrSelChPrmPan : public CUIEncoderHndlrSelChPrm {
public:
    CUIEncoderHndlrSelChPrmPan();

protected:
    [[nodiscard]] prm::Address Choose() override;
};

// Encoder 4: the selected channel's send to (or from) the selected send bus.
class CUIEncoderHndlrSelChPrmAux : public CUIEncoderHndlrSelChPrm {
public:
    CUIEncoderHndlrSelChPrmAux();
    // The label, then the send's number.
    void DrawName(CHMIGraphPort& port) override;

protected:
    [[nodiscard]] prm::Address Choose() override;

private:
    int m_send = -1;
};

// Encoder 0: the gain of the input a CH is patched to, or the digital
// attenuation (output strips, and CHs with the attenuation chosen).
class CUIEncoderHndlrSelChPreAmp : public CUIEncoderHndlrSelChPrm {
public:
    CUIEncoderHndlrSelChPreAmp();

protected:
    [[nodiscard]] prm::Address Choose() override;
    // A padded input's gain shows 20 lower.
    [[nodiscard]] std::int32_t ShownValue(std::int32_t raw) override;

private:
    CUICtrlLockSelChPaGain m_gainLock{0, CUICtrlLockTargetCh::kNoGroup};
    // The pad switch of the patched input (no cell: none).
    SPrmOfstAddr m_pad;
};

// Encoders 1-3: one parameter of the selected EQ band. The band and its
// name come from the current band handler (4-band or 8-band EQ).
class CUIEncoderHndlrSelChPrmEq : public CUIEncoderHndlrSelChPrm {
public:
    static constexpr std::uint32_t kEqBit = 256;

    CUIEncoderHndlrSelChPrmEq(int parameter, CHMIValueStepper* stepper, const CUIValueFormatter* formatter,
                              const char* label);

protected:
    [[nodiscard]] prm::Address Choose() override;
    // Whether the band's type (57) lets this handler edit the band.
    [[nodiscard]] virtual bool TakesBandType(std::int32_t /*type*/) const { return true; }

private:
    int m_parameter;
    CHMIValueStepper* m_stepper;
    const CUIValueFormatter* m_formatter;
    const char* m_label;
};

// Encoder 1: the band's Q, for the peaking and shelving types 0, 3 and 4.
class CUIEncoderHndlrSelChPrmEqQ : public CUIEncoderHndlrSelChPrmEq {
public:
    CUIEncoderHndlrSelChPrmEqQ();

protected:
    [[nodiscard]] bool TakesBandType(std::int32_t type) const override;
};

// Encoder 2: the band's frequency, for every type.
class CUIEncoderHndlrSelChPrmEqFreq : public CUIEncoderHndlrSelChPrmEq {
public:
    CUIEncoderHndlrSelChPrmEqFreq();
};

// Encoder 3: the band's gain; the filter types 3 and 4 have none.
class CUIEncoderHndlrSelChPrmEqGain : public CUIEncoderHndlrSelChPrmEq {
public:
    CUIEncoderHndlrSelChPrmEqGain();

protected:
    [[nodiscard]] bool TakesBandType(std::int32_t type) const override;
};

// One dynamics parameter of the selected channel, for the encoder sets that
// the compressor, gate and limiter windows offer. A null formatter or
// stepper keeps the default (plain number, encoder stepper).
class CUIEncoderHndlrSelChDyn : public CUIEncoderHndlrSelChPrm {
public:
    struct SDynKind {
        std::uint32_t requiredBits;
        std::uint8_t channelGroup;
        std::uint8_t busGroup;
        const char* label;
    };

    CUIEncoderHndlrSelChDyn(const SDynKind& kind, int parameter, const char* name,
                            const CUIValueFormatter* formatter, CHMIValueStepper* stepper);

protected:
    [[nodiscard]] prm::Address Choose() override;

private:
    int m_parameter;
};

class CUIEncoderHndlrSelChComp : public CUIEncoderHndlrSelChDyn {
public:
    CUIEncoderHndlrSelChComp(int parameter, const char* name, const CUIValueFormatter* formatter = nullptr,
                             CHMIValueStepper* stepper = nullptr);
};

// The type-dependent gate parameters (threshold, range, attack, release,
// hold) go through the selected channel's gate offsets.
class CUIEncoderHndlrSelChGate : public CUIEncoderHndlrSelChDyn {
public:
    CUIEncoderHndlrSelChGate(int parameter, const char* name, const CUIValueFormatter* formatter = nullptr,
                             CHMIValueStepper* stepper = nullptr);

protected:
    [[nodiscard]] prm::Address Choose() override;

private:
    int m_parameter;
};

class CUIEncoderHndlrSelChLmt : public CUIEncoderHndlrSelChDyn {
public:
    CUIEncoderHndlrSelChLmt(int parameter, const char* name, const CUIValueFormatter* formatter = nullptr,
                            CHMIValueStepper* stepper = nullptr);
};

class CUIEncoder : public CUIPanelEncoderHandler,
                   public CTargetChListener,
                   public CUISelAuxListener,
                   public CUICenterBusListener,
                   public CPrmListenerSys,
                   public CHMIPeriodical {
public:
    static constexpr int kEncoderCount = 8;
    static constexpr int kDataDial = 6;
    static constexpr prm::Address kInputMode = 0x17000023;

    explicit CUIEncoder(CUISelectedCh& selected, CPeriodicalService* service = nullptr);
    ~CUIEncoder() override;

    [[nodiscard]] bool OnEncoder(int encoder, std::int32_t delta) override;
    [[nodiscard]] int GetEncoderLedState(int encoder) override;
    // The LEDs are refreshed on the next tick.
    void OnPeriodic(std::int32_t ticks) override;
    void OnTargetChanged() override { ScheduleLedRefresh(); }
    void OnTargetKindChanged() override { ScheduleLedRefresh(); }
    void OnTargetLinkChanged() override { ScheduleLedRefresh(); }
    // The patched input decides whether encoder 0 has a gain to edit.
    void OnTargetPortChanged() override { ScheduleLedRefresh(); }
    void OnSelAuxChanged() override { ScheduleLedRefresh(); }
    void OnSelAuxUpdate() override { ScheduleLedRefresh(); }
    void OnCenterBusChanged() override { ScheduleLedRefresh(); }
    void OnValueChanged() override { ScheduleLedRefresh(); }

    [[nodiscard]] CUIEncoderHandler& GetHandler(int encoder) noexcept
    {
        return *m_handlers[static_cast<std::size_t>(encoder)];
    }

private:
    void ScheduleLedRefresh();

    std::array<std::unique_ptr<CUIEncoderHandler>, kEncoderCount> m_handlers;
    // Last: it is current (GetEncoder()) only while the rest of it exists.
    common::CurrentInstance<CUIEncoder> m_current{this};
};

// The current encoder handler (null until the first switch).
[[nodiscard]] CUIPanelEncoderHandler* GetCurrentEncoderHandler() noexcept;
// The first window offer from the front, else the encoder itself.
void SwitchEncoderHandler();
// The encoder LEDs (encoder, or -1 for all).
void RefreshEncoderLed(int encoder);
// The panel's encoder event: the current handler first, then the encoder.
void OnPanelEncoder(int encoder, std::int32_t delta);
// The encoder while it lives, else null.
[[nodiscard]] CUIEncoder* GetEncoder() noexcept;
