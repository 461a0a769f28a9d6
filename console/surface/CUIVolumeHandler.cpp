/*
 * Turns panel knob positions into parameter values. Each handler's KnobToValue picks the law, and
 * OnKnob hands the result to the control's holder or to the control. The monitor handler keeps its
 * last value and applies it only while its lock parameter is 0.
 */
#include "console/surface/CUIVolumeHandler.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/params/CPrmRW.h"

bool CUIVolumeHandler::OnKnob(int position)
{
    CHMIControl* control = GetControl();
    if (control == nullptr) {
        return false;
    }
    std::int32_t value = KnobToValue(position);
    if (CHMICtrlHolder* holder = control->GetHolder()) {
        holder->SetValue(value);
    } else {
        control->SetValue(value);
    }
    return true;
}

// === parameter control ======================================================

CUIVolumeHandlerCtrlPrm::CUIVolumeHandlerCtrlPrm(prm::Address address) : CUICtrlPrm(nullptr)
{
    (void)BindAddress(address);
}

std::int32_t CUIVolumeHandlerCtrlPrm::KnobToValue(int position)
{
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    GetRange(minimum, maximum);
    // Scales by the range's span alone: for 0 to 55, position 64 gives 64 x 55 / 127 = 27 after
    // integer division.
    return position * (maximum - minimum) / kKnobMax;
}

// === talkback gain ==========================================================

std::int32_t CUIVolumeHandlerTalkbackGain::KnobToValue(int position)
{
    constexpr int kDeadTravel = 8;
    constexpr int kFullTravel = 110;
    constexpr std::int32_t kMaxGain = 55;
    const int p = position - kDeadTravel;
    if (p < 0) {
        return 0;
    }
    // Position 50 gives (50 - 8) / 2 = 21; from position 118 on, the gain stays at 55.
    return p >= kFullTravel ? kMaxGain : p / 2;
}

// === monitor level ==========================================================

CUIVolumeHandlerMonitorLevel::CUIVolumeHandlerMonitorLevel()
    : CUIVolumeHandlerCtrlPrm(kAddress), m_held(GetValueIndex()), m_lock(*this)
{
    (void)m_lock.BindAddress(kLockAddress);
}

std::int32_t CUIVolumeHandlerMonitorLevel::KnobToValue(int position)
{
    // The mask keeps the index within the 128-entry table, so position 130 reads entry 2.
    return MonitorKnobLevelTable()[static_cast<std::size_t>(position & kKnobMax)];
}

void CUIVolumeHandlerMonitorLevel::SetValue(std::int32_t& index) { SetHeld(index); }

void CUIVolumeHandlerMonitorLevel::SetHeld(std::int32_t value)
{
    m_held = value;
    // While the lock is nonzero the value is only remembered; the lock listener's ReapplyHeld sets
    // it once the lock changes.
    if (GetSysPrmRW().Get(kLockAddress) != 0) {
        return;
    }
    // The base SetValue takes its argument by reference, and passing a copy keeps m_held out of
    // its reach.
    std::int32_t index = value;
    CUIVolumeHandlerCtrlPrm::SetValue(index);
}

void CUIVolumeHandlerMonitorLevel::ReapplyHeld() { SetHeld(m_held); }

void BuildVolumeHandlers(VolumeHandlerTable& table)
{
    table[0] = std::make_unique<CUIVolumeHandlerTalkbackGain>();
    table[1] = std::make_unique<CUIVolumeHandlerMonitorLevel>();
}
