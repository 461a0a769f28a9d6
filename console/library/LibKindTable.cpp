// The 12 entry kinds of the library store: capacity and the offset of the
// handle table in the index block, in kind order.

#include "console/library/CLibDataMemory.h"

#include <array>

namespace {

constexpr std::array<SLibKind, lib::kKindCount> kKinds = {{
    {300, 4},    // 0 scene memory
    {200, 604},  // 1 effect and GEQ
    {200, 1004}, // 2 channel
    {200, 1404}, // 3 output channel
    {200, 1804}, // 4 gate
    {200, 2204}, // 5 compressor
    {200, 2604}, // 6 4-band EQ
    {200, 3004}, // 7 8-band EQ
    {200, 3404}, // 8 limiter
    {100, 3804}, // 9 input patch
    {100, 4004}, // 10 output patch
    {50, 4204},  // 11 KP-9
}};

constexpr bool TablesAreContiguous()
{
    int at = 4;
    for (const SLibKind& k : kKinds) {
        if (k.offset != at) {
            return false;
        }
        at += 2 * k.capacity;
    }
    return at == static_cast<int>(lib::kIndexEndMark);
}
static_assert(TablesAreContiguous());

} // namespace

namespace lib {

std::span<const SLibKind, kKindCount> LibKindTable() noexcept { return kKinds; }

} // namespace lib
