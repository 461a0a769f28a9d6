/*
 * Looks up the built-in preset tables by ELibPresetTable and wraps each table once in a
 * CLibDataInfoPreset kept for the program's lifetime; the int form hands out those wrappers as
 * CLibDataInfo pointers, or null for a number outside the tables.
 */
#include "console/library/presets/LibPresets.h"

#include <array>

namespace {

using TableFn = std::span<const SLibPreset> (*)() noexcept;

// In the order of ELibPresetTable.
constexpr std::array<TableFn, kLibPresetTableCount> kTables = {
    &lib::presets::ChannelPresets, &lib::presets::OutChannelPresets, &lib::presets::CompPresets,
    &lib::presets::Eq4Presets,     &lib::presets::FxGeqPresets,      &lib::presets::GatePresets,
    &lib::presets::LimiterPresets, &lib::presets::InPatchPresets,    &lib::presets::OutPatchPresets,
};

} // namespace

std::span<const SLibPreset> LibPresetTable(ELibPresetTable table) noexcept
{
    const auto i = static_cast<std::size_t>(table);
    // A value past the last table gives an empty span.
    return i < kTables.size() ? kTables[i]() : std::span<const SLibPreset>();
}

CLibDataInfoPreset& LibPresetInfo(ELibPresetTable table)
{
    // Built on the first call from each table's span; the order must match ELibPresetTable, as the
    // array is indexed by it.
    static std::array<CLibDataInfoPreset, kLibPresetTableCount> infos = {
        CLibDataInfoPreset(LibPresetTable(ELibPresetTable::kChannel)),
        CLibDataInfoPreset(LibPresetTable(ELibPresetTable::kOutChannel)),
        CLibDataInfoPreset(LibPresetTable(ELibPresetTable::kComp)),
        CLibDataInfoPreset(LibPresetTable(ELibPresetTable::kEq4)),
        CLibDataInfoPreset(LibPresetTable(ELibPresetTable::kFxGeq)),
        CLibDataInfoPreset(LibPresetTable(ELibPresetTable::kGate)),
        CLibDataInfoPreset(LibPresetTable(ELibPresetTable::kLimiter)),
        CLibDataInfoPreset(LibPresetTable(ELibPresetTable::kInPatch)),
        CLibDataInfoPreset(LibPresetTable(ELibPresetTable::kOutPatch)),
    };
    const auto i = static_cast<std::size_t>(table);
    // A table out of range falls back to the channel table's info.
    return infos[i < infos.size() ? i : 0];
}

CLibDataInfo* LibPresetIndex(int table)
{
    // Unlike LibPresetInfo, an out-of-range number gives null here.
    return table >= 0 && table < kLibPresetTableCount ? &LibPresetInfo(static_cast<ELibPresetTable>(table)) : nullptr;
}
