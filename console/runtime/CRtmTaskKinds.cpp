/*
 * Builds the worker tasks with their event-flag tables: each one drains its mail on the mail bit,
 * and the play-list task also routes its work bit to OnEvent.
 */
#include "console/runtime/CRtmTaskKinds.h"

#include "console/runtime/TaskMsgBase.h"

namespace {

constexpr SRtmFlagRow kMailOnlyRows[] = {
    {CRtmTaskMsgBox::kMailBit, &CRtmTask::DrainMailHandler, 0},
    {},
};

// The work row's argument is its own mask, which EventHandler passes on to OnEvent.
constexpr SRtmFlagRow kPlayListRows[] = {
    {CRtmTaskMsgBox::kMailBit, &CRtmTask::DrainMailHandler, 0},
    {CPlayListTask::kPlayListWorkBit, &CRtmWorkerTask::EventHandler, CPlayListTask::kPlayListWorkBit},
    {},
};

} // namespace

void CRtmWorkerTask::EventHandler(CRtmTask* owner, std::intptr_t mask)
{
    // An owner that is not a worker task is ignored.
    if (auto* worker = dynamic_cast<CRtmWorkerTask*>(owner)) {
        worker->OnEvent(static_cast<std::uint32_t>(mask));
    }
}

CDiskTask::CDiskTask() : CRtmWorkerTask(kRtmTaskDisk, kMailOnlyRows, kRtmRingWorker) {}

CCommandTask::CCommandTask() : CRtmWorkerTask(kRtmTaskCommand, kMailOnlyRows, kRtmRingWorker) {}

CFileListTask::CFileListTask() : CRtmWorkerTask(kRtmTaskFileList, kMailOnlyRows, kRtmRingWorker) {}

CPlayListTask::CPlayListTask() : CRtmWorkerTask(kRtmTaskPlayList, kPlayListRows, kRtmRingWorker) {}
