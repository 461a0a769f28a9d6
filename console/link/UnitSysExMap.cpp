/*
 * Translates unit parameter ids to unit addresses and back, using the UnitAreas table. The forward
 * direction splits the id into its fields. It then picks the first area whose kind and code range
 * match, and asks the area's section for the code's byte offset. The reverse direction splits the
 * linear address into port, area byte, variant and entry. It then finds the area and asks the
 * section which entry sits at that byte. Finally it rebuilds the id from the result.
 */
#include "console/link/UnitSysExMap.h"

namespace sysex {

namespace {

struct SUnitIdParts {
    int kind;
    int unit;
    int port;
    int group;
    int sub;
    int code;
};

SUnitIdParts SplitUnitId(std::uint32_t id)
{
    // The field widths and shifts match MakeUnitParamId, so splitting then making gives back the
    // same id.
    return {static_cast<int>(id >> 27), static_cast<int>((id >> 20) & 0x7F), static_cast<int>((id >> 19) & 1),
            static_cast<int>((id >> 13) & 0x3F), static_cast<int>((id >> 7) & 0x3F), static_cast<int>(id & 0x7F)};
}

std::int32_t UnitLinear(int port, int area, int variant, int entry)
{
    return (port & 0x7F) << 21 | (area & 0x7F) << 14 | (variant & 0x7F) << 7 | (entry & 0x7F);
}

} // namespace

SUnitSysExParam UnitParamToSysEx(std::uint32_t id) noexcept
{
    const SUnitIdParts p = SplitUnitId(id);
    for (const SUnitArea& area : UnitAreas()) {
        // Areas are scanned in table order. The system kind has two areas, and the code range
        // decides which one answers.
        if (area.kind != p.kind || p.code < area.firstCode || p.code > area.lastCode) continue;
        SMapEntry entry;
        // The error record is one value without code or sub-index.
        const int code = p.kind == kUnitError ? 0 : p.code;
        const int sub = p.kind == kUnitError ? 0 : p.sub;
        const int at = OffsetOfCode(*area.section, code, sub, entry);
        // A code outside its section's runs fails at once; later areas are not tried.
        if (at < 0) return {};
        SUnitSysExParam answer;
        answer.size = entry.size;
        answer.type = entry.type;
        // For an area with variant -1, address byte 2 carries the id's group.
        answer.linear = UnitLinear(p.port, area.area, area.variant < 0 ? p.group : area.variant, at);
        answer.id = id;
        return answer;
    }
    return {};
}

SUnitSysExParam SysExToUnitParam(std::int32_t unit, std::int32_t linear) noexcept
{
    const int port = (linear >> 21) & 0x7F;
    const int areaByte = (linear >> 14) & 0x7F;
    const int variant = (linear >> 7) & 0x7F;
    const int index = linear & 0x7F;
    // The id holds the port in one bit, so only ports 0 and 1 map back.
    if (port > 1) return {};
    for (const SUnitArea& area : UnitAreas()) {
        if (area.area != areaByte || (area.variant >= 0 && area.variant != variant)) continue;
        if (area.variant < 0 && variant > 0x3F) return {};  // beyond the 6-bit group
        int group = 0;
        const SMapEntry entry = EntryAtOffset(*area.section, index, group);
        if (entry.size == 0) return {};
        SUnitSysExParam answer;
        answer.size = entry.size;
        answer.type = entry.type;
        // A filler has code -1. It leaves id as "none" but still reports in size how many bytes to
        // skip.
        if (entry.code >= 0) {
            const int idGroup = area.variant < 0 ? variant : 0;
            answer.id = area.kind == kUnitError ? MakeUnitParamId(area.kind, unit, port, 0, 0, 0)
                                                : MakeUnitParamId(area.kind, unit, port, idGroup, entry.sub, entry.code);
        }
        return answer;
    }
    return {};
}

} // namespace sysex
