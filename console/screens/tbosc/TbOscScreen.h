#pragma once

// The TALKBACK / OSCILLATOR screen: the talkback microphone with the preamp
// controls of the input it names, the talkback level, the oscillator, the
// buses both are sent to and a strip of bus meters across the top. The bus
// meters and their strip serve the MONITOR screen too.

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrm.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMILayoutBuilder;
class CLCDDrawObjects;
class CUIScrKeyHandler;

namespace tbosc_screen {
inline constexpr std::int16_t kScreenKey = 267;
inline constexpr std::int16_t kScreenLed = 11;
inline constexpr prm::Address kOscOn = 0x06000000;
inline constexpr prm::Address kOscType = 0x06000001;
inline constexpr prm::Address kOscLevel = 0x06000002;
inline constexpr prm::Address kOscFreq = 0x06000003;
inline constexpr prm::Address kMicSelect = 0x05000005;
inline constexpr prm::Address kTalkbackLevel = 0x05000006;
inline constexpr prm::Address kToMain = 0x05000007;
inline constexpr prm::Address kToAux = 0x05000008;
inline constexpr prm::Address kToMatrix = 0x05000009;
inline constexpr prm::Address kToMainC = 0x0500000A;
inline constexpr prm::Address kMeterMode = 0x17000009;
// The user right of the destination buttons (element 3 of the single rights).
inline constexpr prm::Address kDestinationRight = 0x1800030C;
// The preamp block of the input-preamp parameters: 0x01vv0000 + parameter.
inline constexpr prm::Address kPreampBlock = 0x01000000;
inline constexpr prm::Address kPreampKind = 0x00;
inline constexpr std::int32_t kWriteFlags = 15;
inline constexpr int kSineWave = 0;
inline constexpr int kMeterModeBbc = 1;
inline constexpr int kMeterModeNordic = 2;
inline constexpr std::int32_t kNordicTestLevel = -180;
// The oscillator level in dBFS for each BBC PPM mark 0..7.
inline constexpr std::array<std::int8_t, 8> kBbcPpmMarkLevels{-45, -30, -26, -22, -18, -14, -10, -6};
} // namespace tbosc_screen

// A current-store control over an absolute address, for the screens' streams.
[[nodiscard]] SHMICtrlRecord TbOscPrmControl(prm::Address address);
// The MONITOR L and R meters at (x, y) and (x + 10, y), in a stream being written.
void WriteMonitorMeters(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y);

// The offset cell that turns the preamp block's relative addresses into
// those of the selected talkback input; it keeps the last input all run long.
[[nodiscard]] SPrmOffset& TalkbackMicOffset() noexcept;
// The preamp layout of an input's preamp kind: 1 for kind 1, 2 for 3, 3 for 5, else none (0).
[[nodiscard]] std::int32_t TbPreampModeOfKind(std::int32_t kind) noexcept;

// The preamp controls of the selected talkback input, laid out by its
// preamp kind. Record: position, size, the layouts of modes 1, 2 and 3.
class CTbPanePreampSwitch : public CLCDPanePrmBlk, public CPrmListener {
public:
    CTbPanePreampSwitch(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CTbPanePreampSwitch>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const std::array<const CHMILayout*, 3>& layouts);

    // Moves the offset cell to the selected input, then reads its preamp kind.
    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    // MIC SELECT changed: the controls re-bind; the block rebuilds when the mode changes.
    void OnValueChanged() override { Refresh(); }

private:
    const CHMILayout* m_third;
};

