#pragma once

// The MONITOR screen: the monitor source (one button per AUX or MATRIX pair
// while the pair is linked), the monitor level and who controls it, the
// dimmer, the talkback dimmer, the monitor delay in the system delay unit,
// and the SOLO settings, under the bus meters of TALKBACK / OSCILLATOR.

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/params/CPrmListenerSys.h"
#include "console/screens/chdisplay/ChDispDelay.h"
#include "console/surface/CUICtrlPrm.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class CHMIFKeyCmdr;
class CHMILayoutBuilder;
class CHMIValueStepper;
class CLCDDrawObjects;
class CTbOscScreens;
class CUIScrKeyHandler;

namespace monitor_screen {
inline constexpr std::int16_t kScreenKey = 268;
inline constexpr std::int16_t kScreenLed = 12;
inline constexpr prm::Address kLevel = 0x09000000;
inline constexpr prm::Address kSource = 0x09000001;
inline constexpr prm::Address kSoloLevel = 0x09000002;
inline constexpr prm::Address kSoloMode = 0x09000004;
inline constexpr prm::Address kInputAfl = 0x09000005;
inline constexpr prm::Address kOutputAfl = 0x09000006;
inline constexpr prm::Address kSoloFollowsSof = 0x09000007;
inline constexpr prm::Address kDelayOn = 0x0900000A;
inline constexpr prm::Address kDelayTime = 0x0900000B;
inline constexpr prm::Address kDelaySamples = 0x0900000C;
inline constexpr prm::Address kDimmer = 0x0900000D;
inline constexpr prm::Address kDimmerLevel = 0x0900000E;
inline constexpr prm::Address kTalkbackDimmer = 0x0900000F;
inline constexpr prm::Address kLevelCtrl = 0x17000029;
} // namespace monitor_screen

// The monitor level box: stepped one level-table entry a step, dragged one
// entry a pixel (up and right raise it); it takes the cursor only while
// LEVEL CTRL is SCREEN.
class CLCDCrsValueBoxSqrMonLevel : public CLCDCrsValueBoxSqr {
public:
    CLCDCrsValueBoxSqrMonLevel(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsValueBoxSqrMonLevel>(stream, parent);
    }

    void OnLevelCtrlChanged();
    // The level itself (the control's index is the table's).
    [[nodiscard]] std::int32_t GetShownValue() override;
    // Nothing while the cursor is disabled; control-click resets to the default;
    // a press inside remembers the start index and the span of the control's
    // range in table indexes.
    void OnTrackStarted() override;
    // The start index moved by the drag, kept inside the remembered span.
    [[nodiscard]] std::int32_t DragValue(std::int32_t start, std::int32_t d, std::int32_t lo,
                                         std::int32_t hi) override;

private:
    class CLevelCtrlListener : public CPrmListenerSys {
    public:
        explicit CLevelCtrlListener(CLCDCrsValueBoxSqrMonLevel& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { m_owner.OnLevelCtrlChanged(); }

    private:
        CLCDCrsValueBoxSqrMonLevel& m_owner;
    };
    CLevelCtrlListener m_levelCtrl{*this};
    std::int32_t m_spanLow = 0;
    std::int32_t m_spanHigh = 0;
};

// The monitor delay: microseconds, or samples while the unit is SAMPLE (at
// most 400 ms of them at the current sampling frequency).
class CUICtrlPrmMonDlyTime : public CUICtrlPrmDlyTimeOf<CUICtrlPrmS> {
public:
    CUICtrlPrmMonDlyTime(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);

protected:
    void BindDelay(bool samples) override;
};

// The delay formatter with whole milliseconds from 100 ms up in TIME; no caption.
class CUIValueFormatterDlyTimeS : public CUIValueFormatterDlyTime {
public:
    using CUIValueFormatterDlyTime::CUIValueFormatterDlyTime;
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] const char* GetUnitLabel() const override { return nullptr; }
};

class CMonPaneVBoxDlyTimeS : public CLCDPaneValueBoxDSSH {
public:
    static constexpr std::int16_t kWidth = 57;
    static constexpr std::int16_t kHeight = 17;
    CMonPaneVBoxDlyTimeS(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMonPaneVBoxDlyTimeS>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;

private:
    CUIValueFormatterDlyTimeS m_formatter{this};
};

// The readout under the delay: the time while the unit is SAMPLE, else the
// delay in the current unit; 5x9 font.
class CMonPaneDlyTimeInfo : public CChDispPaneDlyTimeInfo {
public:
    using CChDispPaneDlyTimeInfo::CChDispPaneDlyTimeInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMonPaneDlyTimeInfo>(stream, parent);
    }
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetDelayUnit() const override;
    [[nodiscard]] const CHMITextFont* GetValueFont() override;
};

// F8: the KP-9 manager through the opener its screens install; handled only when it opened.
bool OpenPersonalMixerManager(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The screen's streams and scripts and its screen key; built once by the
// console's start-up after the TALKBACK / OSCILLATOR screens.
class CMonitorScreens {
public:
    CMonitorScreens(const CLCDDrawObjects& objects, const CTbOscScreens& tbOsc);
    ~CMonitorScreens();
    CMonitorScreens(const CMonitorScreens&) = delete;
    CMonitorScreens& operator=(const CMonitorScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetScreenLayout() const noexcept { return &m_screen; }

private:
    void WriteScripts(const CLCDDrawObjects& objects, const CTbOscScreens& tbOsc);
    void WriteSourceLayouts();
    void WriteScreen(const CTbOscScreens& tbOsc);
    void WriteSolo(CHMILayoutBuilder& b);
    void WriteMonitor(CHMILayoutBuilder& b);
    void WriteSources(CHMILayoutBuilder& b);

    CHMIDrawScriptData m_window;
    CHMIDrawScriptData m_soloTitle;
    CHMIDrawScriptData m_monitorTitle;
    CHMIDrawScriptData m_meterBack;
    // The unlinked and linked buttons of each AUX and MATRIX pair.
    std::array<std::array<CHMILayout, 2>, 6> m_pairs;
    CHMILayout m_screen;
    SHMICrsMemory m_focusMemory;
    std::unique_ptr<CUIScrKeyHandler> m_key;
};
