#include "console/link/CMidiDevInfo.h"

#include <array>

namespace {

// Entry 0 is minus infinity; from -80.0 dB the steps are a third of a dB
// up to -40.0 dB, half a dB up to -18.0 dB, then 0.4 dB up to +10.0 dB.
constexpr std::array<std::int16_t, 128> MakeTable()
{
    std::array<std::int16_t, 128> t{};
    t[0] = -32768;
    for (int i = 1; i <= 13; ++i) {
        const int tenths = (i - 1) * 100;  // thirds of a dB, times 3
        t[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(-800 + (tenths + 1) / 3);
    }
    for (int i = 14; i <= 57; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(-400 + (i - 13) * 5);
    for (int i = 58; i <= 127; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(-180 + (i - 57) * 4);
    return t;
}

constexpr std::array<std::int16_t, 128> kRemoteLevels = MakeTable();
static_assert(kRemoteLevels[1] == -800 && kRemoteLevels[2] == -767 && kRemoteLevels[3] == -733);
static_assert(kRemoteLevels[13] == -400 && kRemoteLevels[127] == 100);

} // namespace

std::span<const std::int16_t> RemoteLevelTable() noexcept { return kRemoteLevels; }
