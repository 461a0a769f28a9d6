/*
 * Gives each fader kind its fixed size, pictures and rectangles. Each kind's travel length is its
 * travel span minus the knob size, for example 154 - 5 - 22 = 127 for the 31 x 160 fader. The GEQ
 * kinds have empty level rectangles, so they draw no level. The 160 x 19 pan fader has no
 * background picture because it draws its own.
 */
#include "console/lcd/CLCDPaneFader.h"

// The fader kinds: pane size, knob and background pictures, travel and level
// rectangles (left, top, right, bottom).

namespace {
// The geometry holds a function without arguments, so this picks the first picture;
// CLCDCrsFaderPanHS::DrawBackground chooses by back colour anyway.
const SHMIPackedImage& FirstPanHSBack() { return lcd_fader::BackPanHS(false); }
} // namespace

constexpr SLCDFaderGeometry kLCDFaderVM{31, 160, &lcd_fader::KnobM, &lcd_fader::BackVM, {8, 5, 23, 154}, {15, 15, 16, 143}};
constexpr SLCDFaderGeometry kLCDFaderVS{21, 85, &lcd_fader::KnobM, &lcd_fader::BackVS, {3, 0, 18, 85}, {10, 10, 11, 74}};
constexpr SLCDFaderGeometry kLCDFaderVSS{15, 41, &lcd_fader::KnobSS, &lcd_fader::BackVSS, {0, 0, 15, 41}, {7, 4, 8, 36}};
constexpr SLCDFaderGeometry kLCDFaderGEqVM{18, 90, &lcd_fader::KnobM, &lcd_fader::BackGEqVM, {2, 4, 17, 86}, {0, 0, 0, 0}};
constexpr SLCDFaderGeometry kLCDFaderGEqVS{9, 38, &lcd_fader::KnobGEqVS, &lcd_fader::BackGEqVS, {0, 0, 9, 38}, {0, 0, 0, 0}};
constexpr SLCDFaderGeometry kLCDFaderPanHS{54, 14, &lcd_fader::KnobPanHS, &FirstPanHSBack, {7, 1, 43, 13}, {9, 6, 40, 7}};
constexpr SLCDFaderGeometry kLCDFaderPanHM{160, 19, &lcd_fader::KnobPanHM, nullptr, {11, 1, 150, 18}, {16, 9, 143, 10}};
