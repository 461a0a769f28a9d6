#pragma once

// A popup's full-size blue frame covers what the window itself draws; the
// frame draws the window's script again, moved to the window's places.

#include "console/hmi/CHMIDrawScriptBuilder.h"

// Writes into `frame` the window script `window`, shifted by the popup's inset and title bar.
void WriteWindowScriptForFrame(CHMIDrawScriptData& frame, const SHMIDrawScript* window);
