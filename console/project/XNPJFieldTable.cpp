/*
 * Holds the converters between project-file records and console memory as constant data. Each
 * SField row ties a span of a big-endian file record to an offset of a console block under one
 * EFieldRule, along with a clamping parameter, a default and an image width. Strip records group
 * these rows by path and give, for each strip kind, where their part sits in that kind's block.
 * Image records cover everything outside the strips with a console offset and list steps.
 * StripRecords and ImageRecords return both tables as spans over static arrays, and several field
 * rows are shared by more than one record.
 */
#include "console/project/XNPJFieldTable.h"

#include "console/params/SPrmDesc.h"

namespace project {

namespace {

using R = EFieldRule;

// Default of the 4-byte identifier fields: read big-endian, these are the bytes 255, 0, 0, 0,
// which is the none identifier of XNPJIdCodes.h (kind kIdNone followed by zero bytes).
constexpr std::int32_t kNoneId = 0xFF000000; // 4-byte identifier "none"
constexpr std::int32_t kNoneShort = 0xFF00;  // 2-byte identifier "none"
// Lowest signed 16-bit value, used as the default of signed 2-byte fields (image width -2).
constexpr std::int32_t kMinusInf = -32768;

// ---- strips ---------------------------------------------------------------

constexpr SField kLink[] = {{0, 1, 0, R::kCopy, 3, 0, 1}};
// File order and block order differ here: the 2-byte value at file 0 comes from block 4, and file
// bytes 2, 3 and 4 come from block bytes 0, 2 and 3.
constexpr SField kCom[] = {
    {0, 2, 4, R::kCopy, 5, 0, 2},
    {2, 1, 0, R::kCopy, 4, 0, 1},
    {3, 1, 2, R::kCopy, 6, 0, 1},
    {4, 1, 3, R::kCopy, 7, 0, 1},
};
constexpr SField kMst[] = {{0, 2, 0, R::kCopy, 8, kMinusInf, -2}, {2, 1, 2, R::kCopy, 9, 64, 1}};
// Input-strip send to MAIN. kMainSendOut has the same layout and changes only the parameters of
// its first three copied fields. The kSendPoint byte has no parameter, and its default 7 is
// already the file form of block value 3.
constexpr SField kMainSendIn[] = {
    {0, 1, 0, R::kCopy, 10, 1, 1},
    {1, 1, 1, R::kSendPoint, -1, 7, 1},
    {2, 2, 2, R::kCopy, 8, kMinusInf, -2},
    {4, 1, 4, R::kCopy, 9, 64, 1},
    {5, 1, 5, R::kCopy, 93, 0, 1},
    {6, 1, 6, R::kCopy, 94, 50, 1},
    {7, 1, 7, R::kCopy, 96, 0, 1},
    {8, 1, 8, R::kCopy, 95, 0, 1},
};
constexpr SField kMainSendOut[] = {
    {0, 1, 0, R::kCopy, 75, 1, 1},
    {1, 1, 1, R::kSendPoint, -1, 7, 1},
    {2, 2, 2, R::kCopy, 77, kMinusInf, -2},
    {4, 1, 4, R::kCopy, 78, 64, 1},
    {5, 1, 5, R::kCopy, 93, 0, 1},
    {6, 1, 6, R::kCopy, 94, 50, 1},
    {7, 1, 7, R::kCopy, 96, 0, 1},
    {8, 1, 8, R::kCopy, 95, 0, 1},
};
// The kFilterCode byte is signed in the block (width -1), so block values -3, -2 and -1 are
// written as 5, 6 and 7. The kConst byte at file 8 always writes 1 and is never imported.
constexpr SField kChFilter[] = {
    {0, 1, 0, R::kCopy, 11, 0, 1},
    {1, 1, 1, R::kFilterCode, -1, 0, -1},
    {2, 2, 2, R::kCopy, 13, 0, 2},
    {4, 2, 4, R::kCopy, 14, 80, 2},
    {6, 2, 6, R::kCopy, 15, 71, 2},
    {8, 1, 0, R::kConst, -1, 1, 1},
};
// Same layout as kChFilter but with other parameters; alt 1 selects the key-in form of
// kFilterCode, and kCompKeyFilter repeats the pattern.
constexpr SField kGateKeyFilter[] = {
    {0, 1, 0, R::kCopy, 34, 0, 1},
    {1, 1, 1, R::kFilterCode, -1, 0, -1, 1},
    {2, 2, 2, R::kCopy, 36, 0, 2},
    {4, 2, 4, R::kCopy, 37, 80, 2},
    {6, 2, 6, R::kCopy, 38, 71, 2},
    {8, 1, 0, R::kConst, -1, 1, 1},
};
constexpr SField kCompKeyFilter[] = {
    {0, 1, 0, R::kCopy, 49, 0, 1},
    {1, 1, 1, R::kFilterCode, -1, 0, -1, 1},
    {2, 2, 2, R::kCopy, 51, 0, 2},
    {4, 2, 4, R::kCopy, 52, 80, 2},
    {6, 2, 6, R::kCopy, 53, 71, 2},
    {8, 1, 0, R::kConst, -1, 1, 1},
};
constexpr SField kEqCom[] = {{0, 1, 0, R::kCopy, 54, 0, 1}, {2, 2, 2, R::kCopy, 55, 0, 2}};
// One EQ band. Its fields cover block bytes 0 to 7 exactly, which matches the step 8 of the
// EQ/BAND strip record, so neighbouring bands never overlap.
constexpr SField kEqBand[] = {
    {0, 1, 0, R::kCopy, 56, 1, 1},
    {1, 1, 1, R::kLimit, -1, 0, 1, 4},
    {2, 2, 2, R::kCopy, 58, 0, 2},
    {4, 2, 4, R::kCopy, 59, 1000, 2},
    {6, 2, 6, R::kCopy, 60, 71, 2},
};
// kPortId reads a signed 16-bit source at block 2 and writes it as a 4-byte port identifier; the
// default is none.
constexpr SField kGateCom[] = {
    {0, 1, 0, R::kCopy, 16, 0, 1},
    {1, 1, 1, R::kKeyInKind, -1, 1, 1},
    {2, 4, 2, R::kPortId, -1, kNoneId, -2},
};
// kRatio writes a ratio index as the ratio times 100, so the default 200 is in file form. The
// kLimit byte at file 8 comes from block byte 3 and carries alt 9.
constexpr SField kGateExp[] = {
    {0, 2, 0, R::kCopy, 24, -240, -2},
    {2, 2, 2, R::kRatio, -1, 200, 1},
    {4, 2, 4, R::kCopy, 27, 10, 2},
    {6, 2, 6, R::kCopy, 28, 100, 2},
    {8, 1, 3, R::kLimit, -1, 2, 1, 9},
};
constexpr SField kGateGate[] = {
    {0, 2, 0, R::kCopy, 19, -500, -2},
    {2, 2, 2, R::kCopy, 20, kMinusInf, -2},
    {4, 2, 4, R::kCopy, 21, 0, -2},
    {6, 2, 6, R::kCopy, 22, 500, -2},
    {8, 2, 8, R::kCopy, 23, 100, -2},
};
constexpr SField kGateDuck[] = {
    {0, 2, 0, R::kCopy, 29, -240, -2},
    {2, 2, 2, R::kCopy, 30, -200, -2},
    {4, 2, 4, R::kCopy, 31, 1000, -2},
    {6, 2, 6, R::kCopy, 32, 250, -2},
    {8, 2, 8, R::kCopy, 33, 1000, -2},
};
// kCompCom and kLmtCom share this layout. The kZero byte is always written as 0 and, on import,
// clears block byte 1.
constexpr SField kCompCom[] = {
    {0, 1, 0, R::kCopy, 39, 0, 1},
    {1, 1, 1, R::kZero, -1, 0, 1},
    {2, 4, 2, R::kPortId, -1, kNoneId, -2},
};
constexpr SField kLmtCom[] = {
    {0, 1, 0, R::kCopy, 61, 0, 1},
    {1, 1, 1, R::kZero, -1, 0, 1},
    {2, 4, 2, R::kPortId, -1, kNoneId, -2},
};
constexpr SField kCompComp[] = {
    {0, 2, 0, R::kCopy, 42, -80, -2},
    {2, 2, 2, R::kRatio, -1, 250, 1},
    {4, 2, 4, R::kCopy, 45, 300, -2},
    {6, 2, 6, R::kCopy, 46, 250, -2},
    {8, 2, 8, R::kCopy, 47, 0, -2},
    {10, 1, 3, R::kLimit, -1, 4, 1, 9},
    {11, 1, 10, R::kCopy, 48, 0, 1},
};
// Unlike kCompComp, block byte 10 here is kExportOnly: it is written to the file, but import
// leaves it alone.
constexpr SField kLmtComp[] = {
    {0, 2, 0, R::kCopy, 64, 0, -2},
    {2, 2, 2, R::kRatio, -1, kMinusInf, 1},
    {4, 2, 4, R::kCopy, 67, 0, -2},
    {6, 2, 6, R::kCopy, 68, 500, -2},
    {8, 2, 8, R::kCopy, 69, 0, -2},
    {10, 1, 3, R::kLimit, -1, 4, 1, 9},
    {11, 1, 10, R::kExportOnly, -1, 0, 1},
};
// A send item occupies 6 block bytes (0, 1, 2-3, 4, 5), which matches the step 6 of the three send
// records. kMtxSend and kDirSend differ only in their parameters.
constexpr SField kAuxSend[] = {
    {0, 1, 0, R::kCopy, 70, 1, 1},
    {1, 1, 1, R::kSendPoint, -1, 7, 1},
    {2, 2, 2, R::kCopy, 72, kMinusInf, -2},
    {4, 1, 4, R::kCopy, 73, 64, 1},
    {5, 1, 5, R::kCopy, 74, 1, 1},
};
constexpr SField kMtxSend[] = {
    {0, 1, 0, R::kCopy, 84, 1, 1},
    {1, 1, 1, R::kSendPoint, -1, 7, 1},
    {2, 2, 2, R::kCopy, 86, kMinusInf, -2},
    {4, 1, 4, R::kCopy, 87, 64, 1},
    {5, 1, 5, R::kCopy, 88, 1, 1},
};
constexpr SField kDirSend[] = {
    {0, 1, 0, R::kCopy, 79, 1, 1},
    {1, 1, 1, R::kSendPoint, -1, 7, 1},
    {2, 2, 2, R::kCopy, 81, kMinusInf, -2},
    {4, 1, 4, R::kCopy, 82, 64, 1},
    {5, 1, 5, R::kCopy, 83, 1, 1},
};
// File bytes 1 to 3 belong to no field; the two 4-byte values are unsigned (width 4).
constexpr SField kDelay[] = {
    {0, 1, 0, R::kCopy, 99, 1, 1},
    {4, 4, 4, R::kCopy, 100, 0, 4},
    {8, 4, 8, R::kCopy, 101, 0, 4},
};
constexpr SField kFader[] = {{0, 1, 0, R::kCopy, 97, 0, 1}, {2, 2, 2, R::kCopy, 98, kMinusInf, -2}};

// Bits of SStripRecord::kinds, in the same order as the part columns (input, MAIN, AUX, MTX).
// Every column whose bit is clear holds 0; for example, MTXS/SEND has no MTX bit and an MTX part
// of 0. The two "MAIN" records share a path but cover disjoint kinds, using different rows.
constexpr std::uint8_t kIn = 1;
constexpr std::uint8_t kMain = 2;
constexpr std::uint8_t kAux = 4;
constexpr std::uint8_t kMtx = 8;
constexpr std::uint8_t kOut = kMain | kAux | kMtx;

//                                       input MAIN  AUX  MTX
constexpr SStripRecord kStripRecords[] = {
    {"LINK", kIn | kOut, {{9, 9, 9, 9}}, 0, kLink},
    {"COM ", kIn | kOut, {{8, 8, 8, 8}}, 0, kCom},
    {"MST ", kOut, {{0, 14, 14, 14}}, 0, kMst},
    {"MAIN", kIn, {{14, 0, 0, 0}}, 0, kMainSendIn},
    {"MAIN", kAux, {{0, 0, 18, 0}}, 0, kMainSendOut},
    {"FLT ", kIn, {{24, 0, 0, 0}}, 0, kChFilter},
    {"EQ  /COM ", kIn | kOut, {{96, 18, 28, 18}}, 0, kEqCom},
    {"EQ  /BAND", kIn | kOut, {{100, 22, 32, 22}}, 8, kEqBand},
    {"GATE/COM ", kIn, {{32, 0, 0, 0}}, 0, kGateCom},
    {"GATE/EXP ", kIn, {{46, 0, 0, 0}}, 0, kGateExp},
    {"GATE/GATE", kIn, {{36, 0, 0, 0}}, 0, kGateGate},
    {"GATE/DUCK", kIn, {{54, 0, 0, 0}}, 0, kGateDuck},
    {"GATE/FLT ", kIn, {{64, 0, 0, 0}}, 0, kGateKeyFilter},
    {"COMP/COM ", kIn, {{72, 0, 0, 0}}, 0, kCompCom},
    {"COMP/COMP", kIn, {{76, 0, 0, 0}}, 0, kCompComp},
    {"COMP/FLT ", kIn, {{88, 0, 0, 0}}, 0, kCompKeyFilter},
    {"LMT /COM ", kOut, {{0, 86, 96, 86}}, 0, kLmtCom},
    {"LMT /COMP", kOut, {{0, 90, 100, 90}}, 0, kLmtComp},
    {"AUXS/SEND", kIn, {{132, 0, 0, 0}}, 6, kAuxSend},
    {"MTXS/SEND", kIn | kMain | kAux, {{180, 114, 124, 0}}, 6, kMtxSend},
    {"DIR /SEND", kIn, {{204, 0, 0, 0}}, 6, kDirSend},
    {"DLY ", kOut, {{0, 140, 148, 116}}, 0, kDelay},
    {"GRP /FDR ", kMain, {{0, 152, 0, 0}}, 0, kFader},
};

// ---- mix image outside the strips (console memory offsets) ------------------

constexpr std::int32_t kMix = 8;
// Many system records share this base with zero steps and are told apart only by their own `from`
// offsets. For example, kSerial uses 139 and kPanel uses 241 and 242.
constexpr std::int32_t kSys = 14980;

constexpr SField kTalkback[] = {
    {0, 1, 0, R::kCopy, 4, 0, 1},
    {2, 2, 2, R::kCopy, 6, 0, 2},
    {4, 4, 1, R::kPatchId, -1, kNoneId, 1},
};
constexpr SField kOscillator[] = {
    {0, 1, 0, R::kCopy, 0, 0, 1},
    {1, 1, 1, R::kOscMode, -1, 0, 1},
    {2, 2, 2, R::kCopy, 2, -180, -2},
    {4, 2, 4, R::kCopy, 3, 1000, 2},
};
constexpr SField kMuteCom[] = {{0, 1, 8, R::kCopy, 3, 0, 1}};
constexpr SField kDcaCom[] = {
    {0, 1, 8, R::kCopy, 3, 0, 1}, {1, 1, 9, R::kCopy, 4, 0, 1}, {2, 2, 10, R::kCopy, 5, 0, 2}};
constexpr SField kUnitCom[] = {{0, 1, 270, R::kCopy, -1, 0, 1}, {1, 1, 271, R::kCopy, -1, 0, 1}};
// Rack channel item shared by FX and GEQ. With steps {284, 6}, FX unit 1, channel 2 lies 284 + 12
// past the base. Its block bytes 0 to 5 fill the 6-byte step, and file byte 3 is carried by no
// field.
constexpr SField kRackCom[] = {
    {0, 1, 0, R::kCopy, -1, 0, 1},
    {1, 2, 1, R::kShortId, -1, kNoneShort, 1},
    {4, 2, 2, R::kCopy, -1, 0, 2},
    {6, 2, 4, R::kCopy, -1, 0, 2},
};
// The first two block bytes become identifiers, byte 0 as a patch identifier and byte 1 as an
// insert identifier, each defaulting to none; the copied bytes start at block 2.
constexpr SField kInsert[] = {
    {0, 1, 2, R::kCopy, 2, 0, 1},
    {1, 2, 3, R::kShortId, -1, kNoneShort, 1},
    {4, 2, 4, R::kCopy, 4, 0, 2},
    {6, 2, 6, R::kCopy, 5, 0, 2},
    {8, 4, 0, R::kPatchId, -1, kNoneId, 1},
    {12, 4, 1, R::kInsertId, -1, kNoneId, 1},
};
constexpr SField kRecorder[] = {{0, 4, 2, R::kPortIdByte, -1, kNoneId, 1}, {4, 2, 0, R::kCopy, 1, 0, 2}};
constexpr SField kTempo[] = {{0, 2, 0, R::kCopy, 0, 1000, -2}, {2, 1, 2, R::kBool, -1, 0, 1}};
constexpr SField kMonCom[] = {{0, 2, 0, R::kCopy, 0, kMinusInf, -2}, {2, 4, 2, R::kPortIdByte, -1, 0x00020000, 1}};
constexpr SField kMonSolo[] = {
    {0, 2, 4, R::kCopy, 2, 0, -2},
    {2, 1, 2, R::kCopy, 5, 0, 1},
    {3, 1, 3, R::kCopy, 6, 1, 1},
    {4, 1, 1, R::kBool, -1, 0, 1},
    {5, 1, 6, R::kCopy, 7, 0, 1},
};
constexpr SField kMonDim[] = {
    {0, 1, 0, R::kCopy, 13, 0, 1}, {2, 2, 2, R::kCopy, 14, -200, -2}, {4, 1, 1, R::kCopy, 15, 0, 1}};
constexpr SField kMonDelay[] = {
    {0, 1, 0, R::kCopy, 10, 1, 1},
    {4, 4, 4, R::kCopy, 11, 0, 4},
    {8, 4, 8, R::kExportOnly, -1, 0, 4},
};
// kMeterHold writes block value 4 as 0 and any other value v as v + 1, so 2 is written as 3.
constexpr SField kMeter[] = {
    {0, 2, 0, R::kCopy, 4, 0, -2},
    {2, 1, 2, R::kMeterHold, -1, 1, 1},
    {3, 1, 3, R::kCopy, 6, 0, 1},
    {4, 1, 4, R::kLimit, -1, 0, 1, 7},
    {5, 1, 5, R::kMeterPeak, -1, 8, 1},
    {6, 1, 6, R::kLimit, -1, 0, 1, 2},
};
// kSampleRate writes index 0 or 1 as 48000 or 44100 in 4 bytes. The kConst bytes at file 8 and 9
// always write 3 and 13.
constexpr SField kConf[] = {
    {0, 4, 0, R::kSampleRate, -1, 48000, 1},
    {4, 1, 1, R::kConfMode, -1, 0, 1},
    {5, 1, 2, R::kCopy, 2, 1, 1},
    {6, 1, 3, R::kCopy, 3, 1, 1},
    {8, 1, 0, R::kConst, -1, 3, 1},
    {9, 1, 0, R::kConst, -1, 13, 1},
};

// Online-only system settings.
constexpr SField kRecorder1[] = {{0, 1, 12, R::kLimit, -1, 0, 1, 3}};
constexpr SField kEngineerMonitor[] = {
    {0, 1, 248, R::kCopy, -1, 255, 1},
    {1, 1, 249, R::kCopy, -1, 255, 1},
    {2, 1, 250, R::kCopy, -1, 255, 1},
    {3, 1, 251, R::kCopy, -1, 255, 1},
    {4, 1, 252, R::kCopy, -1, 255, 1},
    {5, 1, 253, R::kCopy, -1, 255, 1},
};
constexpr SField kEngineerPref[] = {{0, 1, 254, R::kCopy, -1, 1, 1}};
// kTimes10 example: block 7 is written as 70. Importing 70 gives (70 + 9) / 10 = 7, 65 also gives
// 7, and -5 gives 0 because the division truncates.
constexpr SField kPanel[] = {{0, 1, 241, R::kTimes10, 37, 100, 1}, {1, 1, 242, R::kTimes10, 38, 70, 1}};
// kUiOrder writes 1 as 7 and each value from 2 to 7 as one less, so 2 is written as 1. Its byte
// comes from block 240, even though it sits at file 1 between bytes taken from 238 and 239.
constexpr SField kUserInterface[] = {
    {0, 1, 238, R::kLimit, -1, 0, 1, 2},
    {1, 1, 240, R::kUiOrder, -1, 0, -1},
    {2, 1, 239, R::kCopy, 35, 0, 1},
    {4, 1, 244, R::kCopy, 39, 0, 1},
    {5, 1, 245, R::kCopy, 40, 0, 1},
    {6, 1, 246, R::kCopy, 41, 0, 1},
};
constexpr SField kExtRecorder[] = {
    {0, 2, 255, R::kRecorderMode, -1, 0xFFFF, 1},
    {2, 1, 0, R::kConst, -1, 255, 1},
    {3, 1, 256, R::kRecorderLink, -1, 0, 1},
    {4, 1, 257, R::kCopy, 44, 0, 1},
    {5, 1, 258, R::kCopy, 45, 0, 1},
};
constexpr SField kBlackout[] = {{0, 1, 259, R::kCopy, 46, 0, 1}};
constexpr SField kBlackoutExclude[] = {
    {0, 1, 260, R::kCopy, 47, 1, 1},
    {1, 1, 261, R::kCopy, 47, 0, 1},
    {2, 1, 262, R::kCopy, 47, 0, 1},
    {3, 1, 263, R::kCopy, 47, 0, 1},
};
constexpr SField kSerial[] = {{0, 4, 139, R::kBaudRate, -1, 115200, 1}};
constexpr SField kMidiCom[] = {{0, 1, 137, R::kCopy, 27, 16, 1}, {1, 1, 138, R::kCopy, 28, 0, 1}};
// Five port bytes. The TX records of the three ports start 5 apart, at kSys + 97, 102 and 107, and
// the RX records at 117, 122 and 127. kMidiRx is the same layout clamped by parameter 26.
constexpr SField kMidiTx[] = {
    {0, 1, 0, R::kCopy, 25, 0, 1},
    {1, 1, 1, R::kCopy, 25, 0, 1},
    {2, 1, 2, R::kCopy, 25, 0, 1},
    {3, 1, 3, R::kCopy, 25, 0, 1},
    {4, 1, 4, R::kCopy, 25, 0, 1},
};
constexpr SField kMidiRx[] = {
    {0, 1, 0, R::kCopy, 26, 0, 1},
    {1, 1, 1, R::kCopy, 26, 0, 1},
    {2, 1, 2, R::kCopy, 26, 0, 1},
    {3, 1, 3, R::kCopy, 26, 0, 1},
    {4, 1, 4, R::kCopy, 26, 0, 1},
};
constexpr SField kTweaveCom[] = {{0, 1, 140, R::kCopy, 30, 0, 1}};
// Both the kNoneFlag byte and the copied byte at file 1 read block byte 0. The 2-byte values at
// file 2 and 4 come from block 4 and block 2, in swapped order.
constexpr SField kTweaveChannel[] = {
    {0, 1, 0, R::kNoneFlag, -1, 255, 1},
    {1, 1, 0, R::kCopy, 31, 0, 1},
    {2, 2, 4, R::kCopy, 33, kMinusInf, 2},
    {4, 2, 2, R::kCopy, 32, 0, 2},
};

constexpr SImageRecord kImageRecords[] = {
    {"MIX /SCN /TB  /COM ", kMix + 12140, {{0, 0}}, prm::kBlockTalkback, kTalkback},
    {"MIX /SCN /OSC /COM ", kMix + 12144, {{0, 0}}, prm::kBlockOsc, kOscillator},
    {"MIX /SCN /MGRP/GRP /COM ", kMix + 12166, {{56, 0}}, prm::kBlockMuteGrp, kMuteCom},
    {"MIX /SCN /DCA /GRP /COM ", kMix + 12390, {{60, 0}}, prm::kBlockDca, kDcaCom},
    {"MIX /SCN /FX  /UNIT/COM ", kMix + 12630, {{284, 0}}, prm::kBlockFx, kUnitCom},
    {"MIX /SCN /FX  /UNIT/RACK/CH  /COM ", kMix + 12630 + 272, {{284, 6}}, prm::kBlockFx, kRackCom},
    {"MIX /SCN /GEQ /UNIT/COM ", kMix + 13766, {{278, 0}}, prm::kBlockGeq, kUnitCom},
    {"MIX /SCN /GEQ /UNIT/RACK/CH  /COM ", kMix + 13766 + 272, {{278, 6}}, prm::kBlockGeq, kRackCom},
    {"MIX /SCN /XINS/UNIT", kMix + 14878, {{8, 0}}, prm::kBlockExtIns, kInsert},
    {"MIX /SCN /REC /CH  ", kMix + 14910, {{4, 0}}, prm::kBlockMemRec, kRecorder},
    {"MIX /SCN /TMP ", kMix + 14918, {{0, 0}}, prm::kBlockTempo, kTempo},
    {"MIX /MON /COM ", 14932, {{0, 0}}, prm::kBlockMonitor, kMonCom},
    {"MIX /MON /SOLO", 14936, {{0, 0}}, prm::kBlockMonitor, kMonSolo},
    {"MIX /MON /DIM ", 14960, {{0, 0}}, prm::kBlockMonitor, kMonDim},
    {"MIX /MON /DLY ", 14948, {{0, 0}}, prm::kBlockMonitor, kMonDelay},
    {"MIX /METR", kSys + 4, {{0, 0}}, prm::kBlockSys, kMeter},
    {"SYS /CONF", kSys, {{0, 0}}, prm::kBlockSys, kConf},
    {"SYS /RMT /SCI ", kSys, {{0, 0}}, prm::kBlockSys, kSerial},
    {"SYS /RMT /MIDI/COM ", kSys, {{0, 0}}, prm::kBlockSys, kMidiCom},
    {"SYS /RMT /MIDI/PORT/MIDI/PORT/TX  ", kSys + 97, {{5, 0}}, prm::kBlockSys, kMidiTx},
    {"SYS /RMT /MIDI/PORT/MIDI/PORT/RX  ", kSys + 117, {{5, 0}}, prm::kBlockSys, kMidiRx},
    {"SYS /RMT /MIDI/PORT/USB /PORT/TX  ", kSys + 102, {{5, 0}}, prm::kBlockSys, kMidiTx},
    {"SYS /RMT /MIDI/PORT/USB /PORT/RX  ", kSys + 122, {{5, 0}}, prm::kBlockSys, kMidiRx},
    {"SYS /RMT /MIDI/PORT/ZIRA/PORT/TX  ", kSys + 107, {{5, 0}}, prm::kBlockSys, kMidiTx},
    {"SYS /RMT /MIDI/PORT/ZIRA/PORT/RX  ", kSys + 127, {{5, 0}}, prm::kBlockSys, kMidiRx},
    {"SYS /RMT /TWVE/COM ", kSys, {{0, 0}}, prm::kBlockSys, kTweaveCom},
    {"SYS /RMT /TWVE/CTRL/CH  ", kSys + 142, {{6, 0}}, prm::kBlockSys, kTweaveChannel},
    {"SYS /PREF/PNL ", kSys, {{0, 0}}, prm::kBlockSys, kPanel},
    {"SYS /PREF/UI  ", kSys, {{0, 0}}, prm::kBlockSys, kUserInterface},
    {"SYS /PREF/REC ", kSys, {{0, 0}}, prm::kBlockSys, kExtRecorder},
    {"SYS /PREF/PBKO/COM ", kSys, {{0, 0}}, prm::kBlockSys, kBlackout},
    {"SYS /PREF/PBKO/EXCL", kSys, {{0, 0}}, prm::kBlockSys, kBlackoutExclude},
    {"SYS /REC ", kSys, {{0, 0}}, prm::kBlockSys, kRecorder1},
    {"SYS /EMON/COM ", kSys, {{0, 0}}, prm::kBlockSys, kEngineerMonitor},
    {"SYS /EMON/PREF", kSys, {{0, 0}}, prm::kBlockSys, kEngineerPref},
};

} // namespace

// Spans over static arrays; they stay valid for the program's lifetime.
std::span<const SStripRecord> StripRecords() noexcept { return kStripRecords; }
std::span<const SImageRecord> ImageRecords() noexcept { return kImageRecords; }

} // namespace project
