#pragma once

// The group EQ's MID FREQ dial stepper: table steps over the group EQ
// frequencies (20 Hz to 20 kHz), and with the host's Shift held fine steps
// of 1 Hz below 1 kHz, 10 Hz from 1 kHz and 100 Hz from 10 kHz, an upward
// fine step first landing on the next multiple of its size. And each
// group's EQ curve: the parameter listeners of its three bands and the
// graph pane drawing them.

#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDPaneEQGraph.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/params/CPrmListenerVar.h"

#include <cstdint>
#include <span>

namespace kp9_eq {
inline constexpr std::int32_t kFirstIndex = 20;
inline constexpr std::int32_t kLastIndex = 140;
inline constexpr std::int32_t kFineThreshold = 1000;
inline constexpr std::int32_t kCoarseThreshold = 10000;
} // namespace kp9_eq

// The 149 entries: indexes 0-19 hold 0-19, 20-140 the frequencies the dial
// steps through, 141-148 frequencies above its range.
[[nodiscard]] std::span<const short> ZKT09EqFreqTable() noexcept;

class CUIValueStepperZKT09EqFreq : public CUIValueStepperTable<short> {
public:
    CUIValueStepperZKT09EqFreq() noexcept;

    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
    // A fine step of `step` notches from `value`, in hertz.
    [[nodiscard]] static std::int32_t FineAmount(std::int32_t value, std::int32_t step) noexcept;
};

// The one stepper of every MID FREQ dial.
[[nodiscard]] CUIValueStepperZKT09EqFreq& ZKT09EqFreqStepper() noexcept;

// ---- the group EQ graph ------------------------------------------------------------------------

namespace kp9_eq {
inline constexpr int kLoGain = 2;
inline constexpr int kMidGain = 3;
inline constexpr int kMidFreq = 4;
inline constexpr int kHiGain = 5;
inline constexpr std::int32_t kLoFreqHz = 120;
inline constexpr std::int32_t kHiFreqHz = 10000;
inline constexpr std::int32_t kMidQ = 200;
inline constexpr std::int32_t kRedrawTicks = 20;
} // namespace kp9_eq

// The parameters of one band of a group's EQ, turned into band values.
class CPrmListenersZKT09EQ {
public:
    CPrmListenersZKT09EQ(CPrmListener* handler, int gainParameter) noexcept
        : m_gain(handler), m_gainParameter(gainParameter)
    {
    }
    CPrmListenersZKT09EQ(const CPrmListenersZKT09EQ&) = delete;
    CPrmListenersZKT09EQ& operator=(const CPrmListenersZKT09EQ&) = delete;
    virtual ~CPrmListenersZKT09EQ() = default;

    // The band's values into the curve; true when they differ from its own.
    virtual bool BuildBand(CEQBandCurve& curve);
    // Gain in 0.1 dB, frequency in Hz, Q x 100.
    [[nodiscard]] virtual std::int32_t GetGain() { return m_gain.GetCache(); }
    [[nodiscard]] virtual std::int32_t GetFreq() = 0;
    [[nodiscard]] virtual std::int32_t GetQ() { return 0; }
    // Binds to the group's parameters of the unit; none for a negative group.
    virtual void Bind(const CTargetZKT09& unit, int group);
    virtual void Unbind() { m_gain.Unbind(); }

private:
    CPrmListenerZKT09Sub m_gain;
    int m_gainParameter;
};

class CPrmListenersZKT09EQLow : public CPrmListenersZKT09EQ {
public:
    explicit CPrmListenersZKT09EQLow(CPrmListener* handler) noexcept : CPrmListenersZKT09EQ(handler, kp9_eq::kLoGain) {}
    [[nodiscard]] std::int32_t GetFreq() override { return kp9_eq::kLoFreqHz; }
};

class CPrmListenersZKT09EQMid : public CPrmListenersZKT09EQ {
public:
    explicit CPrmListenersZKT09EQMid(CPrmListener* handler) noexcept
        : CPrmListenersZKT09EQ(handler, kp9_eq::kMidGain), m_freq(handler)
    {
    }
    [[nodiscard]] std::int32_t GetFreq() override { return m_freq.GetCache(); }
    [[nodiscard]] std::int32_t GetQ() override { return kp9_eq::kMidQ; }
    void Bind(const CTargetZKT09& unit, int group) override;
    void Unbind() override;

private:
    CPrmListenerZKT09Sub m_freq;
};

class CPrmListenersZKT09EQHigh : public CPrmListenersZKT09EQ {
public:
    explicit CPrmListenersZKT09EQHigh(CPrmListener* handler) noexcept : CPrmListenersZKT09EQ(handler, kp9_eq::kHiGain) {}
    [[nodiscard]] std::int32_t GetFreq() override { return kp9_eq::kHiFreqHz; }
};

// The 20 Hz - 20 kHz scale every group graph shares (its points are set by the graphs).
[[nodiscard]] CEQFreqAxis& ZKT09GroupEqAxis() noexcept;

// One group's EQ curve of the selected unit: LO shelf, MID peak and HI
// shelf over the shared scale, drawn 20 ticks after a change (a burst
// within them draws once). Record: position and size, then the group (0-15).
class CLCDPaneEQGraphZKT09Grp : public CLCDPaneEQGraph, public CTargetZKT09Listener, public CPrmListenerZKT09 {
public:
    CLCDPaneEQGraphZKT09Grp(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneEQGraphZKT09Grp>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::int8_t group);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // Rebinds to the selected unit and builds the bands; true when a band changed.
    bool UpdateBands();
    // Any change: the bands again, and a delayed redraw when they changed.
    void RefreshBands();
    void OnTargetChanged() override { RefreshBands(); }
    void Notify(CPrmListener& /*from*/) override { RefreshBands(); }

    [[nodiscard]] int GetGroup() const noexcept { return m_group; }

private:
    std::int8_t m_group;
    CPrmListenersZKT09EQLow m_low{this};
    CPrmListenersZKT09EQMid m_mid{this};
    CPrmListenersZKT09EQHigh m_high{this};
    bool m_rebind = true;
};

// GROUP MIX's view: 0 the normal view, 1 the EQ view; kept for the run.
[[nodiscard]] char& ZKT09GroupMixEqEdit() noexcept;

// The graph as a cursor, 2 pixels larger than its curve with a black
// outline: focusing it selects its group, ENTER switches the view.
class CLCDCrsEQGraphZKT09Grp : public CLCDPaneEQGraphZKT09Grp, public CLCDCursorFrame {
public:
    CLCDCrsEQGraphZKT09Grp(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsEQGraphZKT09Grp>(stream, parent);
    }
    using CLCDPaneEQGraphZKT09Grp::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    // ENTER: the other view.
    void OnEnter() override;
    void OnStateChanged() override;

private:
    CPrmListenerVar<char> m_edit;
};
