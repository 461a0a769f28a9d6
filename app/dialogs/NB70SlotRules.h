#pragma once

// The rules an NB-70S slot configuration must keep: slot 1 holds a module,
// each pair of slots holds modules of one direction (the second only when
// the first is filled), and inputs and outputs each form one run.

#include "console/stage/ZiraModelTable.h"

#include <cstdint>
#include <span>
#include <string>

struct SNB70SlotError {
    std::int32_t error = 0; // 0 valid, 1 slot 1 blank, 2 pair mixed, 3 pair's first blank, 4 runs broken
    std::int32_t first = 0; // the pair's slot numbers for errors 2 and 3
    std::int32_t second = 0;
};

[[nodiscard]] SNB70SlotError ValidateNB70Slots(std::span<const std::uint8_t, kZiraNB70SSlotCount> slots) noexcept;
// "NB-70S configuration error." with the error's line(s); empty when valid.
[[nodiscard]] std::string NB70SlotErrorText(const SNB70SlotError& error);
