#pragma once

// The system settings that act on the rest of the console as soon as they
// change, whoever changed them. One listener per setting, all members of
// one object that lives from the HMI task's start to its end. Settings that
// only drive hardware (brightness, sampling rate, ports, monitor mixes)
// have listeners that do nothing.

#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/params/CPrmListenerSys.h"
#include "console/surface/CPrmListenerZKT90.h"
#include "console/surface/EngMonServices.h"

class CZKT09EngMonPrmManager;

#include <array>
#include <cstdint>
#include <memory>

// A setting whose effect is on hardware only: it is followed, nothing more.
class CSysPrmInert : public CPrmListenerSys {
public:
    explicit CSysPrmInert(prm::Address address) { (void)BindAddress(address); }
};

using CSysPrmLedIntensity = CSysPrmInert;
using CSysPrmSamplingRate = CSysPrmInert;
using CSysPrmZiraUIMode = CSysPrmInert;
using CSysPrmMidiOutThru = CSysPrmInert;
using CSysPrmSciBaudRate = CSysPrmInert;
using CSysPrmRecorderPlayMode = CSysPrmInert;
using CSysPrmMuteAllOutButton = CSysPrmInert;
using CSysPrmZKT09MonitorSw = CSysPrmInert;
using CSysPrmZKT09MonitorAtt = CSysPrmInert;

// Reads the brightness; the LCD has no backlight to set.
class CSysPrmLcdIntensity : public CSysPrmInert {
public:
    using CSysPrmInert::CSysPrmInert;
    void OnValueChanged() override { (void)Read(); }
};

// Remote transmit and receive switches of parameter 25 and 26 by port
// (0 MIDI, 1 USB) and message kind (1 control change, 2 system exclusive).
class CSysPrmRemoteTxSw : public CSysPrmInert {
public:
    CSysPrmRemoteTxSw(int param, int index, int sub);
    [[nodiscard]] int GetIndex() const noexcept { return m_index; }
    [[nodiscard]] int GetSub() const noexcept { return m_sub; }

private:
    int m_index;
    int m_sub;
};

// Switched off: HR-90 unit 0 goes off line.
class CSysPrmRemoteSysExOff : public CSysPrmRemoteTxSw {
public:
    using CSysPrmRemoteTxSw::CSysPrmRemoteTxSw;
    void OnValueChanged() override;
};

using CSysPrmRemoteTxSwMidiCC = CSysPrmRemoteTxSw;
using CSysPrmRemoteTxSwMidiSysEx = CSysPrmRemoteSysExOff;
using CSysPrmRemoteTxSwUsbfCC = CSysPrmRemoteTxSw;
using CSysPrmRemoteTxSwUsbfSysEx = CSysPrmRemoteTxSw;
using CSysPrmRemoteRxSwMidiSysEx = CSysPrmRemoteSysExOff;

// The selected send bus solos its bus while offline (see the cpp).
class CSysPrmSendsOnFader : public CSysPrmInert {
public:
    CSysPrmSendsOnFader() : CSysPrmInert(0x17000036) {}
    void OnValueChanged() override;
};

// Released MAIN C fader: the touch levels take the fader levels.
class CSysPrmMainCFaderTouched : public CSysPrmInert {
public:
    CSysPrmMainCFaderTouched() : CSysPrmInert(0x17000037) {}
    void OnValueChanged() override;
};

// The engineer's monitor: p60 the unit number on stage-network port B, p48
// its six identity bytes (vendor prefix, then the unit's 24-bit id). The
// monitor's mix follows the selected personal mixer through the mirroring
// manager it holds (none while no personal-mixer model runs).
class CSysPrmEngMonDevID : public CPrmListenerSys, public CUIZIRAStatusListener {
public:
    static constexpr int kIdentityBytes = 6;
    static constexpr prm::Address kUnit = 0x1700003C;
    static constexpr prm::Address kIdentity = 0x17000030;
    static constexpr int kPortB = 1;
    // Older personal-mixer images cannot serve as the engineer's monitor.
    static constexpr int kMinImageVersion = 4098;

    CSysPrmEngMonDevID();
    ~CSysPrmEngMonDevID() override;
    void OnValueChanged() override;
    void Notify(CPrmListener& from) override;
    // Port B's units changed: the monitor is looked for again.
    void OnZiraPortChanged(std::int32_t port) override;
    void Search();
    [[nodiscard]] CZKT09EngMonPrmManager* GetMirroring() const noexcept { return m_mirroring.get(); }

private:
    static void WriteIdentityByte(CPrmListenerSysSub& member, std::int32_t value);
    [[nodiscard]] static std::array<std::uint8_t, kIdentityBytes> IdentityOf(const CEngMonUnitList& units,
                                                                             std::uint32_t id);
    static void MoveMixerSelectionOff(std::int32_t unit);

