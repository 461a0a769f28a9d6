#pragma once

// The LCD palette's indexes named by what they paint. Screens use these names
// instead of numbers of their own; where one index serves two roles, each role
// has its own name, so that a role can change without touching the other.
// The toolkit's own indexes (kLCDColorText, kLCDColorBackground, ...) are in
// CLCDPalette.h.

#include <cstdint>

#include "console/lcd/CLCDPalette.h"

// Text.
inline constexpr std::uint8_t kLCDColorTextOnLight = 0;     // text on a selected cell, a lit button or a light band
inline constexpr std::uint8_t kLCDColorBrightText = 15;     // headings, numbers and legends on dark or coloured bands
inline constexpr std::uint8_t kLCDColorDimText = 10;        // scale labels, notes, captions of buttons that are off
inline constexpr std::uint8_t kLCDColorCaptionText = 35;    // captions and second headings beside standard text
inline constexpr std::uint8_t kLCDColorUnavailableText = 5; // entries that do not apply: empty, unfit, not a member
inline constexpr std::uint8_t kLCDColorCurrentText = 38;    // the current scene, memory or preset of a list
inline constexpr std::uint8_t kLCDColorWarningText = 20;
inline constexpr std::uint8_t kLCDColorUnlinkedText = 76;       // names of channels that are not linked
inline constexpr std::uint8_t kLCDColorSendUnlinkedText = 7;    // the send link mark while unlinked
inline constexpr std::uint8_t kLCDColorLayerMapText = 214;      // labels of the layer view's map
inline constexpr std::uint8_t kLCDColorVintageDisplayText = 70; // digits of a vintage effect's display

// Backgrounds.
inline constexpr std::uint8_t kLCDColorInfoBack = 32;     // header bands, info boxes and list panes
inline constexpr std::uint8_t kLCDColorListBack = 0;      // rows of lists and empty cells
inline constexpr std::uint8_t kLCDColorDarkPaneBack = 0;  // panes and captions on black: info, name and RAM panes
inline constexpr std::uint8_t kLCDColorGraphBack = 0;     // graphs, fader slots and meter wells
inline constexpr std::uint8_t kLCDColorHeadingBack = 66;  // heading and corner cells of tables, label columns
inline constexpr std::uint8_t kLCDColorEditBack = 66;     // behind the controls of an edit pop-up
inline constexpr std::uint8_t kLCDColorValueBack = 63;    // value boxes, readouts and send points
inline constexpr std::uint8_t kLCDColorBandBack = 63;     // bands across strips and pages, channel meter rows
inline constexpr std::uint8_t kLCDColorStripBack = 68;    // holders of channel strips and meters
inline constexpr std::uint8_t kLCDColorTitleBack = 64;    // pop-up titles, selector panes and indicator cells
inline constexpr std::uint8_t kLCDColorInsetBack = 3;     // boxes set into a panel: units, bus meters, label columns
inline constexpr std::uint8_t kLCDColorSelectedBack = 8;  // the selected cell of a grid or patch table
inline constexpr std::uint8_t kLCDColorNoBoardBack = 8;   // a preamp strip without a board
inline constexpr std::uint8_t kLCDColorNoMeterBack = 208; // a meter place with no channel
inline constexpr std::uint8_t kLCDColorStatusBack = 96;   // the status bar and the console box of the ZIRA screens
inline constexpr std::uint8_t kLCDColorStripCaptionBack = 176; // numbers over the KP-9 source strips
inline constexpr std::uint8_t kLCDColorGroupStripBack = 34;    // a KP-9 source strip's group row
inline constexpr std::uint8_t kLCDColorEmptyStripBack = 37;    // a KP-9 source strip with no source
inline constexpr std::uint8_t kLCDColorGroupAreaBack = 6;      // the group area of the KP-9 group mix
inline constexpr std::uint8_t kLCDColorEqBandHeader = 71;      // the header of an EQ band
inline constexpr std::uint8_t kLCDColorMergePortBack = 182;    // port boxes of the merge unit screens
inline constexpr std::uint8_t kLCDColorMergeBoxBack = 72;      // the merge unit's box in the overview

// Lines, frames and marks.
inline constexpr std::uint8_t kLCDColorLine = 0;         // frames, rules and outlines
inline constexpr std::uint8_t kLCDColorGrid = 32;        // grid lines between list rows, dotted rules
inline constexpr std::uint8_t kLCDColorGraphGrid = 17;   // grid lines and crosses of graphs
inline constexpr std::uint8_t kLCDColorLightEdge = 15;   // light edges, rings and rules of drawn art
inline constexpr std::uint8_t kLCDColorArrow = 49;       // copy and recall arrows
inline constexpr std::uint8_t kLCDColorIndicatorOn = 37; // a lit indicator: member, insert on, ZIRA connector
inline constexpr std::uint8_t kLCDColorNonMember = 6;    // the indicator of a channel that is not a member
inline constexpr std::uint8_t kLCDColorInsertOff = 15;   // the insert indicator while off
inline constexpr std::uint8_t kLCDColorMarkerEdge = 73;  // edge of an effect page's marker
inline constexpr std::uint8_t kLCDColorMarkerFill = 72;  // inside of an effect page's marker
inline constexpr std::uint8_t kLCDColorHelpBorder = 8;
inline constexpr std::uint8_t kLCDColorHelpRuleShadow = 12;
inline constexpr std::uint8_t kLCDColorMergeLine = 22;   // merge paths of the merge unit screens
inline constexpr std::uint8_t kLCDColorOutputLine = 49;  // output paths of the merge unit screens
inline constexpr std::uint8_t kLCDColorMergeStrip = 177; // the merge unit's front strip in the overview
inline constexpr std::uint8_t kLCDColorMergeDot = 14;    // the merge unit's dots in the overview

