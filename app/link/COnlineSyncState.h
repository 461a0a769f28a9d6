#pragma once

// The synchronisation states: the base (offline, connecting, closing), the
// wait for the identity, the online state with its live traffic, and the
// transfers in both directions (and their shorter forms while online: the
// console's re-read request and the write after INITIALIZE). A transfer is
// a numbered sequence of steps driven by the console's answers, the 100 ms
// tick and a time-out counted in ticks.

#include <array>
#include <cstdint>

class CDlgOnlineSync;
class CDlgSyncProgress;
class CLinkSyncRouting;
class CConsoleLink;
class COnlineManager;

class COnlineSyncState {
public:
    // The link's time-out: a transfer step, and a console that takes nothing
    // sent to it, are given up after it.
    static constexpr std::int32_t kTransferTimeoutMs = 30000;

    COnlineSyncState() = default;
    virtual ~COnlineSyncState() = default;
    COnlineSyncState(const COnlineSyncState&) = delete;
    COnlineSyncState& operator=(const COnlineSyncState&) = delete;

    virtual void OnEnter() { ReArm(); }
    virtual void OnLeave() { m_step = m_subStep = 0; }
    virtual void OnTick();
    [[nodiscard]] virtual std::int32_t MapStep(std::int32_t step) const { return step; }
    virtual void OnControlValue(std::intptr_t /*address*/, std::intptr_t /*value*/) {}
    virtual void OnLockFlags(std::intptr_t /*word*/) {}
    virtual void OnUnitInfo(std::int32_t /*port*/) {}
    virtual void OnLibMessage(std::int32_t /*kind*/) {}
    virtual void OnBlockDone(std::intptr_t /*address*/) {}
    virtual void OnLibEditMessage() {}
    virtual void OnUnitLibReply() {}
    virtual void OnLibEntryAck(std::int32_t /*ok*/, std::int32_t /*kind*/, std::intptr_t /*entry*/) {}
    // After INITIALIZE: the four section bytes (mixer, system, scenes, libraries).
    virtual void OnInitialize(const std::uint8_t* /*sections*/) {}
    [[nodiscard]] virtual bool TryBeginSceneSend() { return true; }
    virtual void SetDialog(CDlgSyncProgress* dialog) { m_dialog = dialog; }
    void ClearDialog(CDlgSyncProgress* dialog)
    {
        if (m_dialog == dialog) m_dialog = nullptr;
    }
    // Where received data go while this state is current (none: dropped).
    [[nodiscard]] virtual CLinkSyncRouting* Routing(CConsoleLink& /*link*/) { return nullptr; }

    void GoToStep(std::int32_t step);
    void ReArm();
    void SetTimeoutMs(std::int32_t ms) { m_timeout = ms; }
    void SetCountdown(std::int32_t ticks) { m_countdown = ticks; }

    [[nodiscard]] std::int32_t Step() const noexcept { return m_step; }
    [[nodiscard]] std::int32_t SubStep() const noexcept { return m_subStep; }
    [[nodiscard]] std::int32_t Countdown() const noexcept { return m_countdown; }

protected:
    virtual void EnterStep() {}
    virtual void OnTimeout();
    [[nodiscard]] static COnlineManager* Manager();
    [[nodiscard]] static CConsoleLink* Link();

    std::int32_t m_step = 0;
    std::int32_t m_subStep = 0;
    std::int32_t m_countdown = 0;
    std::int32_t m_timeout = 0;
    CDlgSyncProgress* m_dialog = nullptr;
};

class COnlineSyncStateWaitID : public COnlineSyncState {
protected:
    void OnTimeout() override;
};

class COnlineSyncStateOnline : public COnlineSyncState {
public:
    static constexpr std::int32_t kSceneWindowTicks = 20;

    void OnEnter() override;
    void OnLeave() override;
    void OnTick() override;
    void OnControlValue(std::intptr_t address, std::intptr_t value) override;
    void OnLibEntryAck(std::int32_t ok, std::int32_t kind, std::intptr_t entry) override;
    void OnInitialize(const std::uint8_t* sections) override;
    [[nodiscard]] bool TryBeginSceneSend() override;
    [[nodiscard]] CLinkSyncRouting* Routing(CConsoleLink& link) override;

private:
    void FlushPendingScene();

    std::int32_t m_sceneWindow = 0;
    bool m_pending = false;
};

// The common part of every transfer.
class COnlineSyncStateAll : public COnlineSyncState {
public:
    enum EFlag : std::size_t { kCurrentScene = 0, kSystem = 1, kScenes = 2, kLibraries = 3 };

    void OnEnter() override;
    void OnLeave() override;
    void OnTick() override;
    [[nodiscard]] std::int32_t MapStep(std::int32_t step) const override;
    void OnControlValue(std::intptr_t address, std::intptr_t value) override;
    void OnUnitInfo(std::int32_t port) override;
    void OnLibMessage(std::int32_t kind) override;
    void OnBlockDone(std::intptr_t address) override;
    void OnLibEditMessage() override;
    void OnUnitLibReply() override;
    [[nodiscard]] CLinkSyncRouting* Routing(CConsoleLink& link) override;

