#include "app/bridge/EmuBridge.h"

#include "console/disk/CDiskFile.h"
#include "console/disk/CDiskHost.h"
#include "console/disk/CDriveInfo.h"

// The console's USB memory: ready when its medium answers.
std::int32_t EmuDriveReady()
{
    SMediaInfo media;
    return DiskCode(DiskHost().QueryMedia(media));
}

// Empties the medium, makes the system folders and mounts it again.
std::int32_t EmuDriveFormat()
{
    if (const std::int32_t formatted = FormatDrive(); formatted != 0) {
        return formatted;
    }
    return MountDrive();
}
