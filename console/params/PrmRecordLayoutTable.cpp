// Field tables of the parameter records: {parameter, offset, sub-index step,
// instance step, kind}. Strip records are joined from their sub-records at
// the sub-record's offset, so each table reads like the record it describes.

#include "console/params/PrmRecordLayout.h"

#include "console/params/PrmImageDefaults.h"

#include <array>
#include <cstddef>

namespace prm {
namespace {

// Plain field: kind -1 so it exists in any element, instance step 0, and by default one byte per
// sub-index; a stride of 0 puts every sub-index on the same byte.
constexpr SPrmField F(int param, int offset, int stride = 1) noexcept
{
    return {static_cast<std::int16_t>(param), static_cast<std::int16_t>(offset), static_cast<std::int16_t>(stride), 0,
            -1};
}
// A field of a port element that exists only while the element holds the kind.
constexpr SPrmField K(int kind, int param, int offset, int stride = 1) noexcept
{
    // Only the kind changes, so PrmFieldOffset skips this field unless the caller's kind matches;
    // in kInPort several kinds reuse bytes 1-9 for different parameters.
    SPrmField f = F(param, offset, stride);
    f.kind = static_cast<std::int16_t>(kind);
    return f;
}
// A field with instances (system parameters 25, 26, 69 and 71).
constexpr SPrmField I(int param, int offset, int stride, int instStride) noexcept
{
    // Instance i of sub-index s sits at offset + s × stride + i × instStride; for system parameter
    // 25, sub-index 1 of instance 2 is at 97 + 1 + 10 = 108.
    SPrmField f = F(param, offset, stride);
    f.instStride = static_cast<std::int16_t>(instStride);
    return f;
}

// Rebases a sub-record table onto its place in a larger record by adding base to each offset;
// strides and kinds stay, so At(96, kEq) puts band 0's gain at 96 + 6 = 102.
template <std::size_t N>
constexpr std::array<SPrmField, N> At(int base, const std::array<SPrmField, N>& sub) noexcept
{
    std::array<SPrmField, N> r = sub;
    for (SPrmField& f : r) {
        f.offset = static_cast<std::int16_t>(f.offset + base);
    }
    return r;
}

// Concatenates the tables in argument order into one array whose size is the sum of theirs,
// copying each part through a lambda run once by the comma fold. Order matters: PrmFieldOffset
// returns the first matching field, and MakePrmFieldIndex records the earliest position of each
// parameter.
template <std::size_t... Ns>
constexpr auto Join(const std::array<SPrmField, Ns>&... parts) noexcept
{
    std::array<SPrmField, (Ns + ...)> r{};
    std::size_t i = 0;
    ((
         [&] {
             for (const SPrmField& f : parts) {
                 r[i++] = f;
             }
         }()),
     ...);
    return r;
}

// ---- strip sub-records ----------------------------------------------------------
constexpr std::array kFilter = {F(11, 0), F(12, 1), F(13, 2), F(14, 4), F(15, 6)};
// Gate parameters 16-38 (shared, gate, expander, ducking, key-in) in byte order; the table holds
// offsets only, not value widths.
constexpr std::array kGate = {
    F(16, 0),  F(17, 1),  F(18, 2),  F(19, 4),  F(20, 6),  F(21, 8),  F(22, 10), F(23, 12),
    F(24, 14), F(25, 16), F(26, 17), F(27, 18), F(28, 20), F(29, 22), F(30, 24), F(31, 26),
    F(32, 28), F(33, 30), F(34, 32), F(35, 33), F(36, 34), F(37, 36), F(38, 38),
};
// Compressor sub-record, 24 bytes (CH bytes 72-96), parameters 39-53 in both number and byte
// order.
constexpr std::array kComp = {
    F(39, 0), F(40, 1),  F(41, 2),  F(42, 4),  F(43, 6),  F(44, 7),  F(45, 8), F(46, 10),
    F(47, 12), F(48, 14), F(49, 16), F(50, 17), F(51, 18), F(52, 20), F(53, 22),
};
// Band b of an EQ at 4 + 8 b.
constexpr std::array kEq = {F(54, 0), F(55, 2), F(56, 4, 8), F(57, 5, 8), F(58, 6, 8), F(59, 8, 8), F(60, 10, 8)};
// Limiter parameters 61-69 at bytes 0-12, then parameters 42-48 again at 16-26, reusing the
// compressor's numbers; in AUX this spans bytes 96-124, the 28 bytes of kOutDynSub.
constexpr std::array kOutDyn = {
    F(61, 0),  F(62, 1),  F(63, 2),  F(64, 4),  F(65, 6),  F(66, 7),  F(67, 8),  F(68, 10),
    F(69, 12), F(42, 16), F(43, 18), F(44, 19), F(45, 20), F(46, 22), F(47, 24), F(48, 26),
};
// Sends are arrays of 6-byte sub-records: the sub-index picks the send.
constexpr std::array kAuxSend = {F(70, 0, 6), F(71, 1, 6), F(72, 2, 6), F(73, 4, 6), F(74, 5, 6)};
// Sends repeat every 6 bytes by sub-index: MTX send 2's pan in a CH record sits at 180 + 4 + 12 =
// 196.
constexpr std::array kMtxSend = {F(84, 0, 6), F(85, 1, 6), F(86, 2, 6), F(87, 4, 6), F(88, 5, 6)};
// Direct out has its point (parameter 80) at byte 1; CH places it at 204, so it closes the
// 210-byte record.
constexpr std::array kDirectOut = {F(79, 0), F(80, 1), F(81, 2), F(82, 4), F(83, 5)};
// Delay on at 0, time at 4, samples at 8, 12 bytes in all; AUX places it at 148, ending at its
// 160-byte size.
constexpr std::array kDelay = {F(99, 0), F(100, 4), F(101, 8)};

// ---- strip records --------------------------------------------------------------
constexpr auto kCh = Join(
    std::array{F(0, 0), F(1, 6), F(2, 7), F(4, 8), F(3, 9), F(6, 10), F(7, 11), F(5, 12), F(10, 14), F(8, 16),
               F(9, 18), F(93, 19), F(94, 20), F(96, 21), F(95, 22)},
    At(24, kFilter), At(32, kGate), At(72, kComp), At(96, kEq), At(132, kAuxSend), At(180, kMtxSend),
    At(204, kDirectOut));

// The CH head without parameters 4 and 10, plus AUX-to-MAIN 75-78; shared by kAux and kOutChLib,
// with 96 stored before 95.
constexpr std::array kAuxHead = {
    F(0, 0),   F(1, 6),   F(2, 7),   F(3, 9),   F(6, 10),  F(7, 11),  F(5, 12),  F(8, 14), F(9, 16),
    F(75, 18), F(76, 19), F(77, 20), F(78, 22), F(93, 23), F(94, 24), F(96, 25), F(95, 26),
};
// AUX has no filter, gate, compressor or AUX sends; its 68-byte EQ (bytes 28-96) reaches band 7 at
// relative bytes 60-67.
constexpr auto kAux = Join(kAuxHead, At(28, kEq), At(96, kOutDyn), At(124, kMtxSend), At(148, kDelay));

// MAIN (and MAIN C) keeps MTX sends at 114 and adds the group-fader switch and reference at 152
// and 154; it has no parameter 3, so a stereo-link lookup returns -1.
constexpr auto kMain = Join(std::array{F(0, 0), F(1, 6), F(2, 7), F(6, 10), F(7, 11), F(5, 12), F(8, 14), F(9, 16)},
                            At(18, kEq), At(86, kOutDyn), At(114, kMtxSend), At(140, kDelay),
                            std::array{F(97, 152), F(98, 154)});

// MTX has no MTX sends, so its delay follows the output dynamics directly at 116 and the record
// ends at 128.
constexpr auto kMtx = Join(std::array{F(0, 0), F(1, 6), F(2, 7), F(3, 9), F(6, 10), F(7, 11), F(5, 12), F(8, 14),
                                      F(9, 16)},
                           At(18, kEq), At(86, kOutDyn), At(116, kDelay));

// The output-channel library record: the AUX record plus 4, 97 and 98.
constexpr auto kOutChLib = Join(kAuxHead, At(28, kEq), At(96, kOutDyn), At(124, kMtxSend), At(148, kDelay),
                                std::array{F(4, 8), F(97, 160), F(98, 162)});

// ---- other scene records --------------------------------------------------------
constexpr std::array kInPort = {
    F(0, 0),
    K(1, 1, 1), K(1, 2, 2), K(1, 3, 3), K(1, 4, 4),
    K(2, 5, 1), K(2, 6, 2), K(2, 7, 3), K(2, 8, 7), K(2, 9, 8), K(2, 10, 9),
    K(3, 11, 1, 0), K(3, 12, 2, 0), K(3, 13, 3, 0),
    K(4, 14, 1), K(4, 15, 2), K(4, 16, 3),
    K(5, 17, 1, 0),
    F(18, 1),
};
// Parameters 1-6 exist only while the element holds kind 2; parameter 7 exists for any kind at
// byte 1, the same byte as parameter 1 under kind 2.
constexpr std::array kOutPort = {
    F(0, 0), K(2, 1, 1), K(2, 2, 2), K(2, 3, 6), K(2, 4, 7), K(2, 5, 8), K(2, 6, 9), F(7, 1),
};
// Each patch record holds one value at byte 0; their anySub layouts let any sub-index address it.
constexpr std::array kInPatch = {F(0, 0)};
constexpr std::array kOutPatch = {F(0, 0)};
// Blocks 5 and 6 share one record; each block sees its own fields and the
// shared destination switches.
constexpr std::array kTalkback = {F(4, 0), F(5, 1), F(6, 2), F(7, 10), F(8, 12), F(9, 20), F(10, 24)};
// The oscillator view reads parameters 0-3 from bytes 4-8, where talkback keeps 4-6 in bytes 0-2;
// 7-10 name the same bytes 10-24 in both views, so a write through either view shows in the other.
constexpr std::array kOsc = {F(0, 4), F(1, 5), F(2, 6), F(3, 8), F(7, 10), F(8, 12), F(9, 20), F(10, 24)};
// Parameter 2 sits at byte 8, and 14 after 15, so the order follows bytes, not numbers.
constexpr std::array kMonitor = {
    F(0, 0),  F(1, 2),  F(3, 4),  F(4, 5),  F(5, 6),  F(6, 7),   F(2, 8),   F(7, 10),
    F(8, 11), F(9, 12), F(10, 16), F(11, 20), F(12, 24), F(13, 28), F(15, 29), F(14, 30),
};
// Name, colour, parameter 2, the on switch 3 and parameter 4 sit at the same offsets as in the DCA
// record below.
constexpr std::array kMuteGrp = {
    F(0, 0), F(1, 6), F(2, 7), F(3, 8), F(4, 9), F(5, 41), F(6, 43), F(7, 51), F(8, 55),
};
// DCA record, 60 bytes: parameters 0-4 at the mute group's offsets, level 5 at byte 10 where the
// mute group has 5 at 41.
constexpr std::array kDca = {
    F(0, 0), F(1, 6), F(2, 7), F(3, 8), F(4, 9), F(5, 10), F(6, 12), F(7, 44), F(8, 46), F(9, 54), F(10, 58),
};
// Algorithm element i sits at 14 + 2i, and parameters 4-7 repeat every 6 bytes from 272 by
// sub-index, inside a 284-byte record.
constexpr std::array kFx = {
    F(0, 0), F(1, 12), F(2, 14, 2), F(3, 270), F(8, 271), F(4, 272, 6), F(5, 273, 6), F(6, 274, 6), F(7, 276, 6),
};
// Same first bytes as the effect unit, but parameters 4-7 step one byte per sub-index and the
// record is 278 bytes.
constexpr std::array kGeq = {
    F(0, 0), F(1, 12), F(2, 14, 2), F(3, 270), F(8, 271), F(4, 272), F(5, 273), F(6, 274), F(7, 276),
};
// anySub is set on this 8-byte layout, so every sub-index reads the same values.
constexpr std::array kExtIns = {F(0, 0), F(1, 1), F(2, 2), F(3, 3), F(4, 4), F(5, 6)};
// Sub-index s addresses parameter 1 at 4s and parameter 0 at 4s + 2; s = 1 reaches bytes 4 and 6
// of the 8-byte record.
constexpr std::array kMemRec = {F(1, 0, 4), F(0, 2, 4)};
// Two values in 6 bytes; the layout sets anySub, so the sub-index is ignored.
constexpr std::array kTempo = {F(0, 0), F(1, 2)};

// ---- system, user and network records --------------------------------------------
constexpr std::array kSys = {
    F(0, 0),    F(1, 1),    F(2, 2),    F(3, 3),    F(4, 4),    F(5, 6),    F(6, 7),    F(7, 8),
    F(8, 9),    F(9, 10),   F(10, 12),  F(11, 13),  F(12, 45),  F(13, 47),  F(14, 48),  F(15, 56),
    F(16, 60),  F(17, 64),  F(18, 68),  F(19, 69),  F(20, 70),  F(21, 71),  F(22, 72),  F(23, 73),
    F(24, 87),  I(25, 97, 1, 5), I(26, 117, 1, 5), F(27, 137), F(28, 138), F(29, 139), F(30, 140),
    F(31, 142, 6), F(32, 144, 6), F(33, 146, 6),
    F(34, 238), F(35, 239), F(36, 240), F(37, 241), F(38, 242), F(50, 243), F(39, 244), F(40, 245),
    F(41, 246), F(51, 247), F(48, 248), F(49, 254), F(42, 255), F(43, 256), F(44, 257), F(45, 258),
    F(46, 259), F(47, 260),
};
// The 52 fields are parameters 0-51 once each, out of number order where the bytes require it (50
// at 243, 51 at 247, 48 and 49 at 248 and 254).
static_assert(kSys.size() == 52);
// Parameters 66, 67, 68 and 70 step 40 bytes per sub-index; 69 and 71 step 1 byte per sub-index
// and 40 per instance, so sub-index 3 of instance 1 of parameter 69 is at 5 + 3 + 40 = 48.
constexpr std::array kSys2 = {
    F(52, 0),   F(53, 1),   F(66, 2, 40), F(67, 3, 40), F(68, 4, 40), I(69, 5, 1, 40), F(70, 25, 40),
    I(71, 26, 1, 40), F(54, 82), F(73, 83), F(74, 84), F(55, 85), F(75, 86), F(76, 88), F(72, 90),
    F(56, 91),  F(57, 92),  F(77, 94),  F(78, 96),  F(60, 98),  F(58, 99),  F(59, 100), F(79, 102),
    F(80, 103), F(81, 104), F(62, 108), F(65, 109), F(61, 110), F(63, 111), F(64, 112),
};
// The 30 fields are parameters 52-81 once each.
static_assert(kSys2.size() == 30);
// Fader assignment 15 steps 2 bytes per sub-index from 126; parameters 16-18 interleave at 190,
// 191 and 192, each stepping 4 bytes.
constexpr std::array kUser = {
    F(0, 0),    F(1, 8),    F(2, 16),   F(3, 20),   F(4, 24),   F(5, 71),   F(6, 85),   F(7, 95),
    F(8, 99),   F(9, 103),  F(10, 107), F(11, 108), F(12, 109), F(13, 119), F(14, 124), F(15, 126, 2),
    F(16, 190, 4), F(17, 191, 4), F(18, 192, 4), F(19, 254), F(20, 257), F(21, 258), F(23, 259),
    F(22, 260), F(24, 261), F(25, 262), F(26, 263), F(27, 264), F(29, 265), F(28, 266), F(30, 268),
};
// The 31 fields are parameters 0-30 once each.
static_assert(kUser.size() == 31);
// Parameter 10 sits in the second record, stored right after the first.
constexpr std::array kNet = {
    F(0, 0), F(1, 1), F(2, 8), F(3, 12), F(4, 16), F(5, 20), F(6, 21), F(7, 22), F(8, 23), F(9, 24), F(10, 576),
};
// Network status keeps parameters 11-20 in a 132-byte record of its own.
constexpr std::array kNetStatus = {
    F(11, 0), F(12, 1), F(13, 8), F(14, 12), F(15, 16), F(16, 20), F(17, 120), F(18, 121), F(19, 122), F(20, 123),
};

// ---- indexes of the larger tables ---------------------------------------------------
constexpr SPrmFieldIndex kChIndex = MakePrmFieldIndex(kCh);
// Each index is built at compile time from the same array its layout holds, which PrmFieldOffset
// checks before using it; tables without one (patches, inserts, scene memory, tempo, sub-records)
// are searched from their start.
constexpr SPrmFieldIndex kAuxIndex = MakePrmFieldIndex(kAux);
constexpr SPrmFieldIndex kMainIndex = MakePrmFieldIndex(kMain);
constexpr SPrmFieldIndex kMtxIndex = MakePrmFieldIndex(kMtx);
constexpr SPrmFieldIndex kOutChLibIndex = MakePrmFieldIndex(kOutChLib);
constexpr SPrmFieldIndex kInPortIndex = MakePrmFieldIndex(kInPort);
constexpr SPrmFieldIndex kOutPortIndex = MakePrmFieldIndex(kOutPort);
constexpr SPrmFieldIndex kFxIndex = MakePrmFieldIndex(kFx);
constexpr SPrmFieldIndex kGeqIndex = MakePrmFieldIndex(kGeq);
constexpr SPrmFieldIndex kSysIndex = MakePrmFieldIndex(kSys);
constexpr SPrmFieldIndex kSys2Index = MakePrmFieldIndex(kSys2);
constexpr SPrmFieldIndex kUserIndex = MakePrmFieldIndex(kUser);
constexpr SPrmFieldIndex kNetIndex = MakePrmFieldIndex(kNet);
constexpr SPrmFieldIndex kNetStatusIndex = MakePrmFieldIndex(kNetStatus);
constexpr SPrmFieldIndex kMuteGrpIndex = MakePrmFieldIndex(kMuteGrp);
constexpr SPrmFieldIndex kDcaIndex = MakePrmFieldIndex(kDca);
constexpr SPrmFieldIndex kTalkbackIndex = MakePrmFieldIndex(kTalkback);
constexpr SPrmFieldIndex kOscIndex = MakePrmFieldIndex(kOsc);
constexpr SPrmFieldIndex kMonitorIndex = MakePrmFieldIndex(kMonitor);

// ---- layouts ------------------------------------------------------------------------
constexpr SPrmRecordLayout kChLayout{kCh, kChRecordSize, false, &kChIndex};
constexpr SPrmRecordLayout kAuxLayout{kAux, kAuxRecordSize, false, &kAuxIndex};
constexpr SPrmRecordLayout kMainLayout{kMain, kMainRecordSize, false, &kMainIndex};
constexpr SPrmRecordLayout kMtxLayout{kMtx, kMtxRecordSize, false, &kMtxIndex};
constexpr SPrmRecordLayout kOutChLibLayout{kOutChLib, kOutChLibRecordSize, false, &kOutChLibIndex};
// Port records are 16 bytes; parameter 0 at byte 0 is the kind tag PortElementKind reads.
constexpr SPrmRecordLayout kInPortLayout{kInPort, 16, false, &kInPortIndex};
constexpr SPrmRecordLayout kOutPortLayout{kOutPort, 16, false, &kOutPortIndex};
// anySub with a single field at 0: PrmFieldOffset turns any sub-index into 0 and returns 0.
constexpr SPrmRecordLayout kInPatchLayout{kInPatch, 1, true};
constexpr SPrmRecordLayout kOutPatchLayout{kOutPatch, 2, true};
constexpr SPrmRecordLayout kTalkbackLayout{kTalkback, 26, false, &kTalkbackIndex};
constexpr SPrmRecordLayout kOscLayout{kOsc, 26, false, &kOscIndex};
constexpr SPrmRecordLayout kMonitorLayout{kMonitor, 32, false, &kMonitorIndex};
constexpr SPrmRecordLayout kMuteGrpLayout{kMuteGrp, 56, false, &kMuteGrpIndex};
constexpr SPrmRecordLayout kDcaLayout{kDca, 60, false, &kDcaIndex};
constexpr SPrmRecordLayout kFxLayout{kFx, 284, false, &kFxIndex};
constexpr SPrmRecordLayout kGeqLayout{kGeq, 278, false, &kGeqIndex};
constexpr SPrmRecordLayout kExtInsLayout{kExtIns, 8, true};
// Neither index nor anySub: the sub-index must be below the caller's count, and the scan starts at
// the first field.
constexpr SPrmRecordLayout kMemRecLayout{kMemRec, 8, false};
constexpr SPrmRecordLayout kTempoLayout{kTempo, 6, true};
constexpr SPrmRecordLayout kSysLayout{kSys, kSysRecordSize, false, &kSysIndex};
constexpr SPrmRecordLayout kSys2Layout{kSys2, kSys2RecordSize, false, &kSys2Index};
constexpr SPrmRecordLayout kUserLayout{kUser, kUserRecordSize, false, &kUserIndex};
// The size 580 covers the 576-byte record and the 4 bytes of parameter 10 at byte 576.
constexpr SPrmRecordLayout kNetLayout{kNet, kNetRecordSize + kNetIdRecordSize, false, &kNetIndex};
static_assert(kNetRecordSize + kNetIdRecordSize == kImageNetBlockSize,
              "the network record is the image's network section, nothing beyond it");
constexpr SPrmRecordLayout kNetStatusLayout{kNetStatus, kNetStatusRecordSize, false, &kNetStatusIndex};

// Sub-record layouts use the tables at offset 0 without an index; each size is the span the table
// takes inside its strip record.
constexpr SPrmRecordLayout kFilterSub{kFilter, 8, false};
constexpr SPrmRecordLayout kGateSub{kGate, 40, false};
constexpr SPrmRecordLayout kCompSub{kComp, 24, false};
// One EQ table, two sizes: 36 bytes end after band 3 (bytes 28-35), as in CH 96-132; 68 bytes end
// after band 7, as in AUX 28-96.
constexpr SPrmRecordLayout kInEqSub{kEq, 36, false};
constexpr SPrmRecordLayout kOutEqSub{kEq, 68, false};
constexpr SPrmRecordLayout kOutDynSub{kOutDyn, 28, false};
constexpr SPrmRecordLayout kAuxSendSub{kAuxSend, 6, false};
constexpr SPrmRecordLayout kMtxSendSub{kMtxSend, 6, false};
constexpr SPrmRecordLayout kDirectOutSub{kDirectOut, 6, false};
constexpr SPrmRecordLayout kDelaySub{kDelay, 12, false};

// Pairs a block number with its element record layout for the list below.
struct SBlockLayout {
    int block;
    const SPrmRecordLayout* layout;
};
// MAIN C (kBlockMainC) reuses the MAIN layout.
constexpr std::array kSceneLayouts = {
    SBlockLayout{kBlockInPort, &kInPortLayout},   SBlockLayout{kBlockOutPort, &kOutPortLayout},
    SBlockLayout{kBlockInPatch, &kInPatchLayout}, SBlockLayout{kBlockCh, &kChLayout},
    SBlockLayout{kBlockTalkback, &kTalkbackLayout}, SBlockLayout{kBlockOsc, &kOscLayout},
    SBlockLayout{kBlockAux, &kAuxLayout},         SBlockLayout{kBlockMain, &kMainLayout},
    SBlockLayout{kBlockMonitor, &kMonitorLayout}, SBlockLayout{kBlockMuteGrp, &kMuteGrpLayout},
    SBlockLayout{kBlockDca, &kDcaLayout},         SBlockLayout{kBlockOutPatch, &kOutPatchLayout},
    SBlockLayout{kBlockFx, &kFxLayout},           SBlockLayout{kBlockGeq, &kGeqLayout},
    SBlockLayout{kBlockExtIns, &kExtInsLayout},   SBlockLayout{kBlockMemRec, &kMemRecLayout},
    SBlockLayout{kBlockMtx, &kMtxLayout},         SBlockLayout{kBlockTempo, &kTempoLayout},
    SBlockLayout{kBlockMainC, &kMainLayout},
};

} // namespace

namespace {

// The scene layouts by block number, for lookups made once per value.
constexpr auto kLayoutByBlock = [] {
    // Value-initialised to null, so a block number with no listed entry resolves to no layout.
    std::array<const SPrmRecordLayout*, kBlockMainC + 1> byBlock{};
    for (const SBlockLayout& b : kSceneLayouts) {
        // If a block number appears twice, only its first entry is kept.
        if (byBlock[static_cast<std::size_t>(b.block)] == nullptr) {
            byBlock[static_cast<std::size_t>(b.block)] = b.layout;
        }
    }
    return byBlock;
}();

} // namespace

// Constant-time lookup; a negative or too-large block number returns null, like an unlisted one.
const SPrmRecordLayout* SceneBlockLayout(int block) noexcept
{
    if (block < 0 || block >= static_cast<int>(kLayoutByBlock.size())) {
        return nullptr;
    }
    return kLayoutByBlock[static_cast<std::size_t>(block)];
}

// Each accessor returns a reference to a namespace-scope constexpr object that lives for the whole
// program.
const SPrmRecordLayout& OutChannelLibLayout() noexcept { return kOutChLibLayout; }
const SPrmRecordLayout& SysRecordLayout() noexcept { return kSysLayout; }
const SPrmRecordLayout& Sys2RecordLayout() noexcept { return kSys2Layout; }
const SPrmRecordLayout& UserRecordLayout() noexcept { return kUserLayout; }
const SPrmRecordLayout& NetRecordLayout() noexcept { return kNetLayout; }
const SPrmRecordLayout& NetStatusRecordLayout() noexcept { return kNetStatusLayout; }
const SPrmRecordLayout& FilterSubLayout() noexcept { return kFilterSub; }
const SPrmRecordLayout& GateSubLayout() noexcept { return kGateSub; }
const SPrmRecordLayout& CompSubLayout() noexcept { return kCompSub; }
const SPrmRecordLayout& InEqSubLayout() noexcept { return kInEqSub; }
const SPrmRecordLayout& OutEqSubLayout() noexcept { return kOutEqSub; }
const SPrmRecordLayout& OutDynSubLayout() noexcept { return kOutDynSub; }
const SPrmRecordLayout& AuxSendSubLayout() noexcept { return kAuxSendSub; }
const SPrmRecordLayout& MtxSendSubLayout() noexcept { return kMtxSendSub; }
const SPrmRecordLayout& DirectOutSubLayout() noexcept { return kDirectOutSub; }
const SPrmRecordLayout& DelaySubLayout() noexcept { return kDelaySub; }

} // namespace prm
