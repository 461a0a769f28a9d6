#pragma once

// The bus delay's controls: the delay is held in microseconds (channel
// parameter 100) or, while the delay unit is SAMPLE, in samples (101). The
// control binds whichever the unit names and limits samples to 400 ms at the
// current sampling frequency; the readout shows any delay as a time.

#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/PrmDelayUnits.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/CUIValueStepperDlyTime.h"

#include <cstdint>
#include <memory>
#include <span>

namespace ch_disp {
// The delay unit (-1 SAMPLE) and the sampling frequency (1 means 44.1 kHz).
inline constexpr prm::Address kDelayUnit = CUIValueFormatterDlyTime::kDelayUnit;
inline constexpr prm::Address kSamplingFrequency = 0x17000000;
inline constexpr std::int32_t kMaxSamples48k = 19200;
inline constexpr std::int32_t kMaxSamples44k = 17640;
} // namespace ch_disp

// The sampling frequency in Hz that the system parameter's value names.
[[nodiscard]] int ChDispSamplingRate(std::int32_t frequencyValue) noexcept;

// A delay control over the parameter kind Base: it binds the sample count
// while the delay unit is SAMPLE and the microseconds otherwise (BindDelay),
// limits samples to 400 ms at the current sampling frequency and binds again
// when the unit or the frequency changes.
template <class Base>
class CUICtrlPrmDlyTimeOf : public Base {
public:
    CUICtrlPrmDlyTimeOf(CDataStream& stream, CHMICtrlHolder* holder) : Base(stream, holder)
    {
        (void)m_unit.Bind(ch_disp::kDelayUnit, nullptr);
        (void)m_rate.Bind(ch_disp::kSamplingFrequency, nullptr);
    }

    void BindPrm(std::int32_t /*number*/, std::int32_t /*sub*/) override { BindDelay(InSamples()); }
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override
    {
        Base::GetRange(minimum, maximum);
        if (InSamples()) {
            maximum = prm::MaxDelaySamples(m_rate.Read());
        }
    }
    void Notify(CPrmListener& from) override
    {
        if (&from == &m_unit || &from == &m_rate) {
            this->Rebind();
            CHMICtrlPrm::OnValueChanged();
            return;
        }
        Base::Notify(from);
    }

protected:
    // Binds the sample count or the microseconds.
    virtual void BindDelay(bool samples) = 0;
    [[nodiscard]] bool InSamples() { return m_unit.Read() == prm::kDelayUnitSamples; }

private:
    CPrmListenerSys m_unit{static_cast<CPrmListener*>(this)};
    CPrmListenerSys m_rate{static_cast<CPrmListener*>(this)};
};

// The delay control of the selected bus. Record: the parameter word (100).
class CUICtrlPrmSelChDlyTime : public CUICtrlPrmDlyTimeOf<CUICtrlPrmSelCh> {
public:
    CUICtrlPrmSelChDlyTime(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);

protected:
    // Parameter 101 or 100 of the selected bus, sub-index 0.
    void BindDelay(bool samples) override;
};

// The time readout: a square box that formats its own values. A sample
// count is shown as microseconds or milliseconds at the current sampling
// frequency; anything else is the TIME text of microseconds.
class CChDispPaneDlyTimeInfo : public CLCDPaneValueBoxSqr, public CUIValueFormatterDlyTime {
public:
    CChDispPaneDlyTimeInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneDlyTimeInfo>(stream, parent);
    }

    void ReadProperties(CHMIPaneStream& stream) override;
    void Format(std::int32_t value, std::span<char> buffer) const override;
    // Always TIME: the fall-back texts and the caption are the TIME ones.
    [[nodiscard]] int GetDelayUnit() const override;
    void DrawValueText(CHMIGraphPort& port, const char* text) override;

    // The readout of `value` in `unit` (-1: samples at `rate` Hz).
    static void FormatReadout(std::int32_t value, int unit, int rate, std::span<char> buffer);

private:
    CPrmListenerSys m_rate{static_cast<CHMIPane*>(this)};
};

// The delay in the current unit under the unit's caption ("TIME", "SAMPLE",
// "DISTANCE", "FRAME"), which it reads on every draw.
class CChDispPaneVBoxDlyTime : public CLCDPaneValueBoxDSH {
public:
    CChDispPaneVBoxDlyTime(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneVBoxDlyTime>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawCaption(CHMIGraphPort& port) override;
    [[nodiscard]] const CUIValueFormatterDlyTime& GetDelayFormatter() const noexcept { return m_formatter; }

private:
    CUIValueFormatterDlyTime m_formatter{this};
};

// A delay dial that steps in the current unit: its control's stepper is
// one it owns.
template <class Dial>
class CChDispCrsDialDlyTimeOf : public Dial {
public:
    CChDispCrsDialDlyTimeOf(CDataStream& stream, CHMIPane* parent)
        : Dial(stream, parent), m_stepper(std::make_unique<CUIValueStepperDlyTime>(this->GetControl()))
    {
        if (CHMIControl* control = this->GetControl(); control != nullptr) m_stepper->Attach(*control);
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsDialDlyTimeOf>(stream, parent);
    }
    [[nodiscard]] CUIValueStepperDlyTime& GetDelayStepper() const noexcept { return *m_stepper; }

private:
    std::unique_ptr<CUIValueStepperDlyTime> m_stepper;
};
using CChDispCrsDialDlyTime = CChDispCrsDialDlyTimeOf<CLCDCrsDialSP>;
using CChDispCrsDialDlyTimeS = CChDispCrsDialDlyTimeOf<CLCDCrsDialSSP>;
