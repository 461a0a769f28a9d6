/*
 * Turns delay parameter values into readout text, and binds the selected bus's delay control to
 * either the microsecond parameter or the sample parameter. The control's constructor binds once,
 * using the delay unit in force at construction. The time readout pane reads the system delay unit
 * and the sampling frequency on every Format call and hands them to the static FormatReadout,
 * which does all the text work. Both panes install their formatter in the constructor and again
 * after the base class reads properties.
 */
#include "console/screens/chdisplay/ChDispDelay.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDColors.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmDelayUnits.h"
#include "console/params/PrmNumbers.h"

#include <cstdio>
#include <memory>

namespace {

// Any system frequency value other than k44kValue counts as 48 kHz, so an unknown value formats at
// 48000.
constexpr int kRate48k = 48000;
constexpr int kRate44k = 44100;
constexpr std::int32_t k44kValue = 1;

// The TIME text of a delay in microseconds.
void FormatTime(std::int32_t us, std::span<char> buffer)
{
    // Microseconds become tenths of a millisecond first, and the 0.1 ms formatter writes the text.
    const CUIValueFormatter01ms tenths;
    tenths.Format(prm::TenthMsFromMicroseconds(us), buffer);
}

void Cut(std::span<char> buffer, const char* format, long whole, long fraction)
{
    // An empty span writes nothing. Otherwise snprintf truncates to buffer.size() and always ends
    // the text with a terminator.
    if (buffer.empty()) return;
    (void)std::snprintf(buffer.data(), buffer.size(), format, whole, fraction);
}

} // namespace

int ChDispSamplingRate(std::int32_t frequencyValue) noexcept
{
    return frequencyValue == k44kValue ? kRate44k : kRate48k;
}

// === CUICtrlPrmSelChDlyTime =========================================================

CUICtrlPrmSelChDlyTime::CUICtrlPrmSelChDlyTime(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmDlyTimeOf<CUICtrlPrmSelCh>(stream, holder)
{
    // The base constructor cannot do this binding, because BindDelay is pure virtual there. This
    // class binds once its own override exists, choosing the parameter from the unit read now.
    CUICtrlPrmSelChDlyTime::BindDelay(InSamples());
}

CHMIControl* CUICtrlPrmSelChDlyTime::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // Ownership of the new control passes to the caller as a raw pointer.
    return std::make_unique<CUICtrlPrmSelChDlyTime>(stream, holder).release();
}

void CUICtrlPrmSelChDlyTime::BindDelay(bool samples)
{
    // The selected bus's delay, sub-index 0: kDelaySamples while the unit is SAMPLE, otherwise
    // kDelayTime.
    CUICtrlPrmSelCh::BindPrm(samples ? prm::kDelaySamples : prm::kDelayTime, 0);
}

// === CChDispPaneDlyTimeInfo ==========================================================

CChDispPaneDlyTimeInfo::CChDispPaneDlyTimeInfo(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBoxSqr(stream, parent), CUIValueFormatterDlyTime(this)
{
    // The pane is its own formatter through its CUIValueFormatterDlyTime base. m_rate is bound
    // here, but Format reads the frequency through GetSysPrmRW, not through m_rate.
    SetFormatter(this);
    (void)m_rate.Bind(ch_disp::kSamplingFrequency, nullptr);
}

void CChDispPaneDlyTimeInfo::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneValueBoxSqr::ReadProperties(stream);
    // Set again after the base reads the record, so the pane still formats through itself whatever
    // that read sets.
    SetFormatter(this);
}

int CChDispPaneDlyTimeInfo::GetDelayUnit() const { return prm::kDelayUnitTime; }

void CChDispPaneDlyTimeInfo::Format(std::int32_t value, std::span<char> buffer) const
{
    // Read on every call, so the text follows a unit or frequency change without rebinding.
    const int unit = GetSysPrmRW().Get(ch_disp::kDelayUnit);
    const int rate = ChDispSamplingRate(GetSysPrmRW().Get(ch_disp::kSamplingFrequency));
    FormatReadout(value, unit, rate, buffer);
}

void CChDispPaneDlyTimeInfo::FormatReadout(std::int32_t value, int unit, int rate, std::span<char> buffer)
{
    // Any unit but SAMPLE shows the raw value as TIME text. A rate of zero or less does the same,
    // which also keeps the division below from running.
    if (unit != prm::kDelayUnitSamples || rate <= 0) {
        FormatTime(value, buffer);
        return;
    }
    // Each band rounds once to its shown precision, then splits the result.
    const double us = static_cast<double>(value) * 1000000.0 / rate;
    if (us < 100.0) {
        const auto r = static_cast<long>((us + 0.005) * 100.0);
        Cut(buffer, "%ld.%02ldus", r / 100, r % 100);
    } else if (us < 1000.0) {
        const auto r = static_cast<long>((us + 0.05) * 10.0);
        Cut(buffer, "%ld.%ldus", r / 10, r % 10);
    } else if (us < 10000.0) {
        const auto r = static_cast<long>(us + 0.5);
        Cut(buffer, "%ld.%03ldms", r / 1000, r % 1000);
    } else if (us < 100000.0) {
        const auto r = static_cast<long>((us + 5.0) / 10.0);
        Cut(buffer, "%ld.%02ldms", r / 100, r % 100);
    } else {
        // 100 ms and above (for example 19200 samples at 48 kHz, which is 400000 us) uses the TIME
        // text. The cast drops the fractional microseconds.
        FormatTime(static_cast<std::int32_t>(us), buffer);
    }
}

void CChDispPaneDlyTimeInfo::DrawValueText(CHMIGraphPort& port, const char* text)
{
    port.SetPenColor(kLCDColorDimText);
    port.SetBackColor(GetBackColor());
    // The text is right-aligned to the pane's width, with its reference point 5 pixels above the
    // vertical centre.
    port.MoveTo(Width(), Height() / 2 - 5);
    port.DrawStringRight(text);
}

// === CChDispPaneVBoxDlyTime ==========================================================

CChDispPaneVBoxDlyTime::CChDispPaneVBoxDlyTime(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBoxDSH(stream, parent)
{
    // The formatter is a member, so it lives exactly as long as the pane that points at it.
    SetFormatter(&m_formatter);
}

void CChDispPaneVBoxDlyTime::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneValueBoxDSH::ReadProperties(stream);
    // Reinstalled after the base reads its record, for the same reason as in
    // CChDispPaneDlyTimeInfo.
    SetFormatter(&m_formatter);
}

void CChDispPaneVBoxDlyTime::DrawCaption(CHMIGraphPort& port)
{
    port.MoveTo(GetCaptionOrigin().x, GetCaptionOrigin().y);
    // The caption is the formatter's unit label, fetched on every draw, so a change of unit shows
    // on the next redraw.
    port.DrawStringCentered(m_formatter.GetUnitLabel());
}
