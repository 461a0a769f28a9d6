#pragma once

// The slot table of the level meters: which kind of meter fills each of the
// 423 slots (slot 0 holds none) and with which index.

#include "console/meter/CLevelMeter.h"

#include <cstdint>
#include <memory>
#include <span>

inline constexpr std::int32_t kLevelMeterSlotCount = 423;
inline constexpr std::int32_t kLevelMeterLastSlot = kLevelMeterSlotCount - 1;

using LevelMeterFactory = std::unique_ptr<CLevelMeter> (*)(const SLevelMeterSettings& settings, std::int32_t index);

// Slots first..last are meters of one kind, their index counting up from index.
struct SLevelMeterSlotRow {
    std::int16_t first;
    std::int16_t last;
    std::int32_t index;
    LevelMeterFactory make;
};

// The rows in slot order, covering slots 1..422 once each.
[[nodiscard]] std::span<const SLevelMeterSlotRow> LevelMeterSlotRows() noexcept;
