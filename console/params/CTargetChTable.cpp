/*
 * Holds the constant tables that the target-channel code reads, each behind an accessor that
 * returns a span over a file-local array, so callers get fixed data without copies of their own.
 */
#include "console/params/CTargetChTable.h"

#include <array>

namespace prm {
namespace {

// Seven rows, indexed by kind 0 to 6, with fields in the order of STargetKindRow; the two rows
// whose meterBase is -1 also have no assignment parameters and no link.
constexpr std::array<STargetKindRow, 7> kKinds{{
    {"CH", 32, 0x04, false, 0x36DFF, 0x77, 18, 6, 4, true},
    {"AUX", 8, 0x07, true, 0x6F38B, 0x25, 10, 8, 6, true},
    {"MAIN", 2, 0x08, true, 0x6738B, 0x24, 5, 7, 5, true},
    {"DCA", 4, 0x0B, false, 0x1, 0, -1, -1, -1, false},
    {"MUTE", 4, 0x0A, false, 0x1, 0, -1, -1, -1, false},
    {"MTX", 4, 0x11, true, 0x4738B, 0, 289, 9, 7, true},
    {"MAIN", 1, 0x13, true, 0x6738B, 0x24, 7, 10, 8, true},
}};

constexpr std::array<std::uint8_t, 8> kColors{40, 41, 42, 43, 27, 28, 29, 47};

// Rows are found by their mode; the sixth column is -1 in every row, so the gate's five cells
// never take a parameter from it.
constexpr std::array<SRoleRow, 3> kGate{{
    {0, {24, 27, 28, -1, -1, -1}},
    {1, {19, 21, 22, 20, 23, -1}},
    {2, {29, 31, 32, 30, 33, -1}},
}};

constexpr std::array<SRoleRow, 2> kLimiter{{
    {0, {64, 67, 68, -1, 66, -1}},
    {1, {42, 45, 46, 43, 44, 47}},
}};

// These are the same parameters as the mode 1 row of kGate, as kLimiterCodes repeats the first
// five of the mode 0 row of kLimiter.
constexpr std::array<int, 5> kGateCodes{19, 21, 22, 20, 23};
// Cell 3 of the limiter has no code of its own.
constexpr std::array<int, 5> kLimiterCodes{64, 67, 68, -1, 66};

constexpr std::array<int, 10> kPerSide{0, 1, 3, 4, 9, 18, 41, 73, 78, 87};

constexpr std::array<int, 7> kSysFlags{11, 14, 12, 16, 17, 15, 13};

} // namespace

std::span<const STargetKindRow> TargetKindTable() noexcept { return kKinds; }
std::span<const std::uint8_t> TargetColorTable() noexcept { return kColors; }
std::span<const SRoleRow> GateRoleTable() noexcept { return kGate; }
std::span<const SRoleRow> LimiterRoleTable() noexcept { return kLimiter; }
std::span<const int> GateRoleCodes() noexcept { return kGateCodes; }
std::span<const int> LimiterRoleCodes() noexcept { return kLimiterCodes; }
std::span<const int> PerSideParams() noexcept { return kPerSide; }
std::span<const int> SysFlagParams() noexcept { return kSysFlags; }

} // namespace prm
