#include "console/params/PrmValueMode.h"

namespace {

std::int32_t LoadBE(const std::uint8_t* p, int width) noexcept
{
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        v = (v << 8) | p[i];
    }
    return static_cast<std::int32_t>(v);
}

} // namespace

std::int32_t GetTypedValueBE(const SPrmDesc* desc, const void* member) noexcept
{
    if (desc == nullptr || member == nullptr) {
        return 0;
    }
    const auto* p = static_cast<const std::uint8_t*>(member);
    switch (desc->type) {
    case kPrmTypeS8:
        return static_cast<std::int8_t>(p[0]);
    case kPrmTypeU8:
        return p[0];
    case kPrmTypeS16:
        return static_cast<std::int16_t>(LoadBE(p, 2));
    case kPrmTypeU16:
        return static_cast<std::uint16_t>(LoadBE(p, 2));
    case kPrmTypeS32:
        return LoadBE(p, 4);
    case kPrmTypeS32Halves:
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(LoadBE(p, 2)) << 16) |
                                         static_cast<std::uint32_t>(LoadBE(p + 2, 2)));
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
