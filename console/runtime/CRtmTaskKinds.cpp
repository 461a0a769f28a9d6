#include "console/runtime/CRtmTaskKinds.h"

#include "console/runtime/TaskMsgBase.h"

namespace {

constexpr SRtmFlagRow kMailOnlyRows[] = {
    {CRtmTaskMsgBox::kMailBit, &CRtmTask::DrainMailHandler, 0},
    {},
};

constexpr SRtmFlagRow kTempoRows[] = {
    {CTempoTask::kTempoTickBit, &CRtmWorkerTask::EventHandler, CTempoTask::kTempoTickBit},
    {CRtmTaskMsgBox::kMailBit, &CRtmTask::DrainMailHandler, 0},
    {},
};

constexpr SRtmFlagRow kPlayListRows[] = {
    {CRtmTaskMsgBox::kMailBit, &CRtmTask::DrainMailHandler, 0},
    {CPlayListTask::kPlayListWorkBit, &CRtmWorkerTask::EventHandler, CPlayListTask::kPlayListWorkBit},
    {},
};

} // namespace

void CRtmWorkerTask::EventHandler(CRtmTask* owner, std::intptr_t mask)
{
    if (auto* worker = dynamic_cast<CRtmWorkerTask*>(owner)) {
        worker->OnEvent(static_cast<std::uint32_t>(mask));
    }
}

namespace {

CTempoTask* gTempoTask = nullptr;

} // namespace

CTempoTask::CTempoTask()
    : CRtmWorkerTask(kRtmTaskTempo, kTempoRows, kRtmRingWorker), m_cyclic(&GetEvFlag(), kTempoTickBit)
{
    if (gTempoTask == nullptr) gTempoTask = this;
}

CTempoTask::~CTempoTask()
{
    if (gTempoTask == this) gTempoTask = nullptr;
}

CTempoTask* CTempoTask::Get() noexcept { return gTempoTask; }

void NotifyTempoDisplay(CTempoDisplay& display)
{
    const CTempoTask* task = CTempoTask::Get();
    display.ShowTempo(task != nullptr ? task->GetTempo() : std::int16_t{0});
}

void PostTempoDisplay(CTempoDisplay& display)
{
    (void)PostCallToTask(CTempoTask::Get(), [&display]() {
        NotifyTempoDisplay(display);
        return 0;
    });
}

CDiskTask::CDiskTask() : CRtmWorkerTask(kRtmTaskDisk, kMailOnlyRows, kRtmRingWorker) {}

CCommandTask::CCommandTask() : CRtmWorkerTask(kRtmTaskCommand, kMailOnlyRows, kRtmRingWorker) {}

CFileListTask::CFileListTask() : CRtmWorkerTask(kRtmTaskFileList, kMailOnlyRows, kRtmRingWorker) {}

CPlayListTask::CPlayListTask() : CRtmWorkerTask(kRtmTaskPlayList, kPlayListRows, kRtmRingWorker) {}
