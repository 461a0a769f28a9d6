/*
 * Writes the strip-part records, in their stored byte form, as sequences of chunks and reads them
 * back. It covers gates, compressors, output dynamics, EQs, whole input channels and whole output
 * channels. Each part is an SPart entry that maps a chunk id to a byte range of the record.
 * Writers chain the parts with && so the first failure stops the write, and readers run the same
 * parts in the same order through ReadInOrder so the first answer other than kChunkRead stops the
 * read. Nested parts go in container chunks that only version 0 may hold, and the output delay
 * also accepts an older, shorter chunk.
 */
#include "console/library/LibLayouts.h"

#include "console/library/LibChunkIO.h"
#include "console/library/LibWalkers.h"
#include "console/params/CSysPrmRW.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <array>

namespace lib {

namespace {

using Bytes = std::span<std::uint8_t>;
using CBytes = std::span<const std::uint8_t>;

// A record chunk over bytes [offset, offset + size) of a record.
struct SPart {
    // The chunk id written and expected on reading; offset + size must not exceed the record's
    // size.
    std::uint8_t id;
    std::size_t offset;
    std::size_t size;
};

bool WritePart(CDataStreamRW& parent, CBytes record, const SPart& p)
{
    return WriteChunkRecord(parent, record.subspan(p.offset, p.size), p.id);
}

int ReadPart(CDataStreamRW& parent, Bytes record, const SPart& p)
{
    return ReadChunkRecord(parent, record.subspan(p.offset, p.size), p.id);
}

// A container chunk whose body the given writer fills.
template <class Fn>
bool WriteContainer(CDataStreamRW& parent, std::uint8_t id, Fn&& body)
{
    CLibDataStreamChunk chunk(parent, id);
    if (!chunk.BeginWrite()) {
        return false;
    }
    // Close runs even when the body fails; the answer is true only if BeginWrite, the body, the
    // chunk and the parent stream all succeeded.
    const bool written = body(static_cast<CDataStreamRW&>(chunk));
    chunk.Close();
    return written && chunk.IsSuccess() && parent.IsSuccess();
}

// Opens a chunk that only version 0 may hold: 1 open, else the reader's answer.
int OpenVersion0(CLibDataStreamChunk& chunk)
{
    if (!chunk.OpenRead()) {
        return kChunkMissing;
    }
    // A version above 0 is closed here, so callers close only chunks for which this answered
    // kChunkRead.
    if (chunk.GetVersion() > 0) {
        chunk.Close();
        return kChunkUnknownVersion;
    }
    return kChunkRead;
}

// A container chunk read with highest version 0; the reader reads its body.
template <class Fn>
int ReadContainer(CDataStreamRW& parent, std::uint8_t id, Fn&& body)
{
    CLibDataStreamChunk chunk(parent, id);
    const int open = OpenVersion0(chunk);
    if (open != kChunkRead) {
        return open;
    }
    // The body's answer is passed on unchanged, and the chunk is closed whatever it is.
    const int result = body(static_cast<CDataStreamRW&>(chunk));
    chunk.Close();
    return result;
}

// Byte 1 is read as signed, so 0xFF gives -1 and falls into the type <= 0 cases.
int TypeByte(CBytes record) { return static_cast<std::int8_t>(record[1]); }

// ---- gate ----------------------------------------------------------------------------
constexpr SPart kGateCommon{0, 0, 4};
// Chunk ids do not follow byte order: the expander part (id 2, bytes 14-21) is written before the
// gate part (id 1, bytes 4-13). Common 0-3, ducking 22-31 and key-in 32-39 fill the 40 bytes.
constexpr SPart kGateExp{2, 14, 8};
constexpr SPart kGateGate{1, 4, 10};
constexpr SPart kGateDuck{3, 22, 10};
constexpr SPart kGateKeyIn{4, 32, 8};

// The sub-chunks of a gate record in order; the type picks one set unless full.
std::array<bool, 3> GateSets(int type, bool full)
{
    // The slots are expander, gate and ducking: type 0 or below picks the expander, 1 the gate and
    // 2 the ducking. Any other type picks none of them unless full is set.
    return {full || type <= 0, full || type == 1, full || type == 2};
}

// ---- compressor and limiter -----------------------------------------------------------
constexpr SPart kCompCommon{0, 0, 4};
// Compressor: common 0-3, own part 4-15 and key-in 16-23 of its 24 bytes. The limiter's chunks
// cover only bytes 0-15 of its 28.
constexpr SPart kCompOwn{1, 4, 12};
constexpr SPart kCompKeyIn{2, 16, 8};
constexpr SPart kDynCommon{0, 0, 4};
constexpr SPart kDynLimiter{1, 4, 12};

// ---- strips --------------------------------------------------------------------------
constexpr SPart kChHead{0, 0, 14};
// The channel parts run back to back, and the direct out ends at 204 + 6 = 210, the size of
// SLibChPrm.
constexpr SPart kChMain{2, 14, 10};
constexpr SPart kChFilter{3, 24, 8};
constexpr std::size_t kChGate = 32;
constexpr std::size_t kChComp = 72;
constexpr std::size_t kChEq = 96;
constexpr std::size_t kChAuxSends = 132;
constexpr std::size_t kChMtxSends = 180;
constexpr SPart kChDirectOut{11, 204, 6};

// The output-channel parts run back to back: EQ 28-95, dynamics 96-123, matrix sends 124-147 and
// delay 148-159, with the group ending at 160 + 4 = 164, the size of SLibOutChPrm.
constexpr SPart kOutHead{0, 0, 14};
constexpr SPart kOutLevel{1, 14, 4};
constexpr SPart kOutMain{2, 18, 10};
constexpr std::size_t kOutEq = 28;
constexpr std::size_t kOutDyn = 96;
constexpr std::size_t kOutMtxSends = 124;
constexpr std::size_t kOutDelay = 148;
constexpr SPart kOutGroup{13, 160, 4};

constexpr std::size_t kSendSize = 6;
constexpr std::size_t kBandSize = 8;

// Runs readers in order until one answers other than 1.
template <class... Fn>
int ReadInOrder(Fn&&... readers)
{
    int result = kChunkRead;
    ((result = result == kChunkRead ? readers() : result), ...);
    return result;
}

} // namespace

bool WriteGateChunks(CDataStreamRW& parent, CBytes gate, bool full)
{
    const auto sets = GateSets(TypeByte(gate), full);
    return WritePart(parent, gate, kGateCommon) && (!sets[0] || WritePart(parent, gate, kGateExp)) &&
           (!sets[1] || WritePart(parent, gate, kGateGate)) && (!sets[2] || WritePart(parent, gate, kGateDuck)) &&
           WritePart(parent, gate, kGateKeyIn);
}

int ReadGateChunks(CDataStreamRW& parent, Bytes gate, bool full)
{
    // The common part must be read before GateSets, because it carries the type byte that decides
    // which parts follow.
    const int common = ReadPart(parent, gate, kGateCommon);
    if (common != kChunkRead) {
        return common;
    }
    const auto sets = GateSets(TypeByte(gate), full);
    return ReadInOrder([&] { return sets[0] ? ReadPart(parent, gate, kGateExp) : kChunkRead; },
                       [&] { return sets[1] ? ReadPart(parent, gate, kGateGate) : kChunkRead; },
                       [&] { return sets[2] ? ReadPart(parent, gate, kGateDuck) : kChunkRead; },
                       [&] { return ReadPart(parent, gate, kGateKeyIn); });
}

bool WriteCompChunks(CDataStreamRW& parent, CBytes comp, bool full)
{
    const bool own = full || TypeByte(comp) <= 0;
    return WritePart(parent, comp, kCompCommon) && (!own || WritePart(parent, comp, kCompOwn)) &&
           WritePart(parent, comp, kCompKeyIn);
}

int ReadCompChunks(CDataStreamRW& parent, Bytes comp, bool full)
{
    const int common = ReadPart(parent, comp, kCompCommon);
    if (common != kChunkRead) {
        return common;
    }
    const bool own = full || TypeByte(comp) <= 0;
    return ReadInOrder([&] { return own ? ReadPart(parent, comp, kCompOwn) : kChunkRead; },
                       [&] { return ReadPart(parent, comp, kCompKeyIn); });
}

void DefaultDynCompForm(Bytes dyn)
{
    // An initializing value control walks parameters 42 up to 49 of the limiter shape over the
    // stored bytes.
    CLibValueCtrlInit defaults(true);
    LibWalkRange(dyn, ELibShape::kLimiter, 42, 49, defaults);
}

bool WriteLimiterChunks(CDataStreamRW& parent, CBytes dyn, bool full)
{
    const bool own = full || TypeByte(dyn) <= 0;
    return WritePart(parent, dyn, kDynCommon) && (!own || WritePart(parent, dyn, kDynLimiter));
}

int ReadLimiterChunks(CDataStreamRW& parent, Bytes dyn, bool full)
{
    const int common = ReadPart(parent, dyn, kDynCommon);
    if (common != kChunkRead) {
        return common;
    }
    const int form = TypeByte(dyn);
    // Form 0 reads only the limiter part, form 1 only resets the compressor form, and a negative
    // form does both. Forms 2 and above do neither unless full is set.
    if (full || form <= 0) {
        const int own = ReadPart(parent, dyn, kDynLimiter);
        if (own != kChunkRead) {
            return own;
        }
    }
    if (full || form == 1 || form < 0) {
        DefaultDynCompForm(dyn);
    }
    return kChunkRead;
}

bool WriteEqChunks(CDataStreamRW& parent, CBytes eq, int bands)
{
    // With 4 bands (channel) the EQ is 4 + 32 = 36 bytes, and with 8 bands (output) it is 4 + 64 =
    // 68.
    const auto n = static_cast<std::size_t>(bands) * kBandSize;
    return WriteChunkRecord(parent, eq.subspan(0, 4), 1) && WriteChunkArray(parent, eq.subspan(4, n), kBandSize, 2);
}

int ReadEqChunks(CDataStreamRW& parent, Bytes eq, int bands)
{
    const auto n = static_cast<std::size_t>(bands) * kBandSize;
    return ReadInOrder([&] { return ReadChunkRecord(parent, eq.subspan(0, 4), 1); },
                       [&] { return ReadChunkArray(parent, eq.subspan(4, n), kBandSize, 2); });
}

bool WriteChannelChunks(CDataStreamRW& parent, CBytes ch)
{
    // The containers 4, 5 and 6 pass full, so every sub-chunk is present whatever the type bytes
    // say. The sends are arrays of 6-byte elements: 8 AUX sends under id 9 and 4 matrix sends
    // under id 10.
    return WritePart(parent, ch, kChHead) && WritePart(parent, ch, kChMain) && WritePart(parent, ch, kChFilter) &&
           WriteContainer(parent, 4, [&](CDataStreamRW& c) { return WriteGateChunks(c, ch.subspan(kChGate, 40), true); }) &&
           WriteContainer(parent, 5, [&](CDataStreamRW& c) { return WriteCompChunks(c, ch.subspan(kChComp, 24), true); }) &&
           WriteContainer(parent, 6, [&](CDataStreamRW& c) { return WriteEqChunks(c, ch.subspan(kChEq, 36), 4); }) &&
           WriteChunkArray(parent, ch.subspan(kChAuxSends, 8 * kSendSize), kSendSize, 9) &&
           WriteChunkArray(parent, ch.subspan(kChMtxSends, 4 * kSendSize), kSendSize, 10) &&
           WritePart(parent, ch, kChDirectOut);
}

int ReadChannelChunks(CDataStreamRW& parent, Bytes ch)
{
    return ReadInOrder(
        [&] { return ReadPart(parent, ch, kChHead); }, [&] { return ReadPart(parent, ch, kChMain); },
        [&] { return ReadPart(parent, ch, kChFilter); },
        [&] { return ReadContainer(parent, 4, [&](CDataStreamRW& c) { return ReadGateChunks(c, ch.subspan(kChGate, 40), true); }); },
        [&] { return ReadContainer(parent, 5, [&](CDataStreamRW& c) { return ReadCompChunks(c, ch.subspan(kChComp, 24), true); }); },
        [&] { return ReadContainer(parent, 6, [&](CDataStreamRW& c) { return ReadEqChunks(c, ch.subspan(kChEq, 36), 4); }); },
        [&] { return ReadChunkArray(parent, ch.subspan(kChAuxSends, 8 * kSendSize), kSendSize, 9); },
        [&] { return ReadChunkArray(parent, ch.subspan(kChMtxSends, 4 * kSendSize), kSendSize, 10); },
        [&] { return ReadPart(parent, ch, kChDirectOut); });
}

bool WriteOutChannelChunks(CDataStreamRW& parent, CBytes och)
{
    return WritePart(parent, och, kOutHead) && WritePart(parent, och, kOutLevel) && WritePart(parent, och, kOutMain) &&
           WriteContainer(parent, 7, [&](CDataStreamRW& c) { return WriteEqChunks(c, och.subspan(kOutEq, 68), 8); }) &&
           WriteContainer(parent, 8, [&](CDataStreamRW& c) { return WriteLimiterChunks(c, och.subspan(kOutDyn, 28), true); }) &&
           WriteChunkArray(parent, och.subspan(kOutMtxSends, 4 * kSendSize), kSendSize, 10) &&
           WriteChunkRecord(parent, och.subspan(kOutDelay, 12), 12) && WritePart(parent, och, kOutGroup);
}

int ReadOutChannelChunks(CDataStreamRW& parent, Bytes och)
{
    // Follows the writer's chunk order; the delay goes through ReadDelayChunk so that the older
    // 8-byte form is accepted.
    return ReadInOrder(
        [&] { return ReadPart(parent, och, kOutHead); }, [&] { return ReadPart(parent, och, kOutLevel); },
        [&] { return ReadPart(parent, och, kOutMain); },
        [&] { return ReadContainer(parent, 7, [&](CDataStreamRW& c) { return ReadEqChunks(c, och.subspan(kOutEq, 68), 8); }); },
        [&] { return ReadContainer(parent, 8, [&](CDataStreamRW& c) { return ReadLimiterChunks(c, och.subspan(kOutDyn, 28), true); }); },
        [&] { return ReadChunkArray(parent, och.subspan(kOutMtxSends, 4 * kSendSize), kSendSize, 10); },
        [&] { return ReadDelayChunk(parent, och.subspan(kOutDelay, 12), 12); },
        [&] { return ReadPart(parent, och, kOutGroup); });
}

namespace {

// The upper clamp of a stored delay: 400000 * 480 = 192000000, which stays below the signed 32-bit
// limit.
constexpr std::int32_t kDelayMax = 400000;


// Delay in samples of a delay in microseconds x 100 (0.01 us): 44.1 kHz when
// the sampling-frequency setting is 1, else 48 kHz. The delay is clamped into
// its range first, so the product stays within 32 bits.
std::int32_t SamplesFromDelay(std::int32_t delay)
{
    const std::int32_t clamped = std::clamp(delay, 0, kDelayMax);
    const std::int32_t rate = GetSysPrmValue(0) == 1 ? 441 : 480;
    // Example: 400000 at rate 480 gives 192000000 / 10000 = 19200, and at rate 441 it gives 17640.
    // The division truncates.
    return clamped * rate / 10000;
}

} // namespace

int ReadDelayChunk(CDataStreamRW& parent, Bytes delay, std::uint8_t id)
{
    CLibDataStreamChunk chunk(parent, id);
    const int open = OpenVersion0(chunk);
    if (open != kChunkRead) {
        return open;
    }
    const std::uint32_t length = chunk.GetSize();
    // A chunk at least 12 bytes long is the current layout, and only its first 12 bytes are read.
    if (length >= delay.size()) {
        const auto n = static_cast<std::int32_t>(delay.size());
        const bool read = chunk.ReadExact(delay.data(), n) == n;
        chunk.Close();
        return read ? kChunkRead : kChunkMissing;
    }
    // The older layout: {on, 3 bytes padding, delay}.
    std::array<std::uint8_t, 8> older{};
    // older starts as the record's current first 8 bytes, so a chunk shorter than 8 bytes leaves
    // the unread bytes at their previous values.
    std::copy_n(delay.begin(), older.size(), older.begin());
    const auto n = static_cast<std::int32_t>(std::min<std::uint32_t>(length, older.size()));
    if (n > 0 && chunk.ReadExact(older.data(), n) != n) {
        return kChunkMissing;
    }
    chunk.Close();
    // The older delay is a big-endian signed value at bytes 4-7. It is clamped and stored back at
    // 4, and its samples go to 8; bytes 1-3 keep their previous values.
    const std::int32_t value = std::clamp(big_endian::LoadSigned(older.data() + 4, 4), 0, kDelayMax);
    delay[0] = older[0];
    big_endian::Store32(delay.data() + 4, static_cast<std::uint32_t>(value));
    big_endian::Store32(delay.data() + 8, static_cast<std::uint32_t>(SamplesFromDelay(value)));
    return kChunkRead;
}

} // namespace lib
