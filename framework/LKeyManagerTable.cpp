/*
 * Holds the framework's fixed key table and hands it out as a span. The rows are in static
 * constexpr storage, so the span stays valid for the whole program.
 */
#include "framework/LKeyManager.h"

#include <array>

namespace {

// The middle word is 0 in every key row. The span includes the end row, so its size is 23, not 22.
constexpr std::array kKeyTable{
    SKeyTableEntry{0x10, 0, 264}, SKeyTableEntry{0x11, 0, 265}, SKeyTableEntry{0x21, 0, 258},
    SKeyTableEntry{0x22, 0, 259}, SKeyTableEntry{0x26, 0, 0},   SKeyTableEntry{0x28, 0, 1},
    SKeyTableEntry{0x25, 0, 2},   SKeyTableEntry{0x27, 0, 3},   SKeyTableEntry{0x08, 0, 261},
    SKeyTableEntry{0x2E, 0, 260}, SKeyTableEntry{0x70, 0, 768}, SKeyTableEntry{0x71, 0, 769},
    SKeyTableEntry{0x72, 0, 770}, SKeyTableEntry{0x73, 0, 771}, SKeyTableEntry{0x74, 0, 772},
    SKeyTableEntry{0x75, 0, 773}, SKeyTableEntry{0x76, 0, 774}, SKeyTableEntry{0x77, 0, 775},
    SKeyTableEntry{0x78, 0, 776}, SKeyTableEntry{0x79, 0, 777}, SKeyTableEntry{0x7A, 0, 778},
    SKeyTableEntry{0x7B, 0, 779}, SKeyTableEntry{0, 0xFFFF, 0xFFFF},
};
static_assert(kKeyTable.size() == 23, "22 keys and the end row");

} // namespace

std::span<const SKeyTableEntry> FrameworkKeyTable() { return kKeyTable; }
