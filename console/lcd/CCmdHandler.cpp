/*
 * Runs a command that deletes itself when done. Start marks it running and posts RunOnCommandTask
 * to the command task. That calls Execute and posts the result to OnDone on the HMI task. OnDone
 * clears the running flag and calls Finish, which asks the linked pane's window to close and
 * deletes the object. The command and its pane point at each other, and SetProgressPane keeps both
 * pointers consistent; after Finish nothing may touch the command.
 */
#include "console/lcd/CCmdHandler.h"

#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CHMITask.h"
#include "console/runtime/CRtmTask.h"
#include "console/runtime/CRtmTaskKinds.h"

namespace {

// Visits every task but keeps only the first whose number matches; the result is null when none
// matches.
CRtmTask* FindTask(std::int32_t number)
{
    CRtmTask* found = nullptr;
    GetRtmTaskList().ForEach([&](CRtmTask& task) {
        if (found == nullptr && task.GetNumber() == number) {
            found = &task;
        }
    });
    return found;
}

} // namespace

// Unlinks first so the pane is not left pointing at a deleted command.
CCmdHandler::~CCmdHandler() { SetProgressPane(nullptr); }

void CCmdHandler::SetProgressPane(CHMIPaneCmdInfo* pane) noexcept
{
    // Relinking the same pane is a no-op.
    if (m_pane == pane) {
        return;
    }
    if (m_pane != nullptr) {
        m_pane->m_command = nullptr;
    }
    m_pane = pane;
    if (pane != nullptr) {
        // A pane taken from another command leaves that command without a pane, so each side links
        // to at most one partner.
        if (pane->m_command != nullptr) {
            pane->m_command->m_pane = nullptr;
        }
        pane->m_command = this;
    }
}

void CCmdHandler::Start(std::intptr_t argument)
{
    // Set before posting, so Cancel and Detach called during the run see a running command.
    m_running = 1;
    m_cancel = 0;
    ViaTaskParam param;
    param.word[0] = argument;
    ViaTaskPacket<CCmdHandler, void> packet(this, &CCmdHandler::RunOnCommandTask, param);
    (void)RunForTask(FindTask(kRtmTaskCommand), packet);
}

void CCmdHandler::RunOnCommandTask(ViaTaskParam* param)
{
    // A missing parameter runs Execute with 0.
    PostDone(Execute(param != nullptr ? param->word[0] : 0));
}

void CCmdHandler::PostDone(std::int32_t result)
{
    ViaTaskParam param;
    param.word[0] = result;
    ViaTaskPacket<CCmdHandler, void> packet(this, &CCmdHandler::OnDone, param);
    (void)RunForTask(GetHMITask(), packet);
}

void CCmdHandler::OnDone(ViaTaskParam* param)
{
    // Cleared before Finish, because Finish deletes this object.
    m_running = 0;
    Finish(static_cast<std::int32_t>(param != nullptr ? param->word[0] : 0));
}

void CCmdHandler::Finish(std::int32_t /*result*/)
{
    // The unique_ptr deletes this at the end of scope, after the close request; the destructor
    // then unlinks the pane.
    std::unique_ptr<CCmdHandler> self(this);
    if (m_pane != nullptr) {
        m_pane->RequestWindowClose();
    }
}

void CCmdHandler::Cancel()
{
    m_cancel = 1;
    // A running command only gets the flag. An idle one goes through OnDone and Finish with
    // kResultCancelled (2) and is deleted.
    if (!IsRunning()) {
        PostDone(kResultCancelled);
    }
}

void CCmdHandler::Detach()
{
    if (!IsRunning()) {
        // Deleted on return; a running command is deleted later by its own Finish instead.
        std::unique_ptr<CCmdHandler> self(this);
        return;
    }
    // With no pane, Finish closes no window and ShowText drops text.
    SetProgressPane(nullptr);
    m_cancel = 1;
}

void CCmdHandler::PostProgressText(const char* text)
{
    ViaTaskParam param;
    // Only the pointer is posted, so the text must stay valid until ShowText runs on the HMI task.
    param.word[0] = reinterpret_cast<std::intptr_t>(text);
    ViaTaskPacket<CCmdHandler, void> packet(this, &CCmdHandler::ShowText, param);
    (void)RunForTask(GetHMITask(), packet);
}

void CCmdHandler::ShowText(ViaTaskParam* param)
{
    if (m_pane != nullptr && param != nullptr) {
        m_pane->ShowText(reinterpret_cast<const char*>(param->word[0]));
    }
}

void CCmdHandler::UpdateProgress()
{
    if (m_pane != nullptr) {
        // The pane copies from this command's progress counter.
        m_pane->CopyProgress(*this);
    }
}

void AttachStreamToDiskCmd(CCmdHolder& holder, CCmdHandler& command) noexcept
{
    // The holder gets the address of m_cancel, so it sees Cancel and Detach; the address is valid
    // only until the command deletes itself.
    holder.Attach(&command, command.GetCancelFlag());
}
