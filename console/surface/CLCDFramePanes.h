#pragma once

// The panes that live only in the LCD's permanent frame: the top bar and
// what it shows (selected channel, its input assignment, the stage-network
// lamps, the clock, the user, the scene), the help box that mirrors the sub
// display, the meter column and the soft-key row.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDPaneCtrlHolder.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSubDispManager.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"
#include "console/params/CUIRtcManager.h"
#include "console/routing/CPrmListenerChPB.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUIUserListener.h"

#include <cstdint>
#include <functional>
#include <string>

// The kind text of a selected-channel kind ("" for none).
[[nodiscard]] std::string GetTargetChKindName(int kind);

// Blinks in three phases (0, 1, 2) every 275 ms while started. Its panes
// hide in phase 0 and show in phases 1 and 2, so a step redraws the pane
// only when it shows or hides it. With a condition, a step first asks it and
// stops the blink when it no longer holds.
class CLCDFrameBlinker : public CHMIPeriodical {
public:
    static constexpr double kIntervalMs = 275.0;

    explicit CLCDFrameBlinker(CHMIPane& pane, std::function<bool()> keepBlinking = {});
    void Start();
    // Blinks from the phase on, the next step one interval from now.
    void Restart(int phase);
    void StopBlink();
    void OnPeriodic(std::int32_t ticks) override;
    [[nodiscard]] int GetPhase() const noexcept { return m_phase; }
    [[nodiscard]] bool IsBlinking() const noexcept { return m_blinking; }
    // Phase 0 of a running blink hides what blinks.
    [[nodiscard]] bool IsHidden() const noexcept { return m_blinking && m_phase == 0; }

private:
    CHMIPane& m_pane;
    std::function<bool()> m_keepBlinking;
    int m_phase = 0;
    bool m_blinking = false;
};

class CLCDPaneFrameTop : public CLCDPaneFrameGrayB {
public:
    using CLCDPaneFrameGrayB::CLCDPaneFrameGrayB;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFrameTop>(stream, parent);
    }
};

// Kind, number and name of the selected channel.
class CLCDPaneSelChName : public CHMIPane, public CTargetChListener {
public:
    static constexpr std::int16_t kWidth = 180;
    static constexpr std::int16_t kHeight = 22;

    CLCDPaneSelChName(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelChName>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetKindChanged() override { RequestRedraw(); }
    void OnTargetChanged() override { RequestRedraw(); }
};

// The patch of the selected channel or bus, or "NO ASSIGN". An unassigned
// channel blinks while a stage-network port reports link state 1 (its lamp
// blinks); otherwise it is shown steadily.
class CLCDPaneSelChAsgn : public CHMIPane, public CTargetChListener, public CPrmListener, public CUIZIRAStatusListener {
public:
    static constexpr std::int16_t kWidth = 180;
    static constexpr std::int16_t kHeight = 10;
    enum EState { kUnassigned = 0, kAssigned = 1, kNothing = 3 };

    CLCDPaneSelChAsgn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelChAsgn>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetKindChanged() override { Rebind(); }
    void OnTargetChanged() override { Rebind(); }
    void OnValueChanged() override { Recompute(); }
    void OnZiraRefresh() override { Recompute(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { Recompute(); }

    [[nodiscard]] int GetState() const noexcept { return m_state; }
    [[nodiscard]] const CLCDFrameBlinker& GetBlinker() const noexcept { return m_blinker; }

private:
    void Rebind();
    void Recompute();
    [[nodiscard]] int ComputeState();
    [[nodiscard]] bool ZiraReportsBlink();

    int m_state = kNothing;
    // The selected strip's patch: a channel's input port, a bus's first output port.
    CPrmListenerChPB m_patch{static_cast<CPrmListener*>(this)};
    CPrmListenerSys m_portA{static_cast<CPrmListener*>(this)};
    CPrmListenerSys m_portB{static_cast<CPrmListener*>(this)};
    CLCDFrameBlinker m_blinker{*this, [this] { return ZiraReportsBlink(); }};
};

// The link lamp of one stage-network port: its control shows the port's
// link state; 1 blinks, 2 is lit.
class CLCDPaneZiraStatus : public CLCDPaneCtrlHolder {
public:
    static constexpr std::int16_t kLampSize = 10;
    // The link state of port A and port B; 1 blinks.
    static constexpr std::uint32_t kPortAAddress = 0x17000038;
    static constexpr std::uint32_t kPortBAddress = 0x17000039;
    static constexpr std::int32_t kBlinkingState = 1;

    CLCDPaneZiraStatus(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZiraStatus>(stream, parent);
    }
    // Record: position, then a system-parameter control on the address.
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint32_t address);

    void DrawSelf(CHMIGraphPort& port) override;
    void OnControlChanged(std::int32_t index) override;
    // The port state changed from outside.
    void RefreshPane() override;
    [[nodiscard]] bool IsLit();

private:
    void FollowValue();

    CLCDFrameBlinker m_blinker{*this};
};

// Date and time of the console clock.
class CLCDPaneCurTime : public CHMIPane, public CUIRtcListener {
public:
    static constexpr std::int16_t kWidth = 80;
    static constexpr std::int16_t kHeight = 34;

