#include "console/surface/CZKT90PrmRW.h"

namespace {

constexpr std::array<SZKT90PrmRow, CCurZKT90PrmRW::kPrmCount> kRows{{
    {0x0C000000, {0, 1, 1, kPrmTypeS8, 1}},   // header: the unit is on line
    {0x02000007, {0, 4, 0, kPrmTypeS8, 1}},   // setup: frame-rate setting
    {0x09000016, {-1, 6, -1, kPrmTypeS8, 1}}, // status: transport status
}};
static_assert(kRows.size() == CCurZKT90PrmRW::kPrmCount);

} // namespace

std::span<const SZKT90PrmRow> ZKT90PrmRows() noexcept { return kRows; }
