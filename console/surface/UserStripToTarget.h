#pragma once

// The strip numbers of the user layers (user parameter 0x0F, one element
// per user-layer strip) and the strip each names.

#include "console/params/CTargetCh.h"

// -1 and below none; 0-31 CH; 32, 33 none; 34 MAIN C; 35-42 AUX 1-8;
// 43-46 MTX 1-4; 47-50 DCA 1-4; 51 and above none.
[[nodiscard]] CTargetCh UserStripToTarget(int number) noexcept;
