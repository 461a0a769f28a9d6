#pragma once

// Long-running console commands. A command is started from the UI, runs its
// work on the command task, reports progress through its counter and text
// lines, shows an LCD progress window while it runs, hands its result back
// to the UI task and deletes itself. Posting to a task runs the packet at
// once, so the whole run completes inside Start: callers never touch the
// command after Start. A command and its progress pane detach from each
// other whichever goes first.

#include "console/runtime/CProgressCount.h"
#include "console/runtime/TaskMsgBase.h"

#include <cstdint>
#include <memory>
#include <utility>

class CHMIPaneCmdInfo;

class CCmdHandler : public CProgressCount {
public:
    // The result of a command cancelled before its work ran.
    static constexpr std::int32_t kResultCancelled = 2;

    // A command owned by itself: it deletes itself when it is finished.
    template <class T, class... A>
    static T* New(A&&... args)
    {
        return std::make_unique<T>(std::forward<A>(args)...).release();
    }

    CCmdHandler() noexcept = default;
    // Detaches the command from its progress pane.
    ~CCmdHandler() override;

    // ---- virtual operations, in their fixed order ---------------------------------
    // Running, not cancelled; the work runs on the command task.
    virtual void Start(std::intptr_t argument);
    // The work (the base answers its argument).
    [[nodiscard]] virtual std::int32_t Execute(std::intptr_t argument) { return static_cast<std::int32_t>(argument); }
    // Asks the progress window to close, then deletes the command. Derived
    // commands act on the result first and then call the base.
    virtual void Finish(std::int32_t result);
    virtual void RunOnCommandTask(ViaTaskParam* param);
    virtual void OnDone(ViaTaskParam* param);
    // The text (word 0) into the message pane under the progress pane.
    virtual void ShowText(ViaTaskParam* param);
    // Position and total into the bar under the progress pane.
    virtual void UpdateProgress();

    // Sets the cancel flag; a command that is not running finishes with 2 at once.
    void Cancel();
    // The text goes to the UI task's ShowText.
    void PostProgressText(const char* text);
    // A client that no longer wants the result: an idle command is deleted,
    // a running one loses its pane, is asked to cancel and finishes by itself.
    void Detach();

    [[nodiscard]] bool IsRunning() const noexcept { return m_running != 0; }
    [[nodiscard]] bool IsCancelRequested() const noexcept { return m_cancel != 0; }
    [[nodiscard]] const std::uint8_t* GetCancelFlag() const noexcept { return &m_cancel; }
    [[nodiscard]] CHMIPaneCmdInfo* GetProgressPane() const noexcept { return m_pane; }
    // Links command and pane (null: unlinks).
    void SetProgressPane(CHMIPaneCmdInfo* pane) noexcept;

private:
    friend class CHMIPaneCmdInfo;
    void PostDone(std::int32_t result);

    CHMIPaneCmdInfo* m_pane = nullptr;
    std::uint8_t m_cancel = 0;
    std::int32_t m_running = 0;
};

// The holder's parent becomes the command and its cancel flag the command's.
void AttachStreamToDiskCmd(CCmdHolder& holder, CCmdHandler& command) noexcept;
