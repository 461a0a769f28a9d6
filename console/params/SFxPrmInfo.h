#pragma once

// The record of one algorithm parameter of an effect type: its descriptor
// (first, so that the parameter model reads the record as a descriptor),
// then what the effect pages need to caption and format its value.

#include "console/params/SPrmDesc.h"

#include <cstddef>
#include <cstdint>
#include <span>

// How a stored value becomes text.
enum EFxDisplayKind : std::uint8_t {
    kFxShowNumber = 0,    // the value with the record's decimal exponent
    kFxShowTable = 1,     // the table entry of the value, as a number
    kFxShowChoice = 2,    // the value-th choice text
    kFxShowFrequency = 3, // the table entry in Hz, "k" from 1000
    kFxShowLevel = 4,     // the table entry in 0.1 dB, "-Inf dB" at the bottom
    kFxShowBalance = 5,   // L63 .. C .. R63 around 64
    kFxShowTableAuto = 6, // as table, cut to three significant digits
};

// The table a record points at: choice texts, or 16-bit values, or (the
// KV-88 low band only) 8-bit values. At most one is set.
struct SFxPrmTable {
    std::span<const char* const> texts;
    std::span<const std::int16_t> values;
    std::span<const std::int8_t> bytes;
};

struct SFxPrmInfo {
    SPrmDesc desc;
    const char* unit; // appended after the number; null for none
    const char* name; // the parameter's short caption
    std::uint8_t kind; // EFxDisplayKind
    std::int8_t exponent; // decimal exponent: -1 one decimal place, ...; 0 whole numbers
    SFxPrmTable table;
};
static_assert(offsetof(SFxPrmInfo, desc) == 0);
