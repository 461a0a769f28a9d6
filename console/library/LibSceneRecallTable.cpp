#include "console/library/LibSceneRecallTables.h"

namespace lib {

namespace {

// Global category element -> category bit, channels (system parameter 0x17).
constexpr std::array<SCategoryBit, 13> kChCategoryBits = {{
    {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 12}, {8, 13}, {9, 15}, {10, 10}, {11, 14}, {12, 2}, {13, 11},
}};
// MAIN, AUX and MTX (system parameter 0x18).
constexpr std::array<SCategoryBit, 10> kBusCategoryBits = {{
    {0, 4}, {1, 8}, {2, 12}, {3, 13}, {4, 15}, {5, 9}, {6, 16}, {7, 10}, {8, 2}, {9, 11},
}};

// Element bytes that stay per channel in a pair: single bytes and runs.
constexpr std::array<SByteRun, 6> kChOwnBytes = {{
    {0, 9, 1}, {18, 1, 1}, {34, 2, 1}, {74, 2, 1}, {136, 1, 8}, {184, 1, 4},
}};
constexpr std::array<SByteRun, 4> kAuxOwnBytes = {{
    {0, 9, 1}, {22, 1, 1}, {98, 2, 1}, {128, 1, 4},
}};
constexpr std::array<SByteRun, 3> kMainOwnBytes = {{
    {0, 9, 1}, {88, 2, 1}, {118, 1, 4},
}};
constexpr std::array<SByteRun, 2> kMtxOwnBytes = {{
    {0, 9, 1}, {88, 2, 1},
}};

} // namespace

std::span<const SCategoryBit> ChCategoryBits() noexcept { return kChCategoryBits; }
std::span<const SCategoryBit> BusCategoryBits() noexcept { return kBusCategoryBits; }
std::span<const SByteRun> PairOwnBytes(int kind) noexcept
{
    constexpr std::array<std::span<const SByteRun>, 4> kKinds = {kChOwnBytes, kAuxOwnBytes, kMainOwnBytes, kMtxOwnBytes};
    return kKinds[static_cast<std::size_t>(kind >= 0 && kind < 4 ? kind : 3)];
}

} // namespace lib
