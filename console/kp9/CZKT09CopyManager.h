#pragma once

// Sending KP-9 data to a set of units, one unit at a time: each unit's
// transfer waits for the unit's acknowledgement under a 10 s watch, is sent
// once more after the first expiry and ends the whole transfer after the
// second. A progress window shows the run; a change of the ZIRA connection
// aborts it. The copy sends every destination its own image with chosen
// sections of a source image replaced.

#include "console/kp9/CZKT09PrmSyncTimer.h"
#include "console/lcd/CCmdHandler.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/runtime/CDataBitMap.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMIWindow;
class CZKT09PrmComManager;

// The units of one transfer: bit port x 128 + unit id.
class CZiraSplitDevMap : public CDataBitMap {
public:
    static constexpr std::int32_t kUnitsPerPort = 128;
    static constexpr std::int32_t kBits = 2 * kUnitsPerPort;

    CZiraSplitDevMap() : CDataBitMap(kBits, nullptr) {}
    [[nodiscard]] static std::int32_t Bit(int port, int unit) noexcept { return port * kUnitsPerPort + unit; }
};

// The screen that started a transfer: its marks are cleared when the
// transfer completes. It leaves the manager when it goes, so a transfer
// outliving its screen never reaches it.
class CZKT09TransferScreen {
public:
    CZKT09TransferScreen() noexcept = default;
    CZKT09TransferScreen(const CZKT09TransferScreen&) = delete;
    CZKT09TransferScreen& operator=(const CZKT09TransferScreen&) = delete;
    // Leaves every transfer manager that still holds it.
    virtual ~CZKT09TransferScreen();

    // Clears every mark and redraws.
    virtual void ClearAllMarks() = 0;
    // The window that owns the completion message (null: none).
    [[nodiscard]] virtual CHMIWindow* GetMessageOwner() = 0;

private:
    friend class CZKT09PrmComManager;
    CZKT09PrmComManager* m_manager = nullptr;
};

// What a transfer shows: the progress window and the message popups.
class CZKT09TransferView {
public:
    enum EKind : int { kMessage, kError };

    virtual ~CZKT09TransferView() = default;
    // The progress window of the command over the owner (null when none was opened).
    virtual CHMIWindow* OpenProgress(const char* title, CCmdHandler* command, CHMIWindow* owner) = 0;
    virtual void ShowMessage(EKind kind, const char* title, const char* text1, const char* text2, const char* button,
                             CHMIWindow* owner) = 0;
};

// A transfer's command: it waits for the manager, which ends it.
class CZKT09PrmComCanceler : public CUIZIRAStatusListener {
public:
    explicit CZKT09PrmComCanceler(CZKT09PrmComManager& manager) noexcept : m_manager(manager) {}
    // The connection changed: the transfer ends with an error message.
    void OnZiraRefresh() override;

protected:
    [[nodiscard]] CZKT09PrmComManager& Manager() const noexcept { return m_manager; }

private:
    CZKT09PrmComManager& m_manager;
};

// The command listens to its progress window: a window that goes while the
// transfer runs ends the transfer.
class CCmdZKT09CopyPrm : public CCmdHandler, public CZKT09PrmComCanceler, public CLCDProgressCloseListener {
public:
    using CZKT09PrmComCanceler::CZKT09PrmComCanceler;
    // The work is the manager's: nothing runs on the command task.
    void RunOnCommandTask(ViaTaskParam* /*param*/) override {}
    // Ended by anything but its manager: the manager cleans up. The command
    // leaves its window first, so the window it closes tells it nothing.
    void Finish(std::int32_t result) override;
    // The window went mid-transfer: the command leaves the window and the
    // manager's clean-up is posted, which ends the command.
    void OnProgressWindowClosed(CLCDProgressWindow& window) override;
    // The manager ends the command itself.
    void EndByManager();

private:
    bool m_endedByManager = false;
};

class CZKT09PrmComManager {
public:
    class CTimeoutWatcher : public CZKT09PrmSyncTimer {
    public:
        CTimeoutWatcher(CZKT09PrmComManager& manager, CPeriodicalService* service) noexcept
            : CZKT09PrmSyncTimer(service), m_manager(manager)
        {
        }

    protected:
        void OnExpired(std::int32_t previous) override { m_manager.OnTimeout(previous); }

    private:
        CZKT09PrmComManager& m_manager;
    };

