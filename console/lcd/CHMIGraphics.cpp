/*
 * Constructs the run's drawing objects and hands them to the caller through a unique_ptr.
 */
#include "console/lcd/CHMIGraphics.h"

CHMIGraphics::CHMIGraphics(std::span<const std::uint32_t> lcdPalette, CPeriodicalService* service)
    : lcdDevice(service),
      lcdPort(lcdDevice, lcdPalette, fonts.font14pl),
      lcdPort2(lcdDevice, lcdPalette, fonts.font14pl),
      nullDevice(0, 0, nullptr),
      nullPort(nullDevice) {}

std::unique_ptr<CHMIGraphics> BuildHMIGraphics(std::span<const std::uint32_t> lcdPalette,
                                               CPeriodicalService* service) {
  return std::make_unique<CHMIGraphics>(lcdPalette, service);
}
