#pragma once

// The console's value steppers: coarse and fine steps switched by the host
// keyboard's Shift key, detents at pan centre and at whole decibels, and
// steps by whole fader layers. The table-driven steppers are in
// CUIValueStepperTable.h.

#include "console/hmi/CHMIValueStepper.h"

#include <cstdint>

// True while the host keyboard's Shift key is held: the fine step.
[[nodiscard]] bool UIFineStepHeld();

// Value steps x 10: in mode 1 with Shift held, in mode 2 without it; mode 0
// never scales.
class CUIValueStepperNormal : public CHMIValueStepper {
public:
    constexpr explicit CUIValueStepperNormal(std::int32_t mode) noexcept : m_mode(mode) {}
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
    [[nodiscard]] std::int32_t GetMode() const noexcept { return m_mode; }

private:
    std::int32_t m_mode;
};

// With Shift held, steps of about a hundredth of the value's decade (at
// least 10 units): the decade above the value divided by 10 x the divisor.
class CUIValueStepperAccele : public CHMIValueStepper {
public:
    constexpr explicit CUIValueStepperAccele(std::int32_t divisor) noexcept : m_divisor(divisor < 1 ? 1 : divisor) {}
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
    [[nodiscard]] std::int32_t GetDivisor() const noexcept { return m_divisor; }

private:
    std::int32_t m_divisor;
};

// Pan 0 .. 127 (centre 64): 5 units a step, single units with Shift. With
// detents a coarse step stops at the centre and at 4 and 124.
class CUIValueStepperPan : public CHMIValueStepper {
public:
    static constexpr std::int32_t kCentre = 64;

    constexpr explicit CUIValueStepperPan(bool detents) noexcept : m_detents(detents) {}
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
    [[nodiscard]] bool HasDetents() const noexcept { return m_detents; }

    // The step count after scaling and detents at the value.
    [[nodiscard]] std::int32_t ScaleStep(std::int32_t value, std::int32_t step, bool fine) const noexcept;

private:
    bool m_detents;
};

// Gains in 0.1 dB: whole decibels a step, 0.1 dB with Shift. With snap a
// value between whole decibels first moves to the next one in the step's
// direction.
class CUIValueStepperGain : public CHMIValueStepper {
public:
    constexpr explicit CUIValueStepperGain(bool snap) noexcept : m_snap(snap) {}
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
    [[nodiscard]] bool HasSnap() const noexcept { return m_snap; }

protected:
    // The step count for a coarse step of `unit` at the value.
    [[nodiscard]] std::int32_t CoarseStep(std::int32_t value, std::int32_t step, std::int32_t unit) const noexcept;

private:
    bool m_snap;
};

// The graphic EQ's gains: half-decibel steps while the system setting asks
// for them (and Shift is not held), else as the gain stepper.
class CUIValueStepperGainGeq : public CUIValueStepperGain {
public:
    using CUIValueStepperGain::CUIValueStepperGain;
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
};

// Strip offsets stepped by whole layers of the current console model.
class CUIValueStepperUserLayer : public CHMIValueStepper {
public:
    constexpr CUIValueStepperUserLayer() noexcept = default;
    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override;
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override;
};

// The strips in one fader layer of the current console model. The model
// configuration installs its answer; until then the KQ-52's 16.
using StripsPerLayerFn = int (*)();
void SetStripsPerLayerSource(StripsPerLayerFn source) noexcept;
[[nodiscard]] int GetStripsPerLayer();
