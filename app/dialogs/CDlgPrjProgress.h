#pragma once

// The project load and save progress dialog (template 186): it opens, and on
// its first timer tick runs the load or save inside its modal run, keeps the
// result code and message and ends itself. The caller reads the result from
// the dialog object, not from the modal answer. The work itself is the
// document's (its save and load kinds live with it).

#include "framework/LDialogItem.h"
#include "framework/LFrameWnd.h"

#include <cstdint>
#include <string>

class CDlgPrjProgress : public LFrameDialog {
public:
    static constexpr int32_t kTemplate = 186;
    static constexpr int32_t kCancelTag = 2;
    static constexpr uint32_t kTimerMs = 100;

    explicit CDlgPrjProgress(std::string path, LThreadMsgHandler* owner = nullptr);

    void DoDataExchange(LFrameDlgDataXchg& exchange) override;
    // Titles the window, hides the cancel button and starts the timer.
    bool OnInitDialog() override;
    const LMessageMap* GetMessageMap() const override;
    // The first tick runs the work and ends the dialog.
    void OnTimerMessage(uintptr_t* timerId);

    // Runs the dialog; when it could not run its work (no window to run in),
    // the work runs here without one. Answers the result code.
    int32_t Run();

    [[nodiscard]] virtual int32_t Execute() = 0;
    // The message of the result code (empty for success and cancel).
    virtual void SetResultMessage();

    [[nodiscard]] const std::string& GetPath() const noexcept { return m_path; }
    [[nodiscard]] int32_t GetResultCode() const noexcept { return m_code; }
    [[nodiscard]] const std::string& GetResultMessage() const noexcept { return m_message; }
    [[nodiscard]] bool HasExecuted() const noexcept { return m_executed; }

private:
    // The cancel button: the work cannot be stopped, so it stays hidden.
    class CCancelButton : public LDialogItemButton {
    public:
        void Hide() { SetVisible(false); }
    };

    void ExecuteOnce();

    CCancelButton m_cancel;
    std::string m_path;
    std::string m_message;
    int32_t m_code = 0;
    bool m_executed = false;
};
