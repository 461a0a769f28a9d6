#pragma once

// The stage-unit models a ZIRA port can report: index, display name,
// channel counts and how the port record stores the model.

#include <cstdint>
#include <span>

// Model codes as the port record stores them.
enum EZiraModelCode : std::uint8_t {
    kZiraCodeNB70S = 0,
    kZiraCodeNB70H = 1,
    kZiraCodeNB62 = 2,
    kZiraCodeNB26 = 3,
    kZiraCodeConsole = 4,
    kZiraCodeKP9 = 5,
    kZiraCodeNone = 255,
};

// Model indexes with a meaning of their own.
enum EZiraModelIndex : std::int32_t {
    kZiraIndexNoDevice = -1,
    kZiraIndexNB70S = 0,
    kZiraIndexNB62 = 2,
    kZiraIndexSplit = 14,
    kZiraIndexUnlisted = 15,
};

// Slot module codes of a modular unit; every module carries 4 channels.
enum EZiraSlotModule : std::uint8_t {
    kZiraSlotAnalogOut = 1,
    kZiraSlotAnalogIn = 2,
    kZiraSlotEmpty = 3,
    kZiraSlotDigitalIn = 4,
    kZiraSlotDigitalOut = 5,
};
inline constexpr int kZiraSlotCount = 20;
inline constexpr int kZiraNB70SSlotCount = 10;
inline constexpr int kZiraChannelsPerModule = 4;
inline constexpr int kZiraNameSize = 16;

struct SZiraModelRow {
    const char* name;
    std::uint8_t inputs;
    std::uint8_t outputs;
    std::uint8_t code;  // stored model code
    bool named;         // stored with its name
};

// Rows 0 to 15 (14 "SPLIT", 15 a name outside the table).
[[nodiscard]] std::span<const SZiraModelRow> ZiraModelTable() noexcept;
// "NO DEVICE" for -1 and any index outside the table.
[[nodiscard]] const char* ZiraModelName(std::int32_t index) noexcept;
