/*
 * Native draw steps that paint the scales beside the meter bars. Each public function reads one
 * point from the script stream, then draws right-aligned numbers, text labels, a column of short
 * ticks or a stored image relative to that point. ReadPoint decodes the point, and a set bit 15 in
 * y moves x one pixel right. The label painters draw nothing unless UseSmallFont finds the LCD
 * drawing objects. The image painters draw nothing when the level meter graphics or the image are
 * null, and DrawVsScaleImage uses bit 15 to pick an image variant instead of shifting x.
 */
#include "console/meter/MeterScalePainters.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/meter/CLevelMeterGraphics.h"

#include <array>

namespace {

using namespace meter_scale;

// Drawn top to bottom, one per row: at pitch 25, label 30 (index 9) lands at y + 225.
constexpr std::array<int, kLabelCount> kDbfsLabels{0, 3, 6, 9, 12, 15, 18, 21, 24, 30, 36, 42, 48};
// Index 4 ("T") is drawn left-aligned; every other label is right-aligned at x + 9.
constexpr std::array<const char*, kLabelCount> kNordicLabels{"+12", "+9", "+6",  "+3",  "T",   "-3", "-6",
                                                             "-9",  "-12", "-15", "-18", "-24", "-30"};
// Forty pixels apart, so "1" (index 6) lands at y + 240.
constexpr std::array<const char*, 7> kBbcLabels{"7", "6", "5", "4", "3", "2", "1"};
constexpr int kMiddleTick = 6;      // the seventh tick, 0 dB of its scale
constexpr int kNordicTestLabel = 4; // "T", the test level

struct SPoint {
    int x;
    int y;
};

// The painter's point; a y with bit 15 set moves x one pixel to the right.
SPoint ReadPoint(CHMIStream& stream)
{
    // y is read signed and then taken as unsigned so bit 15 can be tested and masked, e.g. a raw
    // 0x8064 gives x + 1 and y 100.
    const std::int16_t x = HMIReadS16(stream);
    const auto y = static_cast<std::uint16_t>(HMIReadS16(stream));
    if ((y & kShiftBit) != 0) {
        return {x + 1, y & ~kShiftBit};
    }
    return {x, y};
}

// The labels' font; false when the LCD's drawing objects are not there.
bool UseSmallFont(CHMIGraphPort& port)
{
    // A null return leaves the port's font unchanged and tells the caller to skip its labels.
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects == nullptr) {
        return false;
    }
    port.SetFont(objects->fonts.font5x9pl);
    return true;
}

// Draws the 13 dBFS numbers right-aligned at x + 9, row i at y + pitch * i; the pen color is set
// once for all rows.
void DrawNumbersRight(CHMIGraphPort& port, SPoint at, int pitch)
{
    if (!UseSmallFont(port)) {
        return;
    }
    port.SetPenColor(kLabelColor);
    for (int i = 0; i < kLabelCount; ++i) {
        port.MoveTo(at.x + 9, at.y + pitch * i);
        port.DrawIntRight(kDbfsLabels[static_cast<std::size_t>(i)]);
    }
}

void DrawTicks(CHMIGraphPort& port, SPoint at, int pitch)
{
    for (int i = 0; i < kLabelCount; ++i) {
        const bool middle = i == kMiddleTick;
        port.SetPenColor(middle ? kMiddleTickColor : kTickColor);
        // The line is drawn from x to x + 1, and for the middle tick to x + 2, in its own color;
        // at pitch 20 the middle tick sits at y + 120.
        port.HLine(at.x, at.y + pitch * i, at.x + (middle ? 2 : 1));
    }
}

void DrawImageAt(CHMIGraphPort& port, SPoint at, const std::uint8_t* image)
{
    // A missing image draws nothing, but any pen color the caller set stays in effect.
    if (image == nullptr) {
        return;
    }
    port.MoveTo(at.x, at.y);
    port.DrawImage(image);
}

} // namespace

// Same numbers as the VM scale, spaced 25 pixels apart instead of 10.
void DrawScaleDbfs(CHMIGraphPort& port, CHMIStream& stream) { DrawNumbersRight(port, ReadPoint(stream), 25); }

void DrawScaleVm(CHMIGraphPort& port, CHMIStream& stream) { DrawNumbersRight(port, ReadPoint(stream), 10); }

void DrawScaleBbc(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint at = ReadPoint(stream);
    if (!UseSmallFont(port)) {
        return;
    }
    for (std::size_t i = 0; i < kBbcLabels.size(); ++i) {
        // Left-aligned from x + 3, unlike the right-aligned number scales.
        port.MoveTo(at.x + 3, at.y + 40 * static_cast<int>(i));
        port.DrawString(kBbcLabels[i]);
    }
}

void DrawScaleNordic(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint at = ReadPoint(stream);
    if (!UseSmallFont(port)) {
        return;
    }
    // Labels that are skipped still leave the port's font as UseSmallFont set it.
    port.SetPenColor(kLabelColor);
    for (int i = 0; i < kLabelCount; ++i) {
        const char* label = kNordicLabels[static_cast<std::size_t>(i)];
        if (i == kNordicTestLabel) {
            // The test level "T" starts at x.
            port.MoveTo(at.x, at.y + 25 * i);
            port.DrawString(label);
        } else {
            port.MoveTo(at.x + 9, at.y + 25 * i);
            port.DrawStringRight(label);
        }
    }
}

void DrawTicks25(CHMIGraphPort& port, CHMIStream& stream) { DrawTicks(port, ReadPoint(stream), 25); }
void DrawTicks20(CHMIGraphPort& port, CHMIStream& stream) { DrawTicks(port, ReadPoint(stream), 20); }
void DrawTicks10(CHMIGraphPort& port, CHMIStream& stream) { DrawTicks(port, ReadPoint(stream), 10); }

void DrawTicksVm(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint at = ReadPoint(stream);
    // Every VM tick is two pixels long and the same color; no middle tick is emphasised.
    port.SetPenColor(kVmTickColor);
    for (int i = 0; i < kLabelCount; ++i) {
        port.HLine(at.x, at.y + 10 * i, at.x + 1);
    }
}

void DrawVsTickImage(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint at = ReadPoint(stream);
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    port.SetPenColor(kTickColor);
    // The pen color is set even when there are no graphics and nothing is drawn.
    DrawImageAt(port, at, graphics != nullptr ? graphics->GetVsTickImage() : nullptr);
}

void DrawVsScaleImage(CHMIGraphPort& port, CHMIStream& stream)
{
    const std::int16_t x = HMIReadS16(stream);
    const auto y = static_cast<std::uint16_t>(HMIReadS16(stream));
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    // Bit 15 picks the image variant rather than moving x, e.g. a raw y of 0x8010 draws variant 1
    // at y 16.
    const int variant = (y & kShiftBit) != 0 ? 1 : 0;
    DrawImageAt(port, {x, y & ~kShiftBit}, graphics != nullptr ? graphics->GetVsScaleImage(variant) : nullptr);
}

void DrawVsLabelImage(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint at = ReadPoint(stream);
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    port.SetPenColor(kLabelColor);
    DrawImageAt(port, at, graphics != nullptr ? graphics->GetVsLabelImage() : nullptr);
}