    // service: where the watch counts; view: what the transfer shows (the LCD for null).
    CZKT09PrmComManager(CPeriodicalService* service, CZKT09TransferView* view) noexcept;
    virtual ~CZKT09PrmComManager();
    CZKT09PrmComManager(const CZKT09PrmComManager&) = delete;
    CZKT09PrmComManager& operator=(const CZKT09PrmComManager&) = delete;

    virtual void Finish();
    virtual void OnTimeout(std::int32_t /*count*/) {}
    [[nodiscard]] virtual const char* GetTitle() const { return nullptr; }
    [[nodiscard]] virtual const char* GetVerb() const { return nullptr; }
    // Ends the command, sends every unit of the map the transfer-end message, forgets the screen.
    virtual void Cleanup();

    // False, after a clean-up, when the map holds no unit.
    bool Prepare(const CZiraSplitDevMap& map, CZKT09TransferScreen* screen);
    // The ZIRA connection changed during a transfer.
    void OnConnectionBroken();
    // The screen goes.
    void ForgetScreen(CZKT09TransferScreen* screen) noexcept;
    // The command ends without the manager.
    void ForgetCommand(const CCmdZKT09CopyPrm* command) noexcept;
    void SetView(CZKT09TransferView* view) noexcept;

    [[nodiscard]] bool IsRunning() const noexcept { return m_command != nullptr; }
    [[nodiscard]] CCmdZKT09CopyPrm* GetCommand() const noexcept { return m_command; }
    [[nodiscard]] const CZiraSplitDevMap* GetMap() const noexcept { return m_map.get(); }

protected:
    // A new command with its progress window over the owner.
    void OpenCommand(CHMIWindow* owner);
    // A fresh watch for the next unit.
    void RestartWatch();
    void RearmWatch() noexcept;
    void StopWatch() noexcept;
    [[nodiscard]] CZKT09TransferView& View() const noexcept { return *m_view; }
    [[nodiscard]] CZKT09TransferScreen* GetScreen() const noexcept { return m_screen; }
    [[nodiscard]] CHMIWindow* GetCommandWindow() const noexcept;
    // The owner of a message that ends the transfer: the window the progress
    // window was opened over, since the clean-up closes the progress window
    // and every window it opened.
    [[nodiscard]] CHMIWindow* GetFailureOwner() const noexcept;

private:
    void SetScreen(CZKT09TransferScreen* screen) noexcept;

    CCmdZKT09CopyPrm* m_command = nullptr;
    std::unique_ptr<CZiraSplitDevMap> m_map;
    CZKT09TransferScreen* m_screen = nullptr;
    std::unique_ptr<CTimeoutWatcher> m_watcher;
    CPeriodicalService* m_service;
    CZKT09TransferView* m_view;
};

class CZKT09PrmTxManager : public CZKT09PrmComManager {
public:
    using CZKT09PrmComManager::CZKT09PrmComManager;

    void Cleanup() override;
    void OnTimeout(std::int32_t count) override;
    // The image the unit receives; false when there is none.
    virtual bool GetImageFor(int port, int unit, std::uint8_t* out) = 0;
    virtual void NextUnit();
    virtual void NextMemory() = 0;

    // A unit acknowledged (memory -1: a whole image).
    void OnUnitReply(int port, int unit, int memory);

    // port x 128 + unit id of the unit being sent, -1 none.
    [[nodiscard]] std::int32_t GetCurrentUnit() const noexcept { return m_current; }

protected:
    [[nodiscard]] std::uint32_t GetSections() const noexcept { return m_sections; }
    void SetSections(std::uint32_t sections) noexcept { m_sections = sections; }

private:
    void SendCurrent();

    std::int32_t m_current = -1;
    std::uint32_t m_sections = 0;
    std::array<char, 64> m_failText{};
};

class CZKT09CopyManager : public CZKT09PrmTxManager {
public:
    using CZKT09PrmTxManager::CZKT09PrmTxManager;

    // Copies the sections of the source into every unit of the map; nothing
    // happens for an empty map.
    void Start(const std::uint8_t* sourceImage, std::uint32_t sections, const CZiraSplitDevMap& map,
               CZKT09TransferScreen* screen, CHMIWindow* owner);

    void Cleanup() override;
    [[nodiscard]] const char* GetTitle() const override { return "KP-9 COPY"; }
    [[nodiscard]] const char* GetVerb() const override { return "copied"; }
    bool GetImageFor(int port, int unit, std::uint8_t* out) override;
    void NextMemory() override { Finish(); }

private:
    std::unique_ptr<std::uint8_t[]> m_source;
};
