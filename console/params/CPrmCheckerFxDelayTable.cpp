// Delays of the effect types and the note lengths they follow.

#include "console/params/CPrmCheckerFxDelay.h"

#include <array>

namespace {

// An ordinary delay: it has a millisecond element, and range and ratio are -1.
constexpr SFxDelayEntry E(int sync, int ms, int us, int note) { return {sync, ms, us, note, -1, -1}; }
// KL-99: sync, time in microseconds, note, time x2, ratio; no millisecond element.
constexpr SFxDelayEntry K(int sync, int us, int note, int range, int ratio)
{
    // ms of -1 is what sends an entry down the KL-99 paths.
    return {sync, -1, us, note, range, ratio};
}

// Ascending lengths, which NoteFromTime's midpoint search relies on.
constexpr std::array<int, 20> kNoteTicks = {4,  6,  8,  9,  12,  16,  18,  24,  32,  36,
                                            48, 64, 72, 96, 128, 144, 192, 256, 288, 384};

constexpr std::array<SFxDelayEntry, 2> kType0 = {E(84, 33, 85, 87), E(88, 75, 89, 91)};
constexpr std::array<SFxDelayEntry, 2> kType3 = {E(18, 0, 19, 21), E(22, 9, 23, 25)};
// All three delays share sync element 10, so one switch syncs them together.
constexpr std::array<SFxDelayEntry, 3> kType4 = {E(10, 0, 11, 15), E(10, 1, 13, 16), E(10, 2, 17, 19)};
// All thirteen delays share sync element 44.
constexpr std::array<SFxDelayEntry, 13> kType5 = {
    E(44, 0, 45, 69),  E(44, 1, 47, 70),  E(44, 2, 49, 71),  E(44, 3, 51, 72),   E(44, 4, 53, 73),
    E(44, 5, 55, 74),  E(44, 6, 57, 75),  E(44, 7, 59, 76),  E(44, 8, 61, 77),   E(44, 9, 63, 78),
    E(44, 10, 65, 79), E(44, 11, 67, 80), E(44, 36, 81, 83),
};
constexpr std::array<SFxDelayEntry, 2> kType6 = {E(15, 4, 16, 20), E(15, 5, 18, 21)};
constexpr std::array<SFxDelayEntry, 2> kType11 = {E(102, 42, 103, 105), E(106, 93, 107, 109)};
constexpr std::array<SFxDelayEntry, 2> kType12 = {E(52, 43, 53, 55), E(108, 99, 109, 111)};
// KL-99 entries; each element of the second entry is the first entry's element plus 16.
constexpr std::array<SFxDelayEntry, 2> kType15 = {K(16, 7, 17, 3, 13), K(32, 23, 33, 19, 29)};

// By effect type 0 to 18; types without delays have none.
constexpr std::array<std::span<const SFxDelayEntry>, 19> kByType = {
    kType0, {}, {}, kType3, kType4, kType5, kType6, {}, {}, {}, {}, kType11, kType12, {}, {}, kType15, {}, {}, {},
};

} // namespace

std::span<const int> FxNoteTicks() noexcept { return kNoteTicks; }

std::span<const SFxDelayEntry> FxDelayEntries(int type) noexcept
{
    // A type out of range, such as -1 for a cleared unit, gets no entries.
    if (type < 0 || type >= static_cast<int>(kByType.size())) {
        return {};
    }
    return kByType[static_cast<std::size_t>(type)];
}
