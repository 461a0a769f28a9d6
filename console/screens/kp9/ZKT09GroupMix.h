#pragma once

// What GROUP MIX does to the whole group mix of the selected unit: RESET
// sets all 16 groups (their names kept) and the unit's reverb settings to
// their defaults and sends the mix part to the unit once.

#include <cstdint>

class CHMIFKeyCmdr;

// The unit's groups and reverb at their defaults, the names kept, written
// back through the current store; false without such a unit slot.
bool ResetZKT09GroupMix(int port, int unit);

// F7 RESET: asks first, then resets the selected unit's group mix.
bool ZKT09GroupMixResetKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
