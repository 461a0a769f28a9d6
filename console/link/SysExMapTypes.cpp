/*
 * Answers the two questions asked of a section map: which parameter sits at a given byte offset,
 * and at which byte offset a given code and sub-index sit. EntryAtOffset first folds a grouped
 * section's offset into its first group, then finds the run that covers it. EntryInRun then works
 * out the position inside that run. OffsetOfCode scans the runs in order for the first one that
 * holds the code. It then adds the group's stride back on.
 */
#include "console/link/SysExMapTypes.h"

#include "console/link/SysExWire.h"

namespace sysex {

namespace {

// The offset must already lie inside the run. Example: a kCodes run at offset 8 with first code 5
// and size 2. Offset 10 gives rel 2, so k is 1 and rest is 0, which answers code 6 with size 2.
// Offset 11 gives rest 1, which answers a filler of 1 byte.
SMapEntry EntryInRun(const SMapRun& run, int offset) noexcept
{
    const int rel = offset - run.offset;
    switch (run.kind) {
    case ERunKind::kReserved:
        // A reserved byte answers a filler that skips to the end of the run.
        return {-1, 0, run.End() - offset, 0};
    case ERunKind::kNibbles:
        // The pair's first byte answers both nibbles; its second alone is the low nibble.
        if (rel % 2 == 0) return {run.code, run.sub + rel / 2, 2, kWireNibblePair};
        return {run.code, run.sub + rel / 2, 1, 7};
    case ERunKind::kCodes:
    case ERunKind::kSubs: {
        const int k = rel / run.size;
        const int rest = rel % run.size;
        // An offset in the middle of a multi-byte entry answers a filler covering the bytes left
        // in that entry.
        if (rest != 0) return {-1, 0, run.size - rest, 0};
        if (run.kind == ERunKind::kCodes) return {run.code + k, 0, run.size, run.type};
        return {run.code, run.sub + k, run.size, run.type};
    }
    }
    // Reached by no kind of run; the default entry has size 0, the same as "outside".
    return {};
}

} // namespace

SMapEntry EntryAtOffset(const SMapSection& section, int offset, int& group) noexcept
{
    group = 0;
    const int base = section.Base();
    if (offset < base || offset >= base + section.Length()) return {};
    int inner = offset;
    // Example: base 0, stride 16, offset 37. This gives group 2 and inner offset 5, which is then
    // looked up in the first group's runs.
    if (section.groups > 1) {
        group = (offset - base) / section.stride;
        inner = base + (offset - base) % section.stride;
    }
    for (const SMapRun& run : section.runs) {
        if (inner >= run.offset && inner < run.End()) return EntryInRun(run, inner);
    }
    return {};
}

int OffsetOfCode(const SMapSection& section, int code, int sub, SMapEntry& entry) noexcept
{
    int group = 0;
    if (section.groups > 1) {
        // In a grouped section sub selects the group, so it must lie within the group count.
        if (sub < 0 || sub >= section.groups) return -1;
        group = sub;
        sub = 0;
    }
    for (const SMapRun& run : section.runs) {
        int at = -1;
        switch (run.kind) {
        case ERunKind::kReserved:
            break;
        case ERunKind::kCodes:
            if (sub == 0 && code >= run.code && code < run.code + run.count) {
                at = run.offset + (code - run.code) * run.size;
                entry = {code, 0, run.size, run.type};
            }
            break;
        case ERunKind::kSubs:
            if (code == run.code && sub >= run.sub && sub < run.sub + run.count) {
                at = run.offset + (sub - run.sub) * run.size;
                entry = {code, sub, run.size, run.type};
            }
            break;
        case ERunKind::kNibbles:
            if (code == run.code && sub >= run.sub && sub < run.sub + run.count) {
                at = run.offset + (sub - run.sub) * 2;
                entry = {code, sub, 2, kWireNibblePair};
            }
            break;
        }
        // The first matching run wins; reserved runs never match.
        if (at >= 0) return at + group * section.stride;
    }
    return -1;
}

} // namespace sysex