    [[nodiscard]] virtual std::int32_t GetDirectionCode() const = 0;
    [[nodiscard]] const std::array<std::uint8_t, 4>& Flags() const noexcept { return m_flags; }
    void SetFlags(const std::array<std::uint8_t, 4>& flags) noexcept { m_flags = flags; }
    [[nodiscard]] std::int32_t LockWord() const noexcept { return m_lockWord; }
    [[nodiscard]] std::int32_t ConfigValue() const noexcept { return m_config; }

protected:
    void EnterStep() override;
    virtual void EnterOwnStep() {}
    virtual void InitOptions() {}
    // Console-to-computer transfers read one block more.
    [[nodiscard]] virtual bool HasExtraBlock() const { return false; }
    // The lock word masked by the transfer's options (bit 2, the GEQ library, never moves).
    [[nodiscard]] std::int32_t MaskLockWord(std::int32_t word) const;
    void InitOptionsFromDialog();
    void SendConfiguration();
    void RequestBlock();
    void AskUnits();
    void ReceiveEntries(std::int32_t kind, std::int32_t count, const char* label, bool library);
    void RequestEntry();
    void SetLabel(const char* text, bool library);
    void AdvanceProgress();
    void SetProgressRange(std::int32_t maximum);
    void GoOnline();
    void AskLockPrompt();
    void SetExpectedBlock(std::int32_t packed);
    void SetExpectedLibrary(std::int32_t packed);
    [[nodiscard]] bool Has(EFlag flag) const noexcept { return m_flags[flag] != 0; }
    [[nodiscard]] std::int32_t ProgressMaximum() const;

    std::array<std::uint8_t, 4> m_flags{};
    std::int32_t m_config = -1;
    std::int32_t m_requestAddress = 0;
    std::int32_t m_index = 0;
    std::int32_t m_count = 0;
    // Set by the step rule of step 1 (console to computer) or by the console's flags.
    mutable std::int32_t m_lockWord = 0;
    std::int32_t m_kind = 0;
    bool m_receiving = false;
};

// The receiving step of each library (steps 13 to 25).
struct SSyncEntryStep {
    std::int32_t step;
    std::int32_t kind;
    std::int32_t count;
    const char* label;
    bool library;  // the label reads "... Library"
};
[[nodiscard]] const SSyncEntryStep* FindEntryStep(std::int32_t step) noexcept;

class COnlineSyncStateC2P : public COnlineSyncStateAll {
public:
    [[nodiscard]] std::int32_t MapStep(std::int32_t step) const override;
    [[nodiscard]] std::int32_t GetDirectionCode() const override { return 0; }

protected:
    void EnterOwnStep() override;
    void InitOptions() override { InitOptionsFromDialog(); }
    void OnTimeout() override;
    [[nodiscard]] bool HasExtraBlock() const override { return true; }
};

class COnlineSyncStateP2C : public COnlineSyncStateAll {
public:
    [[nodiscard]] std::int32_t MapStep(std::int32_t step) const override;
    [[nodiscard]] std::int32_t GetDirectionCode() const override { return 2; }
    void OnControlValue(std::intptr_t address, std::intptr_t value) override;
    void OnLockFlags(std::intptr_t word) override;
    void OnLibEntryAck(std::int32_t ok, std::int32_t kind, std::intptr_t entry) override;

protected:
    void EnterOwnStep() override;
    void InitOptions() override { InitOptionsFromDialog(); }
    void OnTimeout() override;
    void SendEntries(std::int32_t kind, std::int32_t count, const char* label, bool library);
    void SendEntry();
    void SendSystemSettings();
};

class COnlineSyncStateC2Pi : public COnlineSyncStateC2P {
public:
    [[nodiscard]] std::int32_t MapStep(std::int32_t step) const override;
    [[nodiscard]] std::int32_t GetDirectionCode() const override { return 1; }

protected:
    void InitOptions() override {}
};

class COnlineSyncStateP2Ci : public COnlineSyncStateP2C {
public:
    [[nodiscard]] std::int32_t MapStep(std::int32_t step) const override;
    [[nodiscard]] std::int32_t GetDirectionCode() const override { return 3; }
    void SetInitializeFlags(const std::array<std::uint8_t, 4>& flags) noexcept { m_initFlags = flags; }

protected:
    void InitOptions() override;

private:
    std::array<std::uint8_t, 4> m_initFlags{};
};

// The seven state objects of a run.
struct COnlineSyncStates {
    COnlineSyncState base;
    COnlineSyncStateWaitID waitId;
    COnlineSyncStateOnline online;
    COnlineSyncStateC2P c2p;
    COnlineSyncStateP2C p2c;
    COnlineSyncStateC2Pi c2pi;
    COnlineSyncStateP2Ci p2ci;
};
