// Effect algorithm types: names, counts, memory shares, categories, and the
// KV-88 reverb-time ranges. The parameter records are in FxPrmInfoTable.cpp.

#include "console/params/FxTypeTable.h"

#include <array>

namespace fx {

namespace {

// One row per type, indexed by type number, so the order is fixed: index 12 must stay GEQ x1 and
// 14 KV-88 to match kFxTypeGeqX1 and kFxTypeKV88. Each row holds the name, parameter count, memory
// share and category; category is 2 on every "x2" row and 3 on both GEQ rows.
constexpr std::array<SFxTypeRow, kFxTypeCount> kTypes = {{
    {"Dual GEQ V1", 92, 0, 3},
    {"St.REVERB", 33, 44, 1},
    {"REVERB+GATE", 38, 28, 0},
    {"DELAY x2", 26, 5, 2},
    {"LONG DELAY", 20, 6, 0},
    {"M.TAP DELAY", 84, 21, 0},
    {"X.MOD DELAY", 22, 7, 1},
    {"St.CHORUS", 7, 7, 1},
    {"St.FLANGER", 9, 7, 1},
    {"St.PHASER", 10, 0, 1},
    {"P.SHIFTER x2", 10, 11, 2},
    {"CH STRIP x2", 110, 5, 2},
    {"GEQ x1", 112, 0, 3},
    {"KE-77", 16, 52, 0},
    {"KV-88", 33, 52, 0},
    {"KL-99 x2", 34, 52, 2},
    {"KM-33", 5, 7, 1},
    {"KH-44 x2", 22, 0, 2},
    {"KF-55", 11, 7, 1},
}};

// The minimum doubles as the default, and each range is a single S16 element; for example,
// Program(9, 13) gives {9, 13, 9, S16, 1}.
constexpr SPrmDesc Program(std::int32_t mn, std::int32_t mx) { return {mn, mx, mn, kPrmTypeS16, 1}; }

// Indexed by program 0 to 14. Programs 8 to 12 repeat the bounds of programs 3 to 7, and 12 to 14
// all share (13, 197).
constexpr std::array<SPrmDesc, 15> kReverbPrograms = {{
    Program(9, 13), Program(9, 18), Program(9, 68), Program(9, 128), Program(10, 148),
    Program(11, 168), Program(12, 188), Program(13, 197), Program(9, 128), Program(10, 148),
    Program(11, 168), Program(12, 188), Program(13, 197), Program(13, 197), Program(13, 197),
}};

} // namespace

// The span views a constant table, so it stays valid for the whole run.
std::span<const SFxTypeRow> FxTypeRows() noexcept { return kTypes; }

std::span<const SPrmDesc> FxReverbProgramRanges() noexcept { return kReverbPrograms; }

} // namespace fx
