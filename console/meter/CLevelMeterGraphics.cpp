#include "console/meter/CLevelMeterGraphics.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/meter/MeterScalePainters.h"

namespace {

CLevelMeterGraphics* g_current = nullptr;

// LCD palette indexes of our own art.
constexpr std::uint8_t kFrameEdge = 74;
constexpr std::uint8_t kFrameInside = 72;
constexpr std::uint8_t kLampRim = 0;
constexpr std::array<std::uint8_t, CLevelMeterGraphics::kLampStates> kLampColors{73, 161, 156, 146};
constexpr std::array<std::uint8_t, 2> kClipColors{73, 146};
constexpr std::uint8_t kScaleLine = 213;
constexpr std::uint8_t kScaleMark = 15;

void PutWord(std::vector<std::uint8_t>& image, std::size_t at, std::uint16_t word)
{
    image[at] = static_cast<std::uint8_t>(word & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

// A packed image of the format whose pixel (x, y) is value(x, y); 8-bit
// rows keep each pixel pair in a little-endian word (the left pixel in the
// high byte), 1-bit rows the leftmost pixel in the top bit of each word.
template <class Fn>
std::vector<std::uint8_t> PackedImage(int format, int width, int height, Fn&& value)
{
    const int row = PackedImageRowBytes(format, width);
    std::vector<std::uint8_t> image(4 + static_cast<std::size_t>(row * height), 0);
    const int opaque = format == packed_image::kFormat8Bit ? 0x0800 : 0;
    PutWord(image, 0, static_cast<std::uint16_t>((format << 14) | opaque | width));
    PutWord(image, 2, static_cast<std::uint16_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t base = 4 + static_cast<std::size_t>(y * row);
            const std::uint8_t v = value(x, y);
            if (format == packed_image::kFormat8Bit) {
                image[base + static_cast<std::size_t>(x ^ 1)] = v;
            } else if (v != 0) {
                image[base + static_cast<std::size_t>((x / 8) ^ 1)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    return image;
}

// A frame row: edges top and bottom and at both sides.
std::vector<std::uint8_t> FrameImage(int width)
{
    return PackedImage(packed_image::kFormat8Bit, width, CLevelMeterGraphics::kFrameHeight, [width](int x, int y) {
        const bool edge = y == 0 || y == CLevelMeterGraphics::kFrameHeight - 1 || x == 0 || x == width - 1;
        return edge ? kFrameEdge : kFrameInside;
    });
}

// Square lamps with cut corners, one 10-row state under the other.
template <std::size_t N>
std::vector<std::uint8_t> LampImage(const std::array<std::uint8_t, N>& colors)
{
    constexpr int kSize = CLevelMeterGraphics::kLampSize;
    return PackedImage(packed_image::kFormat8Bit, kSize, kSize * static_cast<int>(N), [&colors](int x, int y) {
        const int row = y % kSize;
        const bool corner = (x == 0 || x == kSize - 1) && (row == 0 || row == kSize - 1);
        const bool rim = x == 0 || x == kSize - 1 || row == 0 || row == kSize - 1;
        if (corner) return kFrameInside;
        return rim ? kLampRim : colors[static_cast<std::size_t>(y / kSize)];
    });
}

// The small scale: a mark every 6 rows (0, -6 ... -48 dB of the small law
// fall on rows 0, 12, 24 and 36; the others halfway).
bool IsSmallScaleRow(int y) { return y % 6 == 0; }

} // namespace

CLevelMeterGraphics* GetLevelMeterGraphics() noexcept { return g_current; }

CLevelMeterGraphics::CLevelMeterGraphics()
    : m_lamp(LampImage(kLampColors)), m_clip(LampImage(kClipColors)), m_previous(g_current)
{
    for (int width = kMinFrameWidth; width <= kMaxFrameWidth; ++width) {
        m_frames[static_cast<std::size_t>(width - kMinFrameWidth)] = FrameImage(width);
    }
    m_vsTicks = PackedImage(packed_image::kFormat1Bit, 2, 37, [](int, int y) { return IsSmallScaleRow(y) ? 1 : 0; });
    for (int variant = 0; variant < 2; ++variant) {
        // The right-hand variant carries its line on the right.
        const int lineX = variant == 0 ? 0 : 2;
        m_vsScale[static_cast<std::size_t>(variant)] =
            PackedImage(packed_image::kFormat8Bit, 3, 37, [lineX](int x, int y) -> std::uint8_t {
                if (x == lineX) return kScaleLine;
                return IsSmallScaleRow(y) ? kScaleMark : kFrameInside;
            });
    }
    m_vsLabels = PackedImage(packed_image::kFormat1Bit, 7, 41, [](int x, int y) {
        // A short bar beside each twelfth row: 0, -12, -24, -36, -48 dB.
        return (y - 2) % 12 == 0 && y >= 2 && x >= 2 ? 1 : 0;
    });
    BuildScaleScripts();
    g_current = this;
}

CLevelMeterGraphics::~CLevelMeterGraphics()
{
    if (g_current == this) {
        g_current = m_previous;
    }
}

const std::uint8_t* CLevelMeterGraphics::GetFrameImage(int width) const noexcept
{
    if (width < kMinFrameWidth || width > kMaxFrameWidth) {
        return nullptr;
    }
    return m_frames[static_cast<std::size_t>(width - kMinFrameWidth)].data();
}

const std::uint8_t* CLevelMeterGraphics::GetVsScaleImage(int variant) const noexcept
{
    return m_vsScale[variant != 0 ? 1 : 0].data();
}

const SHMIDrawScript* CLevelMeterGraphics::GetMediumScaleScript(int n) const noexcept
{
    if (n < 1 || n > kScaleScriptCount) {
        return nullptr;
    }
    return m_scaleScripts[static_cast<std::size_t>(n - 1)].Script();
}

void CLevelMeterGraphics::BuildScaleScripts()
{
    struct SLayout {
        std::int16_t firstTicks;
        std::int16_t secondTicks;
        std::int16_t labels; // 0: none
    };
    constexpr std::array<SLayout, kScaleScriptCount> kLayouts{{{4, 18, 23}, {0, 22, 27}, {4, 18, 0}, {0, 22, 0}}};
    constexpr auto kShifted = static_cast<std::int16_t>(11 | meter_scale::kShiftBit);
    for (std::size_t i = 0; i < kLayouts.size(); ++i) {
        const SLayout& layout = kLayouts[i];
        CHMIDrawScriptBuilder b;
        b.Routine(&DrawTicks10).Point(layout.firstTicks, 11).Routine(&DrawTicks10).Point(layout.secondTicks, kShifted);
        if (layout.labels != 0) {
            b.LCDTextStyle().Routine(&DrawScaleVm).Point(layout.labels, 8);
        }
        b.End();
        b.BuildInto(m_scaleScripts[i]);
    }
}
