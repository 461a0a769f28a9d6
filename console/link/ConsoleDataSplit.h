#pragma once

// The main thread's split of a received console data set into parameters:
// the walk over the address map from the data set's first address, each
// parameter decoded by its wire type. The live values that shape the map
// (board kinds, effect types, EQ modes) are read where they are written.

#include "console/link/ConsoleSysExMap.h"

#include <cstdint>
#include <functional>
#include <span>

namespace sysex {

// Never taken from the console.
inline constexpr prm::Address kNeverFromConsole = 0x17000032;

struct SReceivedParam {
    prm::Address id = prm::kNoAddress;
    std::int32_t value = 0;
    // kWireHighNibble or kWireLowNibble: a lone half of a nibble pair, which
    // changes only that half (MergeNibble); any other type: the whole value.
    std::int32_t type = 0;
};

using ReceivedParamSink = std::function<void(const SReceivedParam&)>;

// Answers the number of bytes consumed.
std::int32_t SplitConsoleData(std::int32_t packedAddress, std::span<const std::uint8_t> data,
                              const CSysExLiveView& live, const ReceivedParamSink& sink);

// The whole value after a lone nibble arrived.
[[nodiscard]] std::int32_t MergeNibble(std::int32_t current, const SReceivedParam& param) noexcept;

// Writes one received parameter into a store that does not send back.
using ConsoleParamWriter = std::function<void(prm::Address id, std::int32_t value)>;
// Splits a data set over the live values of the store and writes each
// parameter; a lone nibble is merged with the store's value first.
void ApplyConsoleDataSet(std::int32_t packedAddress, std::span<const std::uint8_t> data, CPrmRW& live,
                         const ConsoleParamWriter& write);

} // namespace sysex
