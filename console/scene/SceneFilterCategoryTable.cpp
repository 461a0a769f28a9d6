/*
 * Maps ranges of strip parameters to the category elements and filter flags that SetStripCategory
 * looks up.
 */
#include "console/scene/CSceneFilterInfo.h"

#include <array>

namespace scene {

namespace {

constexpr std::int8_t kLevel = CSceneFilterInfo::kFlagLevel;
constexpr std::int8_t kPan = CSceneFilterInfo::kFlagPan;

// Rows are searched in order and the ranges are not contiguous. Two ranges share element 10, and a
// parameter in no range gets no category.
constexpr std::array<SFilterCategory, 16> kChCategories = {{
    {4, 4, 1, 0},
    {5, 5, 2, 0},
    {6, 6, 12, 0},
    {8, 8, 7, kLevel},
    {9, 9, 8, kPan},
    {10, 10, 13, 0},
    {11, 15, 3, 0},
    {16, 38, 4, 0},
    {39, 53, 5, 0},
    {54, 60, 6, 0},
    {70, 74, 10, 0},
    {84, 88, 10, 0},
    {75, 78, 13, 0},
    {79, 83, 11, 0},
    {93, 94, 9, 0},
    {95, 96, 13, 0},
}};

// Parameter 78 has its own row, so within category 9 only it carries the pan flag.
constexpr std::array<SFilterCategory, 13> kBusCategories = {{
    {5, 5, 0, 0},
    {6, 6, 8, 0},
    {8, 8, 2, kLevel},
    {9, 9, 3, kPan},
    {10, 10, 9, 0},
    {54, 60, 1, 0},
    {61, 69, 5, 0},
    {75, 77, 9, 0},
    {78, 78, 9, kPan},
    {84, 88, 7, 0},
    {93, 94, 4, 0},
    {95, 96, 9, 0},
    {99, 101, 6, 0},
}};

} // namespace

std::span<const SFilterCategory> ChFilterCategories() noexcept { return kChCategories; }
std::span<const SFilterCategory> BusFilterCategories() noexcept { return kBusCategories; }

} // namespace scene
