#pragma once

// What drives one panel fader (fader index 0-64): a parameter through a
// value stepper, or nothing (a fader without a parameter springs back to
// 0). The fader table names the binding that drives each panel fader now;
// positions reach the panel only through that table.

#include "console/hmi/CHMIGeometry.h"
#include "console/params/CPrmListener.h"
#include "console/params/CTargetCh.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUICtrlLock.h"

#include <array>
#include <cstdint>

class CHMIValueStepper;

class CUIPanelChFader {
public:
    static constexpr int kFaderCount = 65;
    static constexpr int kTopPosition = 255;

    CUIPanelChFader() = default;
    CUIPanelChFader(const CUIPanelChFader&) = delete;
    CUIPanelChFader& operator=(const CUIPanelChFader&) = delete;
    virtual ~CUIPanelChFader();

    // The panel moved the fader to a position 0-255.
    virtual void OnMove(int position) = 0;
    // The position the panel fader should show.
    [[nodiscard]] virtual int GetPosition() = 0;
    // Released: the position is sent again.
    virtual void OnTouch(bool touched);
    // To the nominal position, when there is one, and the position sent.
    void ResetToNominal();

    [[nodiscard]] int GetNominal() const noexcept { return m_nominal; }
    void SetNominal(int position) noexcept { m_nominal = position; }
    [[nodiscard]] int GetIndex() const noexcept { return m_index; }
    void SetIndex(int index) noexcept { m_index = index; }

private:
    int m_nominal = -1;
    int m_index = -1;
};

// A fader that writes a parameter; the lock is asked before every write.
class CUIPanelChFaderPrm : public CUIPanelChFader, public CPrmListener {
public:
    CUIPanelChFaderPrm() noexcept;

    void OnMove(int position) override;
    [[nodiscard]] int GetPosition() override;
    // The parameter changed: the panel fader follows.
    void OnValueChanged() override;

    // Binds a parameter (none: kNoAddress) with its stepper.
    void BindPrm(prm::Address address, CHMIValueStepper* stepper);
    [[nodiscard]] bool IsBound() const noexcept;
    [[nodiscard]] CUICtrlLockTargetCh& GetLock() noexcept { return m_lock; }
    [[nodiscard]] std::int32_t GetLastWritten() const noexcept { return m_lastWritten; }

private:
    [[nodiscard]] SRange32 StepRange();

    CUICtrlLockTargetCh m_lock;
    CHMIValueStepper* m_stepper = nullptr;
    std::int32_t m_lastWritten = 0;
};

// A strip's fader: its label, the send it drives and the send's bus. A
// touch shows the strip's channel, label and value on the sub display
// (unless a touch selects the channel).
class CUIPanelChStripFader : public CUIPanelChFaderPrm, public CLCDSubDispDrawSelCh {
public:
    CUIPanelChStripFader() noexcept;
    void OnTouch(bool touched) override;

    [[nodiscard]] const char* GetLabel(int word) const noexcept { return word == 0 ? m_label0 : m_label1; }
    void SetLabel(const char* first, const char* second) noexcept
    {
        m_label0 = first;
        m_label1 = second;
    }
    [[nodiscard]] int GetSendNumber() const noexcept { return m_sendNumber; }
    void SetSendNumber(int send) noexcept { m_sendNumber = send; }
    [[nodiscard]] CTargetCh& GetSendTarget() noexcept { return m_sendTarget; }
    // Whether the last binding gave it a parameter.
    [[nodiscard]] bool IsBoundByStrip() const noexcept { return m_boundByStrip; }
    void SetBoundByStrip(bool bound) noexcept { m_boundByStrip = bound; }

private:
    const char* m_label0 = "FADER";
    const char* m_label1 = "";
    int m_sendNumber = -1;
    CTargetCh m_sendTarget;
    bool m_boundByStrip = false;
    char m_sendCaption[16] = {};
};

// A fader without a parameter: always at 0, and 500 ms after its last
// move the panel fader is set back there.
class CUIPanelChFaderZero : public CUIPanelChFader, public CHMIPeriodical {
public:
    static constexpr double kSnapBackMs = 500.0;

    CUIPanelChFaderZero(int index, CPeriodicalService* service);
    void OnMove(int position) override;
    [[nodiscard]] int GetPosition() override { return 0; }
    void OnPeriodic(std::int32_t ticks) override;
    // A pending snap-back is forgotten.
    void Cancel() { Halt(); }
};

// The zero fader of an index while the panel layer lives, else null.
[[nodiscard]] CUIPanelChFaderZero* GetZeroFader(int index);

// The fader table: index -> the binding now driving that panel fader.
[[nodiscard]] std::array<CUIPanelChFader*, CUIPanelChFader::kFaderCount>& PanelFaderTable() noexcept;
// Set while faders are being rebound: no position is sent then.
[[nodiscard]] bool& PanelFaderSwitching() noexcept;
// Sends the entry's position (only when fader is null or the entry).
void SyncPanelFader(int index, const CUIPanelChFader* fader);
// The panel's fader move and reset gesture.
void OnPanelFaderMove(int index, int position);
void OnPanelFaderReset(int index);
void OnPanelFaderTouch(int index, bool touched);
