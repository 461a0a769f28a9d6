#pragma once

// The scale painters beside the meter bars: native steps (op code 40) of
// the LCD draw scripts, each reading its own point (x, y; 16 bits each)
// from the script. Labels use the LCD's 5x9 font; a y with bit 15 set moves
// a tick column one pixel to the right.

#include "console/hmi/CHMIStream.h"

#include <cstdint>

class CHMIGraphPort;

namespace meter_scale {
inline constexpr int kLabelCount = 13;
inline constexpr int kLabelColor = 10;
inline constexpr int kTickColor = 213;
inline constexpr int kMiddleTickColor = 15;
inline constexpr int kVmTickColor = 37;
inline constexpr std::uint16_t kShiftBit = 0x8000;
} // namespace meter_scale

void DrawScaleDbfs(CHMIGraphPort& port, CHMIStream& stream);
void DrawScaleBbc(CHMIGraphPort& port, CHMIStream& stream);
void DrawScaleNordic(CHMIGraphPort& port, CHMIStream& stream);
void DrawScaleVm(CHMIGraphPort& port, CHMIStream& stream);
void DrawTicks25(CHMIGraphPort& port, CHMIStream& stream);
void DrawTicks20(CHMIGraphPort& port, CHMIStream& stream);
void DrawTicks10(CHMIGraphPort& port, CHMIStream& stream);
void DrawTicksVm(CHMIGraphPort& port, CHMIStream& stream);
void DrawVsTickImage(CHMIGraphPort& port, CHMIStream& stream);
void DrawVsScaleImage(CHMIGraphPort& port, CHMIStream& stream);
void DrawVsLabelImage(CHMIGraphPort& port, CHMIStream& stream);