    std::array<CPrmListenerSysSub*, kIdentityBytes> m_identity{};
    std::unique_ptr<CZKT09EngMonPrmManager> m_mirroring;
};

// HR-90 transport states become system parameter 81 by unit; a unit's
// record state asks its transport to refresh. Each unit's two parameters
// are watched in the HR-90 store.
class CSysPrmMidiTransport {
public:
    static constexpr int kUnitCount = 4;
    static constexpr prm::Address kTransportState = 0x17000051;
    static constexpr prm::Address kUnitTransport = 0x02000007;
    static constexpr prm::Address kUnitRecord = 0x09000016;

    CSysPrmMidiTransport();

    // Unit u reported transport state s (0-4); others are ignored.
    static void OnTransportState(int unit, std::int32_t state);
    // Unit u's record state changed: its transport refreshes.
    static void OnRecordState(int unit);

private:
    // One watched parameter of one unit.
    class CUnitPrm : public CPrmListenerZKT90 {
    public:
        CUnitPrm(int unit, bool transport);
        void OnValueChanged() override;

    private:
        int m_unit;
        bool m_transport;
    };

    std::array<std::unique_ptr<CUnitPrm>, 2 * kUnitCount> m_members;
};

// The LED blackout settings: a change refreshes every strip LED.
class CSysPrmLedBlackout : public CPrmListenerSys {
public:
    static constexpr prm::Address kBlackout = 0x1700003D;
    static constexpr prm::Address kStripLeds = 0x1700002E;
    static constexpr prm::Address kStripLedKinds = 0x1700002F;
    static constexpr int kKindCount = 4;

    CSysPrmLedBlackout();
    void OnValueChanged() override;
    void Notify(CPrmListener& from) override;
    [[nodiscard]] int GetRefreshCount() const noexcept { return m_refreshes; }

private:
    void RefreshLeds();

    CPrmListenerSysSub* m_stripLeds = nullptr;
    int m_refreshes = 0;
};

// The recorder control target: followed, nothing shown.
class CSysPrmRecCtrlTarg : public CPrmListenerSys {
public:
    CSysPrmRecCtrlTarg();
    void Notify(CPrmListener& /*from*/) override {}
};

// The wireless LAN device: switched on while online ends the link.
class CSysPrmWLanDevActive : public CSysPrmInert {
public:
    CSysPrmWLanDevActive();
    void OnValueChanged() override;
    [[nodiscard]] bool WasActive() const noexcept { return m_active; }

private:
    bool m_active;
};

// The mix and effect task's settings: followed, nothing more.
class CSysPrmNotifyMixFxTask : public CPrmListenerSys {
public:
    CSysPrmNotifyMixFxTask();
    void Notify(CPrmListener& /*from*/) override {}
};

class CSysPrmListeners {
public:
    CSysPrmListeners();
    ~CSysPrmListeners();

    CSysPrmLedIntensity ledIntensity{0x17000025};
    CSysPrmLcdIntensity lcdIntensity{0x17000026};
    CSysPrmSamplingRate samplingRate{0x17000000};
    CSysPrmZiraUIMode ziraUIMode{0x17000001};
    CSysPrmMidiOutThru midiOutThru{0x1700001C};
    CSysPrmSciBaudRate sciBaudRate{0x1700001D};
    CSysPrmRecorderPlayMode recorderPlayMode{0x1700000A};
    CSysPrmMuteAllOutButton muteAllOutButton{0x17000035};
    CSysPrmRemoteTxSwMidiCC remoteTxMidiCC{25, 0, 1};
    CSysPrmRemoteTxSwMidiSysEx remoteTxMidiSysEx{25, 0, 2};
    CSysPrmRemoteTxSwUsbfCC remoteTxUsbCC{25, 1, 1};
    CSysPrmRemoteTxSwUsbfSysEx remoteTxUsbSysEx{25, 1, 2};
    CSysPrmRemoteRxSwMidiSysEx remoteRxMidiSysEx{26, 0, 2};
    CSysPrmSendsOnFader sendsOnFader;
    CSysPrmMainCFaderTouched mainCFaderTouched;
    CSysPrmZKT09MonitorSw monitorSw{0x1700004B};
    CSysPrmZKT09MonitorAtt monitorAtt{0x1700004C};
    CSysPrmEngMonDevID engMonDevId;
    CSysPrmMidiTransport midiTransport;
    CSysPrmLedBlackout ledBlackout;
    CSysPrmRecCtrlTarg recCtrlTarg;
    CSysPrmWLanDevActive wlanDevActive;
    CSysPrmNotifyMixFxTask mixFxTask;
};

// Ends the online link with the refusal message; installed by the online
// manager (nothing is done while none is).
using LinkRefusalHandler = void (*)(const char* format);
void SetLinkRefusalHandler(LinkRefusalHandler handler) noexcept;