    CLCDPaneCurTime(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneCurTime>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    // Redraws only when the packed time moved on.
    void OnRtcSecond() override;
    void OnDateFormatChanged() override { RequestRedraw(); }

private:
    std::uint64_t m_shown = 0;
};

// The current user's name, right-aligned.
class CLCDPaneCurUser : public CHMIPaneRect, public CUIUserListener {
public:
    CLCDPaneCurUser(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneCurUser>(stream, parent);
    }
    using CHMIPaneRect::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    // The name listener joins the new user's notifier; a new name redraws.
    void OnUserChanged() override;

private:
    CPrmListenerUserName m_name{this};
};

// What the top bar shows of the scene memory. The scene screens install
// it and call NotifyCurSceneChanged on every scene event; without it the
// pane shows nothing.
class CLCDCurSceneSource {
public:
    virtual ~CLCDCurSceneSource() = default;
    // The cursor scene and the current scene (-1 none).
    [[nodiscard]] virtual int GetCursorScene() = 0;
    [[nodiscard]] virtual int GetCurrentScene() = 0;
    // The current-scene record's modified flag.
    [[nodiscard]] virtual bool IsCurrentModified() = 0;
    [[nodiscard]] virtual bool Exists(int scene) = 0;
    [[nodiscard]] virtual bool IsLocked(int scene) = 0;
    // The entry name, 16 characters ("" for none).
    [[nodiscard]] virtual std::string GetName(int scene) = 0;
};
void SetCurSceneSource(CLCDCurSceneSource* source) noexcept;
[[nodiscard]] CLCDCurSceneSource* GetCurSceneSource() noexcept;
// Every top-bar scene pane shows the scene memory anew.
void NotifyCurSceneChanged();
// While one lives, NotifyCurSceneChanged leaves the panes as they are: for a
// step whose announcements are followed at once by one that resets them
// anyway, with the state the step left, so that they draw once.
struct SCurScenePanesHold {
    SCurScenePanesHold() noexcept;
    ~SCurScenePanesHold();
    SCurScenePanesHold(const SCurScenePanesHold&) = delete;
    SCurScenePanesHold& operator=(const SCurScenePanesHold&) = delete;
};

// The cursor scene in the top bar: its number (blinking every 275 ms while
// it is not the current scene), name, LOCK and the edited mark "E" of the
// current scene (online the console's mark 0x1700003E, offline the
// modified flag).
class CLCDPaneCurScene : public CHMIPane {
public:
    static constexpr std::uint32_t kSceneAddress = 0x1700003E;
    static constexpr std::int16_t kWidth = 147;
    static constexpr std::int16_t kHeight = 40;

    CLCDPaneCurScene(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneCurScene() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneCurScene>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    // A scene event or a change of the console's mark: shown anew, and the
    // number blinks exactly while the cursor scene is not a current scene.
    void Reset();
    [[nodiscard]] const CLCDFrameBlinker& GetBlinker() const noexcept { return m_blinker; }
    [[nodiscard]] bool IsNumberShown() const noexcept { return !m_blinker.IsBlinking() || m_blinker.GetPhase() != 0; }
    [[nodiscard]] bool IsEditedShown();

private:
    class CMarkListener : public CPrmListenerSys {
    public:
        explicit CMarkListener(CLCDPaneCurScene& pane) noexcept : m_pane(pane) {}
        void OnValueChanged() override { m_pane.Reset(); }

    private:
        CLCDPaneCurScene& m_pane;
    };
    void DrawNameAndLock(CHMIGraphPort& port, CLCDCurSceneSource& source, int scene);

    CMarkListener m_mark{*this};
    CLCDFrameBlinker m_blinker{*this};
};

// The help box: its frame script around the mirror of the sub display,
// which stands at (10, 10) inside it.
class CLCDPaneFrameHelp : public CLCDPaneFrameDBlueB, public CLCDSubDispListener {
public:
    static constexpr SPoint16 kMirrorOrigin{10, 10};
    static constexpr int kInkColor = 0;
    static constexpr int kPaperColor = 15;

    // Listens to the current sub display.
    CLCDPaneFrameHelp(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneFrameDBlueB(stream, parent), CLCDSubDispListener(nullptr)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFrameHelp>(stream, parent);
    }

    // The frame and its script, then the whole sub display again.
    void DrawSelf(CHMIGraphPort& port) override;
    // Copies the changed area of the sub display into the mirror.
    void OnRectChanged(CHMIGraphPort& source, const SRect16& rect) override;
};

// The meter column: the layout follows the main meter scale.
class CLCDPaneFrameMeter : public CLCDPaneFrameDBlueB, public CUICenterBusListener, public CPrmListenerSys {
public:
    static constexpr std::uint32_t kScaleAddress = 0x17000009;

    CLCDPaneFrameMeter(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFrameMeter>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height);

    // Layout 3 for scale 1 (BBC PPM), 5 for scale 2 (NORDIC), 1 otherwise.
    [[nodiscard]] static int TypeOfScale(std::int32_t scale) noexcept;
    [[nodiscard]] int GetType() const noexcept { return m_type; }

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    void OnValueChanged() override { UpdateType(); }
    void OnCenterBusChanged() override { UpdateType(); }

private:
    void UpdateType();

    int m_type = 1;
};

// The soft-key row with the colour strip of the current panel layer.
class CLCDPaneFrameFKey : public CHMIPane, public CUIPanelLayerListener {
public:
    static constexpr std::int16_t kWidth = 633;
    static constexpr std::int16_t kHeight = 52;
    static constexpr SRect16 kStrip{0, 49, 633, 52};

    CLCDPaneFrameFKey(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFrameFKey>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    // The palette colour of the current layer's strip.
    [[nodiscard]] static int GetStripColor();
    // The strip takes the new layer's colour; the soft keys above it are as
    // they were, and only the strip redraws.
    void OnLayerChanged() override;
};
