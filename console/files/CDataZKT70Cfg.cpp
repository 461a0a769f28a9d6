/*
 * Moves a fixed-size configuration image to and from a file body of four chunks, SELF, PINF, PATI
 * and PATO, in that order, each handled by one member function from a table, with RunSteps driving
 * the steps. The writer keeps its own copy of the image, and the reader fills the caller's span in
 * place. The two port parts hold a big-endian count followed by one PORT chunk per port, each
 * opening with its number. Patch bytes that mean none are stored in another form and mapped back
 * on reading.
 */
#include "console/files/CDataZKT70Cfg.h"

#include <algorithm>
#include <iterator>

using namespace zkt70cfg;

namespace {

// The body's chunks in file order, one progress step each.
constexpr const char* kPartTags[] = {"SELF", "PINF", "PATI", "PATO"};
constexpr std::int32_t kPartCount = 4;
// Both Body tables hold four entries in this order, and the assertion keeps the tag list at that
// size.
static_assert(std::size(kPartTags) == kPartCount);

std::uint8_t StorePatch(std::uint8_t value)
{
    return value == kPatchNone ? kPatchNoneStored : value;
}

std::uint8_t LoadPatch(std::uint8_t value)
{
    // Any byte with the top bit set, for example 0x80 or 0xFF, loads as kPatchNone; values below
    // 0x80 pass unchanged.
    return (value & 0x80) != 0 ? kPatchNone : value;
}

bool WriteRuns(CDataStreamChunk& chunk, const std::uint8_t* base, std::span<const SImageRun> runs)
{
    // all_of stops at the first run written short, so later runs are not attempted. Each run is an
    // offset and length into the image.
    return std::all_of(runs.begin(), runs.end(), [&](const SImageRun& run) {
        return chunk.WriteExact(base + run.offset, run.length) == run.length;
    });
}

bool ReadRuns(CDataStreamChunk& chunk, std::uint8_t* base, std::span<const SImageRun> runs)
{
    return std::all_of(runs.begin(), runs.end(), [&](const SImageRun& run) {
        return chunk.ReadExact(base + run.offset, run.length) == run.length;
    });
}

// One chunk of the body: begun or found, filled or read by the part, closed.
// Answers 0 or the chunk's error code.
template <typename Part>
std::int32_t WritePart(CDataStreamChunk& outer, const char* tag, Part&& part)
{
    CDataStreamChunk chunk(outer, tag);
    if (!chunk.BeginWrite() || !part(chunk)) {
        // A part that fails without the chunk recording an error is reported as a short write, so
        // a failed part never answers 0.
        return chunk.IsFailure() ? chunk.GetResult() : CExceptionResult::kResultShortWrite;
    }
    chunk.Close();
    // Closing moves the enclosing chunk past this one and hands it any failure, so the outer
    // result tells whether the part landed.
    return outer.GetResult();
}

template <typename Part>
std::int32_t ReadPart(CDataStreamChunk& outer, const char* tag, Part&& part)
{
    CDataStreamChunk chunk(outer, tag);
    if (!chunk.OpenRead() || !part(chunk)) {
        return chunk.IsFailure() ? chunk.GetResult() : CExceptionResult::kResultShortRead;
    }
    // On success the chunk is left to its destructor, and the outer result is not consulted here.
    return CExceptionResult::kResultOk;
}

} // namespace

// ---- Writing --------------------------------------------------------------

CDataWriteZKT70Cfg::CDataWriteZKT70Cfg(CDataStreamRW& stream, std::span<const std::uint8_t, kImageSize> image,
                                       CDataProgress* progress) noexcept
    : CDataWriteOxff(stream, kType, kFormat, progress)
{
    std::copy(image.begin(), image.end(), m_image.begin());
}

template <typename Port>
bool CDataWriteZKT70Cfg::WritePorts(CDataStreamChunk& chunk, std::uint16_t first, std::uint16_t count,
                                    Port&& port) const
{
    // The count comes before the PORT chunks. Port numbers run from first: first 1 and count 3
    // give ports 1, 2 and 3.
    return chunk.WriteU16BE(count) && RunSteps(count, [&](std::int32_t i) {
               const auto n = static_cast<std::uint16_t>(first + i);
               return WritePart(chunk, "PORT", [&](CDataStreamChunk& c) { return c.WriteU16BE(n) && port(c, n); });
           }) == kResultOk;
}

bool CDataWriteZKT70Cfg::WriteSelf(CDataStreamChunk& chunk) const
{
    return WriteRuns(chunk, m_image.data(), kSelfRuns);
}

bool CDataWriteZKT70Cfg::WritePortInfo(CDataStreamChunk& chunk) const
{
    return WritePorts(chunk, 0, kPortInfoCount, [this](CDataStreamChunk& port, std::uint16_t i) {
        // Port i's block lies at kPortInfo plus i strides, and the runs are offsets within that
        // block.
        return WriteRuns(port, m_image.data() + kPortInfo + kPortInfoStride * i, kPortInfoRuns);
    });
}

bool CDataWriteZKT70Cfg::WriteMergePatch(CDataStreamChunk& chunk) const
{
    std::array<std::uint8_t, kMergeEntries * 2> patch = {};
    // The conversion works on a local copy, so m_image itself is left unchanged.
    std::copy_n(m_image.data() + kMergePatch, patch.size(), patch.begin());
    // Only the channel byte of an entry can say "none".
    for (std::size_t i = 1; i < patch.size(); i += 2) {
        patch[i] = StorePatch(patch[i]);
    }
    return chunk.WriteExact(patch.data(), patch.size()) == patch.size();
}

