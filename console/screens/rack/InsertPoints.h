#pragma once

// Insert point codes, the values of the effect, GEQ and external insert
// source parameters: -1 none, 0-31 CH 1-32, 32 and 33 MAIN L and R, 34-41
// AUX 1-8 inserts, 42-49 AUX 1-8 outputs (effect send and return), 50-53
// MTX 1-4, 55 MAIN C; 54 names nothing. And the addresses of the source
// parameters of the selected units.

#include "console/params/CTargetCh.h"
#include "console/params/SPrmDesc.h"

#include <cstdint>

namespace insert_point {
inline constexpr std::int32_t kNone = -1;
inline constexpr std::int32_t kFirstAuxOut = 42;
inline constexpr std::int32_t kLastAuxOut = 49;
inline constexpr std::int32_t kFirstAuxInsert = 34;
inline constexpr int kFirstFxOutPort = 94;

[[nodiscard]] constexpr bool IsAuxOutput(std::int32_t code) noexcept { return code >= kFirstAuxOut && code <= kLastAuxOut; }
} // namespace insert_point

// The channel a code names (none for -1, 54 and codes outside the table);
// the AUX outputs count only with the flag.
[[nodiscard]] CTargetCh InsertPointTarget(std::int32_t code, bool withAuxOutputs);
// The insert point of a channel: CH n, MAIN 32 + n, AUX 34 + n, MTX 50 + n,
// MAIN C 55; -1 for the kinds without one.
[[nodiscard]] std::int32_t InsertPointOfTarget(const CTargetCh& target);

// The input (0 L, 1 R) of the selected effect unit; a side of -1 reads as L.
[[nodiscard]] int SelectedFxInput();
// The source parameters of the selected effect unit's input, GEQ and external insert.
[[nodiscard]] prm::Address SelectedFxSourceAddress();
[[nodiscard]] prm::Address SelectedGeqSourceAddress();
[[nodiscard]] prm::Address SelectedExtInsSourceAddress();
[[nodiscard]] prm::Address SelectedExtInsEnableAddress();
// The input port of the selected effect unit's output: 94 + 2 x unit + side.
[[nodiscard]] std::int32_t SelectedFxOutputPort();
