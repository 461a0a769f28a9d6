#pragma once

// The tables behind CTargetCh and CTargetChServer: one row per strip kind,
// the channel colours and the role parameters of the gate and limiter modes.

#include <cstdint>
#include <span>

namespace prm {

struct STargetKindRow {
    const char* text;          // kind text of the name
    int count;                 // strips of the kind
    int block;                 // parameter block
    bool output;               // an output kind
    std::uint32_t flags;       // the screens' kind flags
    std::uint32_t sectionMask; // strip sections
    int meterBase;             // meter slot of index 0, -1 none
    int dcaAssignParam;        // parameter of the DCA assignment, -1 none
    int muteAssignParam;       // parameter of the mute-group assignment, -1 none
    bool hasLink;              // parameter 3 links the pair
};

// One row per kind 0-6.
[[nodiscard]] std::span<const STargetKindRow> TargetKindTable() noexcept;
// LCD palette index per channel colour value 0-7.
[[nodiscard]] std::span<const std::uint8_t> TargetColorTable() noexcept;

// The parameters a mode gives to the role cells (-1: the cell is cleared).
struct SRoleRow {
    int mode;
    int params[6];
};
[[nodiscard]] std::span<const SRoleRow> GateRoleTable() noexcept;
[[nodiscard]] std::span<const SRoleRow> LimiterRoleTable() noexcept;
// The parameters a role cell stands for in GetSectionPrmRef, by cell.
[[nodiscard]] std::span<const int> GateRoleCodes() noexcept;
[[nodiscard]] std::span<const int> LimiterRoleCodes() noexcept;
// Parameters that a linked pair keeps apart (every other one is shared).
[[nodiscard]] std::span<const int> PerSideParams() noexcept;
// System parameter of each kind's strip flags.
[[nodiscard]] std::span<const int> SysFlagParams() noexcept;

} // namespace prm
