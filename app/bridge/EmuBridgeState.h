#pragma once

// What the bridge's sources share; the bridge's callers use EmuBridge.h only.
// The bridge is split by area (keys and mouse, faders and strips, projects,
// preferences, link, meters, drive, clock), each in its own EmuBridge*.cpp.

#include "app/bridge/EmuBridge.h"
#include "console/params/CSysPrmRW.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace emu_bridge {

// The bound console (main thread).
[[nodiscard]] SEmuConsole& Console() noexcept;
// What the MIDI input thread reaches, published apart from the console so
// that a rebind on the main thread never races with it.
[[nodiscard]] CEmuMeterServices* InputMeters() noexcept;
[[nodiscard]] CEmuLinkServices* InputLink() noexcept;
[[nodiscard]] LThreadMsgHandler* InputFrame() noexcept;
// Drops the parsers being filled (the console is unbound).
void ResetParserSlots();

// Flags of the parameter writes the bridge makes.
inline constexpr std::uint32_t kSysFlags = 13;  // clamp, ask the checkers, forward
inline constexpr std::uint32_t kMixFlags = 15;
inline constexpr std::uint32_t kUserFlags = 5;  // ask the checkers, forward

// A system setting's address as the bridge's functions carry it.
[[nodiscard]] constexpr std::int32_t SysAddress(int param) noexcept
{
    return static_cast<std::int32_t>(SysPrmAddress(param));
}

} // namespace emu_bridge
