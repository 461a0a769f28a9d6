#pragma once

// The records of the library kinds: host-order byte images laid out like
// the matching part of the scene image or of a KP-9 unit image.

#include <array>
#include <cstdint>

template <std::size_t N>
struct SLibRecordBytes {
    static constexpr std::size_t kSize = N;
    std::array<std::uint8_t, N> bytes{};
};

struct SLibChPrm : SLibRecordBytes<210> {};      // one input channel (channel record)
struct SLibOutChPrm : SLibRecordBytes<164> {};   // one AUX, MAIN, MAIN C or matrix strip
struct SLibGatePrm : SLibRecordBytes<40> {};     // channel bytes 32-71
struct SLibCompPrm : SLibRecordBytes<24> {};     // channel bytes 72-95
struct SLibLmtPrm : SLibRecordBytes<28> {};      // output-channel bytes 96-123
struct SLibFltEqPrm : SLibRecordBytes<44> {};    // channel bytes 24-31, then 96-131
struct SLibOutEqPrm : SLibRecordBytes<68> {};    // output-channel bytes 28-95
struct SLibInPbPrm : SLibRecordBytes<32> {};     // scene block 3
struct SLibOutPbPrm : SLibRecordBytes<184> {};   // scene block 12
struct SLibFxPrm : SLibRecordBytes<284> {};      // one effect unit
struct SLibGeqPrm : SLibRecordBytes<278> {};     // one GEQ unit
struct SLibZKT09Prm : SLibRecordBytes<2042> {};  // one KP-9 unit image

static_assert(sizeof(SLibChPrm) == 210 && sizeof(SLibOutChPrm) == 164 && sizeof(SLibZKT09Prm) == 2042);
