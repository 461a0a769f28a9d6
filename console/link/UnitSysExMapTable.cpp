/*
 * Lays out each unit area as a run list and wraps each list in a one-group section. Static asserts
 * check the section sizes and that the runs have no gaps. The sections are then listed with their
 * area byte, variant and code range in the table that UnitAreas exposes to the map functions.
 */
#include "console/link/SysExWire.h"
#include "console/link/UnitSysExMap.h"

// The KP-9 unit address space, one layout per area, indexed by entry.

namespace sysex {

namespace {

using namespace rowtype;

// Codes are not in offset order. For example, Code(4, 5, 3, U3) puts code 5 at bytes 4 to 6,
// before code 3 at byte 7.
constexpr SMapRun kChannel[] = {
    Codes(0, 0, 2), Reserved(3, 3), Code(4, 5, 3, U3), Code(7, 3), Code(8, 4, 2, S14), Code(10, 6, 2, U3),
    Code(12, 8, 3, U3), Reserved(15, 15), Code(16, 7, 2, S14), Code(18, 9, 2, U3), Code(20, 12, 3, U3), Code(23, 10),
    Code(24, 11, 2, S14), Code(26, 13, 2, U3), Code(28, 14, 2, LV), Code(30, 15), Reserved(31, 31), Codes(32, 16, 17),
    Code(34, 18, 2, LV), Code(36, 19), Reserved(37, 39), Codes(40, 20, 21), Code(42, 22, 2, LV), Reserved(44, 47),
};
// Code 0 has sub-indices 0 to 7 at bytes 0 to 7. Codes 2 and 3 follow as 2-byte values at 8 and
// 10. Code 1 sits late, at byte 21.
constexpr SMapRun kGroupMix[] = {
    Subs(0, 0, 0, 7), Codes(8, 2, 3, 2, S14), Code(12, 4, 3, U3), Reserved(15, 15), Codes(16, 5, 6, 2, S14),
    Code(20, 7), Code(21, 1), Code(22, 8, 2, LV),
};
constexpr SMapRun kAssign[] = {Code(0, 0, 1, S7)};
constexpr SMapRun kMain[] = {
    Code(0, 0, 2, S14), Code(2, 1, 3, U3), Reserved(5, 5), Code(6, 2, 2, S14), Code(8, 3, 3, U3), Reserved(11, 11),
    Code(12, 5, 2, S14), Reserved(14, 17), Code(18, 6, 2, S14), Code(20, 4, 2, LV), Code(22, 7), Reserved(23, 23),
};
constexpr SMapRun kAux[] = {Codes(0, 0, 1), Reserved(2, 7), Code(8, 2, 2, LV), Codes(10, 3, 4), Reserved(12, 15)};
constexpr SMapRun kMisc[] = {
    Code(0, 0, 1, S7), Code(1, 1), Code(2, 2, 2, LV), Code(4, 3, 1, S7), Reserved(5, 5), Code(6, 4, 2, LV),
    Code(8, 5, 1, S7),
};
constexpr SMapRun kEffect[] = {Codes(0, 0, 1), Codes(2, 2, 3, 2, U3), Codes(6, 4, 5, 2, LV), Reserved(10, 15)};
constexpr SMapRun kSystem[] = {Subs(0, 0, 0, 7), Codes(8, 1, 7)};
// Starts at code 8, matching the second system area's first code. Its entry bytes begin again at 0
// under variant 1.
constexpr SMapRun kSystemWork[] = {Codes(0, 8, 18)};
// A single 4-byte U5 entry under code 0. UnitParamToSysEx looks it up with code and sub-index 0.
constexpr SMapRun kError[] = {Code(0, 0, 4, U5)};
// Codes 0 to 4 sit on even bytes, with a reserved byte between each pair.
constexpr SMapRun kDevCtrl[] = {
    Code(0, 0), Reserved(1, 1), Code(2, 1), Reserved(3, 3), Code(4, 2), Reserved(5, 5), Code(6, 3), Reserved(7, 7),
    Code(8, 4),
};
constexpr SMapRun kDevCtrlReply[] = {Codes(0, 0, 4, 2, S14)};

// These sections keep the default of one group. Their Length therefore runs from the first run's
// start to the last run's end.
constexpr SMapSection kChannelSection{kChannel};
constexpr SMapSection kGroupMixSection{kGroupMix};
constexpr SMapSection kAssignSection{kAssign};
constexpr SMapSection kMainSection{kMain};
constexpr SMapSection kAuxSection{kAux};
constexpr SMapSection kMiscSection{kMisc};
constexpr SMapSection kEffectSection{kEffect};
constexpr SMapSection kSystemSection{kSystem};
constexpr SMapSection kSystemWorkSection{kSystemWork};
constexpr SMapSection kErrorSection{kError};
constexpr SMapSection kDevCtrlSection{kDevCtrl};
constexpr SMapSection kDevCtrlReplySection{kDevCtrlReply};

// Table sizes in entries, as the units lay them out.
static_assert(kChannelSection.Length() == 48 && kGroupMixSection.Length() == 24 && kAssignSection.Length() == 1);
static_assert(kMainSection.Length() == 24 && kAuxSection.Length() == 16 && kMiscSection.Length() == 9);
static_assert(kEffectSection.Length() == 16 && kSystemSection.Length() == 15 && kSystemWorkSection.Length() == 11);
static_assert(kErrorSection.Length() == 4 && kDevCtrlSection.Length() == 9 && kDevCtrlReplySection.Length() == 10);
// RunsAreContiguous also fails for an empty list. An empty list would leave Base and Length
// reading front and back of nothing.
static_assert(RunsAreContiguous(kChannel) && RunsAreContiguous(kGroupMix) && RunsAreContiguous(kMain));
static_assert(RunsAreContiguous(kAux) && RunsAreContiguous(kMisc) && RunsAreContiguous(kEffect));
static_assert(RunsAreContiguous(kSystem) && RunsAreContiguous(kDevCtrl));

// Area byte 3 is shared by main, aux and misc, which are told apart by variant 0, 1 and 2. Rows
// with variant -1 take the group from the id.
constexpr SUnitArea kAreas[] = {
    {kUnitChannel, 0, -1, 0, 127, &kChannelSection},
    {kUnitGroupMix, 1, -1, 0, 127, &kGroupMixSection},
    {kUnitAssign, 2, -1, 0, 127, &kAssignSection},
    {kUnitMain, 3, 0, 0, 127, &kMainSection},
    {kUnitAux, 3, 1, 0, 127, &kAuxSection},
    {kUnitMisc, 3, 2, 0, 127, &kMiscSection},
    {kUnitEffect, 4, 0, 0, 127, &kEffectSection},
    {kUnitSystem, 8, 0, 0, 7, &kSystemSection},
    {kUnitSystem, 8, 1, 8, 127, &kSystemWorkSection},
    {kUnitError, 9, 0, 0, 127, &kErrorSection},
    {kUnitDevCtrl, 10, 0, 0, 127, &kDevCtrlSection},
    {kUnitDevCtrlReply, 10, 1, 0, 127, &kDevCtrlReplySection},
};

} // namespace

std::span<const SUnitArea> UnitAreas() noexcept { return kAreas; }

} // namespace sysex
