/*
 * Writes chosen parameter ranges of a strip record through a value control, one category at a
 * time. ApplyCategories makes its own filter, lets the writer's Prepare add the dynamics
 * categories, and then goes through kCategoryRanges in table order. It skips each range whose
 * category the filter excludes, writes the others and collects their flags. It passes the flags to
 * Finish. Prepare looks only at the form byte just after m_dynOffset, so writers built with -1 add
 * nothing.
 */
#include "console/library/CLibChPrmWriter.h"

#include <array>

namespace {

// A parameter range, the category that keeps it (-1: always written) and
// the flag its write collects.
struct SCategoryRange {
    int first;
    int end;
    int category;
    int flag;
};

// Ranges are written in this table order, not in parameter order: 6-7 comes before 4-5. Category
// 10 has two ranges (70-75 and 84-89) that share flag 0x40. Category 11 has three ranges, and one
// of them (75-79) adds no flag.
constexpr std::array<SCategoryRange, 21> kCategoryRanges = {{
    {0, 3, 0, 0},
    {3, 4, 1, 0},
    {6, 7, 2, 0},
    {4, 5, 3, 0x1},
    {5, 6, 4, 0x2},
    {11, 16, 5, 0x4},
    {16, 39, 6, 0x8},
    {39, 54, 7, 0x10},
    {54, 61, 8, 0x20},
    {61, 70, 9, 0x400},
    {70, 75, 10, 0x40},
    {84, 89, 10, 0x40},
    {10, 11, 11, 0x80},
    {75, 79, 11, 0},
    {95, 97, 11, 0x80},
    {8, 9, 12, 0},
    {9, 10, 13, 0x100},
    {79, 84, 14, 0x800},
    {93, 95, 15, 0x100},
    {99, 102, 16, 0x1000},
    {97, 99, -1, 0},
}};

// This is what ApplyCategories answers when the writes collected no flag bits, so callers can tell
// that case from a real flag set.
constexpr int kNoFlags = -1;
constexpr int kFormLimiter = 0;
constexpr int kFormCompressor = 1;

} // namespace

void CLibChPrmWriter::WriteRange(int first, int end, CLibValueCtrl& control)
{
    LibWalkRange(m_record, m_shape, first, end, control);
}

void CLibChPrmWriter::Prepare(CLibRecallFilter& categories, CLibValueCtrl& /*control*/)
{
    // The form byte sits at m_dynOffset + 1. For example, an output writer with offset 96 needs a
    // record of at least 98 bytes, or nothing is set.
    if (m_dynOffset < 0 || m_dynOffset + 1 >= static_cast<int>(m_record.size())) {
        return;
    }
    // The byte is read as signed, so a stored 0xFF counts as -1. That matches neither form, and
    // both categories are set.
    const int form = static_cast<std::int8_t>(m_record[static_cast<std::size_t>(m_dynOffset) + 1]);
    if (form != kFormCompressor) {
        (void)categories.Set(kCategoryComp);
    }
    if (form != kFormLimiter) {
        (void)categories.Set(kCategoryLimiter);
    }
}

int ApplyCategories(CLibChPrmWriter& writer, CLibValueCtrl& control, const CLibRecallFilter* categories)
{
    // The caller's filter is never changed. With no filter, a fresh one sized for all 17
    // categories is used.
    CLibRecallFilter own = categories != nullptr ? CLibRecallFilter(*categories)
                                                 : CLibRecallFilter(CLibChPrmWriter::kCategoryCount);
    own.SetMode(true);
    writer.Prepare(own, control);
    int flags = 0;
    for (const SCategoryRange& r : kCategoryRanges) {
        // Category -1 is never looked up, so range 97-99 is written whatever the filter holds.
        if (r.category >= 0 && own.IsExcluded(r.category)) {
            continue;
        }
        writer.WriteRange(r.first, r.end, control);
        flags |= r.flag;
    }
    writer.Finish(flags, control);
    // For example, if only flagless ranges such as 0-3, 3-4 and 97-99 were written, flags stays 0
    // and the answer is -1.
    return flags != 0 ? flags : kNoFlags;
}
