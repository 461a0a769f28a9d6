/*
 * Holds the fixed stage-unit model table and answers lookups into it: the whole table as a span,
 * or one row's name by index, with a fallback text for any index outside the table.
 */
#include "console/stage/ZiraModelTable.h"

#include <array>

namespace {

// The row position is the model index. Rows flagged named share a stored code with another model,
// so NB-22 stores kZiraCodeNB70S.
constexpr std::array<SZiraModelRow, 16> kModels{{
    {"NB-70S", 0, 0, kZiraCodeNB70S, false},
    {"NB-70H", 0, 0, kZiraCodeNB70H, false},
    {"NB-62", 16, 8, kZiraCodeNB62, false},
    {"NB-26", 8, 16, kZiraCodeNB26, false},
    {"KQ-64", 40, 40, kZiraCodeConsole, false},
    {"KP-9", 0, 0, kZiraCodeKP9, false},
    {"NB-22", 8, 8, kZiraCodeNB70S, true},
    {"NB-70M", 40, 40, kZiraCodeNB70S, true},
    {"KQ-58", 40, 40, kZiraCodeConsole, true},
    {"KQ-52", 40, 40, kZiraCodeConsole, true},
    {"NB-77D", 40, 40, kZiraCodeNB70S, true},
    {"HR-90", 40, 40, kZiraCodeNB70S, true},
    {"KQ-68", 40, 40, kZiraCodeConsole, true},
    {"KQ-46e", 40, 40, kZiraCodeConsole, true},
    {"SPLIT", 0, 0, kZiraCodeNone, false},
    {"", 0, 0, kZiraCodeNone, false},
}};
// Ties the table length to the last special index, so a row added without moving
// kZiraIndexUnlisted stops the build.
static_assert(kModels.size() == kZiraIndexUnlisted + 1);

} // namespace

std::span<const SZiraModelRow> ZiraModelTable() noexcept { return kModels; }

const char* ZiraModelName(std::int32_t index) noexcept
{
    // Catches -1 and 16 or more. Index 15 is inside the table and returns its own row's name.
    if (index < 0 || index >= static_cast<std::int32_t>(kModels.size())) {
        return "NO DEVICE";
    }
    return kModels[static_cast<std::size_t>(index)].name;
}
