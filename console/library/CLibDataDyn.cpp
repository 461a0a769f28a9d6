/*
 * Builds the gate, compressor, limiter and output-compressor library kinds. Each one reads and
 * writes its chunks through the lib helpers, and applies ranges of its record onto a strip. Which
 * ranges are applied depends on the record's type byte. The gate's default name follows the gate
 * type the name target has now. The output compressor stores only its first four bytes plus a
 * default chunk 2. When read, it rebuilds the rest with the compressor defaults and form 1.
 */
#include "console/library/CLibDataDyn.h"

#include "console/library/LibChunkIO.h"
#include "console/library/LibLayouts.h"
#include "console/library/LibTarget.h"
#include "console/params/CSceneRW.h"
#include "console/params/PrmNumbers.h"

#include <array>

namespace {

using lib::SParamRange;

constexpr int kTypeByte = 1;

bool SkipGateKeyIn(int param) { return param == 18; }
bool SkipCompKeyIn(int param) { return param == 41; }
bool SkipLimiterKeyIn(int param) { return param == 63; }

// The type byte is read as signed, so values of 0x80 and above come out negative and match no set.
int TypeOf(std::span<const std::uint8_t> record) { return static_cast<std::int8_t>(record[kTypeByte]); }

// The set of a gate type: 1 gate, 2 ducking, 0 expander; none for others.
SParamRange GateSet(int type)
{
    switch (type) {
    case 0:
        return {24, 29};
    case 1:
        return {19, 24};
    case 2:
        return {29, 34};
    default:
        return {0, 0};
    }
}

} // namespace

// ---- gate -----------------------------------------------------------------------------

int CLibDataGate::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    return lib::ReadGateChunks(stream, record, false);
}

bool CLibDataGate::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                               const std::uint8_t* /*extra*/)
{
    return WriteNameIfGiven(stream, name) && lib::WriteGateChunks(stream, record, false);
}

bool CLibDataGate::ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                               const CLibRecallFilter* /*filter*/)
{
    if (kind != lib::kTargetCh) {
        return false;
    }
    // For example, a ducking record (type 2) applies 16-19, 29-34 and 34-39. The expander and gate
    // sets are left as the strip has them.
    return lib::ApplyStripRanges(record, Shape(), kind, index, {{16, 19}, GateSet(TypeOf(record)), {34, 39}},
                                 &SkipGateKeyIn);
}

bool CLibDataGate::DefaultName(int n, std::span<char> buffer)
{
    // The words are indexed by gate type. Any type outside 0 to 2 uses "Gate".
    static constexpr std::array<const char*, 3> kWords = {"Expander", "Gate", "Ducking"};
    CSceneRW* store = lib::CurrentSceneStore();
    if (store == nullptr || NameTargetKind() != lib::kTargetCh ||
        !lib::IsValidTarget(NameTargetKind(), NameTargetIndex())) {
        return false;
    }
    // The word comes from the strip's current gate type, not from a record.
    const int type = store->Get(lib::TargetAddress(NameTargetKind(), NameTargetIndex(), prm::kGateType, 0));
    const char* word = type >= 0 && type < static_cast<int>(kWords.size()) ? kWords[static_cast<std::size_t>(type)]
                                                                           : kWords[1];
    return FormatDefaultName(word, n, buffer);
}

// ---- compressor ---------------------------------------------------------------------------

int CLibDataComp::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    return lib::ReadCompChunks(stream, record, false);
}

bool CLibDataComp::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                               const std::uint8_t* /*extra*/)
{
    return WriteNameIfGiven(stream, name) && lib::WriteCompChunks(stream, record, false);
}

bool CLibDataComp::ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                               const CLibRecallFilter* /*filter*/)
{
    if (kind != lib::kTargetCh) {
        return false;
    }
    // The 42-49 set is applied only for type 0. Other types apply only 39-42 and 49-54.
    const SParamRange own = TypeOf(record) == 0 ? SParamRange{42, 49} : SParamRange{0, 0};
    return lib::ApplyStripRanges(record, Shape(), kind, index, {{39, 42}, own, {49, 54}}, &SkipCompKeyIn);
}

// ---- limiter ------------------------------------------------------------------------------

int CLibDataLmt::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    return lib::ReadLimiterChunks(stream, record, false);
}

bool CLibDataLmt::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                              const std::uint8_t* /*extra*/)
{
    return WriteNameIfGiven(stream, name) && lib::WriteLimiterChunks(stream, record, false);
}

bool CLibDataLmt::ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                              const CLibRecallFilter* /*filter*/)
{
    const int form = TypeOf(record);
    // For example, form 1 applies 61-64 and 42-49, and a form other than 0 or 1 applies only
    // 61-64. There is no target-kind test here.
    const SParamRange own = form == 0 ? SParamRange{64, 70} : form == 1 ? SParamRange{42, 49} : SParamRange{0, 0};
    return lib::ApplyStripRanges(record, Shape(), kind, index, {{61, 64}, own}, &SkipLimiterKeyIn);
}

// ---- output compressor ----------------------------------------------------------------------

namespace {

constexpr std::uint8_t kCompKeyInChunk = 2;
constexpr std::size_t kCompKeyInOffset = 16;
constexpr std::size_t kCompKeyInSize = 8;
constexpr std::uint8_t kFormCompressor = 1;

} // namespace

void CLibDataOutComp::VisitValues(std::span<std::uint8_t> record, CLibValueCtrl& control)
{
    CLibDataLmt::VisitValues(record, control);
    // SetDefaults goes through VisitValues, so records given defaults this way carry form 1.
    // ConvertByteOrder calls Walk directly and leaves the byte alone.
    record[kTypeByte] = kFormCompressor;
}

int CLibDataOutComp::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    // Only chunk 0 is read, into the first four bytes. A missing or unknown chunk is returned as
    // it is.
    const int common = lib::ReadChunkRecord(stream, record.first(4), 0);
    if (common != lib::kChunkRead) {
        return common;
    }
    // The bytes past the first four are rebuilt from the compressor defaults, and then the form is
    // set to compressor.
    lib::DefaultDynCompForm(record);
    record[kTypeByte] = kFormCompressor;
    return lib::kChunkRead;
}

bool CLibDataOutComp::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                  const std::uint8_t* /*extra*/)
{
    std::array<std::uint8_t, 4> common{};
    std::copy_n(record.begin(), common.size(), common.begin());
    // The stored common part carries type 0, and ReadChunks sets the type back to 1.
    common[kTypeByte] = 0;
    // The key-in filter of a compressor record at its defaults, stored form.
    SLibCompPrm defaults;
    CLibValueCtrlInit init(true);
    LibWalk(defaults.bytes, ELibShape::kComp, init);
    // The name, chunk 0 and chunk 2 are written in that order, and the first failure stops the
    // rest. The caller's bytes past the first four are never stored.
    return WriteNameIfGiven(stream, name) && lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(common), 0) &&
           lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(defaults.bytes).subspan(kCompKeyInOffset, kCompKeyInSize),
                                 kCompKeyInChunk);
}
