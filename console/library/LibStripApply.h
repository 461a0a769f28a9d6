#pragma once

// Capture and apply of strip parts: a walk of the part's shape with a
// capture or write visitor bound to a strip of the current store, and the
// refresh command that follows an apply.

#include "console/library/CLibValueCtrl.h"
#include "console/library/LibWalkers.h"

#include <cstdint>
#include <initializer_list>
#include <span>

namespace lib {

struct SParamRange {
    int first;
    int end;
};

// The strip's current values into the record; false for a strip outside
// its kind's count or without a current store. Output strips fill what the
// bus lacks with the generic defaults.
[[nodiscard]] bool CaptureStrip(std::span<std::uint8_t> record, ELibShape shape, int kind, int index, bool output);

// Whether a strip can take a recall: a current store, a strip of its kind
// and a refresh class for the kind. Checked before anything is written.
[[nodiscard]] bool CanApplyToStrip(int kind, int index) noexcept;

// Writes the ranges of the record onto the strip (flags 13; output strips
// only what the bus has), then sends the strip's refresh command. False,
// with nothing written, when the strip cannot take a recall.
[[nodiscard]] bool ApplyStripRanges(std::span<const std::uint8_t> record, ELibShape shape, int kind, int index,
                                    std::initializer_list<SParamRange> ranges, CLibValueCtrl::SkipFn skip);

// The writes of ApplyStripRanges alone: no check, no refresh command.
void WriteStripPart(std::span<const std::uint8_t> part, ELibShape shape, int kind, int index,
                    std::initializer_list<SParamRange> ranges, CLibValueCtrl::SkipFn skip);

// The refresh command of a strip through the current store's PostDspCmd.
void PostStripRefresh(int kind, int index);

// Output strips: AUX, MAIN, MAIN C and matrices.
[[nodiscard]] bool IsOutputKind(int kind) noexcept;

} // namespace lib
