#pragma once

// The whole-unit actions of SOURCE ASSIGN: CLEAR ALL (every source of the
// selected unit left without a group, sent as one mix part) and the
// "MIX only Assigned Sources" option, which older units do not have.

#include "console/params/SPrmDesc.h"

#include <cstdint>

class CHMIFKeyCmdr;
class CHMIWindow;

namespace kp9 {
// Source s's group (-1 none, 0-15) is entry s of this area.
inline constexpr prm::Address kSourceAssign = 0x38000000;
inline constexpr prm::Address kMixOnlyAssigned = 0x50000007;
// The first system version word that has the option.
inline constexpr std::uint16_t kMixOnlyVersion = 0x1003;
} // namespace kp9

// Whether the selected unit has the option (no unit: no).
[[nodiscard]] bool IsZKT09MixOnlySupported();
// Toggles the option on the selected unit; an older unit gets the update
// message over the opener instead. True when it toggled.
bool ToggleZKT09MixOnly(CHMIWindow* opener);
// The message an older unit answers the option with, over the opener.
void ShowZKT09MixOnlyUpdateError(CHMIWindow* opener);

namespace kp9_assign {
bool ConfirmClearAll(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ExecuteClearAll(std::intptr_t argument, CHMIFKeyCmdr* commander);
} // namespace kp9_assign
