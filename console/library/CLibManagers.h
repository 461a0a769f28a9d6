#pragma once

// The libraries of the console as one object built at start-up: the library
// indexes of kinds 1 to 11 over the flash library store, the data objects of
// every library and factory preset library, the preview records shared per
// kind, the twelve preset managers (library id + 32) and the fourteen library
// managers, each the child of its kind's preset manager. Built in that order
// and destroyed in reverse, so every manager leaves the global list first.

#include "console/library/CLibManager.h"

#include <array>
#include <memory>
#include <vector>

class CLibDataMemoryBase;

namespace lib {

enum ELibraryId : int {
    kLibScene = 0,
    kLibFx = 2,
    kLibGeq = 4,
    kLibCh = 6,
    kLibOutCh = 8,
    kLibGate = 10,
    kLibComp = 12,
    kLibLmt = 14,
    kLibEq = 16,
    kLibOutEq = 18,
    kLibInPb = 20,
    kLibOutPb = 22,
    kLibZKT09 = 24,
    kLibOutComp = 26,
    kLibFxGeq = 28,
};
inline constexpr int kPresetIdOffset = 32;

} // namespace lib

class CLibManagers {
public:
    // The preset index of a preset table (in the order of ELibPresetTable),
    // or null for none.
    using PresetIndexFn = CLibDataInfo* (*)(int table);

    CLibManagers(CLibDataMemoryBase& store, PresetIndexFn presets);
    ~CLibManagers();
    CLibManagers(const CLibManagers&) = delete;
    CLibManagers& operator=(const CLibManagers&) = delete;

    // The library (or, with id + 32, preset) manager of an id; null for none.
    [[nodiscard]] CLibManagerServer* Get(int libraryId) const noexcept;
    [[nodiscard]] int LibraryCount() const noexcept { return static_cast<int>(m_libraries.size()); }
    [[nodiscard]] int PresetCount() const noexcept { return static_cast<int>(m_presets.size()); }

    // One library: id, flash kind, preset table, preview slot, data maker.
    struct SRow;

private:
    void Build(const SRow& row);

    std::vector<std::unique_ptr<CLibDataInfo>> m_indexes;
    std::vector<std::unique_ptr<CLibData>> m_data;
    std::vector<std::unique_ptr<CLibPreviewRecord>> m_previews;
    std::vector<std::unique_ptr<CLibManagerServer>> m_presets;
    std::vector<std::unique_ptr<CLibManagerServer>> m_libraries;
    CLibDataMemoryBase& m_store;
    PresetIndexFn m_presetIndex;
};
