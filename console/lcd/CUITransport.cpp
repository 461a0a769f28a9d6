/*
 * Keeps the registered transports in file-scope pointers: one for the memory recorder and a
 * four-slot array indexed by unit. Slot 1 is never read or written, so unit 1 and out-of-range
 * units give null on get and are ignored on set.
 */
#include "console/lcd/CUITransport.h"

#include <array>

namespace {

constexpr int kUnitCount = 4;

CUITransport* g_memoryRecorder = nullptr;
std::array<CUITransport*, kUnitCount> g_units{};

// Unit 1 has no transport of its own.
[[nodiscard]] bool HasTransportSlot(int unit) noexcept { return unit == 0 || unit == 2 || unit == 3; }

}  // namespace

CUITransport* GetUITransport() noexcept { return g_memoryRecorder; }

void SetUITransport(CUITransport* transport) noexcept { g_memoryRecorder = transport; }

CUITransport* GetZKT90Transport(int unit) noexcept {
  // The slot check runs before indexing, so negative or large units never reach the array.
  return HasTransportSlot(unit) ? g_units[static_cast<std::size_t>(unit)] : nullptr;
}

void SetZKT90Transport(int unit, CUITransport* transport) noexcept {
  if (HasTransportSlot(unit)) g_units[static_cast<std::size_t>(unit)] = transport;
}
