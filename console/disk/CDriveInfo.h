#pragma once

// Who hears when the USB memory was mounted or its contents changed, and the
// steps that tell them. Listeners join the disk task's list on construction
// and leave it on destruction; a listener may leave during its own call.

#include "console/runtime/CObjList.h"
#include "console/runtime/CRtmTaskKinds.h"

#include <cstdint>

class CDriveInfoListener : public CObjLinker<CDriveInfoListener> {
public:
    CDriveInfoListener() noexcept;
    CDriveInfoListener(const CDriveInfoListener&) = delete;
    CDriveInfoListener& operator=(const CDriveInfoListener&) = delete;
    virtual ~CDriveInfoListener();

    virtual void OnDriveMounted() {}
    virtual void OnDriveChanged() {}

private:
    CDiskTask* m_task;
};

// The disk task that exists, or null.
[[nodiscard]] CDiskTask* GetDiskTask() noexcept;
// Whether the USB memory is mounted (a console without a disk task counts it so).
[[nodiscard]] bool IsDriveMounted() noexcept;

// Mounts the drive: the medium must answer; then the drive counts as
// mounted, every listener hears OnDriveMounted and the song list is built
// again. 0 or the failure.
std::int32_t MountDrive();
// Posts MountDrive to the disk task (after a format).
std::int32_t PostDriveMount();
// Every listener hears OnDriveChanged (after a file edit).
void PostDriveChanged();
