#pragma once

// The element factories the effect page files' streams name: one row per
// class (a pane's factory or a control's), with the page files that use it.
// Start-up registers every class's factory once in the reference registry,
// so that each page stream finds its factories whatever file wrote it first.

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIRefRegistry.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>
#include <span>

// The page files, one per algorithm.
enum class EFxPageFile : std::uint8_t {
    kPShifter,
    kDelayX2,
    kLongDelay,
    kMTapDelay,
    kReverbGate,
    kStChorus,
    kStFlanger,
    kStPhaser,
    kStReverb,
    kChStrip,
    kXModDelay,
};
inline constexpr int kFxPageFiles = 11;

struct SFxPageFactory {
    const char* className;
    HMIElementFn pane;            // a pane's factory, or
    CHMIControl::Factory control; // a control's
    std::uint16_t files;          // bit n: page file n uses it
};

// Every row; a row without a factory stands for a class built elsewhere that
// joins the set when it is there.
[[nodiscard]] std::span<const SFxPageFactory> FxPageFactories() noexcept;
[[nodiscard]] bool FxPageFileUses(const SFxPageFactory& row, EFxPageFile file) noexcept;
// Registers the factory of every class the page files use, once per class;
// answers how many factories that is.
int RegisterFxPageFactories(CHMIRefRegistry& registry);
