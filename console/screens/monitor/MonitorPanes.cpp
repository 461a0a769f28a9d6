// The MONITOR screen's own panes, controls and soft key.

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CUIWindowState.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmDelayUnits.h"
#include "console/screens/monitor/MonitorScreen.h"
#include "console/surface/CUIUserBtnServices.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Time values of 100 ms and above drop the decimal: 999 tenths prints as "99.9ms" and 1500 tenths
// as "150ms".
constexpr std::int32_t kWholeMsFrom = 1000; // tenths of a millisecond

} // namespace

// ---- the level box ------------------------------------------------------------------------

CLCDCrsValueBoxSqrMonLevel::CLCDCrsValueBoxSqrMonLevel(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsValueBoxSqr(stream, parent)
{
    (void)m_levelCtrl.BindAddress(monitor_screen::kLevelCtrl);
    // Runs once at construction so the enabled state matches kLevelCtrl before any change arrives.
    // The bind result is ignored.
    OnLevelCtrlChanged();
}

// PANEL KNOB writes 0 and SCREEN writes 1, so the box is enabled only for SCREEN.
void CLCDCrsValueBoxSqrMonLevel::OnLevelCtrlChanged() { SetEnabled(m_levelCtrl.Read() != 0); }

std::int32_t CLCDCrsValueBoxSqrMonLevel::GetShownValue()
{
    CHMIControl* control = GetControl();
    // Shows 0 when no control is attached.
    return control != nullptr ? control->GetRaw() : 0;
}

// The keys and the press point are read before the enabled check, but a disabled box ends tracking
// without taking focus. An enabled box takes focus on every path, including a control-click reset
// and a press outside the box. Only a press inside the box, with a control attached, starts a
// drag.
void CLCDCrsValueBoxSqrMonLevel::OnTrackStarted()
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    const SPoint16 press = HMIMouseState().pressLocal;
    CHMIControl* control = GetControl();
    if (!IsEnabled()) {
        // The panel knob controls the level: the box takes no edit at all.
        EndTracking(press);
        return;
    }
    if (keys != nullptr && keys->IsHostControlDown() && ResetToDefault()) {
        EndTracking(press);
    } else if (control != nullptr && PtInRect16(GetSizeRect(), press)) {
        LCDMouseDragStartValue() = control->GetValueIndex();
        control->GetStepRange(m_spanLow, m_spanHigh);
    } else {
        EndTracking(press);
    }
    FocusOwnerPane();
}

std::int32_t CLCDCrsValueBoxSqrMonLevel::DragValue(std::int32_t start, std::int32_t d, std::int32_t /*lo*/,
                                                   std::int32_t /*hi*/)
{
    // A long drag would run past the level table: the index stays in the span
    // remembered at the press before it is looked up.
    const std::int64_t index = static_cast<std::int64_t>(start) + d;
    // The sum is taken in 64 bits so that an extreme drag cannot overflow. The lo and hi arguments
    // are ignored in favour of the span. Example: start 10, d 500, span 0..120 gives 120.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(index, m_spanLow, m_spanHigh));
}

// ---- the delay ----------------------------------------------------------------------------

CUICtrlPrmMonDlyTime::CUICtrlPrmMonDlyTime(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmDlyTimeOf<CUICtrlPrmS>(stream, holder)
{
    // The call is qualified, which names this class's override; a call made from a constructor
    // reaches that override anyway.
    CUICtrlPrmMonDlyTime::BindDelay(InSamples());
}

CHMIControl* CUICtrlPrmMonDlyTime::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // Ownership passes to the caller through the raw pointer.
    return std::make_unique<CUICtrlPrmMonDlyTime>(stream, holder).release();
}

void CUICtrlPrmMonDlyTime::BindDelay(bool samples)
{
    (void)Bind(samples ? monitor_screen::kDelaySamples : monitor_screen::kDelayTime, nullptr);
}

void CUIValueFormatterDlyTimeS::Format(std::int32_t value, std::span<char> buffer) const
{
    // SAMPLE, and every unit from metres on, keep the base text. Only time is reformatted here.
    const int unit = GetDelayUnit();
    if (unit == prm::kDelayUnitSamples || unit >= prm::kDelayUnitMetres) {
        CUIValueFormatterDlyTime::Format(value, buffer);
        return;
    }
    // An empty buffer gets nothing written.
    if (buffer.empty()) {
        return;
    }
    const std::int32_t tenths = prm::TenthMsFromMicroseconds(value);
    if (tenths < kWholeMsFrom) {
        (void)std::snprintf(buffer.data(), buffer.size(), "%d.%1dms", static_cast<int>(tenths / 10),
                            static_cast<int>(tenths % 10));
    } else {
        (void)std::snprintf(buffer.data(), buffer.size(), "%dms", static_cast<int>(tenths / 10));
    }
}

CMonPaneVBoxDlyTimeS::CMonPaneVBoxDlyTimeS(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBoxDSSH(stream, parent)
{
    // The size is fixed in code and not taken from the stream.
    SetSize(kWidth, kHeight);
    SetFormatter(&m_formatter);
}

void CMonPaneVBoxDlyTimeS::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneValueBoxDSSH::ReadProperties(stream);
    // The formatter is set again after the base class reads its properties, so the pane always
    // ends with its own caption-less formatter, whatever that read set.
    SetFormatter(&m_formatter);
}

void CMonPaneDlyTimeInfo::Format(std::int32_t value, std::span<char> buffer) const
{
    const int unit = GetDelayUnit();
    // In SAMPLE the base readout's text is used; every other unit goes through the shared delay
    // formatter.
    if (unit == prm::kDelayUnitSamples) {
        CChDispPaneDlyTimeInfo::Format(value, buffer);
    } else {
        CUIValueFormatterDlyTime::Format(value, buffer);
    }
}

int CMonPaneDlyTimeInfo::GetDelayUnit() const { return CUIValueFormatterDlyTime::GetDelayUnit(); }

const CHMITextFont* CMonPaneDlyTimeInfo::GetValueFont()
{
    const SLCDFonts* fonts = GetLCDFonts();
    // Returns null when no LCD fonts are available.
    return fonts != nullptr ? &fonts->font5x9pl : nullptr;
}

bool OpenPersonalMixerManager(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CLCDUniWindowWithState* manager = UserBtnServices().zkt09Manager;
    // Returns false, leaving the key unhandled, when there is no manager or it does not open. The
    // commander's window, or null, is passed as the window to open from.
    return manager != nullptr && manager->Open(commander != nullptr ? commander->GetWindow() : nullptr, 0);
}
