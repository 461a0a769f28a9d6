#include "console/project/XNPJIdCodes.h"

#include "console/project/XNPJIdCodeTable.h"

namespace project {

namespace {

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

} // namespace

PortId EncodePortId(std::int32_t source) noexcept { return EncodeWide(PortIdRanges(), source); }

std::int32_t DecodePortId(const std::uint8_t* id) noexcept { return FindId(PortIdRanges(), id[0], id[1], id[2], -1); }

ShortId EncodeShortId(std::int32_t source) noexcept
{
    const SIdRange* range = FindNumber(ShortIdRanges(), source);
    if (range == nullptr) {
        return {kIdNone, 0};
    }
    return {range->kind, static_cast<std::uint8_t>(range->base + source - range->first)};
}

std::int32_t DecodeShortId(const std::uint8_t* id) noexcept { return FindId(ShortIdRanges(), id[0], 0, id[1], -1); }

PortId EncodePatchId(std::int32_t value) noexcept { return EncodeWide(PatchIdRanges(), value); }

std::int32_t DecodePatchId(const std::uint8_t* id) noexcept
{
    return FindId(PatchIdRanges(), id[0], id[1], id[2], kIdNone);
}

PortId EncodeInsertId(std::int32_t value) noexcept { return EncodeWide(InsertIdRanges(), value); }

std::int32_t DecodeInsertId(const std::uint8_t* id) noexcept
{
    return FindId(InsertIdRanges(), id[0], id[1], id[2], kIdNone);
}

} // namespace project
