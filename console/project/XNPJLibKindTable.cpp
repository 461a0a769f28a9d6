/*
 * Describes each library pack kind and the scene kind as constant data. A record's bytes are built
 * from parts, each copying a length of one memory area into the record at an offset. The parts of
 * a kind lie end to end and add up to the size stated in its row; for example, EQ is 8 + 36 = 44.
 * SceneLibKind and LibPackKinds return the scene kind and the eleven pack kinds.
 */
#include "console/project/XNPJLibKinds.h"

#include <array>

namespace project {

namespace {

using A = EXNPJLibArea;
using R = EXNPJLibRule;

// Console memory offsets: the mix image at 8, its first input channel, AUX
// strip and effect unit, and the two patch blocks.
constexpr std::uint16_t kMix = 8;
// These offsets match the strip parts in XNPJFieldTable.cpp. The gate part at kCh + 32 runs 40
// bytes up to the compressor at 72, and the AUX EQ part at kAux + 28 runs 68 bytes up to the
// limiter at 96.
constexpr std::uint16_t kCh = kMix + 3160;
constexpr std::uint16_t kAux = kMix + 10348;
constexpr std::uint16_t kFx = kMix + 12630;
constexpr std::uint16_t kInPatch = kMix + 2944;
constexpr std::uint16_t kOutPatch = kMix + 2976;

constexpr SXNPJLibPart kGate[] = {{0, A::kConsole, kCh + 32, 40}};
constexpr SXNPJLibPart kComp[] = {{0, A::kConsole, kCh + 72, 24}};
constexpr SXNPJLibPart kLmt[] = {{0, A::kConsole, kAux + 96, 28}};
constexpr SXNPJLibPart kEq[] = {{0, A::kConsole, kCh + 24, 8}, {8, A::kConsole, kCh + 96, 36}};
constexpr SXNPJLibPart kOutEq[] = {{0, A::kConsole, kAux + 28, 68}};
constexpr SXNPJLibPart kChannel[] = {{0, A::kConsole, kCh, 210}};
constexpr SXNPJLibPart kOutChannel[] = {{0, A::kConsole, kAux, 160}, {160, A::kExtra, 0, 4}};
constexpr SXNPJLibPart kEffect[] = {{0, A::kConsole, kFx, 284}};
constexpr SXNPJLibPart kInPb[] = {{0, A::kConsole, kInPatch, 32}};
constexpr SXNPJLibPart kOutPb[] = {{0, A::kConsole, kOutPatch, 184}};
constexpr SXNPJLibPart kPmUnit[] = {{0, A::kPmUnit, 0, 2042}};
// The scene part ends at kMix + 14924 = 14932, which is where the monitor records begin. The scene
// info goes to the extra area at kSceneInfoOffset.
constexpr SXNPJLibPart kScene[] = {{0, A::kConsole, kMix, 14924}, {kSceneInfoOffset, A::kExtra, 0, kSceneInfoSize}};

constexpr char kStrip[] = "MIX /SCN /CH  /STRP";
constexpr char kOutStrip[] = "MIX /SCN /AUX /STRP";

constexpr SXNPJLibKind kScenePack = {"DATA", kSceneLibraryId, 2, 300, kSceneRecordSize, 16, "MIX ", "MIX /SCN ",
    nullptr, kScene, R::kAlways, -1, false, true};

// The two EQ kinds carry an extra offset, kCh + 100 and kAux + 32, which is where the first EQ
// band of the input and AUX strip records starts.
constexpr std::array<SXNPJLibKind, 11> kPacks = {{
    {"GATE", 10, 3, 200, 40, 12, "MIX ", "MIX /SCN /CH  /STRP/GATE", nullptr, kGate, R::kAlways, -1, false, false},
    {"COMP", 12, 4, 200, 24, 12, "MIX ", "MIX /SCN /CH  /STRP/COMP", nullptr, kComp, R::kAlways, -1, false, false},
    {"LMT ", 14, 5, 200, 28, 12, "MIX ", "MIX /SCN /AUX /STRP/LMT ", nullptr, kLmt, R::kAlways, -1, false, false},
    {"EQ  ", 16, 6, 200, 44, 12, "MIX ", "MIX /SCN /CH  /STRP/EQ  ", "MIX /SCN /CH  /STRP/FLT ", kEq, R::kEqBands,
        kCh + 100, false, false},
    {"8BEQ", 18, 7, 200, 68, 12, "MIX ", "MIX /SCN /AUX /STRP/EQ  ", nullptr, kOutEq, R::kEqBands, kAux + 32, false,
        false},
    {"CH  ", 6, 8, 200, 210, 12, "MIX ", kStrip, nullptr, kChannel, R::kAlways, -1, false, false},
    {"OCH ", 8, 9, 200, 164, 12, "MIX ", kOutStrip, nullptr, kOutChannel, R::kAlways, -1, true, false},
    {"FX  ", 2, 10, 200, 284, 12, "MIX ", "MIX /SCN /FX  /UNIT/PAT ", nullptr, kEffect, R::kAlgorithm, -1, false,
        false},
    {"IPB ", 20, 12, 100, 32, 12, "MIX ", "MIX /SCN /IPB ", nullptr, kInPb, R::kAlways, -1, false, false},
    {"OPB ", 22, 13, 100, 184, 12, "MIX ", "MIX /SCN /OPB ", nullptr, kOutPb, R::kAlways, -1, false, false},
    {"KP9 ", 24, 14, 50, 2042, 12, "KP9 ", "KP9 /DATA/KP9 ", nullptr, kPmUnit, R::kAlways, -1, false, false},
}};

} // namespace

const SXNPJLibKind& SceneLibKind() noexcept { return kScenePack; }

std::span<const SXNPJLibKind> LibPackKinds() noexcept { return kPacks; }

} // namespace project
