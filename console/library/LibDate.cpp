/*
 * Packs date and time fields into one 32-bit word, unpacks them, takes the host's local time, and
 * formats a packed word as text in one of three field orders.
 */
#include "console/library/LibDate.h"

#include "console/params/CSysPrmRW.h"
#include "console/params/PrmNumbers.h"

#include <cstdio>
#include <ctime>

namespace {


} // namespace

// Each field is masked to its width, so an out-of-range value wraps. A year of 4096 is stored as
// 0, and an hour above 31 loses its high bits.
std::uint32_t PackLibDate(const SLibDate& d) noexcept
{
    return (static_cast<std::uint32_t>(d.year) & 0xFFF) << 20 | (static_cast<std::uint32_t>(d.month) & 0xF) << 16 |
           (static_cast<std::uint32_t>(d.day) & 0x1F) << 11 | (static_cast<std::uint32_t>(d.hour) & 0x1F) << 6 |
           (static_cast<std::uint32_t>(d.minute) & 0x3F);
}

SLibDate UnpackLibDate(std::uint32_t w) noexcept
{
    // The year needs no mask because it occupies the top 12 bits.
    return {static_cast<int>(w >> 20), static_cast<int>(w >> 16 & 0xF), static_cast<int>(w >> 11 & 0x1F),
            static_cast<int>(w >> 6 & 0x1F), static_cast<int>(w & 0x3F)};
}

std::uint32_t LibDateNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion packs nothing and answers 0.
    if (localtime_r(&now, &local) == nullptr) {
        return 0;
    }
    // struct tm counts years from 1900 and months from 0, so both are shifted before packing.
    return PackLibDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min});
}

std::size_t FormatLibDate(std::uint32_t word, int order, std::span<char> text)
{
    if (order < 0) {
        // The system's configured order is used for a negative order.
        order = GetSysPrmValue(prm::kSysDateOrder);
    }
    const SLibDate d = UnpackLibDate(word);
    int written = -1;
    switch (order) {
    case 0:
        written = std::snprintf(text.data(), text.size(), "%02d/%02d/%04d %02d:%02d", d.month, d.day, d.year, d.hour,
                                d.minute);
        break;
    case 1:
        written = std::snprintf(text.data(), text.size(), "%02d/%02d/%04d %02d:%02d", d.day, d.month, d.year, d.hour,
                                d.minute);
        break;
    case 2:
        written = std::snprintf(text.data(), text.size(), "%04d/%02d/%02d %02d:%02d", d.year, d.month, d.day, d.hour,
                                d.minute);
        break;
    default:
        break;
    }
    // An unknown order leaves written at -1, so it answers 0 and the text is left as it was.
    if (written < 0) {
        return 0;
    }
    const auto n = static_cast<std::size_t>(written);
    // snprintf reports the full length. When the text is cut, the stored count of size minus 1 is
    // answered instead, and an empty span answers 0.
    return text.empty() ? 0 : (n < text.size() ? n : text.size() - 1);
}
