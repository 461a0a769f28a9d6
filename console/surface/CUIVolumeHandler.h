#pragma once

// The panel's TALKBACK gain and MONITOR level knobs: a handler turns a knob
// position (0-127) into a parameter value and sets it through a parameter
// control, so that locks, clamping and listeners apply as for any edit.
// Both live in a two-entry table from the HMI task's start to the end of
// the process; no panel control of this system delivers knob positions.

#include "console/params/CPrmListenerSys.h"
#include "console/surface/CUICtrlPrm.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class CUIVolumeHandler {
public:
    CUIVolumeHandler() noexcept = default;
    CUIVolumeHandler(const CUIVolumeHandler&) = delete;
    CUIVolumeHandler& operator=(const CUIVolumeHandler&) = delete;
    virtual ~CUIVolumeHandler() = default;

    // The knob's value goes to the control's holder when it has one, else
    // to the control; false without a control.
    virtual bool OnKnob(int position);
    [[nodiscard]] virtual CHMIControl* GetControl() { return nullptr; }
    [[nodiscard]] virtual std::int32_t KnobToValue(int position) { return position; }
};

// A handler over a parameter control of its own (no stream, no holder).
class CUIVolumeHandlerCtrlPrm : public CUIVolumeHandler, public CUICtrlPrm {
public:
    static constexpr int kKnobMax = 127;

    explicit CUIVolumeHandlerCtrlPrm(prm::Address address);

    [[nodiscard]] CHMIControl* GetControl() override { return this; }
    // Position x (maximum - minimum) / 127 over the parameter's range.
    [[nodiscard]] std::int32_t KnobToValue(int position) override;
};

class CUIVolumeHandlerTalkbackGain : public CUIVolumeHandlerCtrlPrm {
public:
    static constexpr prm::Address kAddress = 0x0168000e; // 0 to 55

    CUIVolumeHandlerTalkbackGain() : CUIVolumeHandlerCtrlPrm(kAddress) {}
    // Eight positions of dead travel, then a step every two positions.
    [[nodiscard]] std::int32_t KnobToValue(int position) override;
};

// The monitor level: the knob's last value is held, and applied only while
// the monitor-level lock (system parameter 0x17000029) is 0; releasing the
// lock applies it at once.
class CUIVolumeHandlerMonitorLevel : public CUIVolumeHandlerCtrlPrm {
public:
    static constexpr prm::Address kAddress = 0x09000000;
    static constexpr prm::Address kLockAddress = 0x17000029;

    CUIVolumeHandlerMonitorLevel();

    // The knob's level in tenths of a dB (-32768: minus infinity).
    [[nodiscard]] std::int32_t KnobToValue(int position) override;
    // The control's set-value: held, and set while the lock is 0.
    void SetValue(std::int32_t& index) override;

    virtual void SetHeld(std::int32_t value);
    virtual void ReapplyHeld();

    [[nodiscard]] std::int32_t GetHeld() const noexcept { return m_held; }

private:
    // Follows the lock: every change re-applies the held value.
    class CLockListener : public CPrmListenerSys {
    public:
        explicit CLockListener(CUIVolumeHandlerMonitorLevel& owner) noexcept : m_owner(&owner) {}
        void OnValueChanged() override { m_owner->ReapplyHeld(); }

    private:
        CUIVolumeHandlerMonitorLevel* m_owner;
    };

    std::int32_t m_held;
    CLockListener m_lock;
};

// The monitor knob's level of each position (tenths of a dB).
[[nodiscard]] std::span<const std::int16_t, 128> MonitorKnobLevelTable() noexcept;

// 0 talkback gain, 1 monitor level.
using VolumeHandlerTable = std::array<std::unique_ptr<CUIVolumeHandler>, 2>;
// The HMI task's start builds both handlers into the table.
void BuildVolumeHandlers(VolumeHandlerTable& table);
