#pragma once

// The value steppers that many controls share, one object each, in their
// start-up order. Every table stepper steps raw units with Shift held.

#include "console/lcd/CUIValueStepper.h"
#include "console/lcd/CUIValueStepperTable.h"

struct SUIValueSteppers {
    SUIValueSteppers();
    SUIValueSteppers(const SUIValueSteppers&) = delete;
    SUIValueSteppers& operator=(const SUIValueSteppers&) = delete;

    CUIValueStepperNormal normal0;
    CUIValueStepperNormal normal1;
    CUIValueStepperNormal normal2;
    // Frequencies (Hz) through the frequency table: 20 Hz to 1 kHz, 20 Hz to
    // 20 kHz, 1 kHz to 20 kHz.
    CUIValueStepperTableValue<short> freqLow;
    CUIValueStepperTableValue<short> freq;
    CUIValueStepperTableValue<short> freqHigh;
    // Indexes 30 .. 96 and 0 .. 124 of the frequency table.
    CUIValueStepperTable<short> table30to96;
    CUIValueStepperTable<short> table0to124;
    // Fader levels: the coarse table to +10 dB and to 0 dB; the fine table to
    // +10 dB, to 0 dB and to +6 dB.
    CUIValueStepperLevelTbl coarseLevel;
    CUIValueStepperLevelTbl coarseLevelTo0dB;
    CUIValueStepperLevelTbl fineLevel;
    CUIValueStepperLevelTbl fineLevelTo0dB;
    CUIValueStepperLevelTbl fineLevelTo6dB;
    CUIValueStepperGain gain;
    CUIValueStepperGainGeq gainGeq;
    CUIValueStepperPan pan;
    // Indexes 0 .. 88 (0 to 1000) of the frequency table.
    CUIValueStepperTable<short> table0to88;
    CUIValueStepperUserLayer userLayer;
};

// Built on first use and kept for the whole run.
[[nodiscard]] SUIValueSteppers& UIValueSteppers();
