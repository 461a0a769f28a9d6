#pragma once

#include <cstdint>

// The options of the synchronise dialog. The libraries option and the
// speed are also preferences ("Synchronize User Libraries", "Synchronize
// Transfer"); the direction and the scenes option start at their defaults.
struct SOnlineSyncOptions {
    std::int32_t direction = 0;  // 0 console to computer, otherwise computer to console
    std::int32_t scenes = 1;
    std::int32_t libraries = 1;
    std::int32_t speed = 0;      // 0..3
};
