#pragma once

// The delay-time stepper: a delay control stores microseconds, but the user
// steps it in the unit that system parameter 0x17000024 chooses (0.1 ms,
// 0.1 m, feet, frames or samples). It wraps the delay dial's control and is
// that control's stepper; every step goes to an inner stepper for the unit,
// applied to a control face of its own whose raw value is the wrapped value
// in the unit. The inner stepper is rebuilt whenever the unit changes.

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICtrlLock.h"
#include "console/hmi/CHMIStream.h"
#include "console/params/CPrmListenerSys.h"
#include "console/surface/CUIValueStepperEncoder.h"

#include <cstdint>
#include <memory>

class CUIValueStepperDlyTime : public CUIValueStepperEncoder,
                               public CPrmListenerSys,
                               public CHMIControl,
                               public CHMICtrlLock {
public:
    static constexpr prm::Address kDelayUnit = 0x17000024;
    static constexpr std::int32_t kTableThreshold = 1000;

    // Listens to the delay unit; nothing wrapped yet. The control face does
    // not become the layout build's current control (the build's current
    // control stays `buildControl`).
    explicit CUIValueStepperDlyTime(CHMIControl* buildControl = HMIBuildContext().control);
    ~CUIValueStepperDlyTime() override;

    // Wraps the control and becomes its stepper; the inner stepper is built
    // for the current unit.
    void Attach(CHMIControl& control);
    [[nodiscard]] CHMIControl* GetWrapped() const noexcept { return m_wrapped; }
    // The stepper in use: the inner one, or the shared encoder stepper.
    [[nodiscard]] CHMIValueStepper& GetInUse() const noexcept { return *m_inUse; }
    [[nodiscard]] int GetUnit() const;

    // ---- the stepper, in the unit ---------------------------------------------------
    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override;
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override;
    [[nodiscard]] SRange32 RangeToIndex(const SRange32& range) override;
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;

    // ---- the control face: the wrapped value in the unit --------------------------------
    [[nodiscard]] std::int32_t GetRaw() override;
    void SetRaw(std::int32_t raw) override;
    // The wrapped range in the unit.
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override;
    // The wrapped control is told (its holder redraws, its limit shows).
    void OnChanged(std::int32_t index) override;
    void OnLimit(std::int32_t overshoot) override;

    // ---- the lock part: the wrapped control's lock decides and reports ------------------
    [[nodiscard]] bool IsLocked() override;
    void OnLocked() override;

    // The unit changed: a new inner stepper.
    void OnValueChanged() override;

private:
    void Rebuild();
    [[nodiscard]] std::int32_t ToUnit(std::int32_t microseconds) const;
    [[nodiscard]] std::int32_t FromUnit(std::int32_t value) const;

    CHMIControl* m_wrapped = nullptr;
    std::unique_ptr<CHMIValueStepper> m_inner;
    CHMIValueStepper* m_inUse;
};