// A control whose record address is relative to the talkback input.
class CTbMicCtrlPrm : public CUICtrlPrmS {
public:
    CTbMicCtrlPrm(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void BindPrm(std::int32_t number, std::int32_t sub) override;
};
using CTbMicCtrlPrmPhantom = CTbMicCtrlPrm;

// SENS: caption and value in the 14-point font inside a blue frame. It only
// shows the gain: the talkback microphone's gain is not edited here.
class CTbPaneVBoxMicSens : public CLCDPaneValueBox {
public:
    static constexpr std::int16_t kWidth = 61;
    static constexpr std::int16_t kHeight = 46;
    CTbPaneVBoxMicSens(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CTbPaneVBoxMicSens>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void LayoutFields() override;
    void SetValueColors(CHMIGraphPort& port) override;
};

// SENS of a preamp with a PAD: shown 20 dB higher while the PAD is on.
// Record: the box's, then the PAD's relative address.
class CTbPaneVBoxMicSensPad : public CTbPaneVBoxMicSens {
public:
    static constexpr std::int32_t kPadSteps = 20;
    CTbPaneVBoxMicSensPad(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CTbPaneVBoxMicSensPad>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetShownValue() override;
    [[nodiscard]] bool IsPadOn() const noexcept { return m_pad.GetCache() != 0; }

private:
    CPrmListener m_pad{static_cast<CHMIPane*>(this)};
};

// SINE FREQ: its first layout while the oscillator plays the sine wave.
class CLCDPanePrmBlkOscFreq : public CLCDPanePrmBlk, public CPrmListener {
public:
    CLCDPanePrmBlkOscFreq(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkOscFreq>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
    void OnValueChanged() override { Refresh(); }
};

// A bus meter under a tab with the bus's number in the bus's colour.
// Record: the meter's, then the bus's kind and index bytes.
class CLCDPaneTbOscLvMeter : public CLCDPaneLvMeterVSF {
public:
    CLCDPaneTbOscLvMeter(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneTbOscLvMeter>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t slot,
                            std::int8_t kind, std::int8_t index);
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] const CTargetCh& GetBus() const noexcept { return m_bus; }

private:
    CTargetCh m_bus;
};

// A key that sets the oscillator to a BBC PPM mark's level; offered only in
// the BBC PPM meter mode. Record: label, callback (none), the mark number.
class CLCDFKeyOscBBCPPMCmdr : public CLCDFKeyCmdr {
public:
    explicit CLCDFKeyOscBBCPPMCmdr(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, std::int32_t mark);

    [[nodiscard]] const std::string& GetLabel() const override;
    bool Press() override;

protected:
    [[nodiscard]] std::int32_t GetMeterMode() const noexcept { return m_mode.GetCache(); }
    // Writes the level with the write flags 15; true when the store took it.
    static bool WriteLevel(std::int32_t level);

private:
    // Every change of the meter mode has the keys collected again.
    class CModeListener : public CPrmListenerSys {
    public:
        void OnValueChanged() override;
    };
    CModeListener m_mode;
};

// The same key that in NORDIC mode offers the -18 dBFS test level.
class CLCDFKeyOscBBCPPMCmdr1 : public CLCDFKeyOscBBCPPMCmdr {
public:
    static constexpr const char* kNordicLabel = "TEST\r(-18dBFS)";
    using CLCDFKeyOscBBCPPMCmdr::CLCDFKeyOscBBCPPMCmdr;
    [[nodiscard]] const std::string& GetLabel() const override;
    bool Press() override;
};

// The screen's streams and scripts and its screen key; built once by the
// console's start-up, after the UI manager.
class CTbOscScreens {
public:
    explicit CTbOscScreens(const CLCDDrawObjects& objects);
    ~CTbOscScreens();
    CTbOscScreens(const CTbOscScreens&) = delete;
    CTbOscScreens& operator=(const CTbOscScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetScreenLayout() const noexcept { return &m_screen; }
    // The bus meters (AUX 1-8, MATRIX 1-4, MAIN L, C, R) at their places in the strip.
    [[nodiscard]] const CHMILayout* GetBusMeterLayout() const noexcept { return &m_busMeters; }
    // The strip's group labels and scales; with the "MONITOR" label or without.
    [[nodiscard]] const SHMIDrawScript* GetBusStripScript(bool withMonitor) const noexcept
    {
        return withMonitor ? m_stripWithMonitor.Script() : m_stripBuses.Script();
    }

private:
    void WriteScripts(const CLCDDrawObjects& objects);
    void WriteBusMeters();
    void WritePreampLayouts();
    void WriteFreqLayout();
    void WriteScreen();
    void WriteLeftPart(CHMILayoutBuilder& b);
    void WriteDestinations(CHMILayoutBuilder& b);

    CHMIDrawScriptData m_window;
    CHMIDrawScriptData m_stripWithMonitor;
    CHMIDrawScriptData m_stripBuses;
    CHMIDrawScriptData m_meterStrip;
    CHMIDrawScriptData m_leftPart;
    CHMILayout m_busMeters;
    std::array<CHMILayout, 3> m_preamp;
    CHMILayout m_freq;
    CHMILayout m_screen;
    SHMICrsMemory m_focusMemory;
    CUICtrlLockUser m_destinationLock{tbosc_screen::kDestinationRight};
    std::unique_ptr<CUIScrKeyHandler> m_key;
};
