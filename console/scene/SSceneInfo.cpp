#include "console/scene/SSceneInfo.h"

#include <utility>

void SSceneInfo::SetBit(int map, int i, bool on) noexcept
{
    const int at = map + i / 8;
    if (i < 0 || at >= kSize) {
        return;
    }
    const auto mask = static_cast<std::uint8_t>(1u << (i % 8));
    auto& byte = bytes[static_cast<std::size_t>(at)];
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

void NormalizeSceneInfo(SSceneInfo& info, int mode) noexcept
{
    switch (mode) {
    case 0:
        info.bytes.fill(0);
        break;
    case 1:
        if (info.bytes[1] > 15) {
            info.bytes[1] = 0;
        }
        break;
    case 2:
        std::swap(info.bytes[2], info.bytes[3]);
        break;
    default:
        break;
    }
}
