/*
 * Reads, writes, captures and recalls two EQ records: the input channel's filter plus 4-band EQ,
 * and the output channel's 8-band EQ. The combined record is split into bytes 0-7 for the filter
 * and bytes 8-43 for the EQ, and each part goes through its own shape for walking, chunk reading
 * and writing, capture and strip writes. A recall checks the target first, then writes each part
 * the recall filter keeps, then posts a strip refresh.
 */
#include "console/library/CLibDataEq.h"

#include "console/library/CLibRecallFilter.h"
#include "console/library/LibChunkIO.h"
#include "console/library/LibLayouts.h"
#include "console/library/LibTarget.h"

namespace {

constexpr std::size_t kFilterSize = 8;
constexpr std::size_t kInEqSize = 36;
constexpr int kInBands = 4;
constexpr int kOutBands = 8;

} // namespace

// ---- filter and 4-band EQ -----------------------------------------------------------------

void CLibDataFltEq::Walk(std::span<std::uint8_t> record, CLibValueCtrl& control)
{
    LibWalk(record.first(kFilterSize), ELibShape::kFilter, control);
    LibWalk(record.subspan(kFilterSize, kInEqSize), ELibShape::kInEq, control);
}

int CLibDataFltEq::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    // The EQ chunks are read only when the filter's chunk 0 was read; any other status from chunk
    // 0 is returned as it is, and the EQ part is left untouched.
    const int filter = lib::ReadChunkRecord(stream, record.first(kFilterSize), 0);
    return filter == lib::kChunkRead ? lib::ReadEqChunks(stream, record.subspan(kFilterSize, kInEqSize), kInBands)
                                     : filter;
}

bool CLibDataFltEq::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                const std::uint8_t* /*extra*/)
{
    // The order is name, filter chunk 0, then the EQ chunks; the && chain skips the later parts
    // once one write fails.
    return WriteNameIfGiven(stream, name) &&
           lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(record.first(kFilterSize)), 0) &&
           lib::WriteEqChunks(stream, record.subspan(kFilterSize, kInEqSize), kInBands);
}

bool CLibDataFltEq::CaptureValues(std::span<std::uint8_t> record, int kind, int index)
{
    return lib::CaptureStrip(record.first(kFilterSize), ELibShape::kFilter, kind, index, false) &&
           lib::CaptureStrip(record.subspan(kFilterSize, kInEqSize), ELibShape::kInEq, kind, index, false);
}

bool CLibDataFltEq::ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                const CLibRecallFilter* filter)
{
    // Only strips with this filter and EQ; refused before anything is written.
    if (kind == lib::kTargetMtx || !lib::CanApplyToStrip(kind, index)) {
        return false;
    }
    // A section the recall filter excludes keeps the strip's current values.
    const bool filterPart = !LibSectionExcluded(filter, kFilterSection);
    const bool eqPart = !LibSectionExcluded(filter, kEqSection);
    if (filterPart) {
        lib::WriteStripPart(record.first(kFilterSize), ELibShape::kFilter, kind, index, {{11, 16}}, nullptr);
    }
    if (eqPart) {
        lib::WriteStripPart(record.subspan(kFilterSize, kInEqSize), ELibShape::kInEq, kind, index, {{54, 61}}, nullptr);
    }
    // The refresh is posted only when at least one part was written; with both sections excluded
    // the call still answers true.
    if (filterPart || eqPart) {
        lib::PostStripRefresh(kind, index);
    }
    return true;
}

// ---- 8-band EQ ---------------------------------------------------------------------------

int CLibDataOutEq::ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record)
{
    return lib::ReadEqChunks(stream, record, kOutBands);
}

bool CLibDataOutEq::WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                const std::uint8_t* /*extra*/)
{
    return WriteNameIfGiven(stream, name) && lib::WriteEqChunks(stream, record, kOutBands);
}

bool CLibDataOutEq::ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                const CLibRecallFilter* filter)
{
    // Unlike the filter EQ, a matrix target is not refused here.
    if (!lib::CanApplyToStrip(kind, index)) {
        return false;
    }
    // Section 1 is the EQ section, the same number as CLibDataFltEq::kEqSection.
    if (!LibSectionExcluded(filter, 1)) {
        lib::WriteStripPart(record, Shape(), kind, index, {{54, 61}}, nullptr);
    }
    // The refresh is posted even when the EQ section was excluded and nothing was written.
    lib::PostStripRefresh(kind, index);
    return true;
}
