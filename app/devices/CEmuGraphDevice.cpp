#include "app/devices/CEmuGraphDevice.h"

#include "console/hmi/CHMIGraphDevice.h"
#include "framework/LGraphPort.h"
#include "framework/LPane.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

CEmuGraphDeviceLCD* g_lcd = nullptr;

std::uint32_t Premultiply(std::uint32_t channel, std::uint32_t alpha) { return (channel * alpha + 127) / 255; }

} // namespace

std::uint32_t EmuPixelToDesktop(const std::uint8_t* p)
{
    const std::uint32_t a = p[0];
    if (a == 0) return 0;
    if (a == 255) return 0xFF000000u | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    return (a << 24) | (Premultiply(p[1], a) << 16) | (Premultiply(p[2], a) << 8) | Premultiply(p[3], a);
}

// The console's pixels are nearly all opaque or, where it leaves the display
// without colour, fully transparent; both convert without arithmetic: an
// opaque pixel's bytes read as one big-endian word are its desktop word, a
// transparent one becomes 0. The rows are converted so in loops without
// branches, which the compiler turns into vector code, while any other alpha
// is noted; only then are they converted again pixel by pixel. Where the
// processor has AVX2 the byte swap is one shuffle per vector; the portable
// loop writes it as two half swaps around the alpha mask, so that the
// compiler does not fold it into a scalar byte-swap instruction, which plain
// SSE2 vector code does not have.
namespace {

// Alpha + 1 keeps no bit but bit 0 or bit 8 only for alpha 0 and 255.
constexpr std::uint32_t kOtherAlpha = 0xFEu;

bool ConvertPlainRowsPortable(const SPixelRows& rows)
{
    std::uint32_t other = 0;
    const std::uint8_t* from = rows.from;
    std::uint32_t* to = rows.to;
    for (std::size_t r = 0; r < rows.count; ++r, from += rows.fromStride, to += rows.toStride) {
        for (std::size_t i = 0; i < rows.width; ++i) {
            std::uint32_t word; // the bytes A, R, G, B in memory order
            std::memcpy(&word, from + 4 * i, sizeof word);
            const std::uint32_t alpha = word & 0xFFu;
            other |= (alpha + 1) & kOtherAlpha;
            const std::uint32_t halves = ((word & 0x00FF00FFu) << 8) | ((word >> 8) & 0x00FF00FFu);
            const std::uint32_t kept = halves & (0u - static_cast<std::uint32_t>(alpha != 0));
            to[i] = (kept << 16) | (kept >> 16);
        }
    }
    return other == 0;
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) bool ConvertPlainRowsAvx2(const SPixelRows& rows)
{
    std::uint32_t other = 0;
    const std::uint8_t* from = rows.from;
    std::uint32_t* to = rows.to;
    for (std::size_t r = 0; r < rows.count; ++r, from += rows.fromStride, to += rows.toStride) {
        const std::uint8_t* __restrict source = from;
        std::uint32_t* __restrict target = to;
        for (std::size_t i = 0; i < rows.width; ++i) {
            std::uint32_t word;
            std::memcpy(&word, source + 4 * i, sizeof word);
            const std::uint32_t alpha = word & 0xFFu;
            other |= (alpha + 1) & kOtherAlpha;
            target[i] = __builtin_bswap32(word) & (0u - static_cast<std::uint32_t>(alpha != 0));
        }
    }
    return other == 0;
}

bool ConvertPlainRows(const SPixelRows& rows)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? ConvertPlainRowsAvx2(rows) : ConvertPlainRowsPortable(rows);
}
#else
bool ConvertPlainRows(const SPixelRows& rows) { return ConvertPlainRowsPortable(rows); }
#endif

} // namespace

void ConvertRows(const SPixelRows& rows)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (ConvertPlainRows(rows)) return;
    }
    const std::uint8_t* from = rows.from;
    std::uint32_t* to = rows.to;
    for (std::size_t r = 0; r < rows.count; ++r, from += rows.fromStride, to += rows.toStride) {
        for (std::size_t i = 0; i < rows.width; ++i) to[i] = EmuPixelToDesktop(from + 4 * i);
    }
}

// ---------------------------------------------------------------- CImageDataEmuLCD

bool CImageDataEmuLCD::Create(LSize size)
{
    m_size = size;
    return m_band.Create({size.width, kBandRows});
}

void CImageDataEmuLCD::Draw(LGraphPort& port, const LRect& rect)
{
    if (m_source == nullptr || m_source->Pixels() == nullptr || !m_band.HasPixels()) return;
    LRect area = rect;
    area.Intersect({0, 0, std::min(GetWidth(), m_source->Width()), std::min(GetHeight(), m_source->Height())});
    if (area.IsEmpty()) return;
    const std::size_t wordsPerRow = m_band.RowBytes() / 4;
    for (int32_t top = area.top; top < area.bottom; top += kBandRows) {
        const int32_t rows = std::min(kBandRows, area.bottom - top);
        ConvertRows({m_source->PixelAddress(area.left, top), static_cast<std::size_t>(m_source->Stride()),
                     m_band.Pixels() + static_cast<std::size_t>(area.left), wordsPerRow,
                     static_cast<std::size_t>(area.Width()), static_cast<std::size_t>(rows)});
        port.DrawImageRect(m_band, {area.left, 0, area.right, rows}, {area.left, top, area.right, top + rows});
    }
}

// ----------------------------------------------------------------- CEmuGraphDevice

CEmuGraphDevice::CEmuGraphDevice(int32_t width, int32_t height)
    : m_width(width), m_height(height), m_showing{0, 0, width, height}
{
}

bool CEmuGraphDevice::Attach(LPane* pane)
{
    m_pane = pane;
    return m_image.Create({m_width, m_height});
}

void CEmuGraphDevice::Detach(LPane* pane)
{
    if (m_pane == pane) m_pane = nullptr;
}

void CEmuGraphDevice::ShowRect(const SRect16& rect)
{
    if (m_pane == nullptr || rect.IsEmpty()) return;
    m_showing = {rect.left, rect.top, rect.right, rect.bottom};
    m_pane->DrawRect(m_showing, false);
    m_showing = {0, 0, m_width, m_height};
}

void CEmuGraphDevice::Draw(LGraphPort& port) { m_image.Draw(port, m_showing); }

// -------------------------------------------------------------- CEmuGraphDeviceLCD

CEmuGraphDeviceLCD::CEmuGraphDeviceLCD(CLCDGraphDevice& device)
    : CEmuGraphDevice(CLCDGDeviceBase::kWidth, CLCDGDeviceBase::kHeight), m_device(device)
{
    BindSource(&device);
    device.SetDisplay(this);
    if (g_lcd == nullptr) g_lcd = this;
}

CEmuGraphDeviceLCD::~CEmuGraphDeviceLCD()
{
    m_device.SetDisplay(nullptr);
    if (g_lcd == this) g_lcd = nullptr;
}

CEmuGraphDeviceLCD* CEmuGraphDeviceLCD::Get() noexcept { return g_lcd; }
