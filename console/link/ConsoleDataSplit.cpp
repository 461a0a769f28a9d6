/*
 * Turns a received console data set into parameters by walking the console's address map from the
 * set's first address and decoding each field by its wire type. ApplyConsoleDataSet shapes the map
 * from the store it merges into, and MergeNibble fills a lone half-byte in from that store's
 * value.
 */
#include "console/link/ConsoleDataSplit.h"

#include "console/params/CPrmRW.h"

namespace sysex {

std::int32_t SplitConsoleData(std::int32_t packedAddress, std::span<const std::uint8_t> data,
                              const CSysExLiveView& live, const ReceivedParamSink& sink)
{
    std::int32_t linear = UnpackSysExAddress(packedAddress);
    const auto length = static_cast<std::int32_t>(data.size());
    std::int32_t at = 0;
    while (at < length) {
        SSysExParam p = SysExToConsoleParam(linear, live);
        // Size 0 means the map has no field at this address, so the walk stops and the return
        // value tells how many bytes were used.
        if (p.size == 0) break;
        // A pair cut after its high nibble still delivers that half.
        if (p.type == kWireNibblePair && length - at == 1) {
            p.size = 1;
            p.type = kWireHighNibble;
        }
        // A field longer than the bytes left is not decoded.
        if (length - at < p.size) break;
        // Fillers and the excluded id are not delivered, but they still advance the walk by their
        // size.
        if (p.id != prm::kNoAddress && p.id != kNeverFromConsole) {
            const std::int32_t number = ReadWireNumber(data.data() + at, p.size);
            sink({p.id, DecodeWireValue(number, p.type), p.type});
        }
        linear += p.size;
        at += p.size;
    }
    return at;
}

std::int32_t MergeNibble(std::int32_t current, const SReceivedParam& param) noexcept
{
    switch (param.type) {
    // Example: current 0x3A with a high nibble of 5 gives 0x5A; a low nibble of 5 would give 0x35.
    case kWireHighNibble: return (current & ~0xF0) | ((param.value & 0xF) << 4);
    case kWireLowNibble: return (current & ~0x0F) | (param.value & 0xF);
    default: return param.value;
    }
}

void ApplyConsoleDataSet(std::int32_t packedAddress, std::span<const std::uint8_t> data, CPrmRW& live,
                         const ConsoleParamWriter& write)
{
    (void)SplitConsoleData(packedAddress, data, CSysExStoreView(live),
                           [&](const SReceivedParam& p) { write(p.id, MergeNibble(live.Get(p.id), p)); });
}

} // namespace sysex
