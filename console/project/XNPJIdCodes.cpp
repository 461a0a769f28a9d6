/*
 * Converts console numbers to the byte identifiers of project records and back, driven by the
 * XNPJIdCodeTable ranges. Lookup builds one CIdLookup per table on first use and keeps it.
 * Encoding is then an index into a precomputed array, and decoding scans only the ranges filed
 * under the identifier's kind and group, with a linear search as the fallback when a table does
 * not fit the slots. Numbers outside every range encode as none, and identifiers that match no
 * range decode to the caller's fallback.
 */
#include "console/project/XNPJIdCodes.h"

#include "console/project/XNPJIdCodeTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace project {

namespace {

// Returns the first range, in table order, whose first..last holds the number, or null.
const SIdRange* FindNumber(std::span<const SIdRange> ranges, std::int32_t number) noexcept
{
    for (const SIdRange& range : ranges) {
        if (number >= range.first && number <= range.last) {
            return &range;
        }
    }
    return nullptr;
}

// The number of (kind, group, index), or the fallback.
std::int32_t FindId(std::span<const SIdRange> ranges, std::uint8_t kind, std::uint8_t group, std::uint8_t index,
    std::int32_t fallback) noexcept
{
    for (const SIdRange& range : ranges) {
        if (range.kind == kind && range.group == group && index >= range.base
            && index < range.base + range.decodeCount) {
            // Example: short (2, 0, 2) skips 32..33, whose indexes are 0 and 1, and then matches
            // 55..55 with base 2, giving 55 + 2 - 2 = 55.
            return range.first + index - range.base;
        }
    }
    return fallback;
}

PortId EncodeWide(std::span<const SIdRange> ranges, std::int32_t number) noexcept
{
    const SIdRange* range = FindNumber(ranges, number);
    if (range == nullptr) {
        return {kIdNone, 0, 0, 0};
    }
    return {range->kind, range->group, static_cast<std::uint8_t>(range->base + number - range->first), 0};
}

// One encoding's ranges, looked up without a search: the identifier of every
// number, and for each kind and group the ranges that decode it, in the
// ranges' order. The records of a file encode and decode hundreds of them.
// A kind or group beyond the slots, or too many ranges in one, leaves the
// search to the ranges as they are.
class CIdLookup {
public:
    explicit CIdLookup(std::span<const SIdRange> ranges) : m_ranges(ranges)
    {
        std::int32_t last = -1;
        for (const SIdRange& range : ranges) {
            last = std::max<std::int32_t>(last, range.last);
        }
        // Each number from 0 up to the largest `last` is encoded once; numbers in the gaps between
        // runs store none.
        for (std::int32_t number = 0; number <= last; ++number) {
            m_encoded.push_back(EncodeWide(ranges, number));
        }
        for (auto& slot : m_slots) {
            slot.fill(kNoRange);
        }
        // Files each range's position into the slot for its kind and group in table order, so
        // Decode tries ranges in the same order FindId would. A kind or group of 8 or more, or a
        // fifth range in one slot, clears m_sorted.
        for (std::size_t i = 0; i < ranges.size() && m_sorted; ++i) {
            const SIdRange& range = ranges[i];
            if (range.kind >= kKinds || range.group >= kGroups) {
                m_sorted = false;
                break;
            }
            auto& slot = m_slots[range.kind * kGroups + range.group];
            auto free = std::find(slot.begin(), slot.end(), kNoRange);
            if (free == slot.end()) {
                m_sorted = false;
                break;
            }
            *free = static_cast<std::uint8_t>(i);
        }
    }

    // Negative numbers, and numbers past the table, give none without any search.
    [[nodiscard]] PortId Encode(std::int32_t number) const noexcept
    {
        return number >= 0 && static_cast<std::size_t>(number) < m_encoded.size()
            ? m_encoded[static_cast<std::size_t>(number)]
            : PortId{kIdNone, 0, 0, 0};
    }

    [[nodiscard]] std::int32_t Decode(
        std::uint8_t kind, std::uint8_t group, std::uint8_t index, std::int32_t fallback) const noexcept
    {
        if (!m_sorted) {
            return FindId(m_ranges, kind, group, index, fallback);
        }
        // While m_sorted holds, no range has such a kind or group, so the answer is the fallback;
        // the none kind 255 is one such case.
        if (kind >= kKinds || group >= kGroups) {
            return fallback;
        }
        for (const std::uint8_t at : m_slots[kind * kGroups + group]) {
            if (at == kNoRange) {
                break;
            }
            const SIdRange& range = m_ranges[at];
            if (index >= range.base && index < range.base + range.decodeCount) {
                return range.first + index - range.base;
            }
        }
        return fallback;
    }

private:
    static constexpr std::size_t kKinds = 8;
    static constexpr std::size_t kGroups = 8;
    static constexpr std::uint8_t kNoRange = 0xFF;

    std::span<const SIdRange> m_ranges;
    std::vector<PortId> m_encoded;
    std::array<std::array<std::uint8_t, 4>, kKinds * kGroups> m_slots{};
    bool m_sorted = true;
};

// The lookup of one encoding's ranges, made at its first use.
template <std::span<const SIdRange> (*kRanges)() noexcept>
const CIdLookup& Lookup()
{
    // A function-local static, so each table is built once on the first call, with thread-safe
    // initialisation.
    static const CIdLookup lookup(kRanges());
    return lookup;
}

} // namespace

PortId EncodePortId(std::int32_t source) noexcept { return Lookup<PortIdRanges>().Encode(source); }

// Uses bytes 0 to 2 of the identifier; byte 3 is ignored.
std::int32_t DecodePortId(const std::uint8_t* id) noexcept
{
    return Lookup<PortIdRanges>().Decode(id[0], id[1], id[2], -1);
}

ShortId EncodeShortId(std::int32_t source) noexcept
{
    const PortId id = Lookup<ShortIdRanges>().Encode(source);
    // Every short range has group 0, so only the kind and the index are kept.
    return {id[0], id[2]};
}

std::int32_t DecodeShortId(const std::uint8_t* id) noexcept
{
    return Lookup<ShortIdRanges>().Decode(id[0], 0, id[1], -1);
}

PortId EncodePatchId(std::int32_t value) noexcept { return Lookup<PatchIdRanges>().Encode(value); }

std::int32_t DecodePatchId(const std::uint8_t* id) noexcept
{
    return Lookup<PatchIdRanges>().Decode(id[0], id[1], id[2], kIdNone);
}

PortId EncodeInsertId(std::int32_t value) noexcept { return Lookup<InsertIdRanges>().Encode(value); }

std::int32_t DecodeInsertId(const std::uint8_t* id) noexcept
{
    return Lookup<InsertIdRanges>().Decode(id[0], id[1], id[2], kIdNone);
}

} // namespace project
