#include "app/panel/CPanelImages.h"

#include "framework/LCGImage.h"
#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "framework/LImageBank.h"

#include <algorithm>
#include <array>
#include <string_view>

// The panel is drawn here, in code: dark panel fills, keys whose cells show
// dark, dark pressed, lit and lit pressed, strips, a fader knob and the rack
// units of the stage network. Every picture is ours; nothing is copied.

namespace {

// The panel's colours.
constexpr int32_t kPanelFill = 0x363535;
constexpr int32_t kPanelDark = 0x211F1F;
constexpr int32_t kLabelLit = 0x1B1B1B;
constexpr int32_t kLabelUnlit = 0xD9D5CE;
constexpr int32_t kKeyBorder = 0x121111;
constexpr int32_t kKeyBody = 0x4A4747;
constexpr int32_t kKeyNoTarget = 0x2C2A2A;
constexpr int32_t kLabelNoTarget = 0x5C5858;

// Lit colours of the key families.
constexpr int32_t kLitScreen = 0xF2D27A;  // display access keys: amber
constexpr int32_t kLitEdit = 0xF2D27A;
constexpr int32_t kLitLayer = 0x8FE3F2;   // layer keys: cyan
constexpr int32_t kLitScene = 0xEDEBE4;   // scene keys: white
constexpr int32_t kLitOnline = 0x7EE07A;  // ONLINE: green
constexpr int32_t kLitSelect = 0xF2B441;  // SEL: orange
constexpr int32_t kLitSolo = 0x9BE06A;    // SOLO: green
constexpr int32_t kLitMute = 0xF0504A;    // MUTE: red
constexpr int32_t kLitSof = 0xB8A2F0;     // SENDS ON FADER: violet

int32_t Channel(int32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// Scales a colour by percent (above 100 brightens, clamped).
int32_t Shade(int32_t colour, int percent)
{
    auto scale = [&](int shift) { return std::clamp(Channel(colour, shift) * percent / 100, 0, 255) << shift; };
    return scale(16) | scale(8) | scale(0);
}

// Moves a colour toward white by percent.
int32_t Lighten(int32_t colour, int percent)
{
    auto mix = [&](int shift) {
        const int32_t c = Channel(colour, shift);
        return (c + (255 - c) * percent / 100) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

void Text(LGraphPort& port, const char* text, int32_t centreX, int32_t top, int32_t colour)
{
    LDrawServices* services = LDrawServices::Find();
    if (!services || !text) return;
    port.SetFont(&services->PropFont());
    port.SetTextColour(colour);
    port.SetBackColour(-1);
    port.SetPen({centreX, top});
    port.DrawTextCentred(text);
}

// A bevelled box: light top and left edges, dark bottom and right edges
// (reversed when sunken).
void Bevel(LGraphPort& port, const LRect& r, int32_t body, bool sunken)
{
    port.FillRect(r, body);
    const int32_t light = Lighten(body, 22);
    const int32_t dark = Shade(body, 62);
    const int32_t top = sunken ? dark : light;
    const int32_t bottom = sunken ? light : dark;
    port.FillRect({r.left, r.top, r.right, r.top + 1}, top);
    port.FillRect({r.left, r.top, r.left + 1, r.bottom}, top);
    port.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottom);
    port.FillRect({r.right - 1, r.top, r.right, r.bottom}, bottom);
}

// One key cell: a dark frame, the key body dark or lit, pressed keys sunk by
// one pixel. A lit key glows: a brighter band across its middle.
void KeyCell(LGraphPort& port, const LRect& cell, int32_t litColour, bool lit, bool pressed)
{
    port.FillRect(cell, kPanelDark);
    const LRect key{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    port.FrameRect(key, kKeyBorder);
    LRect body{key.left + 1, key.top + 1, key.right - 1, key.bottom - 1};
    if (pressed) body = {body.left + 1, body.top + 1, body.right, body.bottom};
    const int32_t colour = lit ? litColour : kKeyBody;
    Bevel(port, body, pressed ? Shade(colour, 85) : colour, pressed);
    if (lit) {
        const int32_t band = body.Height() / 3;
        const int32_t mid = (body.top + body.bottom) / 2;
        port.FillRect({body.left + 2, mid - band / 2, body.right - 2, mid + band - band / 2},
                      Lighten(pressed ? Shade(colour, 85) : colour, 30));
    }
}

// A vertical strip of four key cells: dark, dark pressed, lit, lit pressed.
void FourCellKey(LGraphPort& port, LSize size, int32_t litColour, const char* label = nullptr,
                 int32_t labelTop = -1)
{
    const int32_t h = size.height / 4;
    for (int32_t cell = 0; cell < 4; ++cell) {
        const bool lit = cell >= 2;
        const bool pressed = (cell & 1) != 0;
        const LRect r{0, cell * h, size.width, (cell + 1) * h};
        KeyCell(port, r, litColour, lit, pressed);
        if (label) {
            const int32_t top = labelTop >= 0 ? labelTop : (h / 2 - 4);
            Text(port, label, (size.width - 1) / 2 + (pressed ? 1 : 0), r.top + top + (pressed ? 1 : 0),
                 lit ? kLabelLit : kLabelUnlit);
        }
    }
}

// A strip key: six cells, the four key states, the key of a strip without a
// target (cell 4, dimmed) and a spare dark cell; the label is part of it.
void StripKey(LGraphPort& port, LSize size, int32_t litColour, const char* label)
{
    const int32_t h = size.height / 6;
    for (int32_t cell = 0; cell < 6; ++cell) {
        const LRect r{0, cell * h, size.width, (cell + 1) * h};
        const bool pressed = cell == 1 || cell == 3;
        const bool lit = cell == 2 || cell == 3;
        if (cell == 4) {
            port.FillRect(r, kPanelFill);
            const LRect key{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            port.FrameRect(key, kKeyBorder);
            port.FillRect({key.left + 1, key.top + 1, key.right - 1, key.bottom - 1}, kKeyNoTarget);
            Text(port, label, (size.width - 1) / 2, r.top + h / 2 - 4, kLabelNoTarget);
            continue;
        }
        port.FillRect(r, kPanelFill);
        KeyCell(port, r, litColour, lit, pressed);
        Text(port, label, (size.width - 1) / 2 + (pressed ? 1 : 0), r.top + h / 2 - 4 + (pressed ? 1 : 0),
             lit ? kLabelLit : kLabelUnlit);
    }
}

void DrawStrip(LGraphPort& port, LSize size)
{
    port.FillRect({0, 0, size.width, size.height}, kPanelFill);
    // Separators between neighbouring strips.
    port.FillRect({size.width - 1, 0, size.width, size.height}, Shade(kPanelFill, 70));
    port.FillRect({0, 0, 1, size.height}, Lighten(kPanelFill, 8));
    // The fader's travel (the fader pane lies at 11, 67, 15 x 86; knob 22).
    constexpr int32_t faderLeft = 11;
    constexpr int32_t faderTop = 67;
    constexpr int32_t faderHeight = 86;
    constexpr int32_t knob = 22;
    const int32_t centre = faderLeft + 7;
    const int32_t slotTop = faderTop + knob / 2 - 2;
    const int32_t slotBottom = faderTop + faderHeight - knob / 2 + 2;
    port.FillRect({centre - 2, slotTop, centre + 2, slotBottom}, 0x0E0D0D);
    port.FillRect({centre - 2, slotTop, centre + 2, slotTop + 1}, 0x050505);
    port.FillRect({centre + 1, slotTop, centre + 2, slotBottom}, Lighten(kPanelFill, 6));
    // Scale ticks left and right of the travel; the 0 dB mark is longer.
    const int32_t travel = faderHeight - knob;
    for (int32_t i = 0; i <= 8; ++i) {
        const int32_t y = faderTop + knob / 2 + travel * i / 8;
        const int32_t len = i == 2 ? 5 : 3;
        port.FillRect({faderLeft - 1 - len, y, faderLeft - 1, y + 1}, 0x8E8A84);
        port.FillRect({faderLeft + 16, y, faderLeft + 16 + len, y + 1}, 0x8E8A84);
    }
    // The strip's number display window.
    port.FillRect({2, 1, 32, 11}, kPanelDark);
}

void DrawFaderKnob(LGraphPort& port, LSize size)
{
    const LRect all{0, 0, size.width, size.height};
    port.FillRect(all, 0x1A1919);
    Bevel(port, {1, 1, size.width - 1, size.height - 1}, 0x8C8984, false);
    // Grip ridges and the white index line across the middle.
    for (int32_t y = 4; y < size.height - 3; y += 3) {
        port.FillRect({2, y, size.width - 2, y + 1}, 0x6A6763);
    }
    const int32_t mid = size.height / 2;
    port.FillRect({1, mid - 1, size.width - 1, mid + 1}, 0xF4F2EE);
}

void DrawSinkFrame(LGraphPort& port, LSize size)
{
    // A sunken bezel as a 3 x 3 frame; the centre third is not drawn by
    // frame drawing, so it only needs the fill.
    port.FillRect({0, 0, size.width, size.height}, kPanelDark);
    port.FillRect({0, 0, size.width, 1}, 0x121111);
    port.FillRect({0, 0, 1, size.height}, 0x121111);
    port.FillRect({1, 1, size.width - 1, 2}, 0x191818);
    port.FillRect({1, 1, 2, size.height - 1}, 0x191818);
    port.FillRect({0, size.height - 1, size.width, size.height}, Lighten(kPanelFill, 14));
    port.FillRect({size.width - 1, 0, size.width, size.height}, Lighten(kPanelFill, 14));
}

// The panel around the LCD: 2 pixels of dark bezel just outside it. The LCD
// lies at (11, 11) with 800 x 480; each part knows where it sits.
void Backdrop(LGraphPort& port, LSize size, LPoint at)
{
    port.FillRect({0, 0, size.width, size.height}, kPanelFill);
    const LRect bezel{9 - at.x, 9 - at.y, 813 - at.x, 493 - at.y};
    const LRect lcd{11 - at.x, 11 - at.y, 811 - at.x, 491 - at.y};
    port.FillRect({bezel.left, bezel.top, bezel.right, lcd.top}, 0x141313);
    port.FillRect({bezel.left, lcd.bottom, bezel.right, bezel.bottom}, Lighten(kPanelFill, 12));
    port.FillRect({bezel.left, bezel.top, lcd.left, bezel.bottom}, 0x141313);
    port.FillRect({lcd.right, bezel.top, bezel.right, bezel.bottom}, Lighten(kPanelFill, 12));
    port.FillRect(lcd, 0x000000);
}

void DrawBackgroundB(LGraphPort& port, LSize size)
{
    port.FillRect({0, 0, size.width, size.height}, kPanelFill);
    port.FillRect({0, 0, size.width, 1}, Shade(kPanelFill, 70));
    port.FillRect({0, 1, size.width, 2}, Lighten(kPanelFill, 10));
}

// A dark group box with a caption above it, in frame coordinates.
void GroupBox(LGraphPort& port, const LRect& r, const char* caption)
{
    port.FillRect(r, kPanelDark);
    port.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, Lighten(kPanelFill, 10));
    if (caption) Text(port, caption, (r.left + r.right - 1) / 2, r.top - 10, 0xA8A49D);
}

void DrawKeyFrame(LGraphPort& port, LSize size, bool sendsOnFader)
{
    port.FillRect({0, 0, size.width, size.height}, kPanelFill);
    port.FillRect({0, 0, 1, size.height}, Shade(kPanelFill, 70));
    if (!sendsOnFader) {
        GroupBox(port, {8, 20, 146, 170}, "DISPLAY ACCESS");
        GroupBox(port, {8, 171, 146, 214}, nullptr);
        GroupBox(port, {8, 242, 143, 332}, "SCENE MEMORY");
    } else {
        GroupBox(port, {30, 79, 124, 200}, "AUX");
        GroupBox(port, {30, 253, 124, 316}, "MTX");
    }
    GroupBox(port, {8, 370, 146, 411}, nullptr);
    GroupBox(port, {8, 412, 146, 446}, nullptr);
}

void DrawOnline(LGraphPort& port, LSize size)
{
    const int32_t h = size.height / 4;
    for (int32_t cell = 0; cell < 4; ++cell) {
        const bool lit = cell >= 2;
        const bool pressed = (cell & 1) != 0;
        const LRect r{0, cell * h, size.width, (cell + 1) * h};
        KeyCell(port, r, kKeyBody, false, pressed);
        // The key carries its own LED and label.
        const int32_t ledX = 9 + (pressed ? 1 : 0);
        const int32_t ledY = r.top + h / 2 - 3 + (pressed ? 1 : 0);
        port.FillRect({ledX - 1, ledY - 1, ledX + 7, ledY + 7}, kKeyBorder);
        port.FillRect({ledX, ledY, ledX + 6, ledY + 6}, lit ? kLitOnline : 0x24331F);
        if (lit) port.FillRect({ledX + 1, ledY + 1, ledX + 3, ledY + 3}, Lighten(kLitOnline, 60));
        Text(port, "ONLINE", (size.width + 12) / 2 + (pressed ? 1 : 0), r.top + h / 2 - 4 + (pressed ? 1 : 0),
             lit ? Lighten(kLitOnline, 40) : kLabelUnlit);
    }
}

void DrawLedButton(LGraphPort& port, LSize size)
{
    const int32_t h = size.height / 4;
    for (int32_t cell = 0; cell < 4; ++cell) {
        const bool lit = cell >= 2;
        const bool pressed = (cell & 1) != 0;
        const LRect r{0, cell * h, size.width, (cell + 1) * h};
        port.FillRect(r, kPanelDark);
        port.FillRect({r.left + 2, r.top + 3, r.right - 2, r.bottom - 3}, kKeyBorder);
        port.FillRect({r.left + 3, r.top + 4, r.right - 3, r.bottom - 4},
                      lit ? (pressed ? Shade(0x40E8F0, 85) : 0x40E8F0) : (pressed ? 0x1A3538 : 0x20474B));
    }
}

// A 19-inch rack unit of the stage network, front view, with its name.
void DrawRackUnit(LGraphPort& port, LSize size, const char* model, int32_t jacks, int32_t rows, int32_t accent)
{
    port.FillRect({0, 0, size.width, size.height}, 0xF4F3F0);
    const int32_t unitTop = 30;
    const int32_t unitBottom = size.height - 30;
    // Rack ears with their screw holes.
    for (const int32_t x : {4, size.width - 22}) {
        Bevel(port, {x, unitTop, x + 18, unitBottom}, 0x7A7874, false);
        port.FillRect({x + 6, unitTop + 8, x + 12, unitTop + 14}, 0x2A2828);
        port.FillRect({x + 6, unitBottom - 14, x + 12, unitBottom - 8}, 0x2A2828);
    }
    const LRect face{22, unitTop, size.width - 22, unitBottom};
    Bevel(port, face, 0x3B3A39, false);
    port.FillRect({face.left + 1, face.top + 1, face.right - 1, face.top + 4}, accent);
    // Name plate, power LED and the jack field.
    Text(port, model, face.left + 34, face.top + 12, 0xE8E6E1);
    port.FillRect({face.left + 10, face.top + 30, face.left + 16, face.top + 36}, 0x5EE05A);
    const int32_t fieldLeft = face.left + 70;
    const int32_t fieldRight = face.right - 10;
    const int32_t perRow = std::max<int32_t>(1, (jacks + rows - 1) / rows);
    const int32_t pitch = std::max<int32_t>(8, (fieldRight - fieldLeft) / perRow);
    for (int32_t i = 0; i < jacks; ++i) {
        const int32_t row = i / perRow;
        const int32_t col = i % perRow;
        const int32_t x = fieldLeft + col * pitch;
        const int32_t y = face.top + 14 + row * ((face.Height() - 24) / std::max<int32_t>(1, rows));
        port.FillRect({x, y, x + pitch - 4, y + pitch - 4 > 16 ? y + 16 : y + pitch - 4}, 0x1B1A1A);
        port.FillRect({x + 2, y + 2, x + 5, y + 5}, 0x8A8782);
    }
    Text(port, model, size.width / 2, size.height - 20, 0x3B3A39);
}

using ArtFn = void (*)(LGraphPort& port, LSize size);

struct SArtRow {
    int32_t number;
    int16_t width;
    int16_t height;
    ArtFn draw;
};

// Sizes follow the main window's layout: strips 35 x 157, strip keys
// 29 x 16 per cell, knob 15 x 22, keys as their panes place them.
constexpr std::array<SArtRow, 31> kArt{{
    {130, 35, 157, &DrawStrip},
    {131, 15, 22, &DrawFaderKnob},
    {133, 12, 12, &DrawSinkFrame},
    {134, 42, 112, [](LGraphPort& p, LSize s) { FourCellKey(p, s, kLitLayer); }},
    {135, 64, 112, [](LGraphPort& p, LSize s) { FourCellKey(p, s, kLitScreen); }},
    {136, 64, 72, [](LGraphPort& p, LSize s) { FourCellKey(p, s, kLitEdit); }},
    {140, 16, 72, &DrawLedButton},
    {150, 300, 150, [](LGraphPort& p, LSize s) { DrawRackUnit(p, s, "NB-26", 8, 1, 0x4FA3D9); }},
    {151, 300, 150, [](LGraphPort& p, LSize s) { DrawRackUnit(p, s, "NB-62", 12, 2, 0x4FA3D9); }},
    {152, 300, 150, [](LGraphPort& p, LSize s) { DrawRackUnit(p, s, "NB-70S", 20, 2, 0xD98E4F); }},
    {155, 96, 112, &DrawOnline},
    {156, 29, 96, [](LGraphPort& p, LSize s) { StripKey(p, s, kLitMute, "MUTE"); }},
    {157, 29, 96, [](LGraphPort& p, LSize s) { StripKey(p, s, kLitSelect, "SEL"); }},
    {158, 29, 96, [](LGraphPort& p, LSize s) { StripKey(p, s, kLitSolo, "SOLO"); }},
    {159, 64, 96, [](LGraphPort& p, LSize s) { FourCellKey(p, s, kLitScene); }},
    {160, 64, 96, [](LGraphPort& p, LSize s) { FourCellKey(p, s, kLitScene); }},
    {164, 800, 11, [](LGraphPort& p, LSize s) { Backdrop(p, s, {11, 0}); }},
    {165, 965, 183, &DrawBackgroundB},
    {166, 800, 11, [](LGraphPort& p, LSize s) { Backdrop(p, s, {11, 491}); }},
    {167, 11, 502, [](LGraphPort& p, LSize s) { Backdrop(p, s, {0, 0}); }},
    {168, 154, 502, [](LGraphPort& p, LSize s) { Backdrop(p, s, {811, 0}); }},
    {170, 151, 452, [](LGraphPort& p, LSize s) { DrawKeyFrame(p, s, false); }},
    {172, 151, 452, [](LGraphPort& p, LSize s) { DrawKeyFrame(p, s, true); }},
    {180, 64, 112, [](LGraphPort& p, LSize s) { FourCellKey(p, s, kLitScreen, "HELP"); }},
    {181, 129, 128, [](LGraphPort& p, LSize s) { FourCellKey(p, s, kLitScene); }},
    {182, 129, 144, [](LGraphPort& p, LSize s) { FourCellKey(p, s, kLitSof); }},
    {183, 300, 150, [](LGraphPort& p, LSize s) { DrawRackUnit(p, s, "NB-22", 4, 1, 0x4FA3D9); }},
    {184, 300, 150, [](LGraphPort& p, LSize s) { DrawRackUnit(p, s, "NB-70M", 16, 2, 0xD94F6A); }},
    {187, 300, 150, [](LGraphPort& p, LSize s) { DrawRackUnit(p, s, "NB-77D", 6, 1, 0x7FD94F); }},
    {188, 300, 150, [](LGraphPort& p, LSize s) { DrawRackUnit(p, s, "HR-90", 3, 1, 0xC7C24F); }},
    {189, 300, 150, [](LGraphPort& p, LSize s) { DrawRackUnit(p, s, "KQ-46e", 24, 3, 0x9F7FD9); }},
}};

const SArtRow* FindArt(int32_t number)
{
    const auto it = std::find_if(kArt.begin(), kArt.end(), [number](const SArtRow& r) { return r.number == number; });
    return it == kArt.end() ? nullptr : &*it;
}

} // namespace

void RegisterPanelImages(LImageBank& bank)
{
    for (const SPanelImageFile& file : PanelImageFiles()) bank.Register(file.number, file.fileName);
}

LSize PanelImageSize(int32_t number)
{
    const SArtRow* row = FindArt(number);
    return row ? LSize{row->width, row->height} : LSize{};
}

bool DrawPanelImage(int32_t number, LCGImageARGB& image)
{
    const SArtRow* row = FindArt(number);
    if (!row) return false;
    const LSize size{row->width, row->height};
    if (!image.Create(size)) return false;
    LGraphPortCGImage port(&image);
    if (!port.GetCGContext()) return false;
    port.BeginDraw();
    row->draw(port, size);
    port.EndDraw();
    return true;
}
