/*
 * Holds the project tree and the strip subtree as constant tables and hands them out as spans.
 * Rows stand in write order, and a row's parent is the nearest earlier row one level shallower, so
 * the order of the rows is as much part of the format as their contents. A list or group row is
 * followed one level deeper by its item row, flagged repeated, whose own children sit one level
 * deeper again. The tree's STRP rows stand for a whole subtree taken from the strip table, and the
 * strip row's size picks the column of sizes that applies.
 */
#include "console/files/XNPJTreeTable.h"

namespace {

using K = EXNPJNode;

// Short aliases of the header's flag bits, so each row fits on one line; some rows combine them
// with |, as kItem | kNoVer on the GEQ unit row.
constexpr std::uint8_t kOnline = kXNPJOnlineOnly;
constexpr std::uint8_t kExt = kXNPJNameExtension;
constexpr std::uint8_t kItem = kXNPJRepeated;
constexpr std::uint8_t kNoVer = kXNPJNoVersion;
constexpr std::uint8_t kProc = kXNPJProcessor;

// Each row's size is read by its kind: bytes for a record, the item count for a list, group or ID
// table, bits for a bit table, characters for a name, and for a strip row the strip kind whose
// kStrip column applies. For instance the ANLG/CNSL row is a list of 8 items whose item row, CH at
// depth 6, is a 4-byte input port channel record. Tags are four characters padded with spaces, and
// one tag recurs at many places (CH, COM, PORT), so only the chain of tags from the top tells one
// section from another. The eight depth-1 rows are the top sections.
constexpr SXNPJNode kTree[] = {
    {1, "INFO", K::kRecord, 13, kXNPJVariable}, // u8 n, creator text, version word, revision
    {1, "MIX ", K::kContainer, 0, 0},
    {2, "SCN ", K::kScene, 0, 0}, // the current mix
    {3, "IBRD", K::kContainer, 0, 0},
    {4, "ANLG", K::kContainer, 0, 0},
    {5, "CNSL", K::kList, 8, 0}, // 4 XLR inputs, then 4 TRS inputs
    {6, "CH  ", K::kInPortCh, 4, kItem}, // kind 1: gain, pad, phantom power
    {5, "RCA ", K::kList, 4, 0},
    {6, "CH  ", K::kInPortCh, 4, kItem},
    {4, "ZIRA", K::kList, 2, 0}, // port A, port B
    {5, "PORT", K::kList, 40, kItem},
    {6, "CH  ", K::kInPortCh, 4, kItem},
    {3, "OBRD", K::kContainer, 0, 0},
    {4, "ZIRA", K::kList, 2, 0},
    {5, "PORT", K::kList, 40, kItem},
    {6, "CH  ", K::kOutPortCh, 6, kItem}, // kind 2: mode, reserved, rate
    {3, "IPB ", K::kContainer, 0, 0},
    {4, "CH  ", K::kIds, 32, 0}, // channel sources
    {3, "OPB ", K::kContainer, 0, 0},
    {4, "ANLG", K::kContainer, 0, 0},
    {5, "CNSL", K::kIds, 8, 0},
    {4, "DIGI", K::kContainer, 0, 0},
    {5, "SPD ", K::kIds, 2, 0},
    {5, "USB ", K::kIds, 2, 0},
    {4, "ZIRA", K::kList, 2, 0},
    {5, "PORT", K::kIds, 40, kItem},
    {3, "CH  ", K::kGroup, 32, 0},
    {4, "STRP", K::kStrip, kXNPJStripInput, kItem},
    {3, "RTN ", K::kGroup, 0, 0}, // return strips: none on this console
    {4, "STRP", K::kStrip, kXNPJStripInput, kItem},
    {3, "MAIN", K::kGroup, 3, 0}, // MAIN 1, MAIN 2, MAIN C
    {4, "STRP", K::kStrip, kXNPJStripMain, kItem},
    {3, "AUX ", K::kGroup, 8, 0},
    {4, "STRP", K::kStrip, kXNPJStripAux, kItem},
    {3, "MTX ", K::kGroup, 4, 0},
    {4, "STRP", K::kStrip, kXNPJStripMtx, kItem},
    {3, "TB  ", K::kContainer, 0, 0}, // talkback
    {4, "COM ", K::kRecord, 8, 0},
    {4, "ASGN", K::kWrapper, 0, 0},
    {5, "MAIN", K::kBits, 3, 0},
    {5, "AUX ", K::kBits, 8, 0},
    {5, "MTX ", K::kBits, 4, 0},
    {3, "OSC ", K::kOsc, 0, 0}, // oscillator
    {4, "COM ", K::kRecord, 6, 0},
    {4, "ASGN", K::kWrapper, 0, 0},
    {5, "MAIN", K::kBits, 3, 0},
    {5, "AUX ", K::kBits, 8, 0},
    {5, "MTX ", K::kBits, 4, 0},
    {4, "EXT ", K::kGroup, 0, 0}, // further oscillators: none on this console
    {5, "OSC ", K::kContainer, 0, kItem},
    {3, "MGRP", K::kGroup, 4, 0}, // mute groups
    {4, "GRP ", K::kContainer, 0, kItem},
    {5, "NAME", K::kName, 6, kExt},
    {5, "COM ", K::kRecord, 1, 0},
    {5, "ASGN", K::kWrapper, 0, 0},
    {6, "CH  ", K::kBits, 32, 0},
    {6, "MAIN", K::kBits, 3, 0},
    {6, "AUX ", K::kBits, 8, 0},
    {6, "MTX ", K::kBits, 4, 0},
    {3, "DCA ", K::kGroup, 4, 0}, // DCA groups
    {4, "GRP ", K::kContainer, 0, kItem},
    {5, "NAME", K::kName, 6, kExt},
    {5, "COM ", K::kRecord, 4, 0},
    {5, "ASGN", K::kWrapper, 0, 0},
    {6, "CH  ", K::kBits, 32, 0},
    {6, "MAIN", K::kBits, 3, 0},
    {6, "AUX ", K::kBits, 8, 0},
    {6, "MTX ", K::kBits, 4, 0},
    {3, "FX  ", K::kGroup, 4, 0}, // effect units
    {4, "UNIT", K::kContainer, 0, kItem},
    {5, "PAT ", K::kContainer, 0, 0},
    {6, "NAME", K::kName, 12, 0},
    {6, "ALGO", K::kRecord, 4, kXNPJVariable}, // u16 algorithm, u16 n, n parameter words
    {5, "COM ", K::kRecord, 2, 0},
    {5, "RACK", K::kList, 2, 0},
    {6, "CH  ", K::kContainer, 0, kItem},
    {7, "COM ", K::kRecord, 8, 0},
    {3, "GEQ ", K::kGroup, 4, 0}, // GEQ units
    {4, "UNIT", K::kContainer, 0, kItem | kNoVer},
    {5, "PAT ", K::kContainer, 0, 0},
    {6, "NAME", K::kName, 12, 0},
    {6, "ALGO", K::kRecord, 4, kXNPJVariable},
    {5, "COM ", K::kRecord, 2, 0},
    {5, "RACK", K::kList, 1, 0},
    {6, "CH  ", K::kContainer, 0, kItem},
    {7, "COM ", K::kRecord, 8, 0},
    {3, "XINS", K::kGroup, 4, 0}, // external inserts
    {4, "UNIT", K::kRecord, 16, kItem},
    {3, "REC ", K::kList, 2, kOnline}, // memory recorder
    {4, "CH  ", K::kRecord, 6, kItem},
    {3, "TMP ", K::kRecord, 4, 0}, // tempo
    {2, "MON ", K::kContainer, 0, 0},
    {3, "COM ", K::kRecord, 6, 0},
    {3, "SOLO", K::kRecord, 6, 0},
    {3, "DIM ", K::kRecord, 6, 0},
    {3, "DLY ", K::kRecord, 12, 0},
    {2, "METR", K::kRecord, 8, 0},
    {1, "SYS ", K::kContainer, 0, 0},
    {2, "CONF", K::kRecord, 12, 0},
    {2, "RMT ", K::kContainer, 0, kOnline},
    {3, "SCI ", K::kRecord, 4, 0},
    {3, "MIDI", K::kContainer, 0, 0},
    {4, "COM ", K::kRecord, 2, 0},
    {4, "PORT", K::kWrapper, 0, 0},
    {5, "MIDI", K::kList, 1, 0},
    {6, "PORT", K::kContainer, 0, kItem},
    {7, "TX  ", K::kRecord, 5, 0},
    {7, "RX  ", K::kRecord, 5, 0},
    {5, "USB ", K::kList, 1, 0},
    {6, "PORT", K::kContainer, 0, kItem},
    {7, "TX  ", K::kRecord, 5, 0},
    {7, "RX  ", K::kRecord, 5, 0},
    {5, "ZIRA", K::kList, 2, 0},
    {6, "PORT", K::kContainer, 0, kItem},
    {7, "TX  ", K::kRecord, 5, 0},
    {7, "RX  ", K::kRecord, 5, 0},
    {3, "TWVE", K::kContainer, 0, 0},
    {4, "COM ", K::kRecord, 1, 0},
    {4, "CTRL", K::kGroup, 16, 0},
    {5, "CH  ", K::kRecord, 6, kItem},
    {2, "PREF", K::kContainer, 0, kOnline},
    {3, "PNL ", K::kRecord, 3, 0},
    {3, "UI  ", K::kRecord, 7, 0},
    {3, "REC ", K::kRecord, 6, kNoVer},
    {3, "PBKO", K::kContainer, 0, kNoVer},
    {4, "COM ", K::kRecord, 1, kNoVer},
    {4, "EXCL", K::kRecord, 4, kNoVer},
    {2, "REC ", K::kRecord, 1, kOnline},
    {2, "EMON", K::kContainer, 0, kOnline | kXNPJVersionAbove},
    {3, "COM ", K::kRecord, 6, 0},
    {3, "PREF", K::kRecord, 1, 0},
    {1, "SCN ", K::kContainer, 0, 0}, // the scene memory
    {2, "DATA", K::kPack, 0, 0},
    {2, "GFLT", K::kFilter, 0, 0},
    {1, "LIB ", K::kContainer, 0, 0},
    {2, "GATE", K::kPack, 0, 0},
    {2, "COMP", K::kPack, 0, 0},
    {2, "LMT ", K::kPack, 0, 0},
    {2, "EQ  ", K::kPack, 0, 0},
    {2, "8BEQ", K::kPack, 0, 0},
    {2, "CH  ", K::kPack, 0, 0},
    {2, "OCH ", K::kPack, 0, 0},
    {2, "FX  ", K::kPack, 0, 0},
    {2, "IPB ", K::kPack, 0, 0},
    {2, "OPB ", K::kPack, 0, 0},
    {2, "KP9 ", K::kPack, 0, 0},
    {1, "KP9 ", K::kContainer, 0, 0}, // personal mixers
    {2, "DATA", K::kGroup, 1, 0},
    {3, "KP9 ", K::kContainer, 0, kItem},
    {4, "SYS ", K::kRaw, 32, 0},
    {4, "MIX ", K::kRaw, 2010, 0},
    {1, "ZIRA", K::kContainer, 0, 0},
    {2, "CONF", K::kRecord, 1, kNoVer},
    {2, "PORT", K::kList, 2, 0},
    {3, "INFO", K::kContainer, 0, kItem},
    {4, "DEV ", K::kContainer, 0, 0},
    {5, "COM ", K::kRecord, 20, 0},
    {5, "SLOT", K::kTable, 20, 0},
    {1, "USER", K::kUserBlock, 0, kXNPJReadOnly | kNoVer}, // only in files from the console
};

//                          input MAIN AUX MTX
constexpr SXNPJStripNode kStrip[] = {
    {1, "NAME", K::kName, {6, 6, 6, 6}, kExt},
    {1, "LINK", K::kRecord, {1, 1, 1, 1}, 0},
    {1, "COM ", K::kRecord, {6, 6, 6, 6}, 0},
    {1, "MST ", K::kRecord, {0, 4, 4, 4}, 0},
    {1, "MAIN", K::kRecord, {10, 0, 10, 0}, 0}, // send to MAIN
    {1, "FLT ", K::kRecord, {10, 0, 0, 0}, 0},
    {1, "EQ  ", K::kEq, {4, 8, 8, 8}, 0}, // bands
    {2, "COM ", K::kRecord, {4, 4, 4, 4}, 0},
    {2, "BAND", K::kRecord, {8, 8, 8, 8}, kItem},
    {1, "GATE", K::kContainer, {1, 0, 0, 0}, 0},
    {2, "COM ", K::kRecord, {6, 0, 0, 0}, 0},
    {2, "EXP ", K::kRecord, {10, 0, 0, 0}, kProc},
    {2, "GATE", K::kRecord, {10, 0, 0, 0}, kProc},
    {2, "DUCK", K::kRecord, {10, 0, 0, 0}, kProc},
    {2, "FLT ", K::kRecord, {10, 0, 0, 0}, 0}, // key-in filter
    {1, "COMP", K::kContainer, {1, 0, 0, 0}, 0},
    {2, "COM ", K::kRecord, {6, 0, 0, 0}, 0},
    {2, "COMP", K::kRecord, {12, 0, 0, 0}, kProc},
    {2, "FLT ", K::kRecord, {10, 0, 0, 0}, 0}, // key-in filter
    {1, "LMT ", K::kContainer, {0, 1, 1, 1}, 0},
    {2, "COM ", K::kRecord, {0, 6, 6, 6}, 0},
    {2, "COMP", K::kRecord, {0, 12, 12, 12}, kProc},
    {1, "AUXS", K::kGroup, {8, 0, 0, 0}, 0},
    {2, "SEND", K::kRecord, {6, 0, 0, 0}, kItem},
    {1, "MTXS", K::kGroup, {4, 4, 4, 0}, 0},
    {2, "SEND", K::kRecord, {6, 6, 6, 0}, kItem},
    {1, "DIR ", K::kGroup, {1, 0, 0, 0}, 0},
    {2, "SEND", K::kRecord, {6, 0, 0, 0}, kItem},
    {1, "CHRX", K::kGroup, {0, 0, 0, 0}, 0}, // no strip kind has any
    {2, "SEND", K::kRecord, {0, 0, 0, 0}, kItem},
    {1, "DLY ", K::kRecord, {0, 12, 12, 12}, 0},
    {1, "GRP ", K::kSingle, {0, 1, 0, 0}, 0},
    {2, "FDR ", K::kRecord, {0, 4, 0, 0}, 0},
};

// Adding or removing a tree row breaks the build here, so any change to the tree's shape must come
// with a change to this count.
static_assert(std::size(kTree) == 159);
// The same check for the 33 strip children; they start at depth 1, right below STRP, and nest from
// there.
static_assert(std::size(kStrip) == 33);

} // namespace

// Returns a view of the static array, which lives for the whole run, so callers may keep the span
// and nothing is copied.
std::span<const SXNPJNode> GetXNPJTree()
{
    return kTree;
}

// Each strip row's size array is indexed by EXNPJStrip. For instance EQ has 4 bands on input
// strips and 8 on MAIN, AUX and MTX strips, GRP with its FDR record appears only in the MAIN kind,
// and CHRX, all zeros, appears in none.
std::span<const SXNPJStripNode> GetXNPJStrip()
{
    return kStrip;
}
