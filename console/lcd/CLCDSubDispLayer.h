#pragma once

// The sub display's layers: one 143 x 31 picture of 8-bit palette indexes
// per kind of message, with an active flag. The manager shows the first
// active layer of its priority list.

#include <cstdint>

#include "console/hmi/CHMIGraphPort.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerSys.h"
#include "console/runtime/CHMIPeriodical.h"

class CHMITextFont;
class CLCDSubDispManager;
class CUITransport;

class CLCDSubDispLayer : public CHMIOffScreen8 {
public:
    static constexpr int kWidth = 143;
    static constexpr int kHeight = 31;
    static constexpr std::uint8_t kClearIndex = 32;
    static constexpr std::uint8_t kDefaultPen = 34;
    static constexpr std::uint8_t kDefaultBack = 32;

    // Cleared to index 32, inactive. The manager is told about changes of the
    // active flag (the current manager when none is given).
    explicit CLCDSubDispLayer(CLCDSubDispManager* manager = nullptr);

    // A member object: nothing to free.
    void Release() override {}
    // Active, and the manager reselects.
    virtual void Show();

    // When the flag changes: stores it and the manager reselects.
    void SetActive(bool active);
    [[nodiscard]] bool IsActive() const noexcept { return m_active; }

protected:
    void Reselect();

private:
    CLCDSubDispManager* m_manager;
    bool m_active = false;
};

// The caption and value of the last change, up for 2 seconds after each Show.
class CLCDSubDispLayerPRM : public CLCDSubDispLayer, public CHMIPeriodical {
public:
    static constexpr double kShowMs = 2000.0;

    explicit CLCDSubDispLayerPRM(CLCDSubDispManager* manager = nullptr, CPeriodicalService* service = nullptr);
    // Restarts the 2-second period, then shows.
    void Show() override;
    // The period ran out: the timer stops and the layer hides.
    void OnPeriodic(std::int32_t ticks) override;
};

// "[SEL]:" and a caption, drawn by the user buttons' channel-switch handler.
class CLCDSubDispLayerUbChEd : public CLCDSubDispLayer {
public:
    using CLCDSubDispLayer::CLCDSubDispLayer;
};

// "ALL OUTPUTS ARE MUTED", drawn once.
class CLCDSubDispLayerMUTE : public CLCDSubDispLayer {
public:
    explicit CLCDSubDispLayerMUTE(const CHMITextFont& font, CLCDSubDispManager* manager = nullptr);
};

// "OSCILLATOR ON" while the oscillator is on.
class CLCDSubDispLayerOSC : public CLCDSubDispLayer, public CPrmListener {
public:
    static constexpr prm::Address kOscillatorOn = 0x06000000;

    explicit CLCDSubDispLayerOSC(const CHMITextFont& font, CLCDSubDispManager* manager = nullptr);
    // Binds the listener to the oscillator switch and follows its value.
    void BindOscillator();
    void OnValueChanged() override;
};

// A recorder's transport name and its play or record icon: up while the
// recorder runs and for 40 ticks of 100 ms after its last title.
class CLCDSubDispLayerREC : public CLCDSubDispLayer, public CHMIPeriodical {
public:
    static constexpr double kTickMs = 100.0;
    static constexpr int kTitleTicks = 40;
    static constexpr int kTitleLength = 15;
    static constexpr int kStatePlay = 0;
    static constexpr int kStateRecord = 1;

    CLCDSubDispLayerREC(
        const CHMITextFont& font, CLCDSubDispManager* manager = nullptr, CPeriodicalService* service = nullptr);

    // Starts the 100 ms tick when it is not running, then shows.
    void Show() override;
    virtual void BindTransport() {}
    virtual void OnTick();
    [[nodiscard]] virtual CUITransport* GetTransport() const;
    void OnPeriodic(std::int32_t ticks) override;

    // Both post their work to the HMI task.
    void PostClear();
    // 0 play, 1 record; a negative value only refreshes the title.
    void PostState(int value);

    [[nodiscard]] bool IsRunning() const noexcept { return m_running; }
    [[nodiscard]] int GetCountdown() const noexcept { return m_countdown; }
    [[nodiscard]] const char* GetTitle() const noexcept { return m_title; }

private:
    void Clear();
    void DrawState(int value);
    void RefreshTitle();
    void DrawTitle();

    bool m_running = false;
    int m_countdown = 0;
    char m_title[kTitleLength + 1] = {};
    bool m_ticking = false;
};

// The same for the HR-90 recorder chosen by system parameter 0x1700002A.
class CLCDSubDispLayerRECExt : public CLCDSubDispLayerREC, public CPrmListenerSys {
public:
    static constexpr prm::Address kRecorderUnit = 0x1700002A;

    using CLCDSubDispLayerREC::CLCDSubDispLayerREC;

    // Follows the system parameter that chooses the recorder.
    void BindTransport() override;
    [[nodiscard]] CUITransport* GetTransport() const override;
    // The chosen recorder changed: cleared, then its state shown.
    void OnValueChanged() override;
};

// A mode layer whose tick clears its two text rows.
class CLCDSubDispLayerBTMode : public CLCDSubDispLayer, public CHMIPeriodical {
public:
    static constexpr int kPhaseCount = 6;

    explicit CLCDSubDispLayerBTMode(CLCDSubDispManager* manager = nullptr, CPeriodicalService* service = nullptr);
    void OnPeriodic(std::int32_t ticks) override;
    [[nodiscard]] int GetPhase() const noexcept { return m_phase; }

private:
    int m_phase = 0;
};

// The sub display's 1-bit icons (packed images).
namespace sub_display {
[[nodiscard]] const std::uint8_t* PlayIcon() noexcept;   // 7 x 13, a right-pointing triangle
[[nodiscard]] const std::uint8_t* RecordIcon() noexcept; // 8 x 8, a filled circle
} // namespace sub_display
