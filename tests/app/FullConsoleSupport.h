#pragma once

// A console full of entries for the synchronisation tests and the benchmark:
// the application stores named entries into the libraries a
// synchronisation moves, hands their stored forms to the simulated console
// and clears its own, so that what arrives from the console can be compared
// byte for byte.

#include "console/library/CLibData.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "tools/consolesim/SimulatedConsole.h"

#include <array>
#include <cstdio>
#include <vector>

namespace test {

// A library a synchronisation moves (scenes first) and the target its
// entries are stored from. The GEQ and output-compressor libraries share
// their entries with the effect and compressor libraries.
struct SConsoleLibrary {
    int id;
    int kind;
    int index;
};
inline constexpr std::array<SConsoleLibrary, 12> kConsoleLibraries{{
    {lib::kLibScene, 0, 0},
    {lib::kLibFx, 0, 1},
    {lib::kLibCh, lib::kTargetCh, 0},
    {lib::kLibOutCh, lib::kTargetAux, 0},
    {lib::kLibGate, lib::kTargetCh, 0},
    {lib::kLibComp, lib::kTargetCh, 0},
    {lib::kLibLmt, lib::kTargetAux, 0},
    {lib::kLibEq, lib::kTargetCh, 0},
    {lib::kLibOutEq, lib::kTargetAux, 0},
    {lib::kLibInPb, 0, 0},
    {lib::kLibOutPb, 0, 0},
    {lib::kLibZKT09, 1, 0},
}};

struct SConsoleEntry {
    int library;
    int entry;
};

inline std::vector<std::uint8_t> StoredFormOf(CLibManager& manager, int n)
{
    std::vector<std::uint8_t> form;
    (void)manager.GetRawEntry(n, form);
    return form;
}

// Every step-th entry and the last of each library, stored here under a name
// of its own ("L02 E017"), becomes the console's; the application's
// libraries are then cleared. The entries that could not be stored are
// left out of the answer (none, when the application is whole).
inline std::vector<SConsoleEntry> MoveEntriesToConsole(consolesim::SimulatedConsole& console, int step)
{
    std::vector<SConsoleEntry> moved;
    for (const SConsoleLibrary& library : kConsoleLibraries) {
        CLibManager* manager = CLibManager::Find(library.id);
        if (manager == nullptr) continue;
        const int count = manager->GetData().Count();
        for (int n = 0; n < count; ++n) {
            if (n % step != 0 && n != count - 1) continue;
            // A whole name block: a scene takes its name and information from it.
            std::array<char, CLibData::kSceneExtraSize> name{};
            std::snprintf(name.data(), name.size(), "L%02d E%03d", library.id, n);
            if (manager->Store(n, library.kind, library.index, name.data()) != 1) continue;
            consolesim::SimEntry entry;
            entry.empty = false;
            entry.data = StoredFormOf(*manager, n);
            console.SetEntry(library.id, n, std::move(entry));
            moved.push_back({library.id, n});
        }
        (void)manager->ClearAllNow(true);
    }
    return moved;
}

// The moved entries that the application does not hold as the console does.
inline std::vector<SConsoleEntry> EntriesNotAsOnConsole(const consolesim::SimulatedConsole& console,
                                                        const std::vector<SConsoleEntry>& moved)
{
    std::vector<SConsoleEntry> differing;
    for (const SConsoleEntry& e : moved) {
        CLibManager* manager = CLibManager::Find(e.library);
        if (manager == nullptr || StoredFormOf(*manager, e.entry) != console.GetEntry(e.library, e.entry).data) {
            differing.push_back(e);
        }
    }
    return differing;
}

} // namespace test
