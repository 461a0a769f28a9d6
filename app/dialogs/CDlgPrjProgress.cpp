/*
 * Runs one piece of document work inside a modal dialog. OnInitDialog starts a timer, and the
 * first tick kills it, runs the subclass's Execute through ExecuteOnce, and cancels the dialog.
 * Run then returns the stored code. ExecuteOnce's flag makes Execute run exactly once, whether or
 * not a tick ever came.
 */
#include "app/dialogs/CDlgPrjProgress.h"

#include "app/devices/DocResult.h"
#include "framework/LCmdTarget.h"
#include "framework/LVariData.h"

#include <array>
#include <utility>

namespace {

constexpr std::array kPrjProgressEntries{
    MsgOnTimer<&CDlgPrjProgress::OnTimerMessage>(),
};

} // namespace

CDlgPrjProgress::CDlgPrjProgress(std::string path, LThreadMsgHandler* owner)
    : LFrameDialog(kTemplate, owner), m_path(std::move(path))
{
}

const LMessageMap* CDlgPrjProgress::GetMessageMap() const
{
    // Chained to the base map so the base dialog's handlers still apply alongside the timer entry.
    static const LMessageMap map{LFrameDialog::GetMessageMap(), kPrjProgressEntries};
    return &map;
}

void CDlgPrjProgress::DoDataExchange(LFrameDlgDataXchg& exchange)
{
    LFrameDialog::DoDataExchange(exchange);
    m_cancel.Attach(exchange, kCancelTag);
}

bool CDlgPrjProgress::OnInitDialog()
{
    if (!LFrameDialog::OnInitDialog()) {
        return false;
    }
    LVariString title;
    (void)title.LoadStringResource(0);
    SetTitle(title.c_str());
    m_cancel.Hide();
    // The work is deferred to the first tick so the dialog is already open when the blocking load
    // or save starts.
    SetTimer(0, kTimerMs);
    return true;
}

void CDlgPrjProgress::OnTimerMessage(uintptr_t* /*timerId*/)
{
    // Killed before the work so no further tick re-enters during a long Execute; ExecuteOnce
    // guards as well.
    KillTimer(0);
    ExecuteOnce();
    // Ending through cancel makes the modal answer meaningless; the real outcome is m_code.
    LFrameDialog::OnCancel();
}

int32_t CDlgPrjProgress::Run()
{
    (void)DoModal();
    // Without a modal run (no window system) the work is still done: a
    // dialog that never ticked must not report success.
    ExecuteOnce();
    return m_code;
}

void CDlgPrjProgress::ExecuteOnce()
{
    if (m_executed) {
        return;
    }
    m_executed = true;
    m_code = Execute();
    SetResultMessage();
}

void CDlgPrjProgress::SetResultMessage() { m_message = DocResultMessage(m_code); }
