#include "app/CEmuMeterStore.h"

#include <array>

namespace {

// The kind of every slot, in slot order. The selected-channel pairs are
// split into the left (even) and right (odd) kinds.
constexpr std::array<SMeterKindRange, 54> kRanges = {{
    {1, 4, 4},           {5, 7, 2},           {8, 9, 4},           {10, 17, 2},         {18, 49, 1},
    {50, 50, 2048},      {51, 51, 4096},      {52, 52, 2048},      {53, 53, 4096},      {54, 54, 2048},
    {55, 55, 4096},      {56, 56, 2048},      {57, 57, 4096},      {58, 58, 2048},      {59, 59, 4096},
    {60, 60, 2048},      {61, 61, 4096},      {62, 62, 2048},      {63, 63, 4096},      {64, 64, 2048},
    {65, 65, 4096},      {66, 66, 2048},      {67, 67, 4096},      {68, 68, 2048},      {69, 69, 4096},
    {70, 70, 2048},      {71, 71, 4096},      {72, 72, 2048},      {73, 73, 4096},      {74, 74, 2048},
    {75, 75, 4096},      {76, 76, 2048},      {77, 77, 4096},      {78, 78, 2048},      {79, 79, 4096},
    {80, 111, 256},      {112, 143, 512},     {144, 154, 1024},    {155, 158, 8},       {159, 166, 16},
    {167, 182, 32},      {183, 190, 64},      {191, 196, 128},     {197, 236, 0x8000},  {237, 276, 0x10000},
    {277, 288, 0x20000}, {289, 292, 0x40000}, {293, 324, 0x80000}, {325, 364, 0x100000}, {365, 406, 0x200000},
    {407, 416, 0x400000}, {417, 420, 1024},   {421, 422, 128},     {0, 0, 0},
}};

// Every slot from 1 to 422 is covered exactly once, in order (the last row is slot 0's).
constexpr bool CoversEverySlot()
{
    std::int32_t next = 1;
    for (std::size_t i = 0; i + 1 < kRanges.size(); ++i) {
        if (kRanges[i].first != next || kRanges[i].last < kRanges[i].first) return false;
        next = kRanges[i].last + 1;
    }
    return next == CEmuMeterServices::kSlotCount && kRanges.back().first == 0 && kRanges.back().kindMask == 0;
}
static_assert(CoversEverySlot());

} // namespace

std::span<const SMeterKindRange> MeterKindRanges() { return kRanges; }
