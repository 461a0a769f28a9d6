#pragma once

// The formatters that many screens share, one object each, constant from
// start-up on, in their start-up order.

#include "console/lcd/CUIValueFormatter.h"

struct SUIValueFormatters {
    // Without state.
    CUIValueFormatterLevel level;
    CUIValueFormatterLevelNU levelNU;
    CUIValueFormatterDB db;
    CUIValueFormatter01DB db01;
    CUIValueFormatterPan pan;
    CUIValueFormatterFreq freq;
    CUIValueFormatterQ q;
    CUIValueFormatterMsec msec;
    CUIValueFormatter01ms ms01;
    CUIValueFormatterGainIB gainIB;
    CUIValueFormatterGainStIn gainStIn;
    CUIValueFormatterOutATT outATT;
    CUIValueFormatterBlank blank;
    // Signal pick-off points, their short form, phase.
    CUIValueFormatterStr pickOff;
    CUIValueFormatterStr pickOffShort;
    CUIValueFormatterStr phase;
    // The units group.
    CUIValueFormatterOffOn offOn;
    CUIValueFormatterTimeMin timeMin;
    CUIValueFormatterDecimal delayMs;
    CUIValueFormatterDecimal delayMetres;
    CUIValueFormatterDecimal delayFeet;
    CUIValueFormatterDecimal delayFrames;
    CUIValueFormatterStr noteValues;
    CUIValueFormatterDBInf faderLevel;
    CUIValueFormatterFreq3 freq3;
    CUIValueFormatterLevelOnly levelOnly;
    CUIValueFormatterStr filterTypes;
    CUIValueFormatterDecimal decimal1;
    CUIValueFormatterDecimal decimal2;
    CUIValueFormatterScene scene;
    CUIValueFormatterUserLayer userLayer;
    CUIValueFormatterDecimal seconds;
};

[[nodiscard]] const SUIValueFormatters& UIValueFormatters() noexcept;
