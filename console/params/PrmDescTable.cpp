// Descriptor rows of every parameter block: minimum, maximum, default, value
// type and element count. Rows are in parameter-number order within a group.

#include "console/params/PrmDescTables.h"

#include <array>
#include <climits>

namespace prm {
namespace {

// Builds a descriptor in the order {min, max, default, value type, element count}. n defaults to
// one element and is narrowed to int16.
constexpr SPrmDesc S8(int mn, int mx, int df, int n = 1) { return {mn, mx, df, kPrmTypeS8, static_cast<std::int16_t>(n)}; }
constexpr SPrmDesc U8(int mn, int mx, int df, int n = 1) { return {mn, mx, df, kPrmTypeU8, static_cast<std::int16_t>(n)}; }
constexpr SPrmDesc S16(int mn, int mx, int df, int n = 1) { return {mn, mx, df, kPrmTypeS16, static_cast<std::int16_t>(n)}; }
constexpr SPrmDesc S32(int mn, int mx, int df, int n = 1) { return {mn, mx, df, kPrmTypeS32, static_cast<std::int16_t>(n)}; }

// Serves as the bottom of every level range. Used as a default, it starts that level at its lowest
// value.
constexpr int kLevelMin = -32768;
constexpr SPrmDesc kSwitchOff = S8(0, 1, 0);
constexpr SPrmDesc kSwitchOn = S8(0, 1, 1);
// Six elements, each from 32 to 127 and defaulting to 32, the ASCII space.
constexpr SPrmDesc kStripName = S8(32, 127, 32, 6);

// ---- strips: 0-10 common settings, one table per block ----------------------
// 0 name, 1 colour, 2 switch, 3 stereo link, 4 phase, 5 attenuator, 6 mute,
// 7 solo, 8 fader level, 9 pan or balance, 10 assignment to MAIN.
constexpr std::array kChCommon = {
    kStripName, S8(0, 7, 0), kSwitchOff, kSwitchOff, kSwitchOff, S16(-480, 240, 0),
    kSwitchOff, kSwitchOff, S16(kLevelMin, 100, kLevelMin), S8(1, 127, 64), kSwitchOn,
};
// Differs from kChCommon in three places: colour default 4, attenuator maximum 0 instead of 240,
// and fader default 0 instead of kLevelMin.
constexpr std::array kAuxCommon = {
    kStripName, S8(0, 7, 4), kSwitchOff, kSwitchOff, kSwitchOff, S16(-480, 0, 0),
    kSwitchOff, kSwitchOff, S16(kLevelMin, 100, 0), S8(1, 127, 64), kSwitchOn,
};
// Same as kAuxCommon except that the fader defaults to kLevelMin.
constexpr std::array kMainCommon = {
    kStripName, S8(0, 7, 4), kSwitchOff, kSwitchOff, kSwitchOff, S16(-480, 0, 0),
    kSwitchOff, kSwitchOff, S16(kLevelMin, 100, kLevelMin), S8(1, 127, 64), kSwitchOn,
};
// Holds the same values as kAuxCommon.
constexpr std::array kMtxCommon = {
    kStripName, S8(0, 7, 4), kSwitchOff, kSwitchOff, kSwitchOff, S16(-480, 0, 0),
    kSwitchOff, kSwitchOff, S16(kLevelMin, 100, 0), S8(1, 127, 64), kSwitchOn,
};
// Every strip keeps the 11 common rows at parameters 0 to 10, so all four tables must stay this
// size.
static_assert(kChCommon.size() == 11 && kAuxCommon.size() == 11 && kMainCommon.size() == 11 && kMtxCommon.size() == 11);

// ---- CH 11-15 high-pass filter ---------------------------------------------
constexpr std::array kChFilter = {
    kSwitchOff, S8(0, 3, 0), S16(-480, 150, 0), S16(20, 20000, 80), S16(36, 1600, 71),
};
// Five rows starting at 11 end at 15, directly before the gate group at 16.
static_assert(kChFilter.size() == 5);

// ---- CH 16-38 gate: 16-18 shared, 19-23 gate, 24-28 expander, 29-33 ducking,
// 34-38 key-in filter -----------------------------------------------------------
constexpr std::array kChGate = {
    kSwitchOff, S8(0, 2, 1), S16(-1, 159, -1),
    S16(-800, 0, -500), S16(kLevelMin, 0, kLevelMin), S16(0, 8000, 0), S16(0, 8000, 500), S16(0, 8000, 100),
    S16(-800, 0, -240), S8(0, 13, 6), S8(0, 9, 2), S16(0, 8000, 10), S16(0, 8000, 100),
    S16(-800, 0, -240), S16(kLevelMin, 0, -200), S16(0, 8000, 1000), S16(0, 8000, 250), S16(0, 8000, 1000),
    kSwitchOff, S8(0, 3, 2), S16(-480, 150, 0), S16(20, 20000, 1000), S16(36, 1600, 100),
};
// 23 rows cover 16 to 38, ending directly before the compressor at 39.
static_assert(kChGate.size() == 23);

// ---- 39-53 compressor and its key-in filter, one table for every strip --------
constexpr std::array kComp = {
    kSwitchOff, S8(0, 0, 0), S16(-1, 159, -1),
    S16(-400, 0, -80), S8(0, 13, 7), S8(0, 9, 4), S16(0, 8000, 300), S16(0, 8000, 250), S16(-400, 400, 0), kSwitchOff,
    kSwitchOff, S8(0, 3, 2), S16(-480, 150, 0), S16(20, 20000, 1000), S16(36, 1600, 100),
};
// 15 rows cover 39 to 53, ending before the EQ at 54. The AUX, MAIN and MTX blocks use this same
// table.
static_assert(kComp.size() == 15);

// ---- 54-60 EQ: 54 on, 55 gain, 56-60 per band ------------------------------
constexpr std::array kInEq = {
    kSwitchOff, S16(-480, 150, 0), S8(0, 1, 1, 4), S8(0, 4, 0, 4), S16(-150, 150, 0, 4),
    S16(20, 20000, 1000, 4), S16(36, 1600, 200, 4),
};
// One row per band: band 0 defaults to type 1, band 3 to type 2, and the middle bands to 0.
constexpr std::array kInEqType = {S8(0, 4, 1, 4), S8(0, 4, 0, 4), S8(0, 4, 0, 4), S8(0, 4, 2, 4)};
// Per-band frequency defaults of 100, 500, 2000 and 10000; the shared row in kInEq defaults to
// 1000.
constexpr std::array kInEqFreq = {
    S16(20, 20000, 100, 4), S16(20, 20000, 500, 4), S16(20, 20000, 2000, 4), S16(20, 20000, 10000, 4),
};
// Pairs parameter 57 (band type) and parameter 59 (band frequency) with their per-band rows. The
// rows of kInEq give only the shared range and count.
constexpr std::array kInEqPerBand = {
    SPrmElemDescs{57, kInEqType},
    SPrmElemDescs{59, kInEqFreq},
};
// Seven rows cover 54 to 60, so the limiter group can start at 61. Each per-band table has one row
// per band, four here.
static_assert(kInEq.size() == 7 && kInEqType.size() == 4 && kInEqFreq.size() == 4);

// The output EQ has the same seven parameters as kInEq but eight bands per row.
constexpr std::array kOutEq = {
    kSwitchOff, S16(-480, 150, 0), S8(0, 1, 1, 8), S8(0, 4, 0, 8), S16(-150, 150, 0, 8),
    S16(20, 20000, 1000, 8), S16(36, 1600, 300, 8),
};
// As in the input EQ, only the first band (1) and the last band (2) have non-zero type defaults.
constexpr std::array kOutEqType = {
    S8(0, 4, 1, 8), S8(0, 4, 0, 8), S8(0, 4, 0, 8), S8(0, 4, 0, 8),
    S8(0, 4, 0, 8), S8(0, 4, 0, 8), S8(0, 4, 0, 8), S8(0, 4, 2, 8),
};
// Eight band frequencies, from 50 up to 10000.
constexpr std::array kOutEqFreq = {
    S16(20, 20000, 50, 8), S16(20, 20000, 100, 8), S16(20, 20000, 200, 8), S16(20, 20000, 500, 8),
    S16(20, 20000, 1000, 8), S16(20, 20000, 2000, 8), S16(20, 20000, 5000, 8), S16(20, 20000, 10000, 8),
};
// The outer bands default to 71 and the inner six to 300.
constexpr std::array kOutEqQ = {
    S16(36, 1600, 71, 8), S16(36, 1600, 300, 8), S16(36, 1600, 300, 8), S16(36, 1600, 300, 8),
    S16(36, 1600, 300, 8), S16(36, 1600, 300, 8), S16(36, 1600, 300, 8), S16(36, 1600, 71, 8),
};
// Unlike the input EQ, Q (60) also gets per-band rows here.
constexpr std::array kOutEqPerBand = {
    SPrmElemDescs{57, kOutEqType},
    SPrmElemDescs{59, kOutEqFreq},
    SPrmElemDescs{60, kOutEqQ},
};
// The output EQ tables must stay at eight rows, one per band, to match the element count of 8.
static_assert(kOutEq.size() == 7 && kOutEqType.size() == 8 && kOutEqFreq.size() == 8 && kOutEqQ.size() == 8);

// ---- 61-69 limiter (62: output dynamics type, 1 compressor, else limiter) ----
constexpr std::array kLimiter = {
    kSwitchOff, S8(0, 1, 0), S16(-1, -1, -1), S16(-400, 0, 0), S8(0, 13, 13), S8(0, 9, 2),
    S16(0, 8000, 0), S16(0, 8000, 500), S16(-400, 400, 0),
};
// Nine rows cover 61 to 69.
static_assert(kLimiter.size() == 9);

// ---- sends: on, point (0 pre-phase .. 3 post-fader), level, pan, pan follows --
constexpr std::array kAuxSend = {
    S8(0, 1, 1, 8), S8(1, 3, 3, 8), S16(kLevelMin, 100, kLevelMin, 8), S8(1, 127, 64, 8), S8(0, 1, 1, 8),
};
// Four single-element rows; AUX and MAIN... the AUX block places them at 75 to 78, ahead of the
// matrix sends at 84.
constexpr std::array kAuxToMain = {
    kSwitchOff, S8(1, 3, 3), S16(kLevelMin, 100, 0), S8(1, 127, 64),
};
// Five rows at 79 to 83. Unlike the sends, the switch is on by default and the send point may be
// 0.
constexpr std::array kDirectOut = {
    kSwitchOn, S8(0, 3, 3), S16(kLevelMin, 100, 0), S8(1, 127, 64), kSwitchOn,
};
// Same rows as kAuxSend, but with four elements each instead of eight.
constexpr std::array kMtxSend = {
    S8(0, 1, 1, 4), S8(1, 3, 3, 4), S16(kLevelMin, 100, kLevelMin, 4), S8(1, 127, 64, 4), S8(0, 1, 1, 4),
};
// The send groups are placed by start number alone, so their sizes fix where each one ends.
static_assert(kAuxSend.size() == 5 && kAuxToMain.size() == 4 && kDirectOut.size() == 5 && kMtxSend.size() == 5);

// ---- 93-96 main send: LCR on, centre percentage, to L/R, to C ----------------
constexpr std::array kChLcr = {kSwitchOff, S8(0, 100, 50), kSwitchOn, kSwitchOff};
// Differs from kChLcr only in that "to L/R" defaults to off.
constexpr std::array kAuxLcr = {kSwitchOff, S8(0, 100, 50), kSwitchOff, kSwitchOff};
static_assert(kChLcr.size() == 4 && kAuxLcr.size() == 4);

// ---- 97-98 group fader, 99-101 delay ----------------------------------------
constexpr std::array kGroupFader = {kSwitchOn, S16(kLevelMin, 100, kLevelMin)};
// Delay in microseconds, up to kMaxDelayMicroseconds, plus the same delay in samples. 19200 is 400
// ms at 48 samples per ms, as given by MaxDelaySamples for the 48 kHz rate.
constexpr std::array kDelay = {kSwitchOn, S32(0, 400000, 0), S32(0, 19200, 0)};
// At 99, the three delay rows end at 101.
static_assert(kGroupFader.size() == 2 && kDelay.size() == 3);

// ---- block 1 input port: 0 kind tag; kind 1: 1-4; kind 2: 5-10; kind 3:
// 11-13; kind 4: 14-16; kind 5: 17; 18 the raw bytes -----------------------
constexpr std::array kInPort = {
    U8(0, 255, 128),
    S8(0, 55, 0), kSwitchOff, kSwitchOff, kSwitchOff,
    kSwitchOff, kSwitchOff, S8(0, 1, 0, 4), kSwitchOff, kSwitchOff, S8(0, 1, 0, 4),
    S8(0, 55, 0, 4), S8(0, 1, 0, 4), S8(0, 1, 0, 4),
    S8(0, 55, 0), kSwitchOff, kSwitchOff,
    S8(0, 32, 0, 8),
    S8(-128, 127, 0, 15),
};
// The row count is 1 + 4 + 6 + 3 + 3 + 1 + 1 = 19, matching the kind layout. The raw-byte row has
// 15 elements spanning the full int8 range.
static_assert(kInPort.size() == 19);

// ---- block 2 output port: 0 kind tag; kind 2: 1-6; 7 the raw bytes ----------
constexpr std::array kOutPort = {
    S8(0, 2, 0), S8(0, 2, 0), S8(0, 1, 0, 4), S8(0, 6, 0), kSwitchOff, kSwitchOff, kSwitchOff,
    S8(-128, 127, 0, 15),
};
// Eight rows: the tag, six kind-2 rows, and the 15-byte raw row at 7.
static_assert(kOutPort.size() == 8);

// Each patch block has a single row, whose default sits at the bottom of its range, -1.
constexpr std::array kInPatch = {S8(-1, 103, -1)};
constexpr std::array kOutPatch = {S16(-1, 159, -1)};

// ---- blocks 5 and 6: 0-3 oscillator, 4-6 talkback, 7-10 shared destinations -
constexpr std::array kTbOsc = {
    kSwitchOff, S8(0, 2, 0), S16(kLevelMin, 0, -180), S16(20, 20000, 1000),
    kSwitchOff, S8(-1, 91, -1), S16(kLevelMin, 100, 0),
    S8(0, 1, 0, 2), S8(0, 1, 0, 8), S8(0, 1, 0, 4), kSwitchOff,
};
// Both the talkback block and the oscillator block use this same table.
static_assert(kTbOsc.size() == 11);

// ---- block 9 monitor ---------------------------------------------------------
constexpr std::array kMonitor = {
    S16(kLevelMin, 100, kLevelMin), S8(0, 20, 0), S16(kLevelMin, 100, 0), S8(0, 5, 0),
    kSwitchOff, kSwitchOff, kSwitchOn, kSwitchOff,
    S8(-1, 31, -1), S8(-1, 31, -1), kSwitchOn, S32(0, 400000, 0),
    S32(0, 19200, 0), kSwitchOff, S16(kLevelMin, 0, -200), kSwitchOff,
};
// Rows 11 and 12 repeat kDelay's microsecond and sample ranges.
static_assert(kMonitor.size() == 16);

// ---- block 10 mute groups, block 11 DCA: assignments to CH, MAIN, AUX, MTX,
// MAIN C ------------------------------------------------------------------------
constexpr std::array kMuteGrp = {
    kStripName, S8(0, 7, 0), kSwitchOff, kSwitchOff,
    S8(0, 1, 0, 32), S8(0, 1, 0, 2), S8(0, 1, 0, 8), S8(0, 1, 0, 4), kSwitchOff,
};
// Two rows at 4 and 5 come before the assignments, so the assignment rows sit at 6 to 10 here
// instead of 4 to 8 as in kMuteGrp. Their element counts (32, 2, 8, 4, 1) follow the order CH,
// MAIN, AUX, MTX, MAIN C.
constexpr std::array kDca = {
    kStripName, S8(0, 7, 0), kSwitchOff, kSwitchOff, kSwitchOff, S16(kLevelMin, 100, 0),
    S8(0, 1, 0, 32), S8(0, 1, 0, 2), S8(0, 1, 0, 8), S8(0, 1, 0, 4), kSwitchOff,
};
static_assert(kMuteGrp.size() == 9 && kDca.size() == 11);

// ---- blocks 13 and 14: effect and GEQ units ----------------------------------
constexpr SPrmDesc kAlgoPlaceholder = S16(-32768, 32767, 0, 128);
// The type row runs from -1 to 18, which covers the 19 type numbers 0 to 18 plus -1 as its
// default.
constexpr std::array kFx = {
    S8(32, 127, 32, 12), S16(-1, 18, -1), kAlgoPlaceholder, kSwitchOff,
    S8(0, 1, 0, 2), S8(-1, 55, -1, 2), S16(kLevelMin, 100, 0, 2), S16(kLevelMin, 100, 0, 2), kSwitchOff,
};
// The type is always set here and defaults to 12, kFxTypeGeqX1. Rows 4 to 7 have one element each,
// where kFx has two.
constexpr std::array kGeq = {
    S8(32, 127, 32, 12), S16(0, 18, 12), kAlgoPlaceholder, kSwitchOff,
    kSwitchOff, S8(-1, 55, -1), S16(kLevelMin, 100, 0), S16(kLevelMin, 100, 0), kSwitchOff,
};
static_assert(kFx.size() == 9 && kGeq.size() == 9);

// ---- block 15 external inserts, 16 memory recorder, 18 tempo -----------------
constexpr std::array kExtIns = {
    S8(-1, 87, -1), S8(-1, 87, -1), kSwitchOff, S8(-1, 55, -1), S16(kLevelMin, 60, 0), S16(kLevelMin, 60, 0),
};
// Two elements per row.
constexpr std::array kMemRec = {S8(0, 159, 0, 2), S16(kLevelMin, 100, 0, 2)};
// Range 50 to 3000 with a default of 1000.
constexpr std::array kTempo = {S16(50, 3000, 1000), kSwitchOff};
static_assert(kExtIns.size() == 6 && kMemRec.size() == 2 && kTempo.size() == 2);

// ---- block 0x17 system settings ---------------------------------------------
constexpr std::array kSys = {
    S8(0, 1, 0), S8(0, 5, 0), S8(0, 1, 1), S8(0, 1, 1), S16(-18, 0, 0), S8(0, 4, 1), S8(0, 1, 0), S8(0, 7, 0),
    S8(0, 4, 4), S8(0, 2, 0), S8(0, 3, 0), S8(0, 1, 0, 32), S8(0, 1, 0, 2), S8(0, 1, 0), S8(0, 1, 0, 8),
    S8(0, 1, 0, 4),
    // 16
    S8(0, 1, 0, 4), S8(0, 1, 0, 4), S8(0, 1, 0), S8(0, 1, 0), S8(0, 1, 0), S8(0, 1, 0), S8(0, 1, 0),
    S8(0, 1, 0, 14), S8(0, 1, 0, 10), S8(0, 1, 0, 5), S8(0, 1, 0, 5), S8(0, 31, 16), S8(0, 1, 0), S8(0, 6, 6),
    S8(0, 1, 0), S8(-1, 31, -1, 16),
    // 32
    S16(kLevelMin, 100, 0, 16), S16(kLevelMin, 100, kLevelMin, 16), S8(0, 2, 0), S8(0, 1, 0), S8(-1, 7, 0),
    S8(0, 10, 10), S8(0, 10, 7), S8(0, 1, 0), S8(0, 1, 0), S8(0, 1, 0), S8(0, 4, 2), S8(0, 1, 0), S8(0, 1, 0),
    S8(0, 1, 0), S8(0, 1, 0), S8(0, 1, 0, 4),
    // 48
    U8(0, 255, 255, 6), S8(0, 1, 1), S8(0, 2, 0), S8(-1, 1, -1), S8(0, 1, 0), S8(0, 1, 0), S8(-1, 12, -1),
    S8(0, 1, 0), S8(0, 2, 0), S8(0, 2, 0), S8(0, 1, 0), S16(-1, 511, -1), S8(-2, 127, -1), S8(0, 1, 0),
    S8(0, 1, 0), S8(0, 1, 0),
    // 64
    S8(0, 2, 0), S8(0, 1, 0), S8(-1, 6, -1, 2), S8(0, 40, 0, 2), S8(0, 40, 0, 2), S8(0, 5, 3, 20),
    S8(0, 1, 0, 2), S8(0, 127, 0, 16), S8(0, 1, 0), S8(0, 1, 1), S8(-1, 7, -1), S8(0, 1, 0),
    S16(kLevelMin, 100, 0), S16(0, 161, 160), S16(0, 161, 161), U8(0, 127, 127),
    // 80
    U8(0, 127, 0), S8(0, 3, 3, 4),
};
// 82 rows; the "// 16" style markers give the row number at each line start. Row 36 runs from -1
// to 7 with default 0, the span of kDelayUnitSamples to kDelayUnitLastFrames with kDelayUnitTime
// as default.
static_assert(kSys.size() == 82);

// ---- block 0x18 user settings -------------------------------------------------
constexpr std::array kUser = {
    S8(32, 127, 32, 8), S8(0, 127, 0, 8), S8(0, 1, 0), S32(INT_MIN, INT_MAX, 0), S8(0, 1, 1, 47), S8(0, 1, 1, 14),
    S8(0, 1, 1, 10), S8(0, 1, 1, 4), S8(0, 1, 1, 4), S8(0, 1, 1, 4), S8(0, 1, 1), S8(0, 1, 1), S8(0, 1, 1, 10),
    S8(0, 1, 1, 5), S8(0, 1, 1), S16(-1, 50, 0, 32),
    // 16
    S8(0, 127, 0, 16), S8(0, 127, 0, 16), S16(-32768, 32767, 0, 16), S8(0, 1, 1, 3), S8(0, 1, 0), S8(0, 1, 0),
    S8(0, 1, 0), S8(0, 1, 1), S8(0, 2, 0), S8(0, 1, 0), S8(0, 1, 0), S8(0, 1, 0), S16(0, 299, 0), S8(0, 1, 0),
    S16(0, 31, 0),
};
// 31 rows; the "// 16" marker gives the row number where the second line starts.
static_assert(kUser.size() == 31);

// ---- block 0x1B network: 0-10 stored settings, 11-20 link status -------------
constexpr std::array kNet = {
    S8(0, 1, 1), S8(0, 1, 1), U8(0, 255, 0, 4), U8(0, 255, 0, 4), U8(0, 255, 0, 4), S8(0, 2, 0), S8(0, 1, 1),
    S8(1, 11, 1), S8(0, 1, 0), S8(0, 126, 0, 5), S8(0, 99, 0), S8(-1, 2, -1), U8(0, 255, 0, 6), U8(0, 255, 0, 4),
    U8(0, 255, 0, 4), U8(0, 255, 0, 4), S8(0, 126, 0, 32), S8(0, 127, 0), S8(0, 127, 0), S8(0, 127, 0),
    U8(0, 255, 0, 6),
};
// The count of 21 must match the layout in the heading, 0 to 10 and 11 to 20.
static_assert(kNet.size() == 21);
// Per-octet defaults for parameter 2. A single shared row could not hold a different default for
// each octet.
constexpr std::array kNetIp = {U8(0, 255, 192, 4), U8(0, 255, 168, 4), U8(0, 255, 0, 4), U8(0, 255, 100, 4)};
// Per-octet defaults for parameter 3: the first three octets default to 255 and the last to 0.
constexpr std::array kNetMask = {U8(0, 255, 255, 4), U8(0, 255, 255, 4), U8(0, 255, 255, 4), U8(0, 255, 0, 4)};
// Per-octet defaults for parameter 4; it differs from kNetIp only in the last octet.
constexpr std::array kNetGateway = {U8(0, 255, 192, 4), U8(0, 255, 168, 4), U8(0, 255, 0, 4), U8(0, 255, 1, 4)};
// Links parameters 2, 3 and 4 to their per-octet rows. In kNet those three rows default every
// octet to 0.
constexpr std::array kNetPerOctet = {
    SPrmElemDescs{2, kNetIp},
    SPrmElemDescs{3, kNetMask},
    SPrmElemDescs{4, kNetGateway},
};

// ---- groups of each block ----------------------------------------------------
constexpr std::span<const SPrmElemDescs> kNoElems{};

// Each group covers start through start + size - 1. Channel starts are 0, 11, 16, 39, 54, 70, 79,
// 84 and 93, and each is chosen to sit at or after the end of the group before it.
constexpr std::array kChGroups = {
    SPrmDescGroup{0, kChCommon, kNoElems},  SPrmDescGroup{11, kChFilter, kNoElems},
    SPrmDescGroup{16, kChGate, kNoElems},   SPrmDescGroup{39, kComp, kNoElems},
    SPrmDescGroup{54, kInEq, kInEqPerBand}, SPrmDescGroup{70, kAuxSend, kNoElems},
    SPrmDescGroup{79, kDirectOut, kNoElems}, SPrmDescGroup{84, kMtxSend, kNoElems},
    SPrmDescGroup{93, kChLcr, kNoElems},
};
// AUX takes the output EQ and the limiter, with the send to MAIN at 75 and the delay at 99.
constexpr std::array kAuxGroups = {
    SPrmDescGroup{0, kAuxCommon, kNoElems},  SPrmDescGroup{39, kComp, kNoElems},
    SPrmDescGroup{54, kOutEq, kOutEqPerBand}, SPrmDescGroup{61, kLimiter, kNoElems},
    SPrmDescGroup{75, kAuxToMain, kNoElems}, SPrmDescGroup{84, kMtxSend, kNoElems},
    SPrmDescGroup{93, kAuxLcr, kNoElems},    SPrmDescGroup{99, kDelay, kNoElems},
};
// MAIN takes the AUX sends at 70, plus the group fader and delay at 97 to 101.
constexpr std::array kMainGroups = {
    SPrmDescGroup{0, kMainCommon, kNoElems},  SPrmDescGroup{39, kComp, kNoElems},
    SPrmDescGroup{54, kOutEq, kOutEqPerBand}, SPrmDescGroup{61, kLimiter, kNoElems},
    SPrmDescGroup{70, kAuxSend, kNoElems},    SPrmDescGroup{84, kMtxSend, kNoElems},
    SPrmDescGroup{97, kGroupFader, kNoElems}, SPrmDescGroup{99, kDelay, kNoElems},
};
// MTX has only five groups and no sends.
constexpr std::array kMtxGroups = {
    SPrmDescGroup{0, kMtxCommon, kNoElems},   SPrmDescGroup{39, kComp, kNoElems},
    SPrmDescGroup{54, kOutEq, kOutEqPerBand}, SPrmDescGroup{61, kLimiter, kNoElems},
    SPrmDescGroup{99, kDelay, kNoElems},
};
// Every block from here to kNetGroups has one group starting at 0.
constexpr std::array kInPortGroups = {SPrmDescGroup{0, kInPort, kNoElems}};
constexpr std::array kOutPortGroups = {SPrmDescGroup{0, kOutPort, kNoElems}};
constexpr std::array kInPatchGroups = {SPrmDescGroup{0, kInPatch, kNoElems}};
constexpr std::array kOutPatchGroups = {SPrmDescGroup{0, kOutPatch, kNoElems}};
constexpr std::array kTbOscGroups = {SPrmDescGroup{0, kTbOsc, kNoElems}};
constexpr std::array kMonitorGroups = {SPrmDescGroup{0, kMonitor, kNoElems}};
constexpr std::array kMuteGrpGroups = {SPrmDescGroup{0, kMuteGrp, kNoElems}};
constexpr std::array kDcaGroups = {SPrmDescGroup{0, kDca, kNoElems}};
constexpr std::array kFxGroups = {SPrmDescGroup{0, kFx, kNoElems}};
constexpr std::array kGeqGroups = {SPrmDescGroup{0, kGeq, kNoElems}};
constexpr std::array kExtInsGroups = {SPrmDescGroup{0, kExtIns, kNoElems}};
constexpr std::array kMemRecGroups = {SPrmDescGroup{0, kMemRec, kNoElems}};
constexpr std::array kTempoGroups = {SPrmDescGroup{0, kTempo, kNoElems}};
constexpr std::array kSysGroups = {SPrmDescGroup{0, kSys, kNoElems}};
constexpr std::array kUserGroups = {SPrmDescGroup{0, kUser, kNoElems}};
// The network block is the only single-group block with per-element rows.
constexpr std::array kNetGroups = {SPrmDescGroup{0, kNet, kNetPerOctet}};

// There are 22 entries keyed by block id. MAIN C shares kMainGroups, and talkback and oscillator
// share kTbOscGroups.
constexpr std::array kBlocks = {
    SPrmBlockDescs{kBlockInPort, kInPortGroups},     SPrmBlockDescs{kBlockOutPort, kOutPortGroups},
    SPrmBlockDescs{kBlockInPatch, kInPatchGroups},   SPrmBlockDescs{kBlockCh, kChGroups},
    SPrmBlockDescs{kBlockTalkback, kTbOscGroups},    SPrmBlockDescs{kBlockOsc, kTbOscGroups},
    SPrmBlockDescs{kBlockAux, kAuxGroups},           SPrmBlockDescs{kBlockMain, kMainGroups},
    SPrmBlockDescs{kBlockMonitor, kMonitorGroups},   SPrmBlockDescs{kBlockMuteGrp, kMuteGrpGroups},
    SPrmBlockDescs{kBlockDca, kDcaGroups},           SPrmBlockDescs{kBlockOutPatch, kOutPatchGroups},
    SPrmBlockDescs{kBlockFx, kFxGroups},             SPrmBlockDescs{kBlockGeq, kGeqGroups},
    SPrmBlockDescs{kBlockExtIns, kExtInsGroups},     SPrmBlockDescs{kBlockMemRec, kMemRecGroups},
    SPrmBlockDescs{kBlockMtx, kMtxGroups},           SPrmBlockDescs{kBlockTempo, kTempoGroups},
    SPrmBlockDescs{kBlockMainC, kMainGroups},        SPrmBlockDescs{kBlockSys, kSysGroups},
    SPrmBlockDescs{kBlockUser, kUserGroups},         SPrmBlockDescs{kBlockNet, kNetGroups},
};
// Catches a block added to or dropped from kBlocks.
static_assert(kBlocks.size() == 22);

} // namespace

// The span views the constant block list, so it stays valid for the whole run.
std::span<const SPrmBlockDescs> PrmBlockDescTable() noexcept { return kBlocks; }

// Returns a reference to the single row that kFx and kGeq hold at parameter 2.
const SPrmDesc& PrmUnitAlgoPlaceholder() noexcept { return kAlgoPlaceholder; }

} // namespace prm
