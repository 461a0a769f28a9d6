/*
 * Draws the KL-99 lamp button, turns the microsecond delay parameter into a millisecond control,
 * and runs the tempo lamp and the millisecond readout from the same value. The delay control
 * caches its millisecond value and maximum each time it rebuilds its stepper, and GetRaw and
 * GetRange answer from that cache. The tempo lamp keeps a period start, a period length and a lit
 * span. OnPeriodic feeds the clock to TickAt, which moves these on and asks for a redraw only when
 * the lamp turns on or off. Both panes read the delay from the value index in microseconds.
 */
#include "console/screens/fxedit/vintage/VFxKL99.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/params/FxValueTables.h"
#include "console/runtime/CRtmTask.h"
#include "console/screens/fxedit/vintage/VFxArt.h"

#include <climits>
#include <cstdio>

namespace {

constexpr SPoint16 kLampPos{7, 4};
constexpr int kIndicatorSize = 12;
constexpr std::int16_t kMSecWidth = 31;
constexpr std::int16_t kMSecHeight = 7;
constexpr int kMSecUnitX = 20;

} // namespace

// ---- CVFxKL99CrsBtn ----------------------------------------------------------------------------

CVFxKL99CrsBtn::CVFxKL99CrsBtn(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsVImgBtn(stream, parent, VFxKL99Button().Image(), 1), m_label(HMIReadRef<const SHMIPackedImage>(stream))
{
}

void CVFxKL99CrsBtn::WriteFields(CHMILayoutBuilder& builder, const SHMIPackedImage* label)
{
    builder.Ref(label);
}

SPoint16 CVFxKL99CrsBtn::GetLabelPos() const
{
    const SPoint16 size = VFxImageSize(m_label);
    // The label is centred across 46 columns less one and on row 21: a 20 x 5 label goes to x =
    // (46 - 20) / 2 - 1 = 12, y = 21 - 3 = 18.
    return {static_cast<std::int16_t>((46 - size.x) / 2 - 1), static_cast<std::int16_t>(21 - (size.y + 1) / 2)};
}

void CVFxKL99CrsBtn::DrawSelf(CHMIGraphPort& port)
{
    port.MoveTo(0, 0);
    // The button face goes first, then the lamp, then the label, each drawn over what came before.
    port.DrawImage(VFxKL99Button().Image()->bytes.data());
    if (IsLampLit()) {
        port.MoveTo(kLampPos.x, kLampPos.y);
        port.DrawImage(VFxKL99Lamp().Image()->bytes.data());
    }
    if (m_label != nullptr) {
        const SPoint16 at = GetLabelPos();
        port.MoveTo(at.x, at.y);
        port.DrawImage(m_label->bytes.data());
    }
}

// ---- CUICtrlPrmSelFxKL99DlyUSec ------------------------------------------------------------------

CUICtrlPrmSelFxKL99DlyUSec::CUICtrlPrmSelFxKL99DlyUSec(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmSelFx(stream, holder)
{
    RebuildStepper();
}

void CUICtrlPrmSelFxKL99DlyUSec::RebuildStepper()
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    (void)RefreshCache();
    // The returned value is converted to milliseconds and cached as what GetRaw answers; hi is the
    // maximum in microseconds.
    const std::int32_t us = CPrmListener::GetRange(lo, hi);
    m_ms = MicrosecondsToMs(us);
    // The maximum is kept so that GetRange can answer in milliseconds without reading the
    // parameter again.
    m_maxUs = hi;
    // From 0 ms to the first entry not below the maximum (4800 ms: 5000);
    // Shift does not change the step.
    m_stepper = std::make_unique<CUIValueStepperTableValue<short>>(fx::FxFrequencyTable(), 0, MicrosecondsToMs(hi),
                                                                    INT_MAX);
    // The base only gets the pointer; m_stepper keeps the stepper alive until the next rebuild.
    SetStepper(m_stepper.get());
}

void CUICtrlPrmSelFxKL99DlyUSec::Rebind()
{
    CUICtrlPrmSelFx::Rebind();
    // This runs after the base binding, so the range it reads is the new parameter's.
    RebuildStepper();
}

void CUICtrlPrmSelFxKL99DlyUSec::SetRaw(std::int32_t ms)
{
    // The store clamps a time past the maximum (5000 ms to 4,800,000 us).
    CUICtrlPrmSelFx::SetRaw(ms * 1000);
}

void CUICtrlPrmSelFxKL99DlyUSec::GetRange(std::int32_t& minimum, std::int32_t& maximum)
{
    minimum = 0;
    maximum = MicrosecondsToMs(m_maxUs);
}

void CUICtrlPrmSelFxKL99DlyUSec::OnValueChanged()
{
    // The rebuild comes first, so m_ms, which GetRaw answers, already holds the new value when the
    // base handles the change.
    RebuildStepper();
    CUICtrlPrmSelFx::OnValueChanged();
}

// ---- CLCDPaneKL99DlyIndicator ----------------------------------------------------------------------

CLCDPaneKL99DlyIndicator::CLCDPaneKL99DlyIndicator(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneCtrlHolder(stream, parent)
{
    // The size is one 12 x 12 cell of the indicator image, which stacks the dark cell over the lit
    // one.
    SetSize(kIndicatorSize, kIndicatorSize);
    // Every service tick.
    SetPeriodAndArm(1.0);
}

void CLCDPaneKL99DlyIndicator::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneCtrlHolder::ReadProperties(stream);
    // The value index is the delay in microseconds, so 250,000 gives a period of 250 ms. Unlike
    // Restart, this leaves m_onLeft as it is, so reading properties does not start a flash.
    m_period = static_cast<std::uint32_t>(MicrosecondsToMs(GetValueIndex()));
    m_start = GetTickMs();
}

void CLCDPaneKL99DlyIndicator::Restart()
{
    m_period = static_cast<std::uint32_t>(MicrosecondsToMs(GetValueIndex()));
    // The lamp is lit from now, and TickAt turns it off kFlashMs after m_start.
    m_onLeft = kFlashMs;
    m_start = GetTickMs();
}

void CLCDPaneKL99DlyIndicator::OnControlChanged(std::int32_t index)
{
    Restart();
    CLCDPaneCtrlHolder::OnControlChanged(index);
}

void CLCDPaneKL99DlyIndicator::RefreshPane()
{
    Restart();
    CLCDPaneCtrlHolder::RefreshPane();
}

bool CLCDPaneKL99DlyIndicator::TickAt(std::uint32_t now)
{
    // Starting again from 0 keeps now - m_start from being taken across the wrap.
    if (now < m_start) { // the clock wrapped
        m_start = 0;
    }
    // The arithmetic is unsigned. The start moves by a whole period, not to now, so the beats stay
    // on one grid: with period 250 and start 1000, a tick at 1260 sets the start to 1250 and
    // lights the lamp. If several periods were missed, the start moves one period per tick until
    // it catches up.
    if (now - m_start >= m_period) {
        m_start += m_period;
        m_onLeft = kFlashMs;
        return true;
    }
    // m_onLeft is measured from the period start, not counted down: with the start at 1250, the
    // lamp goes dark on the first tick at or after 1350.
    if (m_onLeft > 0 && now - m_start >= m_onLeft) {
        m_onLeft = 0;
        return true;
    }
    return false;
}

void CLCDPaneKL99DlyIndicator::OnPeriodic(std::int32_t /*ticks*/)
{
    // The pane is redrawn only when the lamp turned on or off.
    if (TickAt(GetTickMs())) {
        Invalidate();
    }
}

void CLCDPaneKL99DlyIndicator::DrawSelf(CHMIGraphPort& port)
{
    port.MoveTo(0, 0);
    // Rows 12-23 of the image are the lit cell and rows 0-11 the dark one.
    port.DrawImageRows(VFxKL99Indicator().Image()->bytes.data(), IsLit() ? kIndicatorSize : 0, kIndicatorSize);
}

// ---- CLCDPaneKL99DlyMSec ---------------------------------------------------------------------------

CLCDPaneKL99DlyMSec::CLCDPaneKL99DlyMSec(CDataStream& stream, CHMIPane* parent) : CLCDPaneCtrlHolder(stream, parent)
{
    SetSize(kMSecWidth, kMSecHeight);
}

void CLCDPaneKL99DlyMSec::DrawSelf(CHMIGraphPort& port)
{
    // The font is built once, on the first draw.
    static const CLCDTextFont5x9pl font;
    port.SetFont(font);
    port.SetColors(kLCDColorVintageDisplayText, 0);
    // The pane is erased to colour 0 first because the number's width changes with the value.
    port.EraseRect(GetSizeRect());
    port.MoveTo(kMSecUnitX, 0);
    port.DrawString("ms");
    char text[12] = {};
    // The delay is rounded to the nearest millisecond, so 1,500 us gives 2; twelve bytes hold any
    // 32-bit int with its sign.
    std::snprintf(text, sizeof text, "%d", static_cast<int>((GetValueIndex() + 500) / 1000));
    port.MoveTo(kMSecUnitX, 0);
    // The number is drawn right-aligned against the column where "ms" begins.
    port.DrawStringRight(text);
}
