#pragma once

// The two actions of SOURCE LEV/PAN that fill the selected unit's 40
// sources at once: COPY MIX LEVEL takes the levels (and, when asked, the
// pans) with which the console mixes each ZIRA output's signal into one of
// its buses; RESET returns the sources to their defaults, every level off.

#include "console/params/SPrmDesc.h"

#include <cstdint>
#include <string>

class CHMIFKeyCmdr;

namespace kp9 {
// The bus choice: 0-7 AUX 1-8, 8-11 MTX 1-4, 12 MAIN.
inline constexpr int kChoiceFirstMtx = 8;
inline constexpr int kChoiceMain = 12;
inline constexpr prm::Address kSourcePan = 0x0800000F;
inline constexpr prm::Address kOutputPatch = 0x0C000000;
} // namespace kp9

// The choice (MAIN at start) and copy PAN (on at start), kept for the run.
[[nodiscard]] char& ZKT09CopyMixChoice() noexcept;
[[nodiscard]] char& ZKT09CopyMixPan() noexcept;

// An odd AUX of a linked pair gives way to the pair's first bus; true when the choice changed.
bool SnapZKT09CopyMixChoice();
// "MAIN", or the AUX or MTX bus's name.
[[nodiscard]] std::string ZKT09CopyMixBusName(int choice);
// Copies into the selected unit's sources the console's mix into a bus;
// false without a selected unit or for a choice above 12.
bool CopyZKT09MixLevels(int choice, bool copyPan);

namespace kp9_levpan {
// OK of COPY MIX LEVEL: asks; false without asking for a choice above 12.
bool ConfirmCopyMixLevel(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ExecuteCopyMixLevel(std::intptr_t argument, CHMIFKeyCmdr* commander);
// RESET: asks, then the sources' defaults go to the unit as one mix part.
bool ConfirmSourceReset(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ExecuteSourceReset(std::intptr_t argument, CHMIFKeyCmdr* commander);
} // namespace kp9_levpan
