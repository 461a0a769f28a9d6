/*
 * Builds the static panel drawings of the vintage FX pages: a base fill, and for each effect type
 * a front script and, where there is one, an under-panel script. Each writer fills a
 * CHMIDrawScriptBuilder with legend images, green or plain frames, sinks and bright lines, then
 * Build closes it and copies it into its slot of an SVFxScripts. VFxScripts runs all the writers
 * once, on the first call, and returns the same object from then on.
 */
#include "console/screens/fxedit/vintage/VFxPanelScripts.h"

#include "console/lcd/CLCDColors.h"
#include "console/screens/fxedit/vintage/VFxArt.h"
#include "console/screens/fxedit/vintage/VFxKit.h"

#include <array>

namespace {

using S = std::int16_t;

// A legend image of the given size at (x, y).
void Legend(CHMIDrawScriptBuilder& d, S x, S y, int w, int h, const char* text)
{
    // The legend image is sized w × h; every legend is drawn this way.
    d.Image(x, y, VFxLegend(text, w, h));
}

void Sink(CHMIDrawScriptBuilder& d, const SRect16& r)
{
    // Draws the frame and inside of r with the kit's sink drawer.
    d.FrameAndInside(&VFxKit().sink, r);
}

void Build(CHMIDrawScriptData& data, CHMIDrawScriptBuilder& d)
{
    // The script is closed with End before it is built into data; every writer finishes this way.
    d.End();
    d.BuildInto(data);
}

// The scale legends around a knob position: 0 left below, 5 on top, 10 right below.
void KnobScale(CHMIDrawScriptBuilder& d, S x, S top, S bottom)
{
    // Example: x 38 puts "0" at 38 on the bottom row, "5" at 55 on the top row and "10" at 72 on
    // the bottom row.
    Legend(d, x, bottom, 5, 6, "0");
    Legend(d, static_cast<S>(x + 17), top, 5, 6, "5");
    Legend(d, static_cast<S>(x + 34), bottom, 9, 6, "10");
}

// The two switch columns of the grey panels: headers, ON over OFF.
struct SSwitchColumns {
    // Used by the KF-55, KM-33 and KH-44 fronts.
    S leftX, rightX, headerY;
    S onLeftX, onRightX, onY;
    S offLeftX, offRightX, offY;
};

void SwitchColumns(CHMIDrawScriptBuilder& d, const SSwitchColumns& c)
{
    Legend(d, c.leftX, c.headerY, 32, 6, "EFFECT");
    Legend(d, c.rightX, c.headerY, 31, 6, "DIRECT");
    Legend(d, c.onLeftX, c.onY, 13, 6, "ON");
    Legend(d, c.onRightX, c.onY, 13, 6, "ON");
    Legend(d, c.offLeftX, c.offY, 17, 6, "OFF");
    Legend(d, c.offRightX, c.offY, 17, 6, "OFF");
}

void WriteBase(CHMIDrawScriptData& data)
{
    CHMIDrawScriptBuilder d;
    // Fills the whole page area, 702 × 236.
    d.FillIn(0, {0, 0, 702, 236});
    Build(data, d);
}

void WriteKE77(CHMIDrawScriptData& data)
{
    const SHMIPackedImage* stripe = VFxKE77Stripe().Image();
    const CLCDFrameDraw* green = &VFxKit().green;
    CHMIDrawScriptBuilder d;
    // The stripe is drawn five times at the top, and again at y 185 above the PAN and TAPE row.
    for (S y : {S{0}, S{4}, S{8}, S{12}, S{18}}) d.Image(0, y, stripe);
    Legend(d, 10, 4, 192, 10, "KE-77 TAPE ECHO");
    Legend(d, 72, 42, 70, 38, "ECHO");
    Legend(d, 26, 108, 33, 6, "POWER");
    Legend(d, 86, 103, 35, 14, "REVERB");
    Legend(d, 36, 128, 12, 6, "ON");
    Legend(d, 97, 128, 12, 6, "ON");
    Legend(d, 33, 167, 17, 6, "OFF");
    Legend(d, 94, 167, 17, 6, "OFF");
    Legend(d, 158, 109, 30, 6, "DIRECT");
    d.FrameAndInside(green, {140, 117, 204, 182});
    d.FrameAndInside(green, {220, 28, 342, 182});
    Legend(d, 242, 32, 77, 7, "MODE SELECTOR");
    Legend(d, 220, 48, 121, 116, "");
    Legend(d, 379, 28, 23, 6, "BASS");
    Legend(d, 444, 28, 33, 6, "TREBLE");
    Legend(d, 505, 28, 51, 6, "REVERB VOL");
    for (const SRect16& r : {SRect16{358, 36, 422, 101}, SRect16{428, 36, 492, 101}, SRect16{498, 36, 562, 101},
                             SRect16{348, 105, 573, 182}}) {
        d.FrameAndInside(green, r);
    }
    Legend(d, 363, 113, 56, 6, "REPEAT RATE");
    Legend(d, 439, 113, 43, 6, "INTENSITY");
    Legend(d, 510, 113, 41, 6, "ECHO VOL");
    d.Image(0, 185, stripe);
    // The bright pen is set before the lines that flank the PAN and TAPE legends.
    d.Pen(kLCDColorBrightText);
    d.HLine(17, 194, 106);
    d.HLine(172, 194, 261);
    d.HLine(396, 194, 427);
    d.HLine(526, 194, 557);
    Legend(d, 117, 191, 47, 7, "PAN");
    Legend(d, 434, 191, 87, 7, "TAPE");
    Build(data, d);
}

void WriteKF55(CHMIDrawScriptData& data)
{
    CHMIDrawScriptBuilder d;
    // The plain frame covers 702 × 177, the height of the KF-55 background pane.
    d.FrameAndInside(&VFxKit().plain, {0, 0, 702, 177});
    d.Pen(kLCDColorBrightText);
    // Six vertical bars in the bright pen separate the sections.
    for (const SRect16& r : {SRect16{17, 15, 19, 160}, SRect16{97, 15, 99, 117}, SRect16{305, 15, 307, 117},
                             SRect16{445, 15, 447, 117}, SRect16{505, 15, 507, 117}, SRect16{598, 15, 600, 160}}) {
        d.Fill(r);
    }
    Legend(d, 35, 13, 50, 7, "FEEDBACK");
    Legend(d, 174, 13, 61, 7, "MODULATION");
    Legend(d, 370, 13, 66, 7, "MODE");
    Legend(d, 461, 13, 32, 7, "");
    // One 0-5-10 scale over each of the four knobs.
    for (S x : {S{38}, S{118}, S{182}, S{246}}) KnobScale(d, x, 40, 103);
    Legend(d, 109, 30, 59, 6, "MANUAL");
    Legend(d, 191, 30, 21, 6, "RATE");
    Legend(d, 252, 30, 27, 6, "DEPTH");
    Legend(d, 309, 36, 90, 13, "FLANGER I");
    Legend(d, 309, 53, 79, 13, "FLANGER II");
    Legend(d, 309, 70, 79, 13, "FLANGER III");
    Legend(d, 339, 87, 50, 13, "OFF");
    Legend(d, 309, 104, 91, 13, "CHORUS");
    Legend(d, 448, 39, 56, 75, "");
    SwitchColumns(d, {517, 558, 14, 526, 566, 45, 525, 565, 84});
    // The two scale rows: legend, line, end mark, legend.
    struct SRow {
        S y, line, mark;
    };
    // The two CH-A/CH-B rows at y 117 and 138, each with its own line and end mark height.
    for (const SRow& row : {SRow{117, 122, 119}, SRow{138, 142, 139}}) {
        Legend(d, 43, row.y, 31, 10, "CH-A");
        d.HLine(74, row.line, 526);
        Legend(d, 527, row.mark, 10, 7, "");
        Legend(d, 539, row.y, 31, 10, "CH-B");
    }
    Legend(d, 257, 127, 43, 6, "CH-B MOD");
    Legend(d, 249, 153, 25, 6, "NRM");
    Legend(d, 447, 153, 25, 6, "NRM");
    Legend(d, 284, 153, 13, 6, "INV");
    Legend(d, 482, 153, 13, 6, "INV");
    Legend(d, 608, 45, 82, 18, "KF-55");
    d.HLine(602, 65, 693);
    Legend(d, 610, 72, 72, 8, "FLANGER");
    Sink(d, {604, 115, 697, 150});
    Build(data, d);
}

// The front covers 702 × 176 and the under panel holds the input mode legends.
void WriteKM33(CHMIDrawScriptData& front, CHMIDrawScriptData& under)
{
    CHMIDrawScriptBuilder d;
    d.FrameAndInside(&VFxKit().plain, {0, 0, 702, 176});
    d.Pen(kLCDColorBrightText);
    d.Fill({17, 25, 19, 160});
    Legend(d, 166, 23, 94, 8, "DIMENSION");
    Legend(d, 129, 43, 19, 7, "OFF");
    Legend(d, 175, 43, 4, 7, "1");
    Legend(d, 212, 43, 5, 7, "2");
    Legend(d, 249, 43, 5, 7, "3");
    Legend(d, 286, 43, 5, 7, "4");
    d.Fill({587, 25, 589, 160});
    SwitchColumns(d, {503, 544, 101, 512, 552, 115, 511, 551, 154});
    Legend(d, 597, 52, 93, 7, "KM-33");
    d.HLine(591, 61, 692);
    Legend(d, 597, 68, 74, 8, "DIMENSION");
    Sink(d, {596, 126, 689, 161});
    Build(front, d);

    CHMIDrawScriptBuilder u;
    Legend(u, 513, 15, 51, 6, "INPUT MODE");
    Legend(u, 507, 41, 25, 6, "MONO");
    Legend(u, 542, 41, 34, 6, "STEREO");
    Build(under, u);
}

// The channel-link switches' captions of the KL-99 and KH-44 under panels,
// y the top of their captions.
void LinkSwitchCaptions(CHMIDrawScriptBuilder& d, S y)
{
    // The OFF/ON and NRM/INV legends sit 25 below the headers. Example: y 12 on the KL-99 puts
    // them at 37.
    Legend(d, 112, y, 41, 6, "MOD LINK");
    Legend(d, 110, static_cast<S>(y + 25), 17, 6, "OFF");
    Legend(d, 136, static_cast<S>(y + 25), 13, 6, "ON");
    Legend(d, 191, y, 43, 6, "CH-B MOD");
    Legend(d, 183, static_cast<S>(y + 25), 25, 6, "NRM");
    Legend(d, 219, static_cast<S>(y + 25), 13, 6, "INV");
}

// The front has three sinks behind the channel panes. The under panel has the link captions and
// one sink behind each DLY EXP window.
void WriteKL99(CHMIDrawScriptData& front, CHMIDrawScriptData& under)
{
    CHMIDrawScriptBuilder d;
    Legend(d, 5, 17, 83, 16, "KL-99");
    Sink(d, {94, 14, 281, 82});
    Sink(d, {289, 14, 532, 82});
    Sink(d, {540, 14, 693, 82});
    Legend(d, 395, 21, 36, 7, "DELAY");
    Legend(d, 582, 21, 72, 7, "MODULATION");
    Build(front, d);

    CHMIDrawScriptBuilder u;
    LinkSwitchCaptions(u, 12);
    Sink(u, {499, 6, 592, 41});
    Sink(u, {600, 6, 693, 41});
    Build(under, u);
}

void WriteKH44(CHMIDrawScriptData& front, CHMIDrawScriptData& under)
{
    CHMIDrawScriptBuilder d;
    d.FrameAndInside(&VFxKit().plain, {0, 0, 702, 97});
    d.Pen(kLCDColorBrightText);
    // Four bars, each running from x to x + 2, from y 7 to 89.
    for (S x : {S{22}, S{304}, S{502}, S{596}}) d.Fill({x, 7, static_cast<S>(x + 2), 89});
    Legend(d, 125, 3, 91, 7, "MODULATION");
    Legend(d, 37, 13, 53, 6, "LFO-1 DEPTH");
    Legend(d, 104, 13, 48, 6, "LFO-1 RATE");
    Legend(d, 175, 13, 53, 6, "LFO-2 DEPTH");
    Legend(d, 242, 13, 48, 6, "LFO-2 RATE");
    Legend(d, 316, 13, 59, 7, "CENTER FREQ");
    Legend(d, 383, 13, 53, 6, "RESONANCE");
    Legend(d, 448, 22, 51, 6, "MODE");
    // Scales over the LFO-1 DEPTH, LFO-2 DEPTH and RESONANCE knobs.
    for (S x : {S{43}, S{181}, S{389}}) KnobScale(d, x, 22, 85);
    Legend(d, 97, 85, 25, 6, "SLOW");
    Legend(d, 139, 85, 13, 6, "FST");
    Legend(d, 237, 85, 21, 6, "SLOW");
    Legend(d, 274, 85, 18, 6, "FST");
    Legend(d, 319, 85, 18, 6, "LOW");
    Legend(d, 340, 22, 9, 6, "");
    Legend(d, 353, 85, 21, 6, "HIGH");
    Legend(d, 455, 36, 35, 6, "8STAGE");
    Legend(d, 455, 75, 35, 6, "4STAGE");
    SwitchColumns(d, {514, 555, 22, 523, 563, 36, 522, 562, 75});
    Legend(d, 601, 18, 96, 7, "KH-44");
    d.HLine(601, 26, 692);
    Legend(d, 613, 30, 72, 8, "PHASER");
    Sink(d, {604, 55, 697, 90});
    Build(front, d);

    CHMIDrawScriptBuilder u;
    LinkSwitchCaptions(u, 6);
    Build(under, u);
}

void WriteKV88(CHMIDrawScriptData& front, CHMIDrawScriptData& under)
{
    CHMIDrawScriptBuilder d;
    Legend(d, 6, 12, 83, 15, "KV-88");
    // The wide sink lies behind the top block and the narrow one behind BALANCE.
    Sink(d, {94, 12, 586, 59});
    Sink(d, {593, 12, 686, 59});
    Build(front, d);

    CHMIDrawScriptBuilder u;
    // The sinks lie behind the EQ block and behind the lower block.
    Sink(u, {94, 7, 586, 110});
    Legend(u, 102, 52, 58, 13, "FURTHER");
    Legend(u, 211, 24, 9, 7, "HI");
    Legend(u, 207, 57, 17, 7, "MID");
    Legend(u, 205, 90, 21, 7, "LOW");
    u.Pen(kLCDColorBrightText);
    u.HLine(234, 27, 260);
    u.HLine(234, 60, 260);
    u.HLine(234, 93, 328);
    Sink(u, {94, 117, 586, 154});
    Build(under, u);
}

} // namespace

const SVFxScripts& VFxScripts()
{
    static SVFxScripts scripts;
    // The static bool's initializer runs every writer exactly once, on the first call. Because it
    // is a function-local static, that initialization is also thread-safe.
    static const bool built = [] {
        WriteBase(scripts.base);
        WriteKE77(scripts.ke77);
        WriteKF55(scripts.kf55);
        WriteKM33(scripts.km33, scripts.km33Under);
        WriteKL99(scripts.kl99, scripts.kl99Under);
        WriteKH44(scripts.kh44, scripts.kh44Under);
        WriteKV88(scripts.kv88, scripts.kv88Under);
        return true;
    }();
    (void)built;
    return scripts;
}
