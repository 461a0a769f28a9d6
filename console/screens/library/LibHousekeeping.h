#pragma once

// The libraries as a whole: the twelve user libraries in their fixed order
// (the order of the synchronisation's slots 1 to 12) over the library
// managers, and the housekeeping calls that walk them.

#include <cstdint>

class CLibManager;

inline constexpr std::int32_t kUserLibraryCount = 12;

// The library id of user library 1 to 12 (FX, GEQ, gate, compressor, 4-band
// EQ, 8-band EQ, limiter, input patch, output patch, channel, output channel,
// KP-9); -1 otherwise.
[[nodiscard]] int UserLibraryId(std::int32_t library) noexcept;
// Its manager, or null while the managers are not built.
[[nodiscard]] CLibManager* GetUserLibManager(std::int32_t library);

void ClearAllLibraries(bool includeLocked);
[[nodiscard]] bool AnyLibraryHasLockedEntry();
