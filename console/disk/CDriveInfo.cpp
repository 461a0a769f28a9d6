/*
 * Connects drive listeners to the disk task and tells them about mounts and changes. Each tell is
 * queued to the HMI task, which walks the task's listener list. MountDrive first asks the medium
 * and then sets the drive state and event flag. It tells every listener and rebuilds the song
 * list.
 */
#include "console/disk/CDriveInfo.h"

#include "console/disk/CDiskHost.h"
#include "console/disk/CDiskPlaylist.h"
#include "console/lcd/CHMITask.h"
#include "console/runtime/TaskMsgBase.h"

CDriveInfoListener::CDriveInfoListener() noexcept : m_task(GetDiskTask())
{
    // A listener built while no disk task exists is never added to any list.
    if (m_task != nullptr) {
        m_task->GetDriveListeners().Append(this);
    }
}

CDriveInfoListener::~CDriveInfoListener()
{
    // The task may have gone before the listener: only the living one is asked.
    if (m_task != nullptr && m_task == GetDiskTask()) {
        (void)m_task->GetDriveListeners().Remove(this);
    }
}

CDiskTask* GetDiskTask() noexcept
{
    return dynamic_cast<CDiskTask*>(FindRtmTask(kRtmTaskDisk));
}

bool IsDriveMounted() noexcept
{
    const CDiskTask* task = GetDiskTask();
    // A console without a disk task counts the drive as mounted.
    return task == nullptr || task->IsDriveMounted();
}

std::int32_t MountDrive()
{
    SMediaInfo media;
    const std::int32_t r = DiskHost().QueryMedia(media);
    if (r < 0) {
        // A negative answer from the medium leaves the mounted state and the song list untouched.
        return DiskCode(r);
    }
    CDiskTask* task = GetDiskTask();
    if (task != nullptr) {
        task->SetDriveMounted(true);
        (void)task->GetEvFlag().SetFlag(CDiskTask::kMountedBit);
        (void)RunCallForTask(GetHMITask(), [task] {
            task->GetDriveListeners().ForEach([](CDriveInfoListener& listener) { listener.OnDriveMounted(); });
        });
    }
    // The play-list task's drive step is never dispatched: the song list is
    // built here directly.
    (void)GetDiskPlaylist().Rebuild();
    return 0;
}

std::int32_t PostDriveMount()
{
    return RunCallForTask(GetDiskTask(), [] { return MountDrive(); });
}

void PostDriveChanged()
{
    CDiskTask* task = GetDiskTask();
    if (task == nullptr) {
        return;
    }
    (void)RunCallForTask(GetHMITask(), [task] {
        task->GetDriveListeners().ForEach([](CDriveInfoListener& listener) { listener.OnDriveChanged(); });
    });
}
