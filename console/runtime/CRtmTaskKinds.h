#pragma once

// The console's worker tasks that have no behaviour of their own here: they
// exist so that packets can name them. The tempo task, which has, lives with
// the surface (console/surface/CTempoTask.h). The HMI task, which has, derives
// from CRtmTask with its own rows.

#include "console/runtime/CObjList.h"
#include "console/runtime/CRtmTask.h"

#include <cstdint>

enum : std::int32_t {
    kRtmTaskHMI = 0,
    kRtmTaskTempo = 6,
    kRtmTaskDisk = 19,
    kRtmTaskCommand = 20,
    kRtmTaskFileList = 21,
    kRtmTaskPlayList = 22,
};

enum : std::int32_t {
    kRtmRingHMI = 96,
    kRtmRingWorker = 32,
};

// A task whose event bits other than the mail bit call OnEvent (mask).
class CRtmWorkerTask : public CRtmTask {
public:
    using CRtmTask::CRtmTask;
    virtual void OnEvent(std::uint32_t /*mask*/) {}
    // Row handler: calls the owner's OnEvent with the row's mask (argument).
    static void EventHandler(CRtmTask* owner, std::intptr_t mask);
};

// Who hears of the USB memory's mounts and changes (console/disk).
class CDriveInfoListener;

// The drive's state: present and mounted (both true from the start), and
// the listeners in their order of construction.
class CDiskTask : public CRtmWorkerTask {
public:
    static constexpr std::uint32_t kMountedBit = 0x10;
    CDiskTask();

    [[nodiscard]] bool IsDrivePresent() const noexcept { return m_present; }
    [[nodiscard]] bool IsDriveMounted() const noexcept { return m_mounted; }
    void SetDriveMounted(bool mounted) noexcept { m_mounted = mounted; }
    [[nodiscard]] CObjAnchor<CDriveInfoListener>& GetDriveListeners() noexcept { return m_driveListeners; }

private:
    bool m_present = true;
    bool m_mounted = true;
    CObjAnchor<CDriveInfoListener> m_driveListeners;
};

class CCommandTask : public CRtmWorkerTask {
public:
    CCommandTask();
};

class CFileListTask : public CRtmWorkerTask {
public:
    CFileListTask();
};

class CPlayListTask : public CRtmWorkerTask {
public:
    static constexpr std::uint32_t kPlayListWorkBit = 4;
    CPlayListTask();
};
