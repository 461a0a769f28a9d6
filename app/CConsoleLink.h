#pragma once

// The console link's wire side in the application: the MIDI port pair, the
// input handler and the receiver, the senders of every console and KP-9
// message, and the link services the bridge and the parameter stores call.
// Received results are posted to a main-thread handler; each posted payload
// belongs to its message.

#include "app/CMidiPortKQ64.h"
#include "app/COnlineManagerStandIn.h"
#include "app/EmuConsoleServices.h"
#include "console/link/CConsoleAlarms.h"
#include "console/link/CConsoleSysExReceiver.h"
#include "console/link/CLinkStoreHooks.h"

#include <atomic>
#include <cstdint>
#include <span>

class LMidiDevice;
class LThreadMsgHandler;
class LVariData;

// Posts to the main frame; with no frame the results are dropped.
class CLinkPosterToFrame : public CLinkPoster {
public:
    void SetTarget(LThreadMsgHandler* frame) noexcept { m_frame.store(frame, std::memory_order_release); }
    [[nodiscard]] LThreadMsgHandler* GetTarget() const noexcept { return m_frame.load(std::memory_order_acquire); }

    bool Post(std::int32_t message, std::intptr_t a, std::intptr_t b) override;
    bool PostDataSet(std::unique_ptr<SLinkDataSet> dataSet) override;
    bool PostZiraRecord(std::int32_t port, std::unique_ptr<SLinkZiraRecord> record) override;

private:
    std::atomic<LThreadMsgHandler*> m_frame{nullptr};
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

// The message window and the sub display's ZIRA indication do not exist
// yet: alarms reach nothing until they do.
class CConsoleAlarmViewsStandIn : public CConsoleAlarmViews {
public:
    void PostMessageWindowRequest(std::int32_t, const char*, const char*, std::int16_t) override {}
    void ShowZiraErrorIndication(std::int32_t, std::int32_t) override {}
};

class CConsoleLink;

// Follows the connection state: received data take the online routing while
// online, the transfer routing while waiting for the identity or
// synchronising, and are dropped otherwise.
class CLinkStateFollower : public COnlineListener {
public:
    explicit CLinkStateFollower(CConsoleLink& link) : m_link(link) {}
    void OnOnlineStateChanged() override;

private:
    CConsoleLink& m_link;
};

class CConsoleLink : public CEmuLinkServices, public CLinkSendServices {
public:
    CConsoleLink();
    // Closes the ports first: no read call runs once it returns.
    ~CConsoleLink() override;
    CConsoleLink(const CConsoleLink&) = delete;
    CConsoleLink& operator=(const CConsoleLink&) = delete;

    // Main thread: where received results go (none: dropped).
    void SetPostTarget(LThreadMsgHandler* frame) noexcept { mPoster.SetTarget(frame); }
    // The output first, then the input; false (both closed) when either fails.
    [[nodiscard]] bool OpenPorts(LMidiDevice* input, LMidiDevice* output);
    // Output, then input; no read call runs once it returns.
    void ClosePorts();
    [[nodiscard]] bool IsOutputOpen() { return mOutput.IsOpen(); }

    // The synchronisation routing of received data (none: dropped).
    void SetRouting(CLinkSyncRouting* routing) noexcept { mReceiver.SetRouting(routing); }
    [[nodiscard]] CConsoleSysExReceiver& GetReceiver() noexcept { return mReceiver; }
    [[nodiscard]] CLinkRoutingOnline& GetOnlineRouting() noexcept { return mOnline; }
    [[nodiscard]] CLinkRoutingTransfer& GetTransferRouting() noexcept { return mTransferRouting; }
    // Every identity reply's device byte becomes the console device byte.
    void OnIdentityReply(std::int32_t device) noexcept { mReceiver.SetDeviceByte(device); }
    // Main thread (message 0x800C).
    void ShowConsoleAlarm(std::int32_t code) { mAlarms.ShowConsoleAlarm(code); }
    // Installs the store hooks: every forwarded write leaves as a data set.
    void InstallStoreHooks() noexcept { mStoreHooks.Install(); }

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

    // ---- CLinkSendServices
    void SendConsoleParam(prm::Address id, std::int32_t value) override;
    void SendConsoleCommand(prm::Address id) override;

    // ---- CEmuLinkServices
    [[nodiscard]] std::int32_t GetSyncTransferDirection() const override { return mTransfer; }
    void SetSyncTransferDirection(std::int32_t direction) override { mTransfer = direction; }
    [[nodiscard]] bool GetSyncUserLibraries() const override { return mUserLibraries; }
    void SetSyncUserLibraries(bool on) override { mUserLibraries = on; }
    void SendConsoleParam(std::int32_t address, std::int32_t value) override
    {
        SendConsoleParam(static_cast<prm::Address>(address), value);
    }
    void SendLibEntryAck(std::int32_t kind, std::int32_t entry, std::int32_t status) override;
    [[nodiscard]] SEmuPrmMap ConsoleSysExAddressToParam(std::int32_t packedAddress) const override;
    [[nodiscard]] SEmuPrmMap UnitSysExAddressToParam(std::int32_t device, std::int32_t packedAddress) const override;
    [[nodiscard]] std::int32_t DecodeConsoleValue(std::int32_t value, std::int32_t type) const override;
    // The library parsers come with the library transfer: none yet.
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewUnitLibReplyParser(std::int32_t, std::int32_t) override
    {
        return nullptr;
    }
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewUnitLibMsgParser(std::int32_t, std::int32_t) override
    {
        return nullptr;
    }
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewZiraUnitListParser() override { return nullptr; }
    [[nodiscard]] bool IsValidLibKind(std::int32_t) const override { return false; }
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewLibEditParser(std::int32_t) override { return nullptr; }
    [[nodiscard]] std::unique_ptr<CEmuMsgParser> NewLibMsgParser() override { return nullptr; }

private:
    bool Send(const LVariData& body, bool wait = false);

    CLinkPosterToFrame mPoster;
    CLinkBridgeHooks mHooks;
    CConsoleSysExReceiver mReceiver{mPoster, mHooks};
    CMidiHandlerKQ64 m_handler{mReceiver};
    CMidiPortOutputKQ64 mOutput{mReceiver};
    CMidiPortInputKQ64 mInput;
    CLinkStoreHooks mStoreHooks{*this};
    CConsoleAlarmViewsStandIn mAlarmViews;
    CConsoleAlarms mAlarms{mAlarmViews};
    CLinkRoutingOnline mOnline;
    CLinkRoutingTransfer mTransferRouting;
    CLinkStateFollower mFollower{*this};
    std::int32_t mTransfer = 0;
    bool mUserLibraries = true;
};

// Main thread: splits a posted console data set and writes each parameter
// into the stores that do not send back (a lone nibble changes only its half).
void ApplyConsoleDataSet(const SLinkDataSet& dataSet);
