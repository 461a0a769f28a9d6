#pragma once

// The console link's wire side in the application: the MIDI port pair, the
// input handler and the receiver, the senders of every console and KP-9
// message, and the link services the bridge and the parameter stores call.
// Received results are posted to a main-thread handler; each posted payload
// belongs to its message.

#include "app/bridge/EmuConsoleServices.h"
#include "app/link/CLinkStores.h"
#include "app/link/CMidiPortKQ64.h"
#include "app/link/SOnlineSyncOptions.h"
#include "console/link/CConsoleAlarms.h"
#include "console/link/CConsoleSysExReceiver.h"
#include "console/link/CLinkStoreHooks.h"
#include "console/link/CMidiDevInfo.h"
#include "console/link/ConsoleSysExMap.h"
#include "console/meter/CLevelMeterSender.h"
#include "framework/LPostTarget.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

class LMidiDevice;
class LThreadMsgHandler;
class LVariData;

// Posts to the main frame; with no frame the results are dropped.
class CLinkPosterToFrame : public CLinkPoster {
public:
    void SetTarget(LThreadMsgHandler* frame) { m_frame.Set(frame); }

    bool Post(std::int32_t message, std::intptr_t a, std::intptr_t b) override;
    bool PostDataSet(std::unique_ptr<SLinkDataSet> dataSet) override;
    bool PostZiraRecord(std::int32_t port, std::unique_ptr<SLinkZiraRecord> record) override;

private:
    LPostTarget m_frame;
};

// Meters and library parsers through the emulator bridge.
class CLinkBridgeHooks : public CLinkReceiveHooks {
public:
    void OnMeterWord(std::int32_t word) override;
    void OnMeterData(const std::uint8_t* data, std::int32_t length) override;
    bool FeedLibEntry(std::int32_t packed, const std::uint8_t* data, std::int32_t length) override;
    bool FeedLibEntryAt(std::int32_t first, std::int32_t packed, const std::uint8_t* data, std::int32_t length) override;
    bool FeedLibEdit(std::int32_t packed, const std::uint8_t* data, std::int32_t length) override;
    bool FeedList(std::int32_t packed, const std::uint8_t* data, std::int32_t length) override;
    bool FeedUnitLibrary(std::int32_t unit, std::int32_t packed, const std::uint8_t* data, std::int32_t length) override;
};

// Alarms open the console's message windows or show a ZIRA port's packet
// error on the sub display.
class CConsoleAlarmViewsLCD : public CConsoleAlarmViews {
public:
    void PostMessageWindowRequest(std::int32_t kind, const char* text, const char* second,
                                  std::int16_t windowId) override;
    void ShowZiraErrorIndication(std::int32_t port, std::int32_t form) override;
};

class CConsoleLink : public CEmuLinkServices, public CLinkSendServices, public CLevelMeterSender {
public:
    CConsoleLink();
    // Closes the ports first: no read call runs once it returns.
    ~CConsoleLink() override;
    CConsoleLink(const CConsoleLink&) = delete;
    CConsoleLink& operator=(const CConsoleLink&) = delete;

    // Main thread: where received results go (none: dropped).
    void SetPostTarget(LThreadMsgHandler* frame) { m_poster.SetTarget(frame); }
    // The output first, then the input; false (both closed) when either fails.
    [[nodiscard]] bool OpenPorts(LMidiDevice* input, LMidiDevice* output);
    // Output, then input; no read call runs once it returns.
    void ClosePorts();
    [[nodiscard]] bool IsOutputOpen() { return m_output.IsOpen(); }
    // What the console has not yet taken of what was sent to it (none while closed).
    [[nodiscard]] platform::MidiBacklog OutputBacklog() { return m_output.GetSender().GetBacklog(); }
    // Whether the open ports' devices are still there (after a rescan).
    [[nodiscard]] bool IsInputPresent() const;
    [[nodiscard]] bool IsOutputPresent() const;
    void CloseInput() { (void)m_input.Close(); }
    void CloseOutput() { (void)m_output.Close(); }

