#pragma once

// Stand-in for the console link until it exists: the online manager with its
// state, listeners and candidate list, and a synchronisation state whose
// operations do nothing. It never reaches a console: a connect request
// falls back to offline on the next periodic run.

#include "framework/LObjLinker.h"
#include "framework/LPeriodicalService.h"
#include "framework/LVariData.h"

#include <cstdint>
#include <string>
#include <vector>

// Told of every link state change.
class COnlineListener : public LObjLinker<COnlineListener> {
public:
    // Joins the online manager's list (none when no manager exists).
    COnlineListener();
    virtual ~COnlineListener() = default;
    COnlineListener(const COnlineListener&) = delete;
    COnlineListener& operator=(const COnlineListener&) = delete;

    virtual void OnOnlineStateChanged() {}
};

// The operations the main frame calls on the current synchronisation state;
// each state decides, the base does nothing.
class COnlineSyncState {
public:
    virtual ~COnlineSyncState() = default;
    virtual void OnControlValue(intptr_t /*address*/, intptr_t /*value*/) {}
    virtual void OnLockFlags(intptr_t /*flags*/) {}
    virtual void OnUnitInfo(int32_t /*port*/) {}
    virtual void OnBlockDone(intptr_t /*block*/) {}
    virtual void OnLibEditMessage() {}
    virtual void OnLibEntryAck(int32_t /*ok*/, int32_t /*kind*/, intptr_t /*entry*/) {}
    virtual void OnLibMessage(int32_t /*kind*/) {}
    virtual void OnUnitLibReply() {}
};

class COnlineManager : public LHMIPeriodical {
public:
    enum : int32_t {
        kStateOffline = 0,
        kStateOnline = 1,
        kStateConnect = 2,
        kStateWaitIdentity = 3,
        kStateSynchronising = 4,
        kStateClosing = 5,
        kStateBroken = 6,
    };
    static constexpr double kPeriodMs = 100.0;

    // The first manager built is the global one.
    COnlineManager();
    explicit COnlineManager(LHMIPeriodicalService& service);
    ~COnlineManager() override;

    // Joins the millisecond service with a 100 ms period; the state stays 0.
    void Start();
    // Drops the candidate list (there are no ports to close here).
    void Stop();
    void OnPeriodic(int32_t units) override;
    // State 5; with runNow one periodic run at once.
    void GoOffline(bool runNow);
    // Nothing when unchanged; otherwise stores it and tells every listener.
    void SetState(int32_t state);
    void RescanDevices() { ++m_rescans; }
    void OnIdentityReply(intptr_t, intptr_t) {}
    // A message box with the text; trailing tabs (the marks of desktop texts) are not shown.
    void ShowMessage(const char* text);
    // Asks nothing: there is no console to overwrite.
    [[nodiscard]] bool ConfirmDirection() const { return true; }

    void ClearCandidates() { m_candidates.clear(); }
    void AddCandidate(const char* name) { m_candidates.emplace_back(name ? name : ""); }
    [[nodiscard]] const std::vector<std::string>& Candidates() const noexcept { return m_candidates; }

    [[nodiscard]] int32_t GetState() const noexcept { return m_state; }
    [[nodiscard]] COnlineSyncState& GetSyncState() noexcept { return m_syncState; }
    [[nodiscard]] int32_t GetRescanCount() const noexcept { return m_rescans; }
    [[nodiscard]] bool IsStarted() const noexcept { return m_started; }
    void AddListener(COnlineListener& listener) { m_listeners.Join(&listener); }

    // The manager of the running application; none before it is built.
    [[nodiscard]] static COnlineManager* Get() noexcept;

private:
    int32_t m_state = kStateOffline;
    bool m_started = false;
    int32_t m_rescans = 0;
    COnlineSyncState m_syncState;
    std::vector<std::string> m_candidates;
    LObjAnchor<COnlineListener> m_listeners;
};
