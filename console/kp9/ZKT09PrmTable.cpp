// The KP-9 parameter rows of every area in parameter order, the preference
// section's addresses and the engineer's monitor copy list.

#include "console/kp9/ZKT09Image.h"

#include <array>

namespace zkt09 {
namespace {

// The type constants are given short names so that the rows below stay one line each.
constexpr std::int16_t S8 = kPrmTypeS8;
constexpr std::int16_t S16 = kPrmTypeS16;
// An offset of -1 means no storage: ForEachMember skips such a row and ResolveZKT09 refuses it.
constexpr std::int16_t kNone = -1;

// Area 1: offsets within a 38-byte source record.
constexpr std::array<SPrmRow, 23> kSourceRows{{
    {0, {0, 1, 0, S8, 1}},
    {1, {0, 1, 0, S8, 1}},
    {2, {0, 1, 0, S8, 1}},
    {4, {0, 1, 0, S8, 1}},
    {6, {-150, 150, 0, S16, 1}},
    {8, {20, 1000, 120, S16, 1}},
    {10, {36, 1600, 200, S16, 1}},
    {12, {-150, 150, 0, S16, 1}},
    {14, {20, 20000, 1000, S16, 1}},
    {16, {36, 1600, 200, S16, 1}},
    {5, {0, 1, 0, S8, 1}},
    {18, {-150, 150, 0, S16, 1}},
    {20, {1000, 20000, 10000, S16, 1}},
    {22, {36, 1600, 200, S16, 1}},
    {24, {-32768, 100, 0, S16, 1}},
    {3, {1, 127, 64, S8, 1}},
    {26, {0, 1, 1, S8, 1}},
    {27, {1, 3, 3, S8, 1}},
    {28, {-32768, 100, 0, S16, 1}},
    {30, {1, 127, 64, S8, 1}},
    {32, {0, 1, 1, S8, 1}},
    {33, {1, 3, 3, S8, 1}},
    {34, {-32768, 100, 0, S16, 1}},
}};

// Outside areas 1 and 6, offsets are absolute in the image. In each descriptor the fourth number
// is the value type and the fifth the element count, which is 6 for the group name and 8 for the
// unit name, their name lengths.
constexpr std::array<SPrmRow, 5> kLineOutRows{{
    {1956, {0, 2, 0, S8, 1}},
    {1957, {0, 2, 0, S8, 1}},
    {1958, {-32768, 100, -32768, S16, 1}},
    {1960, {0, 1, 0, S8, 1}},
    {1961, {0, 1, 0, S8, 1}},
}};

// Rows follow parameter order, not offset order: row 4 lies at 1952 while rows 5 and 6 lie before
// it. The source rows do the same, with row 10 at offset 5.
constexpr std::array<SPrmRow, 8> kToneRows{{
    {1940, {-150, 150, 0, S16, 1}},
    {1942, {20, 1000, 120, S16, 1}},
    {1944, {-150, 150, 0, S16, 1}},
    {1946, {1000, 20000, 10000, S16, 1}},
    {1952, {-32768, 100, -32768, S16, 1}},
    {1948, {-400, 0, 0, S16, 1}},
    {1950, {0, 8000, 200, S16, 1}},
    {1954, {0, 1, 0, S8, 1}},
}};

// The reverb rows fill bytes 1538 to 1547, the gap between kArea4 and the group records.
constexpr std::array<SPrmRow, 6> kReverbRows{{
    {1538, {0, 1, 0, S8, 1}},
    {1539, {0, 6, 2, S8, 1}},
    {1540, {0, 2000, 200, S16, 1}},
    {1542, {100, 5000, 1500, S16, 1}},
    {1544, {-32768, 100, 0, S16, 1}},
    {1546, {-32768, 100, 0, S16, 1}},
}};

// The input rows end at byte 1971; no row in these tables covers bytes 1972 to 2009 of the mix
// part.
constexpr std::array<SPrmRow, 6> kInputRows{{
    {1962, {-64, 0, 0, S8, 1}},
    {1963, {0, 3, 2, S8, 1}},
    {1964, {-32768, 100, -32768, S16, 1}},
    {1966, {-64, 18, 0, S8, 1}},
    {1968, {-32768, 0, -32768, S16, 1}},
    {1970, {0, 1, 0, S8, 1}},
}};

// Area 6: offsets within a 22-byte group record.
constexpr std::array<SPrmRow, 9> kGroupRows{{
    {0, {32, 127, 32, S8, 6}},
    {6, {0, 1, 0, S8, 1}},
    {8, {-150, 150, 0, S16, 1}},
    {10, {-150, 150, 0, S16, 1}},
    {12, {20, 20000, 1000, S16, 1}},
    {14, {-150, 150, 0, S16, 1}},
    {16, {-32768, 200, 0, S16, 1}},
    {18, {1, 127, 64, S8, 1}},
    {20, {-32768, 100, -32768, S16, 1}},
}};

// Area 7: offset 0 of the source's byte.
constexpr std::array<SPrmRow, 1> kAssignRows{{
    {0, {-1, 16, -1, S8, 1}},
}};

// Area 10: rows 8-18 have descriptors but no storage.
constexpr std::array<SPrmRow, 19> kUnitRows{{
    {2016, {32, 127, 32, S8, 8}},
    {2024, {0, 15, 0, S8, 1}},
    {2025, {0, 1, 0, S8, 1}},
    {2026, {0, 1, 0, S8, 1}},
    {2027, {0, 1, 0, S8, 1}},
    {2028, {0, 1, 0, S8, 1}},
    {2029, {0, 1, 0, S8, 1}},
    {2030, {0, 1, 1, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
    {kNone, {0, 1, 0, S8, 1}},
}};

// Unit-area parameters 2, 3, 5 and 6 and line-out parameters 0, 1 and 3, each at index 0.
// ResetZKT09Sections and CopyZKT09Sections step through the sub field for each element.
constexpr std::array<prm::Address, 7> kPreferenceList{
    0x50000002, 0x50000003, 0x50000005, 0x50000006, 0x10000000, 0x10000001, 0x10000003,
};

// 0x2000 is 1 << 13, one step in the index field, so a mirror row with this step walks sources or
// groups.
constexpr prm::Address kNextIndex = 0x2000;

// Source parameters 0 and 3-22, group parameters 0 and 2-8, the source
// assignments, area 4, area 2 parameters 1 and 0, unit parameter 7.
constexpr std::array<SMirrorRow, 39> kMirrorList{{
    {40, 0x08000000, kNextIndex}, {40, 0x08000003, kNextIndex}, {40, 0x08000004, kNextIndex},
    {40, 0x08000005, kNextIndex}, {40, 0x08000006, kNextIndex}, {40, 0x08000007, kNextIndex},
    {40, 0x08000008, kNextIndex}, {40, 0x08000009, kNextIndex}, {40, 0x0800000A, kNextIndex},
    {40, 0x0800000B, kNextIndex}, {40, 0x0800000C, kNextIndex}, {40, 0x0800000D, kNextIndex},
    {40, 0x0800000E, kNextIndex}, {40, 0x0800000F, kNextIndex}, {40, 0x08000010, kNextIndex},
    {40, 0x08000011, kNextIndex}, {40, 0x08000012, kNextIndex}, {40, 0x08000013, kNextIndex},
    {40, 0x08000014, kNextIndex}, {40, 0x08000015, kNextIndex}, {40, 0x08000016, kNextIndex},
    {16, 0x30000000, kNextIndex}, {16, 0x30000002, kNextIndex}, {16, 0x30000003, kNextIndex},
    {16, 0x30000004, kNextIndex}, {16, 0x30000005, kNextIndex}, {16, 0x30000006, kNextIndex},
    {16, 0x30000007, kNextIndex}, {16, 0x30000008, kNextIndex},
    {40, 0x38000000, kNextIndex},
    {1, 0x20000000, 0}, {1, 0x20000001, 0}, {1, 0x20000002, 0}, {1, 0x20000003, 0}, {1, 0x20000004, 0},
    {1, 0x20000005, 0},
    {1, 0x10000001, 0}, {1, 0x10000000, 0},
    {1, kMixOnlyAssigned, 0},
}};

} // namespace

// Areas 11 to 13 and all unlisted numbers get an empty span, so no address in them finds a
// descriptor or resolves.
std::span<const SPrmRow> AreaRows(int area) noexcept
{
    switch (area) {
    case kAreaSource: return kSourceRows;
    case kAreaLineOut: return kLineOutRows;
    case kAreaTone: return kToneRows;
    case kAreaReverb: return kReverbRows;
    case kAreaInputs: return kInputRows;
    case kAreaGroup: return kGroupRows;
    case kAreaAssign: return kAssignRows;
    case kAreaUnit: return kUnitRows;
    default: return {};
    }
}

// The span refers to a static constexpr array and stays valid for the whole program.
std::span<const prm::Address> PreferenceList() noexcept { return kPreferenceList; }

std::span<const SMirrorRow> MirrorList() noexcept { return kMirrorList; }

} // namespace zkt09
