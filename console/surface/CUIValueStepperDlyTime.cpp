/*
 * Converts between the microseconds a delay control stores and the unit the system parameter
 * picks, calling prm::DelayToUnit and prm::DelayFromUnit on every read and write. Attach makes
 * this object the wrapped control's stepper. Steps then go to m_inUse with this object as the
 * control, so the inner stepper reads and writes GetRaw and SetRaw in the unit. Rebuild picks
 * m_inUse from the unit and the wrapped range, and runs on Attach and on each unit change. Lock
 * queries and change and limit reports are passed to the wrapped control.
 */
#include "console/surface/CUIValueStepperDlyTime.h"

#include "console/lcd/CUIValueStepper.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/params/CPrmRW.h"
#include "console/params/FxValueTables.h"
#include "console/params/PrmDelayUnits.h"

#include <limits>

CUIValueStepperDlyTime::CUIValueStepperDlyTime(CHMIControl* buildControl)
    : CHMIControl(nullptr), m_inUse(&GetEncoderValueStepper())
{
    // Sets the build's current control to buildControl, whatever constructing the CHMIControl base
    // left there.
    HMIBuildContext().control = buildControl;
    (void)Bind(kDelayUnit, nullptr);
    // The object is its own lock, and that lock defers to the wrapped control's lock.
    SetLock(this);
    SetStepper(&GetEncoderValueStepper());
}

CUIValueStepperDlyTime::~CUIValueStepperDlyTime()
{
    // Detaches only while the wrapped control still uses this stepper, so a stepper set later
    // stays in place.
    if (m_wrapped != nullptr && &m_wrapped->GetStepper() == this) {
        m_wrapped->SetStepper(nullptr);
    }
}

int CUIValueStepperDlyTime::GetUnit() const
{
    return GetSysPrmRW().Get(kDelayUnit);
}

std::int32_t CUIValueStepperDlyTime::ToUnit(std::int32_t microseconds) const
{
    return prm::DelayToUnit(GetUnit(), microseconds);
}

std::int32_t CUIValueStepperDlyTime::FromUnit(std::int32_t value) const
{
    return prm::DelayFromUnit(GetUnit(), value);
}

void CUIValueStepperDlyTime::Attach(CHMIControl& control)
{
    m_wrapped = &control;
    control.SetStepper(this);
    Rebuild();
}

void CUIValueStepperDlyTime::OnValueChanged()
{
    CPrmListenerSys::OnValueChanged();
    Rebuild();
}

void CUIValueStepperDlyTime::Rebuild()
{
    // m_inUse is moved off m_inner before m_inner is freed, so it never points at a deleted
    // stepper. With nothing wrapped, the shared encoder stepper stays in use.
    m_inUse = &GetEncoderValueStepper();
    m_inner.reset();
    if (m_wrapped == nullptr) {
        return;
    }
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    m_wrapped->GetRange(minimum, maximum);
    const int unit = GetUnit();
    // The table runs from 0 to the wrapped maximum converted into the unit.
    const std::int32_t top = prm::DelayToUnit(unit, maximum);
    const std::span<const short> table = fx::FrequencyStepTable();
    if (unit == prm::kDelayUnitTime || unit == prm::kDelayUnitMetres) {
        m_inner = std::make_unique<CUIValueStepperTableValue<short>>(table, 0, top, kTableThreshold);
    } else if (unit == prm::kDelayUnitFeet) {
        // No value reaches the threshold: Shift always gives single feet.
        m_inner = std::make_unique<CUIValueStepperTableValue<short>>(table, 0, top,
                                                                     std::numeric_limits<std::int32_t>::max());
    } else if (unit == prm::kDelayUnitSamples) {
        // Samples get CUIValueStepperAccele built with 10. A unit not named here keeps the shared
        // encoder stepper.
        m_inner = std::make_unique<CUIValueStepperAccele>(10);
    }
    if (m_inner != nullptr) {
        m_inUse = m_inner.get();
    }
}

std::int32_t CUIValueStepperDlyTime::ValueToIndex(std::int32_t value)
{
    // The value is converted from microseconds into the unit before the lookup. IndexToValue
    // converts the result back.
    return m_inUse->ValueToIndex(ToUnit(value));
}

std::int32_t CUIValueStepperDlyTime::IndexToValue(std::int32_t index)
{
    return FromUnit(m_inUse->IndexToValue(index));
}

SRange32 CUIValueStepperDlyTime::RangeToIndex(const SRange32& range)
{
    return m_inUse->RangeToIndex({ToUnit(range.min), ToUnit(range.max)});
}

void CUIValueStepperDlyTime::Step(CHMIControl& /*control*/, std::int32_t step, std::int32_t extra)
{
    if (m_wrapped != nullptr) {
        // The inner stepper gets this object, not the control passed in, so its reads and writes
        // go through the unit conversion.
        m_inUse->Step(*this, step, extra);
    }
}

std::int32_t CUIValueStepperDlyTime::GetRaw()
{
    return m_wrapped != nullptr ? ToUnit(m_wrapped->GetRaw()) : 0;
}

void CUIValueStepperDlyTime::SetRaw(std::int32_t raw)
{
    if (m_wrapped != nullptr) {
        m_wrapped->SetRaw(FromUnit(raw));
    }
}

void CUIValueStepperDlyTime::GetRange(std::int32_t& minimum, std::int32_t& maximum)
{
    minimum = 0;
    maximum = 0;
    if (m_wrapped != nullptr) {
        m_wrapped->GetRange(minimum, maximum);
        minimum = ToUnit(minimum);
        maximum = ToUnit(maximum);
    }
}

void CUIValueStepperDlyTime::OnChanged(std::int32_t /*index*/)
{
    if (m_wrapped != nullptr) {
        // The index passed in is on the unit side, so the wrapped control is given its own index
        // instead.
        m_wrapped->OnChanged(m_wrapped->GetValueIndex());
    }
}

void CUIValueStepperDlyTime::OnLimit(std::int32_t overshoot)
{
    if (m_wrapped != nullptr) {
        m_wrapped->OnLimit(overshoot);
    }
}

bool CUIValueStepperDlyTime::IsLocked()
{
    return m_wrapped != nullptr && m_wrapped->GetLock().IsLocked();
}

void CUIValueStepperDlyTime::OnLocked()
{
    if (m_wrapped != nullptr) {
        m_wrapped->GetLock().OnLocked();
    }
}
