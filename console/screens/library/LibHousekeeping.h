#pragma once

// The libraries as a whole: the twelve user-library managers in their fixed
// order and the housekeeping calls that walk them.

#include "console/screens/library/CLibLeastStore.h"

#include <cstdint>

inline constexpr std::int32_t kUserLibraryCount = 12;

// User library 1 to 12 (FX, GEQ, gate, compressor, EQ, output EQ, limiter,
// input patch, output patch, channel, output channel, KP-9); none otherwise.
// The managers are built on first use and live for the run.
[[nodiscard]] CLibLeastStore* GetUserLibManager(std::int32_t library);

void ClearAllLibraries(bool includeLocked);
[[nodiscard]] bool AnyLibraryHasLockedEntry();
