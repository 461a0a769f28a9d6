#pragma once

// The pieces only the KL-99 x2 page uses: the lamp buttons, the delay-time
// control that shows microseconds in milliseconds, the tempo lamp that
// flashes at the delay rate on the console's millisecond clock, and the
// small millisecond readout under the note window.

#include "console/hmi/CHMIValueStepper.h"
#include "console/lcd/CLCDPaneCtrlHolder.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

#include <cstdint>
#include <memory>

// Microseconds to milliseconds, rounded: 1,499 is 1 and 1,500 is 2.
[[nodiscard]] constexpr std::int32_t MicrosecondsToMs(std::int32_t us) noexcept
{
    return (us / 100 + 5) / 10;
}

// A 44 x 30 push button with a lamp lit while the value index is not 0 and
// its own label image; a press toggles the minimum and maximum.
class CVFxKL99CrsBtn : public CLCDCrsVImgBtn {
public:
    // Record: the holder's fields, then the label image (none: no label).
    CVFxKL99CrsBtn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKL99CrsBtn>(stream, parent);
    }
    static void WriteFields(CHMILayoutBuilder& builder, const SHMIPackedImage* label);

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] bool IsLampLit() { return GetValueIndex() != 0; }
    // Where the label's top-left corner goes.
    [[nodiscard]] SPoint16 GetLabelPos() const;

private:
    const SHMIPackedImage* m_label;
};

// The delay time (microseconds) shown and entered in milliseconds through
// the delay table; the control owns its stepper and makes it again from
// the parameter's range on every binding and every change.
class CUICtrlPrmSelFxKL99DlyUSec : public CUICtrlPrmSelFx {
public:
    CUICtrlPrmSelFxKL99DlyUSec(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return Make<CUICtrlPrmSelFxKL99DlyUSec>(stream, holder);
    }

    void Rebind() override;
    [[nodiscard]] std::int32_t GetRaw() override { return m_ms; }
    void SetRaw(std::int32_t ms) override;
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override;
    void OnValueChanged() override;

private:
    void RebuildStepper();

    std::int32_t m_ms = 0;
    std::int32_t m_maxUs = 0;
    std::unique_ptr<CHMIValueStepper> m_stepper;
};

// The 12 x 12 tempo lamp: lit for 100 ms at the start of every period of
// the delay time, on the console's millisecond clock.
class CLCDPaneKL99DlyIndicator : public CLCDPaneCtrlHolder, public CHMIPeriodical {
public:
    static constexpr std::int32_t kFlashMs = 100;
    CLCDPaneKL99DlyIndicator(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneKL99DlyIndicator>(stream, parent);
    }

    void ReadProperties(CHMIPaneStream& stream) override;
    void OnControlChanged(std::int32_t index) override;
    // The time changed from outside (the console, a recall): as a change.
    void RefreshPane() override;
    void OnPeriodic(std::int32_t ticks) override;
    void DrawSelf(CHMIGraphPort& port) override;

    // One tick at the given clock reading; answers whether the lamp changed.
    bool TickAt(std::uint32_t now);
    [[nodiscard]] bool IsLit() const noexcept { return m_onLeft > 0; }
    [[nodiscard]] std::uint32_t GetPeriod() const noexcept { return m_period; }
    [[nodiscard]] std::uint32_t GetPeriodStart() const noexcept { return m_start; }

private:
    // A new period from the control's time, flashing from now.
    void Restart();

    std::uint32_t m_onLeft = 0;
    std::uint32_t m_period = 0;
    std::uint32_t m_start = 0;
};

// "ms" and the delay (microseconds) in rounded milliseconds before it.
class CLCDPaneKL99DlyMSec : public CLCDPaneCtrlHolder {
public:
    CLCDPaneKL99DlyMSec(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneKL99DlyMSec>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};
