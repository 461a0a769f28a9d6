#pragma once

// The link's dialogs: the synchronise dialog that the ONLINE switch runs
// (template 144), and the two that a transfer opens while it runs: the
// progress dialog (146) and the locked-data confirmation (161). The latter
// two join the online manager's list of open dialogs, which a state change
// ends with 2.

#include "framework/LDialogItem.h"
#include "framework/LFrameWnd.h"
#include "framework/LObjLinker.h"

#include <cstdint>
#include <string>

class COnlineSyncState;
struct SOnlineSyncOptions;

class CDlgSynchronize : public LFrameDialog {
public:
    static constexpr int32_t kTemplate = 144;
    static constexpr int32_t kDirection = 1009;
    static constexpr int32_t kScenes = 1011;
    static constexpr int32_t kLibraries = 1012;
    static constexpr int32_t kSpeed = 1018;

    // OK writes the choices back into the options.
    explicit CDlgSynchronize(SOnlineSyncOptions& options, LThreadMsgHandler* owner = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(LFrameDlgDataXchg& exchange) override;
    void OnOK() override;

private:
    SOnlineSyncOptions& m_options;
    int32_t m_direction;
    int32_t m_scenes;
    int32_t m_libraries;
    int32_t m_speed;
};

class CDlgOnlineSync : public LFrameDialog, public LObjLinker<CDlgOnlineSync> {
public:
    CDlgOnlineSync(int32_t templateNumber, LThreadMsgHandler* owner);
    ~CDlgOnlineSync() override;
};

class CDlgSyncProgress : public CDlgOnlineSync {
public:
    static constexpr int32_t kTemplate = 146;
    static constexpr int32_t kLabel = 1014;
    static constexpr int32_t kBar = 1015;
    static constexpr int32_t kMsgSetLabel = 0x8000;

    // Tells the state that it shows its progress; the destructor takes that back.
    explicit CDlgSyncProgress(COnlineSyncState& state, LThreadMsgHandler* owner = nullptr);
    ~CDlgSyncProgress() override;

    bool OnInitDialog() override;
    // Cancel takes the link offline at the next tick.
    void OnCancel() override;

    // The label, with " Library" after it when asked.
    void SetLabel(const char* text, bool library);
    void SetRange(int32_t minimum, int32_t maximum);
    void Advance();

    [[nodiscard]] const std::string& Label() const noexcept { return m_label; }
    [[nodiscard]] int32_t Position() const noexcept { return m_position; }
    [[nodiscard]] int32_t Maximum() const noexcept { return m_maximum; }

private:
    COnlineSyncState& m_state;
    LDialogItemProgress m_bar;
    std::string m_label;
    int32_t m_position = 0;
    int32_t m_maximum = 0;
};

class CDlgSyncLockConfirm : public CDlgOnlineSync {
public:
    static constexpr int32_t kTemplate = 161;
    static constexpr int32_t kText = 1040;

    explicit CDlgSyncLockConfirm(const char* text, LThreadMsgHandler* owner = nullptr);
    bool OnInitDialog() override;

private:
    std::string m_text;
};
