/*
 * Writes single bits of the scene info's recall maps and normalises the whole info.
 */
#include "console/scene/SSceneInfo.h"

#include "console/params/PrmImageDefaults.h"

void SSceneInfo::SetBit(int map, int i, bool on) noexcept
{
    // Example: map 6, bit 13 lands in byte 7, bit 5. Negative bits and bytes past 17 are ignored.
    const int at = map + i / 8;
    if (i < 0 || at >= kSize) {
        return;
    }
    const auto mask = static_cast<std::uint8_t>(1u << (i % 8));
    auto& byte = bytes[static_cast<std::size_t>(at)];
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

void NormalizeSceneInfo(SSceneInfo& info, int mode) noexcept { prm::FixSceneInfo(info.bytes.data(), mode); }
