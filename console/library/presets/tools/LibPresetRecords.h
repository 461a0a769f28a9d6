#pragma once

// The factory settings behind the preset tables: for each table the records
// chosen for its presets, written into entry bodies by the library kinds'
// own writers. The generator writes these bodies into the table files; the
// tests check that the checked-in bytes are still what the writers make.

#include "console/library/presets/LibPresets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace presets {

struct SPresetBody {
    std::string name;
    std::vector<std::uint8_t> body;
};

[[nodiscard]] std::vector<SPresetBody> BuildPresetBodies(ELibPresetTable table);
// The stem of the table's names in the generated file ("Channel" -> LibPresetChannelTable.cpp).
[[nodiscard]] const char* PresetTableStem(ELibPresetTable table);
// What the table's presets are for, for the file's comment.
[[nodiscard]] const char* PresetTableUse(ELibPresetTable table);

} // namespace presets