bool CDataWriteZKT70Cfg::WriteOutputPatch(CDataStreamChunk& chunk) const
{
    return WritePorts(chunk, 1, kOutputPorts, [this](CDataStreamChunk& port, std::uint16_t p) {
        std::array<std::uint8_t, kPortChannels> patch = {};
        // Ports are numbered from 1, so port p's channels start kPortChannels*(p-1) bytes in, and
        // port 1 starts at kOutputPatch.
        const std::uint8_t* source = m_image.data() + kOutputPatch + kPortChannels * (p - 1u);
        std::transform(source, source + kPortChannels, patch.begin(), StorePatch);
        return port.WriteExact(patch.data(), patch.size()) == patch.size();
    });
}

std::int32_t CDataWriteZKT70Cfg::Body(CDataStreamChunk& outer)
{
    using Part = bool (CDataWriteZKT70Cfg::*)(CDataStreamChunk&) const;
    // Index i selects both the tag in kPartTags and the method here, so the two lists must stay in
    // the same order.
    static constexpr Part kParts[] = {&CDataWriteZKT70Cfg::WriteSelf, &CDataWriteZKT70Cfg::WritePortInfo,
                                      &CDataWriteZKT70Cfg::WriteMergePatch, &CDataWriteZKT70Cfg::WriteOutputPatch};
    return RunSteps(kPartCount, [&](std::int32_t i) {
        return WritePart(outer, kPartTags[i], [&](CDataStreamChunk& c) { return (this->*kParts[i])(c); });
    });
}

// ---- Reading --------------------------------------------------------------

CDataReadZKT70Cfg::CDataReadZKT70Cfg(CDataStreamRW& stream, std::span<std::uint8_t, kImageSize> image,
                                     CDataProgress* progress) noexcept
    : CDataReadOxff(stream, kType, kFormat, progress), m_image(image)
{
}

template <typename Port>
bool CDataReadZKT70Cfg::ReadPorts(CDataStreamChunk& chunk, Port&& port)
{
    // The count comes from the file: it bounds the loop, nothing is sized by
    // it, and every pass consumes a chunk header or ends the read.
    std::uint16_t count = 0;
    return chunk.ReadU16BE(count) && RunSteps(count, [&](std::int32_t) {
               return ReadPart(chunk, "PORT", [&](CDataStreamChunk& c) {
                   std::uint16_t number = 0;
                   // A port this unit does not have is passed over by closing it.
                   return c.ReadU16BE(number) && port(c, number);
               });
           }) == kResultOk;
}

bool CDataReadZKT70Cfg::ReadSelf(CDataStreamChunk& chunk)
{
    return ReadRuns(chunk, m_image.data(), kSelfRuns);
}

bool CDataReadZKT70Cfg::ReadPortInfo(CDataStreamChunk& chunk)
{
    return ReadPorts(chunk, [this](CDataStreamChunk& port, std::uint16_t i) {
        // i is the number read from the file, so the bound check keeps a stray number from
        // indexing past the port table.
        return i >= kPortInfoCount || ReadRuns(port, m_image.data() + kPortInfo + kPortInfoStride * i, kPortInfoRuns);
    });
}

bool CDataReadZKT70Cfg::ReadMergePatch(CDataStreamChunk& chunk)
{
    std::uint8_t* patch = m_image.data() + kMergePatch;
    // The bytes are read straight into the image, then the channel bytes are mapped in place.
    if (chunk.ReadExact(patch, kMergeEntries * 2) != kMergeEntries * 2) {
        return false;
    }
    for (std::size_t i = 1; i < kMergeEntries * 2; i += 2) {
        patch[i] = LoadPatch(patch[i]);
    }
    return true;
}

bool CDataReadZKT70Cfg::ReadOutputPatch(CDataStreamChunk& chunk)
{
    return ReadPorts(chunk, [this](CDataStreamChunk& port, std::uint16_t p) {
        // Numbers 0 or above kOutputPorts name no port here and are passed over without reading.
        if (p < 1 || p > kOutputPorts) {
            return true;
        }
        std::uint8_t* patch = m_image.data() + kOutputPatch + kPortChannels * (p - 1u);
        if (port.ReadExact(patch, kPortChannels) != kPortChannels) {
            return false;
        }
        std::transform(patch, patch + kPortChannels, patch, LoadPatch);
        return true;
    });
}

std::int32_t CDataReadZKT70Cfg::Body(CDataStreamChunk& outer)
{
    using Part = bool (CDataReadZKT70Cfg::*)(CDataStreamChunk&);
    static constexpr Part kParts[] = {&CDataReadZKT70Cfg::ReadSelf, &CDataReadZKT70Cfg::ReadPortInfo,
                                      &CDataReadZKT70Cfg::ReadMergePatch, &CDataReadZKT70Cfg::ReadOutputPatch};
    // Each chunk search moves only forward from where the outer chunk stands, so the parts are
    // found in the order the writer emits them.
    return RunSteps(kPartCount, [&](std::int32_t i) {
        return ReadPart(outer, kPartTags[i], [&](CDataStreamChunk& c) { return (this->*kParts[i])(c); });
    });
}
