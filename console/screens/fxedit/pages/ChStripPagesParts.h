#pragma once

// What the CH STRIP x2 page writers share: the page frame, the steppers,
// the ON button and the radio buttons on parameters of the selected unit.

#include "console/lcd/CLCDPaneVImg.h"
#include "console/hmi/CHMILayoutBuilder.h"

#include <cstdint>

class CHMIValueStepper;

namespace fx_chstrip_pages {
// No cursor carries it: a move to it leaves the focus where it is.
inline constexpr std::int16_t kStayId = 1000;
} // namespace fx_chstrip_pages

// The gain stepper or the normal one.
[[nodiscard]] CHMIValueStepper* ChStripStepper(bool gain);
// The page background, then the pane at (3, 3) opened for the side panels.
void WriteChStripFrame(CHMILayoutBuilder& b);
void WriteChStripOnButton(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int n);
