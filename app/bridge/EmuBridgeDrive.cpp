#include "app/bridge/EmuBridge.h"

// The console's drive: no drive is attached to the desktop.

std::int32_t EmuDriveReady() { return 0; }

std::int32_t EmuDriveFormat() { return 0; }
