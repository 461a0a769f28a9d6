#pragma once

// The two-way map between KP-9 parameter ids and the units' system-exclusive
// addresses: kind << 27 | unit << 20 | port << 19 | group << 13 | sub << 7 |
// code on one side, port << 21 | area << 14 | byte 2 << 7 | entry on the other.

#include "console/link/SysExMapTypes.h"

#include <cstdint>

namespace sysex {

enum EUnitKind : std::int32_t {
    kUnitChannel = 1,
    kUnitAux = 2,
    kUnitMain = 3,
    kUnitEffect = 4,
    kUnitMisc = 5,
    kUnitGroupMix = 6,
    kUnitAssign = 7,
    kUnitSystem = 10,
    kUnitDevCtrl = 11,
    kUnitDevCtrlReply = 12,
    kUnitError = 13,
    kUnitKindLimit = 14,
};

// One area of a unit's address space.
struct SUnitArea {
    std::int32_t kind;
    std::int32_t area;       // address byte 1
    std::int32_t variant;    // address byte 2, -1: the id's group
    std::int32_t firstCode;  // codes from here on (system work: 8)
    std::int32_t lastCode;
    const SMapSection* section;
};

[[nodiscard]] std::span<const SUnitArea> UnitAreas() noexcept;

[[nodiscard]] constexpr std::uint32_t MakeUnitParamId(int kind, int unit, int port, int group, int sub, int code) noexcept
{
    return static_cast<std::uint32_t>(kind & 0x1F) << 27 | static_cast<std::uint32_t>(unit & 0x7F) << 20 |
           static_cast<std::uint32_t>(port & 1) << 19 | static_cast<std::uint32_t>(group & 0x3F) << 13 |
           static_cast<std::uint32_t>(sub & 0x3F) << 7 | static_cast<std::uint32_t>(code & 0x7F);
}

struct SUnitSysExParam {
    std::int32_t size = 0;        // 0: none
    std::int32_t linear = 0;      // forward
    std::uint32_t id = 0xFFFFFFFFu; // reverse: none for a filler
    std::int32_t type = 0;
};

[[nodiscard]] SUnitSysExParam UnitParamToSysEx(std::uint32_t id) noexcept;
[[nodiscard]] SUnitSysExParam SysExToUnitParam(std::int32_t unit, std::int32_t linear) noexcept;

} // namespace sysex
