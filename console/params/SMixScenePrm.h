#pragma once

// The scene image: the live mix as one packed 14,924-byte image of fixed
// blocks, each an array of element records, plus the 48-byte scene extras
// record (the monitor record and the input-port element 104).

#include <array>
#include <cstdint>
#include <span>

namespace prm {

inline constexpr int kMixSceneSize = 14924;
inline constexpr int kSceneExtrasSize = 48;
inline constexpr int kExtrasMonitorOffset = 0;
inline constexpr int kExtrasInPortOffset = 32;
inline constexpr int kExtrasInPortIndex = 104;

using MixSceneSpan = std::span<std::uint8_t, kMixSceneSize>;
using SceneExtrasSpan = std::span<std::uint8_t, kSceneExtrasSize>;

struct SMixSceneBlock {
    int block;
    int offset;
    int count;        // elements in the image
    int size;         // bytes per element
    bool indexIgnored; // one element; the address's index byte is not looked at
};

// In image order.
inline constexpr std::array<SMixSceneBlock, 18> kMixSceneBlocks = {{
    {1, 0, 92, 16, false},
    {2, 1472, 92, 16, false},
    {3, 2944, 32, 1, false},
    {12, 2976, 92, 2, false},
    {4, 3160, 32, 210, false},
    {8, 9880, 2, 156, false},
    {19, 10192, 1, 156, true},
    {7, 10348, 8, 160, false},
    {17, 11628, 4, 128, false},
    {5, 12140, 1, 26, true},
    {6, 12140, 1, 26, true},
    {10, 12166, 4, 56, false},
    {11, 12390, 4, 60, false},
    {13, 12630, 4, 284, false},
    {14, 13766, 4, 278, false},
    {15, 14878, 4, 8, false},
    {16, 14910, 1, 8, true},
    {18, 14918, 1, 6, true},
}};

[[nodiscard]] constexpr bool MixSceneBlocksAreContiguous() noexcept
{
    int end = 0;
    for (const SMixSceneBlock& b : kMixSceneBlocks) {
        if (b.block == 6) {
            continue; // shares the record of block 5
        }
        if (b.offset != end) {
            return false;
        }
        end = b.offset + b.count * b.size;
    }
    return end == kMixSceneSize;
}
static_assert(MixSceneBlocksAreContiguous());

// Row of each block number in kMixSceneBlocks (-1: none): a store finds the
// element of every address it resolves through it.
inline constexpr int kMixSceneBlockSlots = 32;
inline constexpr std::array<std::int8_t, kMixSceneBlockSlots> kMixSceneBlockRows = [] {
    std::array<std::int8_t, kMixSceneBlockSlots> rows{};
    rows.fill(-1);
    for (std::size_t i = kMixSceneBlocks.size(); i-- > 0;) {
        rows[static_cast<std::size_t>(kMixSceneBlocks[i].block)] = static_cast<std::int8_t>(i);
    }
    return rows;
}();

[[nodiscard]] constexpr const SMixSceneBlock* FindMixSceneBlock(int block) noexcept
{
    if (block < 0 || block >= kMixSceneBlockSlots) {
        return nullptr;
    }
    const int row = kMixSceneBlockRows[static_cast<std::size_t>(block)];
    return row >= 0 ? &kMixSceneBlocks[static_cast<std::size_t>(row)] : nullptr;
}

// The rows give what a search of the table from its start gives.
[[nodiscard]] constexpr bool MixSceneBlockRowsMatchSearch() noexcept
{
    for (int block = -1; block <= kMixSceneBlockSlots; ++block) {
        const SMixSceneBlock* found = nullptr;
        for (const SMixSceneBlock& b : kMixSceneBlocks) {
            if (b.block == block) {
                found = &b;
                break;
            }
        }
        if (found != FindMixSceneBlock(block)) {
            return false;
        }
    }
    return true;
}
static_assert(MixSceneBlockRowsMatchSearch());

} // namespace prm
