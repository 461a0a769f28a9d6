#pragma once

// The XNPJ project tree as data: every chunk with its tag, its nesting, its
// kind and size, in the order written. A row's depth is its nesting below
// the root chunk "XNPJ" (whose payload begins with the four bytes "PROJ").
// List rows are followed, one level deeper, by the chunks written once in
// front of the items (if any) and then by the item row, marked repeated.
// The strip ("STRP") has a table of its own with a size for each strip kind.

#include <array>
#include <cstdint>
#include <span>

enum class EXNPJNode : std::uint8_t {
    kContainer, // children of different tags (plain container)
    kRecord,    // a fixed record of `size` bytes
    kList,      // counted table: u16 count, then `size` items
    kTable,     // byte table of `size` bytes, little-endian length word
    kBits,      // bit table of `size` bits
    kIds,       // u16 entry count, then `size` entries of 4 bytes
    kName,      // u8 count, then `size` characters
    kRaw,       // `size` image bytes copied without conversion
    kStrip,     // a strip of kind `size` (EXNPJStrip)
    kPack,      // a library pack (library records)
    kFilter,    // the global recall filter (scene recall records)
    kUserBlock, // the console's users (user records)
    kGroup,     // named group: a counted table left out when it has no items
    kWrapper,   // children of different tags, left out when it has none
    kSingle,    // one child, found by one forward search
    kInPortCh,  // input port channel: kind, length, settings (record of `size`)
    kOutPortCh, // output port channel: kind, length, settings (record of `size`)
    kEq,        // a strip's EQ: u16 band count, its common record, `size` bands
    kScene,     // the current mix's scene: children of different tags, its groups counted
    kOsc,       // the oscillator: children of different tags, its further oscillators counted
};

enum EXNPJNodeFlag : std::uint8_t {
    kXNPJOnlineOnly = 0x01,    // written and read only while the console is online
    kXNPJNameExtension = 0x02, // a name followed by its extension byte
    kXNPJReadOnly = 0x04,      // never written by this program
    kXNPJNoVersion = 0x08,     // accepts no file version: its absence is always forgiven
    kXNPJVersionAbove = 0x10,  // accepts only version words above 4111
    kXNPJRepeated = 0x20,      // the item row of a list
    kXNPJVariable = 0x40,      // the record's length varies; `size` is this program's
    kXNPJProcessor = 0x80,     // a dynamics processor: without one read, its section is absent
};

// Strip kinds, the columns of the strip table.
enum EXNPJStrip : std::uint8_t {
    kXNPJStripInput = 0,
    kXNPJStripMain = 1, // MAIN 1, MAIN 2 and MAIN C
    kXNPJStripAux = 2,
    kXNPJStripMtx = 3,
    kXNPJStripKinds = 4,
};

struct SXNPJNode {
    std::uint8_t depth;
    char tag[5];
    EXNPJNode kind;
    std::uint16_t size;
    std::uint8_t flags;
};

// A size of 0 leaves the chunk out of that kind of strip.
struct SXNPJStripNode {
    std::uint8_t depth;
    char tag[5];
    EXNPJNode kind;
    std::array<std::uint8_t, kXNPJStripKinds> size;
    std::uint8_t flags;
};

inline constexpr char kXNPJRootTag[] = "XNPJ";
inline constexpr char kXNPJProjectMark[] = "PROJ";

[[nodiscard]] std::span<const SXNPJNode> GetXNPJTree();
// The children of a strip, at depth 1 below "STRP".
[[nodiscard]] std::span<const SXNPJStripNode> GetXNPJStrip();
