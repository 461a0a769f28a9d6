#pragma once

// The user-preference part of an initialise: the current user's
// preferences go back to their defaults (the fader assignment to one strip
// per fader), the image gets the date, and it is stored into the user slot
// that system parameter 0x17000032 names and saved. Name, password, rights
// and parameter 26 stay.

#include <cstdint>

class CPrmRW;
class CSysUserPrmManager;
class CUsrPrmRW;

void ResetUserPreferences(CUsrPrmRW& user, CPrmRW& system, CSysUserPrmManager& users, std::uint32_t packedDate);
