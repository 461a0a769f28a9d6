#pragma once

// The one object that owns the connection to a console: the connection
// state, the current synchronisation state, the options of the last
// synchronise dialog, the candidate port names and the listeners that
// follow the connection. It is driven on the main thread by the ONLINE
// switch, its own 100 ms tick, messages posted from the MIDI input thread
// and system notifications.

#include "app/link/COnlineSyncState.h"
#include "app/link/SOnlineSyncOptions.h"
#include "common/CurrentInstance.h"
#include "framework/LObjLinker.h"
#include "framework/LPeriodicalService.h"
#include "framework/LVariData.h"

#include <cstdint>
#include <deque>
#include <string>

class CConsoleLink;
class CDlgOnlineSync;
class LMidiSystem;

// Told of every connection state change.
class COnlineListener : public LObjLinker<COnlineListener> {
public:
    // Joins the online manager's list (none when no manager exists).
    COnlineListener();
    virtual ~COnlineListener() = default;
    COnlineListener(const COnlineListener&) = delete;
    COnlineListener& operator=(const COnlineListener&) = delete;

    virtual void OnOnlineStateChanged() {}
};

// One candidate port name.
struct COnlineDeviceList {
    LVariString name;
};

// The newest manager built is the current one (COnlineManager::Get()); the
// solo rules ask it whether the console is connected.
class COnlineManager : public LHMIPeriodical, public common::CurrentInstance<COnlineManager> {
public:
    enum : std::int32_t {
        kStateOffline = 0,
        kStateOnline = 1,
        kStateConnect = 2,
        kStateWaitIdentity = 3,
        kStateSynchronising = 4,
        kStateClosing = 5,
        kStateBroken = 6,
    };
    static constexpr double kPeriodMs = 100.0;
    static constexpr std::int32_t kIdentityTimeoutMs = 1000;
    static constexpr const char* kModelName = "KQ-52";

    COnlineManager();
    explicit COnlineManager(LHMIPeriodicalService& service);
    ~COnlineManager() override;
    COnlineManager(const COnlineManager&) = delete;
    COnlineManager& operator=(const COnlineManager&) = delete;

    // Asks whether to save the document's changes before a console-to-computer
    // synchronisation replaces them (2 cancels). The document lives above the
    // link, so the application installs it at launch; without one nothing is
    // asked.
    using SavePrompt = std::int32_t (*)();
    void SetSavePrompt(SavePrompt prompt) noexcept { m_savePrompt = prompt; }

    // The wire side and the device lists the manager connects through.
    void BindLink(CConsoleLink* link, LMidiSystem* midi) noexcept;
    // Why no console can be reached in this run (the console socket was
    // refused at start): ONLINE shows it at once, asking nothing, in place
    // of the cannot-find text, whose hints about the USB cable would mislead.
    void SetPortRefusal(std::string text) { m_portRefusal = std::move(text); }
    [[nodiscard]] CConsoleLink* GetLink() const noexcept { return m_link; }

    void Start();
    void Stop();
    void ToggleOnline();
    void OnPeriodic(std::int32_t units) override;
    void SetState(std::int32_t state, COnlineSyncState* object = nullptr);
    void SetSyncState(COnlineSyncState& object);
    void OnIdentityReply(std::int32_t device, std::int32_t revision);
    void Fail(const char* message, bool withModelName);
    void AbortSync(const char* message, bool withModelName);
    [[nodiscard]] bool RetryNext();
    void GoOffline(bool atOnce);
    void ShowMessage(const char* text, bool withModelName = false);
    void ShowOfflineOnly();
    void RescanDevices();
    [[nodiscard]] bool OpenCandidatePorts();
    void ClosePorts();
    // The wireless LAN of the console became active while online.
    void OnWirelessActive();

    void ClearCandidates() { m_candidates.clear(); }
    void AddCandidate(const char* name);
    // "KQ-52" first, then every input name that holds it.
    void FillCandidates();
    [[nodiscard]] const std::deque<COnlineDeviceList>& Candidates() const noexcept { return m_candidates; }

    [[nodiscard]] std::int32_t GetState() const noexcept { return m_state; }
    [[nodiscard]] COnlineSyncState& GetSyncState() noexcept { return *m_syncState; }
    // The options live with the wire side (the preferences reach them
    // there); an unbound manager keeps its own.
    [[nodiscard]] SOnlineSyncOptions& Options() noexcept;
    [[nodiscard]] COnlineSyncStates& States() noexcept { return m_states; }
    [[nodiscard]] bool IsStarted() const noexcept { return m_started; }
    void AddListener(COnlineListener& listener) { m_listeners.Join(&listener); }

    // The open progress and lock dialogs (ended with 2 on every state change).
    void AddDialog(CDlgOnlineSync& dialog);
    void RemoveDialog(CDlgOnlineSync& dialog);

private:
    void EndDialogs();
    // A console that takes nothing of what waits for it for the link's
    // time-out is lost: the link ends as on any communication error.
    void WatchOutput();

    std::int32_t m_state = kStateOffline;
    COnlineSyncStates m_states;
    COnlineSyncState* m_syncState = &m_states.base;
    LObjAnchor<CDlgOnlineSync> m_dialogs;
    std::deque<COnlineDeviceList> m_candidates;
    LObjAnchor<COnlineListener> m_listeners;
    SOnlineSyncOptions m_options;
    CConsoleLink* m_link = nullptr;
    LMidiSystem* m_midi = nullptr;
    SavePrompt m_savePrompt = nullptr;
    std::string m_portRefusal;
    bool m_started = false;
    std::uint64_t m_outputTaken = 0;
    std::int32_t m_outputStalledTicks = 0;
};

// The texts of the link.
namespace onlinetext {
inline constexpr const char* kCannotFind =
    "Cannot find the %s console.\n\n- Check the KQ-52 driver works correctly.\t\n- Make sure the console is turned "
    "on.\t\n- Check the USB connection.\t\n- Make sure the USB cable is not damaged.\t";
inline constexpr const char* kNoResponse =
    "The %s console does not respond.\n\n- Make sure the console is set to receive SysEx message from USB MIDI.\t\n- "
    "Make sure the console is set to send SysEx message to USB MIDI.\t\n- Make sure the console is not using the "
    "wireless LAN function.\t";
inline constexpr const char* kVersionMismatch =
    "The software version of the console and this software does not match. \n\n- Update to the latest version of the "
    "console.\n- Use the latest version of this software.";
inline constexpr const char* kUsbBroken = "The USB connection was broken.\t";
inline constexpr const char* kCommError =
    "Communication error.\n\n- Check the system requirements.\t\n- Make sure the USB cable is not damaged.\t";
inline constexpr const char* kBusy =
    "The %s console refused the connection.\n\n- The console is busy. Please try again later.\t";
inline constexpr const char* kRefused = "The %s console refused the connection.\t";
inline constexpr const char* kOfflineOnly = "Offline Mode Only.\t\t";
inline constexpr const char* kOverwrite = "Data in the CONSOLE will be overwritten.\nAre you sure?";
} // namespace onlinetext
