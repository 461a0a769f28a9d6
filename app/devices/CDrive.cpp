#include "app/devices/CDrive.h"

namespace {
// What the emulated medium reports: a 2 GB stick, all of it free.
constexpr uint64_t kCapacity = 2ull * 1024 * 1024 * 1024;
} // namespace

int32_t CDrive::GetMediaInfo(SDriveMediaInfo& info) const
{
    (void)m_second;
    info.kind = kMediaKindRemovable;
    info.capacityBytes = kCapacity;
    info.freeBytes = kCapacity;
    return 0;
}
