/*
 * Runs one step of a walk over parameter records on one member: writing its default,
 * range-checking it, or turning its bytes between host and big-endian order. The typed accessors
 * of SPrmDesc do all reading and writing, so only as many bytes as the descriptor's type gives are
 * touched. A null descriptor or member leaves everything as it is and counts as passing.
 */
#include "console/params/PrmValueMode.h"

#include "console/runtime/BigEndian.h"

std::int32_t GetTypedValueBE(const SPrmDesc* desc, const void* member) noexcept
{
    if (desc == nullptr || member == nullptr) {
        return 0;
    }
    const auto* p = static_cast<const std::uint8_t*>(member);
    // A none or unknown type reads as 0, and 8-bit types have no byte order, so their byte is read
    // as it is.
    switch (desc->type) {
    case kPrmTypeS8:
        return static_cast<std::int8_t>(p[0]);
    case kPrmTypeU8:
        return p[0];
    case kPrmTypeS16:
        return big_endian::LoadSigned(p, 2);
    case kPrmTypeU16:
        return big_endian::Load16(p);
    case kPrmTypeS32:
    case kPrmTypeS32Halves:
        // Two big-endian halves, the high one first, are a big-endian word.
        return big_endian::LoadSigned(p, 4);
    default:
        return 0;
    }
}

bool ApplyPrmValueModeWithDefault(int mode, const SPrmDesc* desc, void* member, std::int32_t defaultValue) noexcept
{
    if (desc == nullptr || member == nullptr) {
        return true;
    }
    switch (mode) {
    case kPrmModeDefault:
        SetTypedValue(desc, member, defaultValue);
        return true;
    case kPrmModeCheck: {
        const std::int32_t value = GetTypedValue(desc, member);
        // The check runs on the widened 32-bit value: with minimum 0 and maximum 100, a stored 120
        // is replaced by the default and the walk is told false, and a U16 holding 0xFFFF compares
        // as 65535.
        if (value < desc->minimum || value > desc->maximum) {
            SetTypedValue(desc, member, defaultValue);
            return false;
        }
        return true;
    }
    case kPrmModeToBE:
        (void)SetTypedValueBE(desc, member, GetTypedValue(desc, member));
        return true;
    case kPrmModeFromBE:
        // Read in big-endian order and store in host order, so that a record
        // turned big-endian by mode 2 comes back as it was.
        SetTypedValue(desc, member, GetTypedValueBE(desc, member));
        return true;
    default:
        return true;
    }
}

bool ApplyPrmValueMode(int mode, const SPrmDesc* desc, void* member) noexcept
{
    return ApplyPrmValueModeWithDefault(mode, desc, member, desc != nullptr ? desc->defaultValue : 0);
}
