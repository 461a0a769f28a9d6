#pragma once

// The expected records of every effect parameter, written out flat.

#include "console/params/SPrmDesc.h"

#include <cstdint>
#include <span>

namespace test {

// Which table a record points at.
enum EExpectedTable { kTabNone, kTabFreq, kTabLevel, kTabRevTime, kTabKV88Freq, kTabKV88Low, kTabChoice };

// A value type that no record has: the parameter has no record.
inline constexpr std::int16_t kExpectNoRecord = -1;

struct SExpectedFxRecord {
    const char* name; // null: the low half of a 32-bit time (only its descriptor is checked)
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t def;
    std::int16_t type;
    int kind;
    int exponent;
    const char* unit;
    EExpectedTable table;
    const char* choices; // the choice texts joined by '|'
};

struct SExpectedFxRow {
    int type;
    int mode;
    int n;
    SExpectedFxRecord record;
};

[[nodiscard]] std::span<const SExpectedFxRow> ExpectedFxRecords() noexcept;

} // namespace test