// Curves.
inline constexpr std::uint8_t kLCDColorEqCurve = 134;
inline constexpr std::uint8_t kLCDColorDynamicsCurve = 22;
inline constexpr std::uint8_t kLCDColorCurveOff = 6;        // a dynamics curve while its processor is off
inline constexpr std::uint8_t kLCDColorZiraUpstream = 49;   // ZIRA paths from the console to a unit
inline constexpr std::uint8_t kLCDColorZiraDownstream = 22; // ZIRA paths from a unit to the console

// Drawn pictures: knobs, keys, buttons, faders, lamps and icons.
inline constexpr std::uint8_t kLCDColorKnobRing = 74;
inline constexpr std::uint8_t kLCDColorKnobBody = 34;
inline constexpr std::uint8_t kLCDColorKnobLit = 38;  // lit LEDs around a knob
inline constexpr std::uint8_t kLCDColorMuteMark = 38; // the mark of a muted knob
inline constexpr std::uint8_t kLCDColorIconBody = 74;
inline constexpr std::uint8_t kLCDColorIconKey = 72;
inline constexpr std::uint8_t kLCDColorSceneIconBody = 66;
inline constexpr std::uint8_t kLCDColorDiskIconBody = 58;
inline constexpr std::uint8_t kLCDColorButtonOffBody = 72; // a drawn button while off
inline constexpr std::uint8_t kLCDColorButtonEdgeLight = 13;
inline constexpr std::uint8_t kLCDColorFaderGroove = 32;
inline constexpr std::uint8_t kLCDColorFaderTrackSide = 72;
inline constexpr std::uint8_t kLCDColorFaderTrackTick = 8;
inline constexpr std::uint8_t kLCDColorMeterStripBody = 66;
inline constexpr std::uint8_t kLCDColorMeterStripLight = 71;
inline constexpr std::uint8_t kLCDColorLampLit = 21;
inline constexpr std::uint8_t kLCDColorLampDark = 42;
inline constexpr std::uint8_t kLCDColorVfdLit = 56; // lit segments of a vintage effect's display

// Tables: the colour labels a channel name can carry, in label order.
inline constexpr std::uint8_t kLCDColorChannelLabel1 = 40;
inline constexpr std::uint8_t kLCDColorChannelLabel2 = 41;
inline constexpr std::uint8_t kLCDColorChannelLabel3 = 42;
inline constexpr std::uint8_t kLCDColorChannelLabel4 = 43;
inline constexpr std::uint8_t kLCDColorChannelLabel5 = 27;
inline constexpr std::uint8_t kLCDColorChannelLabel6 = 28;
inline constexpr std::uint8_t kLCDColorChannelLabel7 = 29;
inline constexpr std::uint8_t kLCDColorChannelLabel8 = 47;
// The markers of the four EQ bands, lowest band first.
inline constexpr std::uint8_t kLCDColorEqBand1 = 56;
inline constexpr std::uint8_t kLCDColorEqBand2 = 57;
inline constexpr std::uint8_t kLCDColorEqBand3 = 58;
inline constexpr std::uint8_t kLCDColorEqBand4 = 59;
// A signal lamp: off, low, nominal and high level.
inline constexpr std::uint8_t kLCDColorSignalLampOff = 64;
inline constexpr std::uint8_t kLCDColorSignalLampLow = 22;
inline constexpr std::uint8_t kLCDColorSignalLampNominal = 36;
inline constexpr std::uint8_t kLCDColorSignalLampHigh = 12;
// Matrix cells: an open cell, and one where no assignment is possible.
inline constexpr std::uint8_t kLCDColorMatrixCell = 32;
inline constexpr std::uint8_t kLCDColorMatrixCellUnavailable = 6;

// Not palette indexes: the colour numbers of colour buttons (CLCDCrsColorBtn),
// which pick the frame a lit button shows. As with the palette's roles, two
// kinds of button may share a number.
inline constexpr std::uint8_t kColorBtnLink = 1;         // link switches
inline constexpr std::uint8_t kColorBtnPhase = 1;        // the phase switch
inline constexpr std::uint8_t kColorBtnCentre = 1;       // the LCR mode switch and the send to MAIN C
inline constexpr std::uint8_t kColorBtnTWeave = 1;       // the T-WEAVE switch
inline constexpr std::uint8_t kColorBtnOn = 2;           // on switches, the HPF and the send to MAIN (or L/R)
inline constexpr std::uint8_t kColorBtnSolo = 2;         // SOLO of a channel or a DCA group
inline constexpr std::uint8_t kColorBtnBypass = 2;       // bypass of an effect or GEQ unit
inline constexpr std::uint8_t kColorBtnPreampSwitch = 3; // +48V and PAD
inline constexpr std::uint8_t kColorBtnMute = 3;         // MUTE of a channel, a DCA group or a mute group
