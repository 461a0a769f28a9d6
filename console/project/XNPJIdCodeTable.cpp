/*
 * Lists, for each of the four identifier encodings, the runs of console numbers and the (kind,
 * group, index) each run maps to, and returns them as spans over static arrays.
 */
#include "console/project/XNPJIdCodeTable.h"

namespace project {

namespace {

// For example, port 10 lies in 7..14, so it encodes as (0, 3, 10 - 7 = 3). Port 55 encodes through
// its first row as (3, 2, 0), while (3, 3, 0) also decodes to 55.
constexpr SIdRange kPortRanges[] = {
    {0, 6, 0, 2, 0, 7},
    {7, 14, 0, 3, 0, 8},
    {15, 18, 0, 4, 0, 4},
    {19, 20, 0, 6, 0, 2},
    {21, 22, 0, 5, 0, 2},
    {23, 54, 0, 0, 0, 32},
    {55, 55, 3, 2, 0, 1},
    {55, 55, 3, 3, 0, 1},
    {56, 63, 3, 0, 0, 8},
    {64, 65, 3, 1, 0, 2},
    {66, 67, 2, 2, 0, 2},
    {68, 107, 4, 0, 0, 40},
    {108, 147, 4, 1, 0, 40},
    {148, 155, 1, 0, 0, 8},
    {156, 159, 1, 1, 0, 4},
};

constexpr SIdRange kShortRanges[] = {
    {0, 31, 0, 0, 0, 32},
    {32, 33, 2, 0, 0, 2},
    {55, 55, 2, 0, 2, 1},
    {34, 41, 3, 0, 0, 8},
    {42, 49, 5, 0, 0, 8},
    {50, 53, 4, 0, 0, 4},
};

constexpr SIdRange kPatchRanges[] = {
    {0, 39, 4, 0, 0, 40},
    {40, 79, 4, 1, 0, 40},
    {80, 87, 1, 0, 0, 8},
    {88, 91, 1, 1, 0, 4},
    {92, 93, 3, 1, 0, 2},
    {94, 101, 3, 0, 0, 8},
    {102, 103, 2, 2, 0, 2},
};

constexpr SIdRange kInsertRanges[] = {
    {0, 39, 4, 0, 0, 40},
    {40, 79, 4, 1, 0, 40},
    {80, 87, 1, 0, 0, 12},
    {88, 89, 2, 0, 0, 2},
    {90, 91, 2, 2, 0, 2},
};

} // namespace

std::span<const SIdRange> PortIdRanges() noexcept { return kPortRanges; }
std::span<const SIdRange> ShortIdRanges() noexcept { return kShortRanges; }
std::span<const SIdRange> PatchIdRanges() noexcept { return kPatchRanges; }
std::span<const SIdRange> InsertIdRanges() noexcept { return kInsertRanges; }

} // namespace project
