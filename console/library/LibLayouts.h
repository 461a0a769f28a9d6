#pragma once

// The chunk layouts of the strip parts, shared by the single-part entries,
// the channel and output-channel entries and the scene entry. Each part has
// one writer and one reader; `full` writes and reads every sub-chunk whatever
// the record's type byte says (the form inside channel and scene entries).
// Records are in their stored (big-endian) form here. Readers answer 1, 0 or
// -1 and stop at the first result other than 1.

#include "console/runtime/CDataStream.h"

#include <cstdint>
#include <span>

namespace lib {

// Gate, expander or ducking (40 bytes): 0 always; 2 expander, 1 gate, 3
// ducking by the type byte; 4 always.
[[nodiscard]] bool WriteGateChunks(CDataStreamRW& parent, std::span<const std::uint8_t> gate, bool full);
[[nodiscard]] int ReadGateChunks(CDataStreamRW& parent, std::span<std::uint8_t> gate, bool full);

// Compressor (24 bytes): 0 always; 1 when the form byte is 0 or below; 2 always.
[[nodiscard]] bool WriteCompChunks(CDataStreamRW& parent, std::span<const std::uint8_t> comp, bool full);
[[nodiscard]] int ReadCompChunks(CDataStreamRW& parent, std::span<std::uint8_t> comp, bool full);

// Output dynamics (28 bytes): 0 always; 1 (limiter form) when the form byte
// is 0 or below. The compressor form is never stored: after reading it takes
// its defaults when the form is 1, negative or the full form is read.
[[nodiscard]] bool WriteLimiterChunks(CDataStreamRW& parent, std::span<const std::uint8_t> dyn, bool full);
[[nodiscard]] int ReadLimiterChunks(CDataStreamRW& parent, std::span<std::uint8_t> dyn, bool full);
// Parameters 42-48 of a dynamics record at their defaults (stored form).
void DefaultDynCompForm(std::span<std::uint8_t> dyn);

// EQ part: 1 (on and gain, 4 bytes), 2 (array of bands of 8 bytes).
[[nodiscard]] bool WriteEqChunks(CDataStreamRW& parent, std::span<const std::uint8_t> eq, int bands);
[[nodiscard]] int ReadEqChunks(CDataStreamRW& parent, std::span<std::uint8_t> eq, int bands);

// Whole strips (after the name chunk).
[[nodiscard]] bool WriteChannelChunks(CDataStreamRW& parent, std::span<const std::uint8_t> channel);
[[nodiscard]] int ReadChannelChunks(CDataStreamRW& parent, std::span<std::uint8_t> channel);
[[nodiscard]] bool WriteOutChannelChunks(CDataStreamRW& parent, std::span<const std::uint8_t> outChannel);
[[nodiscard]] int ReadOutChannelChunks(CDataStreamRW& parent, std::span<std::uint8_t> outChannel);

// The delay part of an output channel (chunk 12): 12 bytes, or the older 8
// bytes {on, 3 padding, delay} whose samples are computed on reading.
[[nodiscard]] int ReadDelayChunk(CDataStreamRW& parent, std::span<std::uint8_t> delay, std::uint8_t id);

} // namespace lib