    // The synchronisation routing of received data (none: dropped).
    void SetRouting(CLinkSyncRouting* routing) noexcept { m_receiver.SetRouting(routing); }
    [[nodiscard]] CConsoleSysExReceiver& GetReceiver() noexcept { return m_receiver; }
    [[nodiscard]] CLinkRoutingOnline& GetOnlineRouting() noexcept { return m_online; }
    [[nodiscard]] CLinkRoutingTransfer& GetTransferRouting() noexcept { return m_transferRouting; }
    // Every identity reply's device byte becomes the console device byte.
    void OnIdentityReply(std::int32_t device) noexcept { m_receiver.SetDeviceByte(device); }
    // Main thread (message 0x800C).
    void ShowConsoleAlarm(std::int32_t code) { m_alarms.ShowConsoleAlarm(code); }
    // Installs the store hooks: every forwarded write leaves as a data set.
    void InstallStoreHooks() noexcept { m_storeHooks.Install(); }
    // The scene memory's modified mark behind the store hooks (null: none).
    void SetSceneMemory(CSceneStoreHooks* sceneMemory) noexcept { m_storeHooks.SetSceneMemory(sceneMemory); }

    // ---- sending (main thread); nothing without an open output port.
    void SendIdentityRequest();
    bool SendConsolePUT1(std::int32_t packed, std::span<const std::uint8_t> data, bool wait = false);
    bool SendConsolePUT1Byte(std::int32_t packed, std::int32_t value);
    bool SendConsoleGET1(std::int32_t packed, std::int32_t size);
    bool SendUnitPUT1(std::int32_t unit, std::int32_t packed, std::span<const std::uint8_t> data, bool wait = false);
    bool SendUnitPUT1Byte(std::int32_t unit, std::int32_t packed, std::int32_t value);
    bool SendUnitParam(std::uint32_t id, std::int32_t value);
    bool SendUnitDeviceControl(std::int32_t port, std::int32_t unit, std::int32_t code, std::int32_t value);
    bool SendUnitGET1(std::int32_t unit, std::int32_t packed, std::int32_t size);
    bool SendRawSysEx(std::span<const std::uint8_t> body);
    bool SendCurrentSceneNumber(std::int32_t scene);
    // The metering's messages (meter and analyser requests) leave here.
    bool SendMeterPUT1(std::int32_t address, std::span<const std::uint8_t> data, bool wait) override
    {
        return SendConsolePUT1(address, data, wait);
    }
    // The metering's stop request (64 zero bytes): no meters while a transfer runs.
    bool SendMetersOff(bool wait = false);
    // The metering sends its meter request again.
    void RequestMeters();
    // Posts 0x8001 (meters reset on the main thread) and 0x800D (connect again).
    bool PostResetMeters();
    bool PostConnect();
    // The system-exclusive address and size of a parameter (size 0: none).
    [[nodiscard]] sysex::SSysExParam SysExOfParam(prm::Address id) const;

    // ---- library messages (main thread)
    bool SendLibEntry(std::int32_t kind, std::int32_t entry);
    // Unless the change came from the console (origin 1), when the current
    // synchronisation state allows it.
    bool SendCurrentScene(std::int32_t origin);
    // Effect and GEQ racks (kinds 66 and 68), unless the change came from the console.
    bool SendFxRack(std::int32_t rack, std::int32_t origin);
    bool SendGeqRack(std::int32_t rack, std::int32_t origin);
    // A library edit. While online, scene edits go only when scenes were
    // synchronised and library edits only when libraries were; an edit type
    // that needs data the libraries cannot give is not sent, nor type 6.
    bool SendLibEditPUT1(std::int32_t kind, std::int32_t entry, std::int32_t editType);
    bool SendLibEditGET1(std::int32_t kind, std::int32_t entry, std::int32_t editType);
    // One control frame at 28 kk 01 00: the entry, then the target (none when
    // the index is negative; 5 1 index when the kind is negative; else 5 2,
    // the strip's channel byte and its kind code).
    bool SendLibCtrlMsg(std::int32_t kind, std::int32_t entry, std::int32_t targetKind, std::int32_t targetIndex);
    // The KP-9 unit list of a port (model code 5 only), unless it came from the console.
    bool SendUnitList(std::int32_t port, std::int32_t model, std::int32_t origin);
    // A GET1 to the unit at (port, 0x10 | type, 0, 0); the size field carries
    // the entry a memory-name request asks for.
    bool SendUnitLibRequest(std::int32_t port, std::int32_t unit, std::int32_t type, std::int32_t size);
    // A KP-9 library message of a type (0, 2, 4, 5) from the unit's image,
    // unless the change came from the console.
    bool SendUnitLibEntry(std::int32_t port, std::int32_t unit, std::int32_t type, std::int32_t entry,
                          std::int32_t origin);
    // A KP-9 memory name (type 3; 16 characters), unless the change came from the console.
    bool SendUnitMemoryName(std::int32_t port, std::int32_t unit, std::int32_t entry, const char* name16,
                            std::int32_t origin);
    // Whole frames, each sent without its F0 and F7: all of them, or none
    // when the output cannot take them all (false).
    bool SendFrames(const std::vector<std::vector<std::uint8_t>>& frames);
    [[nodiscard]] const CKQ64MidiDevInfoVari& DevInfo() const noexcept { return m_devInfo; }
    // The options that the last synchronisation took (edits follow them).
    void SetSyncedOptions(bool scenes, bool libraries) noexcept;
    // The stores behind the transfer.
    void BindStores(CLinkLibraryAccess* libraries, CEmuUnitStores* units) noexcept;
    [[nodiscard]] std::vector<std::int32_t> UnitIdsOfPort(std::int32_t port) const;

