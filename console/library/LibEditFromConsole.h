#pragma once

// A library edit message from the console as the library operation it
// names. The origin keeps the edit from being echoed back.

#include <cstdint>
#include <span>

class CLibManager;

namespace lib {

// The console's edit operation codes.
enum ELibEditOperation : int {
    kEditRename = 0,
    kEditDelete = 1,
    kEditWriteRaw = 2,
    kEditInsert = 3,
    kEditClear = 4,
    kEditLock = 5,
    kEditRecalled = 6,
    kEditWriteRawAsStore = 7,
};

// The origin of the console's edit messages: party, path 1.
[[nodiscard]] constexpr std::uint16_t ConsoleEditOrigin(int party) noexcept
{
    return static_cast<std::uint16_t>(((party & 0xF) << 12) | 0x100);
}

// The operation's result code; -13 for an operation the data cannot carry
// or an unknown code.
int ApplyEditFromConsole(CLibManager& manager, int entry, int operation, std::span<const std::uint8_t> data,
                         std::uint16_t origin);

} // namespace lib
