/*
 * Holds the constant run tables that lay out each area of the system-exclusive address space, and
 * the lookups that hand them out. Each SMapRun array lists, by absolute byte offset within its
 * area, parameter codes, sub-indexed codes and reserved gaps. SMapSection lists group those arrays
 * into an area's sections, some with two extra values for repeated blocks. ConsoleAreaSections
 * picks an area's or instance kind's list, BoardLayout one layout per board kind, and the last two
 * functions give fixed layouts for a PEQ band and an algorithm slot. The static_asserts run most
 * arrays through RunsAreContiguous at compile time.
 */
#include "console/link/ConsoleSysExMap.h"

// The console's system-exclusive address space, area by area, in the order
// and with the offsets of its section layouts.

namespace sysex {

namespace {

using namespace rowtype;

// ---- input channels (area 4) and buses (areas 5 to 7)
constexpr SMapRun kCh0[] = {
    Subs(0, 0, 0, 5), Reserved(6, 13), Code(14, 1), Reserved(15, 15), Codes(16, 3, 4), Code(18, 5, 2, S14),
    Codes(20, 6, 7), Code(22, 8, 2, LV), Codes(24, 9, 10), Codes(26, 93, 96), Reserved(30, 33),
};
// A run's byte count shows in where the next run starts. Code(130, 13, 2, S14) covers 130-131
// because Code(132, ...) follows it, and Code(132, 14, 3, U3) covers 132-134.
constexpr SMapRun kCh128[] = {
    Codes(128, 11, 12), Code(130, 13, 2, S14), Code(132, 14, 3, U3), Code(135, 15, 2, U3),
};
// Codes(271, 19, 23, 2, S14) is five two-byte codes at 271-280, which is why the reserved gap
// starts at 281.
constexpr SMapRun kCh256[] = {
    Code(256, 16), Code(257, 17, 1, S7), Code(258, 18, 2, S14), Codes(260, 34, 35), Reserved(262, 263),
    Code(264, 37, 3, U3), Code(267, 38, 2, U3), Reserved(269, 270), Codes(271, 19, 23, 2, S14), Reserved(281, 286),
    Code(287, 24, 2, S14), Codes(289, 25, 26), Codes(291, 27, 28, 2, S14), Reserved(295, 302),
    Codes(303, 29, 33, 2, S14), Reserved(313, 318),
};
constexpr SMapRun kCh384[] = {
    Code(384, 39), Reserved(385, 385), Code(386, 41, 2, S14), Codes(388, 49, 50), Reserved(390, 391),
    Code(392, 52, 3, U3), Code(395, 53, 2, U3), Reserved(397, 398), Code(399, 42, 2, S14), Codes(401, 43, 44),
    Codes(403, 45, 46, 2, U3), Code(407, 47, 2, S14), Code(409, 48), Reserved(410, 414),
};
// kStrip512 and kStrip528 are shared by the channel, main, aux and matrix lists, which give
// kStrip528 the values 4, 1, 1 and 8. An edit here moves all four areas.
constexpr SMapRun kStrip512[] = {Code(512, 54), Reserved(513, 513), Code(514, 55, 2, S14), Reserved(516, 527)};
// Reserved(537, 543) ends the array at 544, equal to 528 plus the 16 that every section list gives
// it. The static_assert below checks this.
constexpr SMapRun kStrip528[] = {
    Reserved(528, 528), Code(529, 57), Code(530, 58, 2, S14), Code(532, 59, 3, U3), Code(535, 60, 2, U3),
    Reserved(537, 543),
};
constexpr SMapRun kCh2048[] = {Reserved(2048, 2048), Code(2049, 80), Reserved(2050, 2051)};
// {kCh2304, 8, 8} expects eight bytes, and Reserved(2310, 2311) ends the array at 2312.
constexpr SMapRun kCh2304[] = {Codes(2304, 70, 71), Code(2306, 72, 2, LV), Codes(2308, 73, 74), Reserved(2310, 2311)};
constexpr SMapRun kStrip2432[] = {
    Codes(2432, 84, 85), Code(2434, 86, 2, LV), Codes(2436, 87, 88), Reserved(2438, 2439),
};
// Main leaves 16 unmapped where the bus table has code 3. It puts code 97 at 30 and code 98 at
// 32-33, where buses reserve 25-33. Both tables end at 34.
constexpr SMapRun kMain0[] = {
    Subs(0, 0, 0, 5), Reserved(6, 13), Code(14, 1), Reserved(15, 17), Code(18, 5, 2, S14), Codes(20, 6, 7),
    Code(22, 8, 2, LV), Code(24, 9), Reserved(25, 29), Code(30, 97), Reserved(31, 31), Code(32, 98, 2, LV),
};
constexpr SMapRun kBus0[] = {
    Subs(0, 0, 0, 5), Reserved(6, 13), Code(14, 1), Reserved(15, 15), Code(16, 3), Reserved(17, 17),
    Code(18, 5, 2, S14), Codes(20, 6, 7), Code(22, 8, 2, LV), Code(24, 9), Reserved(25, 33),
};
constexpr SMapRun kBus768[] = {
    Code(768, 61), Reserved(769, 769), Code(770, 63, 1, S7), Reserved(771, 783), Code(784, 64, 2, S14),
    Reserved(786, 786), Code(787, 66), Codes(788, 67, 68, 2, U3), Reserved(792, 799),
};
// Codes(898, 100, 101, 4, U5) is two four-byte codes at 898-905.
constexpr SMapRun kBus896[] = {Code(896, 99), Reserved(897, 897), Codes(898, 100, 101, 4, U5)};
constexpr SMapRun kAux2176[] = {
    Codes(2176, 75, 76), Code(2178, 77, 2, LV), Code(2180, 78), Reserved(2181, 2185), Codes(2186, 93, 96),
};

// Only repeated sections carry the extra values, and the last one matches the array's byte length:
// 16 for kStrip528, 8 for kCh2304 and kStrip2432.
constexpr SMapSection kChSections[] = {
    {kCh0}, {kCh128}, {kCh256}, {kCh384}, {kStrip512}, {kStrip528, 4, 16}, {kCh2048}, {kCh2304, 8, 8},
    {kStrip2432, 4, 8},
};
constexpr SMapSection kMainSections[] = {
    {kMain0}, {kStrip512}, {kStrip528, 1, 16}, {kBus768}, {kBus896}, {kStrip2432, 4, 8},
};
constexpr SMapSection kAuxSections[] = {
    {kBus0}, {kStrip512}, {kStrip528, 1, 16}, {kBus768}, {kBus896}, {kAux2176}, {kStrip2432, 4, 8},
};
// Matrices have neither the aux block at 2176 nor the strip at 2432.
constexpr SMapSection kMtxSections[] = {
    {kBus0}, {kStrip512}, {kStrip528, 8, 16}, {kBus768}, {kBus896},
};

// ---- monitor, talkback, oscillator, groups, patches
constexpr SMapRun kMon0[] = {
    Code(0, 0, 2, LV), Code(2, 1, 1, S7), Reserved(3, 7), Code(8, 13), Code(9, 15), Code(10, 14, 2, LV),
    Reserved(12, 15), Code(16, 10), Reserved(17, 17), Codes(18, 11, 12, 4, U5), Reserved(26, 31), Code(32, 2, 2, LV),
    Codes(34, 3, 7), Reserved(39, 39), Codes(40, 8, 9, 1, S7), Reserved(42, 47),
};
constexpr SMapRun kTb0[] = {Code(0, 4), Code(1, 5, 1, B9), Code(2, 6, 2, LV), Reserved(4, 15)};
// Subs(256, 7, 0, 1) puts subs 0 and 1 of code 7 at 256 and 257, which leaves 258 for code 10.
constexpr SMapRun kTb256[] = {Subs(256, 7, 0, 1), Code(258, 10)};
constexpr SMapRun kTb384[] = {Subs(384, 8, 0, 7)};
constexpr SMapRun kTb512[] = {Subs(512, 9, 0, 3)};
constexpr SMapRun kOsc0[] = {Codes(0, 0, 1), Code(2, 2, 2, LV), Code(4, 3, 3, U3), Reserved(7, 15)};
constexpr SMapRun kMute0[] = {Subs(0, 0, 0, 5), Reserved(6, 13), Code(14, 1), Reserved(15, 15), Code(16, 3), Reserved(17, 31)};
// Thirty-two one-byte subs of code 4 fill 128-159. The one-byte default shows in Subs(0, 0, 0, 5)
// being followed by Reserved(6, ...).
constexpr SMapRun kMute128[] = {Subs(128, 4, 0, 31)};
constexpr SMapRun kMute256[] = {Code(256, 5), Reserved(257, 257), Code(258, 8)};
constexpr SMapRun kMute384[] = {Subs(384, 6, 0, 7)};
constexpr SMapRun kMute512[] = {Subs(512, 7, 0, 3)};
constexpr SMapRun kDca0[] = {
    Subs(0, 0, 0, 5), Reserved(6, 13), Code(14, 1), Reserved(15, 19), Codes(20, 3, 4), Code(22, 5, 2, LV),
    Reserved(24, 31),
};
constexpr SMapRun kDca128[] = {Subs(128, 6, 0, 31)};
constexpr SMapRun kDca256[] = {Code(256, 7), Reserved(257, 257), Code(258, 10)};
constexpr SMapRun kDca384[] = {Subs(384, 8, 0, 7)};
constexpr SMapRun kDca512[] = {Subs(512, 9, 0, 3)};
constexpr SMapRun kInPatch0[] = {Code(0, 0, 1, B9)};
constexpr SMapRun kOutPatch0[] = {Code(0, 0, 2, S14)};

constexpr SMapSection kMonSections[] = {{kMon0}};
constexpr SMapSection kTbSections[] = {{kTb0}, {kTb256}, {kTb384}, {kTb512}};
constexpr SMapSection kOscSections[] = {{kOsc0}};
constexpr SMapSection kMuteSections[] = {{kMute0}, {kMute128}, {kMute256}, {kMute384}, {kMute512}};
constexpr SMapSection kDcaSections[] = {{kDca0}, {kDca128}, {kDca256}, {kDca384}, {kDca512}};
constexpr SMapSection kInPatchSections[] = {{kInPatch0}};
constexpr SMapSection kOutPatchSections[] = {{kOutPatch0}};

// ---- effect, GEQ and external-insert units (area 12), recorder, all-setup, tempo, link control
constexpr SMapRun kFx0[] = {
    Code(0, 3), Code(1, 8), Subs(2, 4, 0, 1), Subs(4, 5, 0, 1, 1, B9), Subs(6, 6, 0, 1, 2, LV),
    Subs(10, 7, 0, 1, 2, LV), Reserved(14, 15),
};
// Effect and GEQ units share this array: twelve subs at 128-139, then a two-byte U3 code, then a
// reserved gap ending at 144.
constexpr SMapRun kUnit128[] = {Subs(128, 0, 0, 11), Code(140, 1, 2, U3), Reserved(142, 143)};
constexpr SMapRun kGeq0[] = {Code(0, 3), Code(1, 8), Code(2, 4), Reserved(3, 3), Code(4, 5, 1, S7), Reserved(5, 15)};
constexpr SMapRun kExtIns0[] = {Codes(0, 0, 1, 1, B9), Code(2, 2), Code(3, 3, 1, B9), Codes(4, 4, 5, 2, LV)};
constexpr SMapRun kMemRec0[] = {Subs(0, 0, 0, 1, 1, B9), Subs(2, 1, 0, 1, 2, LV)};
constexpr SMapRun kAllSetup0[] = {Code(0, 0, 3, U3)};
constexpr SMapRun kTempo0[] = {Code(0, 0, 2, S14), Code(2, 1)};
constexpr SMapRun kLibSync0[] = {
    Codes(0, 0, 4), Reserved(5, 7), Code(8, 5, 2, U3), Reserved(10, 15), Codes(16, 6, 10), Reserved(21, 21),
    Codes(22, 11, 17), Reserved(29, 31),
};

// Both unit kinds start with their own 0-15 block and end with the shared kUnit128. External
// inserts have only their first block.
constexpr SMapSection kFxSections[] = {{kFx0}, {kUnit128}};
constexpr SMapSection kGeqSections[] = {{kGeq0}, {kUnit128}};
constexpr SMapSection kExtInsSections[] = {{kExtIns0}};
constexpr SMapSection kMemRecSections[] = {{kMemRec0}};
constexpr SMapSection kAllSetupSections[] = {{kAllSetup0}};
constexpr SMapSection kTempoSections[] = {{kTempo0}};
constexpr SMapSection kLibSyncSections[] = {{kLibSync0}};

// ---- system settings (area 16), in the order the code rules are tried
constexpr SMapRun kSys0[] = {Codes(0, 0, 3), Reserved(4, 7)};
// This sits above kSys8 in address but comes before it in the section list below, because the list
// gives the order in which sections are tried.
constexpr SMapRun kSys16[] = {Code(16, 4, 2, S14), Codes(18, 5, 9), Reserved(23, 23)};
constexpr SMapRun kSys8[] = {Code(8, 10), Reserved(9, 11)};
constexpr SMapRun kSys12[] = {Code(12, 42, 1, S7), Codes(13, 43, 45)};
constexpr SMapRun kSys2048[] = {Subs(2048, 11, 0, 31)};
constexpr SMapRun kSys2176[] = {Subs(2176, 12, 0, 1), Code(2178, 13)};
constexpr SMapRun kSys2304[] = {Subs(2304, 14, 0, 7)};
constexpr SMapRun kSys2432[] = {Subs(2432, 15, 0, 3)};
constexpr SMapRun kSys2560[] = {Subs(2560, 16, 0, 3)};
constexpr SMapRun kSys2688[] = {Subs(2688, 17, 0, 3)};
constexpr SMapRun kSys2943[] = {Code(2943, 18)};
constexpr SMapRun kSys3007[] = {Code(3007, 19)};
constexpr SMapRun kSys3071[] = {Codes(3071, 20, 22)};
constexpr SMapRun kSys3584[] = {Subs(3584, 23, 0, 13)};
constexpr SMapRun kSys3712[] = {Subs(3712, 24, 0, 9)};
// Sub numbers do not follow address order. Byte 144 holds sub 1 of code 26 and byte 145 sub 0, and
// 147/148 hold subs 4 and 3.
constexpr SMapRun kSysSurface144[] = {
    Subs(144, 26, 1, 1), Subs(145, 26, 0, 0), Subs(146, 26, 2, 2), Subs(147, 26, 4, 4), Subs(148, 26, 3, 3),
    Reserved(149, 151), Subs(152, 25, 1, 1), Subs(153, 25, 0, 0), Subs(154, 25, 2, 2), Reserved(155, 159),
};
// Same pattern as kSysSurface144, sixteen bytes higher. In the section list the two differ only by
// their ESectionKey.
constexpr SMapRun kSysSurface160[] = {
    Subs(160, 26, 1, 1), Subs(161, 26, 0, 0), Subs(162, 26, 2, 2), Subs(163, 26, 4, 4), Subs(164, 26, 3, 3),
    Reserved(165, 167), Subs(168, 25, 1, 1), Subs(169, 25, 0, 0), Subs(170, 25, 2, 2), Reserved(171, 175),
};
constexpr SMapRun kSys128[] = {
    Code(128, 28), Code(129, 27), Code(130, 29), Reserved(131, 135), Codes(136, 79, 80), Reserved(138, 143),
};
// {kSys272, 16, 8} below expects eight bytes, and the assert checks that the array ends at 280.
constexpr SMapRun kSys272[] = {Code(272, 31, 1, S7), Reserved(273, 273), Codes(274, 32, 33, 2, LV), Reserved(278, 279)};
constexpr SMapRun kSys256[] = {Code(256, 30), Reserved(257, 271)};
constexpr SMapRun kSys24[] = {Codes(24, 34, 35), Code(26, 36, 1, S7), Codes(27, 37, 41)};
// Subs(36, 48, 0, 5, 2, S14) is six two-byte subs at 36-47.
constexpr SMapRun kSys32[] = {Code(32, 49), Reserved(33, 35), Subs(36, 48, 0, 5, 2, S14)};
constexpr SMapRun kSys3800[] = {
    Codes(0x3800, 52, 53), Code(0x3802, 54, 1, S7), Reserved(0x3803, 0x3804), Codes(0x3805, 56, 58, 1, S7),
    Codes(0x3808, 59, 60, 2, S14), Codes(0x380C, 62, 65, 1, S7),
};
// Ports A and B have the same runs 0x80 apart and are told apart only by their keys. Subs(0x3888,
// 69, 0, 19) takes twenty bytes up to 0x389B, and the array ends at 0x38B0.
constexpr SMapRun kSysPortA[] = {
    Code(0x3880, 66, 1, S7), Codes(0x3881, 67, 68), Reserved(0x3883, 0x3887), Subs(0x3888, 69, 0, 19),
    Code(0x389C, 70), Subs(0x389D, 71, 0, 15), Reserved(0x38AD, 0x38AF),
};
constexpr SMapRun kSysPortB[] = {
    Code(0x3900, 66, 1, S7), Codes(0x3901, 67, 68), Reserved(0x3903, 0x3907), Subs(0x3908, 69, 0, 19),
    Code(0x391C, 70), Subs(0x391D, 71, 0, 15), Reserved(0x392D, 0x392F),
};

// The order is search order, not address order: 16 before 8, 272 before 256, then 24. Moving an
// entry changes which section is tried first.
constexpr SMapSection kSysSections[] = {
    {kSys0}, {kSys16}, {kSys8}, {kSys12}, {kSys2048}, {kSys2176}, {kSys2304}, {kSys2432}, {kSys2560},
    {kSys2688}, {kSys2943}, {kSys3007}, {kSys3071}, {kSys3584}, {kSys3712},
    {kSysSurface144, 1, 0, ESectionKey::kIndex0}, {kSysSurface160, 1, 0, ESectionKey::kIndex1}, {kSys128},
    {kSys272, 16, 8}, {kSys256}, {kSys24}, {kSys32}, {kSys3800},
    {kSysPortA, 1, 0, ESectionKey::kPortA}, {kSysPortB, 1, 0, ESectionKey::kPortB},
};

// ---- boards (areas 0 and 1), one layout per board kind
constexpr SMapRun kInA[] = {Codes(0, 0, 4)};
// Every board layout holds code 0 at offset 0. Nibbles(3, 7, 0, 3) spans 3-10, two bytes per sub,
// since Codes(11, ...) follows it.
constexpr SMapRun kInB[] = {Code(0, 0), Codes(1, 5, 6), Nibbles(3, 7, 0, 3), Codes(11, 8, 9), Nibbles(13, 10, 0, 3)};
constexpr SMapRun kInC[] = {Code(0, 0), Codes(1, 11, 13)};
constexpr SMapRun kInD[] = {Code(0, 0), Code(1, 17)};
constexpr SMapRun kInE[] = {Code(0, 0), Code(1, 14), Reserved(2, 2), Code(3, 16)};
// Subs here are numbered from 1, not 0.
constexpr SMapRun kInF[] = {Code(0, 0), Subs(1, 18, 1, 15)};
constexpr SMapRun kOutA[] = {Codes(0, 0, 1), Nibbles(2, 2, 0, 3), Codes(10, 3, 6)};
constexpr SMapRun kOutB[] = {Code(0, 0), Subs(1, 7, 1, 15)};

// BoardLayout indexes this array by EBoardLayout's value, so the entries must stay in the enum's
// order, kInA to kOutB.
constexpr SMapSection kBoardLayouts[] = {{kInA}, {kInB}, {kInC}, {kInD}, {kInE}, {kInF}, {kOutA}, {kOutB}};

// ---- effect algorithm parameters: the 2-byte slot and the PEQ band layout
constexpr SMapRun kPeqBand[] = {Codes(0, 0, 1), Code(2, 2, 2, S14), Code(4, 3, 3, U3), Code(7, 4, 2, U3), Reserved(9, 9)};
// kPeqBand above ends at 10 with Reserved(9, 9), which matches the 10-byte band. The slot is a
// single two-byte S14 code.
constexpr SMapRun kSlot[] = {Code(0, 0, 2, S14)};

// Lets each static_assert pass a whole array without writing out its length.
template <std::size_t N>
constexpr bool Contiguous(const SMapRun (&runs)[N])
{
    return RunsAreContiguous(std::span<const SMapRun>(runs, N));
}
static_assert(Contiguous(kCh0) && Contiguous(kCh128) && Contiguous(kCh256) && Contiguous(kCh384));
static_assert(Contiguous(kStrip512) && Contiguous(kStrip528) && Contiguous(kCh2048) && Contiguous(kCh2304));
static_assert(Contiguous(kStrip2432) && Contiguous(kMain0) && Contiguous(kBus0) && Contiguous(kBus768));
static_assert(Contiguous(kBus896) && Contiguous(kAux2176) && Contiguous(kMon0) && Contiguous(kTb0));
static_assert(Contiguous(kTb256) && Contiguous(kOsc0) && Contiguous(kMute0) && Contiguous(kMute256));
static_assert(Contiguous(kDca0) && Contiguous(kDca256) && Contiguous(kFx0) && Contiguous(kUnit128));
static_assert(Contiguous(kGeq0) && Contiguous(kExtIns0) && Contiguous(kMemRec0) && Contiguous(kTempo0));
static_assert(Contiguous(kLibSync0) && Contiguous(kSys0) && Contiguous(kSys16) && Contiguous(kSys8));
static_assert(Contiguous(kSys12) && Contiguous(kSys2176) && Contiguous(kSys3071) && Contiguous(kSysSurface144));
static_assert(Contiguous(kSysSurface160) && Contiguous(kSys128) && Contiguous(kSys272) && Contiguous(kSys256));
static_assert(Contiguous(kSys24) && Contiguous(kSys32) && Contiguous(kSys3800) && Contiguous(kSysPortA));
static_assert(Contiguous(kSysPortB) && Contiguous(kInB) && Contiguous(kInE) && Contiguous(kInF));
static_assert(Contiguous(kOutA) && Contiguous(kOutB) && Contiguous(kPeqBand));
// Fixed-size blocks must end exactly where their sections expect: kStrip528 at 528 + 16 = 544,
// kCh2304 at 2312 and kSys272 at 280.
static_assert(kStrip528[5].End() == 528 + 16 && kCh2304[3].End() == 2304 + 8 && kSys272[3].End() == 272 + 8);
// kSysPortA must end at 0x38B0, kLibSync0 at 32 and kMon0 at 48. The indexes name each array's
// last run, so adding or removing a run means updating them.
static_assert(kSysPortA[6].End() == 0x3880 + 48 && kLibSync0[7].End() == 32 && kMon0[15].End() == 48);

} // namespace

std::span<const SMapSection> ConsoleAreaSections(EConsoleArea area) noexcept
{
    // The three instance-kind values 0x109, 0x10C and 0x20C have cases of their own next to the
    // real area numbers.
    switch (area) {
    case EConsoleArea::kChannel: return kChSections;
    case EConsoleArea::kMain: return kMainSections;
    case EConsoleArea::kAux: return kAuxSections;
    case EConsoleArea::kMtx: return kMtxSections;
    case EConsoleArea::kMonitor: return kMonSections;
    case EConsoleArea::kTalkback: return kTbSections;
    case EConsoleArea::kOscillator: return kOscSections;
    case EConsoleArea::kMuteGroup: return kMuteSections;
    case EConsoleArea::kDca: return kDcaSections;
    case EConsoleArea::kInPatch: return kInPatchSections;
    case EConsoleArea::kOutPatch: return kOutPatchSections;
    case EConsoleArea::kFx: return kFxSections;
    case EConsoleArea::kGeq: return kGeqSections;
    case EConsoleArea::kExtIns: return kExtInsSections;
    case EConsoleArea::kMemRec: return kMemRecSections;
    case EConsoleArea::kAllSetup: return kAllSetupSections;
    case EConsoleArea::kTempo: return kTempoSections;
    case EConsoleArea::kSystem: return kSysSections;
    case EConsoleArea::kLibSync: return kLibSyncSections;
    // The board areas 0 and 1, and any value without a case, get an empty span. Board layouts come
    // from BoardLayout.
    default: return {};
    }
}

// layout must be one of the eight enumerators, since it is used directly as the array index.
const SMapSection& BoardLayout(EBoardLayout layout) noexcept { return kBoardLayouts[static_cast<int>(layout)]; }

const SMapSection& PeqBandLayout() noexcept
{
    // A function-local static, so the returned reference stays valid for the whole program.
    static constexpr SMapSection kSection{kPeqBand};
    return kSection;
}

const SMapSection& AlgorithmSlotLayout() noexcept
{
    static constexpr SMapSection kSection{kSlot};
    return kSection;
}

} // namespace sysex