    // ---- CLinkSendServices
    void SendConsoleParam(prm::Address id, std::int32_t value) override;
    void SendConsoleCommand(prm::Address id) override;

    // ---- CEmuLinkServices
    // "Synchronize Transfer" is the transfer speed; "Synchronize User
    // Libraries" the libraries option (both the online manager's).
    [[nodiscard]] SOnlineSyncOptions& SyncOptions() noexcept { return m_options; }
    [[nodiscard]] std::int32_t GetSyncTransferDirection() const override;
    void SetSyncTransferDirection(std::int32_t speed) override;
    [[nodiscard]] bool GetSyncUserLibraries() const override;
    void SetSyncUserLibraries(bool on) override;
    void SendConsoleParam(std::int32_t address, std::int32_t value) override
    {
        SendConsoleParam(static_cast<prm::Address>(address), value);
    }
    void SendLibEntryAck(std::int32_t kind, std::int32_t entry, std::int32_t status) override;
    [[nodiscard]] SEmuPrmMap ConsoleSysExAddressToParam(std::int32_t packedAddress) const override;
    [[nodiscard]] SEmuPrmMap UnitSysExAddressToParam(std::int32_t device, std::int32_t packedAddress) const override;
    [[nodiscard]] std::int32_t DecodeConsoleValue(std::int32_t value, std::int32_t type) const override;
    // MIDI input thread: the parsers of the library messages.
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewUnitLibReplyParser(std::int32_t port, std::int32_t device) override;
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewUnitLibMsgParser(std::int32_t port, std::int32_t device) override;
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewZiraUnitListParser() override;
    // The edits a console may send while online: scenes when scenes were
    // synchronised, library kinds when libraries were.
    [[nodiscard]] bool IsValidLibKind(std::int32_t kind) const override;
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewLibEditParser(std::int32_t kind) override;
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewLibMsgParser() override;

private:
    bool Send(const LVariData& body, bool wait = false);
    // The current mix of the bound stores (none before they are bound).
    [[nodiscard]] const CSceneRW* CurrentMix() const noexcept;

    CLinkPosterToFrame m_poster;
    CLinkBridgeHooks m_hooks;
    CConsoleSysExReceiver m_receiver{m_poster, m_hooks};
    CMidiHandlerKQ64 m_handler{m_receiver};
    CMidiPortOutputKQ64 m_output{m_receiver};
    CMidiPortInputKQ64 m_input;
    CLinkStoreHooks m_storeHooks{*this};
    CConsoleAlarmViewsLCD m_alarmViews;
    CConsoleAlarms m_alarms{m_alarmViews};
    CLinkRoutingOnline m_online;
    CLinkRoutingTransfer m_transferRouting;
    sysex::CSysExCurrentView m_currentView;
    CKQ64MidiDevInfoVari m_devInfo;
    SOnlineSyncOptions m_options;
    std::atomic<bool> m_scenesSynced{false};
    std::atomic<bool> m_librariesSynced{false};
    std::atomic<CLinkLibraryAccess*> m_libraries{nullptr};
    std::atomic<CEmuUnitStores*> m_units{nullptr};
};

// Main thread: splits a posted console data set and writes each parameter
// into the stores that do not send back (a lone nibble changes only its half).
void ApplyConsoleDataSet(const SLinkDataSet& dataSet);
