#pragma once

// The parameter numbers of the blocks, named once, beside the descriptor
// tables (PrmDescTable.cpp) that give their ranges. A number is the
// parameter byte of an address (MakeAddress); the sub-index picks the
// element of a parameter with a count. Only the numbers the code asks for
// by name are listed; the tables stay the full account of each block.

namespace prm {

// CH, AUX, MAIN (and MAIN C) and MTX share one numbering; each block holds
// the groups its table lists (the CH filter and gate only on CH, the limiter
// only on the outputs, and so on).
enum StripParam : int {
    // 0-10 common settings.
    kStripName = 0,
    kStripColour = 1,
    kStripLink = 3, // stereo link of the pair, kept on the even element
    kStripMute = 6,
    kStripSolo = 7,
    kStripFader = 8,
    kStripPan = 9, // pan, or balance on a linked output
    // 11-15 high-pass filter.
    kHpfOn = 11,
    kHpfFreq = 14,
    // 16-38 gate: 16-18 shared, 19-23 gate, 24-28 expander, 29-33 ducking,
    // 34-38 key-in filter.
    kGateOn = 16,
    kGateType = 17,
    // 39-53 compressor and its key-in filter.
    kCompOn = 39,
    kCompAutoGain = 48,
    // 54-60 EQ: 54 on, 55 gain, 56-60 per band (band as sub-index).
    kEqOn = 54,
    kEqBandType = 57,
    kEqBandGain = 58, // 0.1 dB
    kEqBandFreq = 59, // Hz
    kEqBandQ = 60,    // 0.01
    // 61-69 limiter, or compressor by the output dynamics type.
    kLimiterOn = 61,
    kDynamicsType = 62, // 1 compressor, else limiter
    // 70-74 AUX send (AUX as sub-index).
    kAuxSendOn = 70,
    kAuxSendPoint = 71,
    kAuxSendLevel = 72,
    kAuxSendPan = 73,
    kAuxSendPanLink = 74,
    // 75-78 AUX to MAIN.
    kToMainPan = 78,
    // 79-83 direct out.
    kDirectOutPoint = 80,
    // 84-88 MTX send (MTX as sub-index).
    kMtxSendOn = 84,
    kMtxSendPoint = 85,
    kMtxSendLevel = 86,
    kMtxSendPan = 87,
    kMtxSendPanLink = 88,
    // 93-96 main send: LCR on, centre percentage, to L/R, to C.
    kLcrOn = 93,
    kLcrToLR = 95,
    kLcrToC = 96,
    // 97-98 group fader: the follow switch and the reference level.
    kGroupFollow = 97,
    kGroupReference = 98,
    // 99-101 delay.
    kDelayOn = 99,
    kDelayTime = 100,
    kDelaySamples = 101,
};

// Block 11 DCA; block 10 mute groups share the name, colour and the on switch
// (3) that is a DCA's mute.
enum GroupParam : int {
    kGroupName = 0,
    kGroupOn = 3, // mute group on, DCA mute
    kDcaSolo = 4,
    kDcaLevel = 5,
};

// Blocks 13 effect units and 14 GEQ units.
enum FxUnitParam : int {
    kUnitName = 0,
    kUnitType = 1,
    kUnitAlgo = 2, // the algorithm's parameters, element as sub-index
    kUnitAbLink = 3,
    kUnitSource = 5,
    kUnitPairLink = 8,
};

// Block 15 external inserts.
enum ExtInsParam : int {
    kExtInsSend = 0,
    kExtInsReturn = 1,
    kExtInsEnable = 2,
    kExtInsSource = 3,
};

// Block 1 input ports: a kind tag, then the settings of each kind.
enum InPortParam : int {
    kInPortKind = 0,
};

// Block 5 talkback (block 6 oscillator shares the numbering).
enum TalkbackParam : int {
    kTalkbackOn = 4,
    kTalkbackSource = 5,
};

// Block 9 monitor.
enum MonitorParam : int {
    kMonitorLevel = 0,
    kMonitorSource = 1,
    kMonitorSoloLayer = 3,
    kMonitorDimmerOn = 13,
    kMonitorFollowOn = 15,
};

// Block 0x17 system settings.
enum SysParam : int {
    kSysRate = 0, // 0 48 kHz, 1 44.1 kHz
    // 11-24 travel with the scene memory, the global recall filters among them.
    kSysFirstScene = 11,
    kSysInputFilter = 23,
    kSysOutputFilter = 24,
    kSysLastScene = 24,
    kSysDateOrder = 34,
    kSysDelayUnit = 36,
    kSysHalfDbSteps = 39, // GEQ steps of 0.5 dB
    kSysCenterSendLock = 40,
    kSysRecallMonitorLevel = 41,
    kSysCurrentUser = 50,
    kSysStartupUser = 51,
    kSysMainCTouched = 55,
    kSysMainMuteLock = 72,
    kSysLcrOn = 73,
    kSysCenterAux = 74,
    kSysMixer = 76, // the first outside the system record, reset with the mixer
    kSysMonitorSourceA = 77,
    kSysMonitorSourceB = 78,
};

// Block 0x18 user settings.
enum UserParam : int {
    kUserName = 0,
    kUserAdmin = 2,
    kUserDate = 3,
    kUserFaderAssign = 15,
    kUserLast = 30,
};

} // namespace prm
