#include "app/devices/CEmuGraphDevice.h"

#include "common/CpuAvx2.h"
#include "console/hmi/CHMIGraphDevice.h"
#include "framework/LGraphPort.h"
#include "framework/LPane.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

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
// transparent one becomes 0 (or, drawn over a word, leaves it). The rows are
// converted so in loops without branches, which the compiler turns into
// vector code, while any other alpha is noted; only then are they converted
// again pixel by pixel. Where the processor has AVX2 the byte swap is one
// shuffle per vector; the portable loop writes it as two half swaps around
// the alpha mask, so that the compiler does not fold it into a scalar
// byte-swap instruction, which plain SSE2 vector code does not have.
namespace {

// Alpha + 1 keeps no bit but bit 0 or bit 8 only for alpha 0 and 255.
constexpr std::uint32_t kOtherAlpha = 0xFEu;

// What a pass writes: the converted word, or the converted word drawn over
// the one there.
enum class EStore { kConvert, kOver };

// The desktop word for one console word read in memory order (alpha in the
// low byte) and its byte-swapped form, stored as the pass does.
template <EStore kStore> std::uint32_t Store(std::uint32_t swapped, std::uint32_t alpha, std::uint32_t there)
{
    if constexpr (kStore == EStore::kConvert) {
        return swapped & (0u - static_cast<std::uint32_t>(alpha != 0));
    } else {
        const std::uint32_t keep = 0u - static_cast<std::uint32_t>(alpha != 255);
        return (swapped & ~keep) | (there & keep);
    }
}

template <EStore kStore> bool PlainRowsPortable(const SPixelRows& rows)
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
            to[i] = Store<kStore>((halves << 16) | (halves >> 16), alpha, to[i]);
        }
    }
    return other == 0;
}

#if KQ_HAVE_AVX2_PATH
KQ_AVX2 bool ConvertPlainRowsAvx2(const SPixelRows& rows)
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
            target[i] = Store<EStore::kConvert>(__builtin_bswap32(word), alpha, target[i]);
        }
    }
    return other == 0;
}

KQ_AVX2 __m256i Load8(const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); }
KQ_AVX2 void Store8(std::uint32_t* at, __m256i words) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), words); }
// Eight console words (alpha in each low byte) as their desktop words when opaque.
KQ_AVX2 __m256i Swapped8(__m256i words)
{
    const __m256i swap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1, 0, 7, 6, 5,
                                          4, 11, 10, 9, 8, 15, 14, 13, 12);
    return _mm256_shuffle_epi8(words, swap);
}
KQ_AVX2 __m256i Alpha8(__m256i words) { return _mm256_and_si256(words, _mm256_set1_epi32(0xFF)); }
// All ones for each opaque pixel.
KQ_AVX2 __m256i Opaque8(__m256i words) { return _mm256_cmpeq_epi32(Alpha8(words), _mm256_set1_epi32(0xFF)); }

// Drawn over the window's bitmap: sixteen pixels at a time while they are all
// opaque (nearly always), when the words there are not even read; eight at
// a time, blended by mask, for the rest of a row that has any other.
KQ_AVX2 bool OverPlainRowsAvx2(const SPixelRows& rows)
{
    const __m256i all = _mm256_set1_epi32(-1);
    __m256i other = _mm256_setzero_si256();
    const std::size_t vectors = rows.width / 8 * 8;
    const std::uint8_t* from = rows.from;
    std::uint32_t* to = rows.to;
    for (std::size_t r = 0; r < rows.count; ++r, from += rows.fromStride, to += rows.toStride) {
        std::size_t i = 0;
        for (; i + 16 <= vectors; i += 16) {
            const __m256i a = Load8(from + 4 * i);
            const __m256i b = Load8(from + 4 * i + 32);
            if (!_mm256_testc_si256(_mm256_and_si256(Opaque8(a), Opaque8(b)), all)) break;
            Store8(to + i, Swapped8(a));
            Store8(to + i + 8, Swapped8(b));
        }
        for (; i < vectors; i += 8) {
            const __m256i words = Load8(from + 4 * i);
            const __m256i alphaPlusOne = _mm256_add_epi32(Alpha8(words), _mm256_set1_epi32(1));
            other = _mm256_or_si256(other, _mm256_and_si256(alphaPlusOne, _mm256_set1_epi32(kOtherAlpha)));
            Store8(to + i, _mm256_blendv_epi8(Load8(to + i), Swapped8(words), Opaque8(words)));
        }
        for (; i < rows.width; ++i) {
            std::uint32_t word;
            std::memcpy(&word, from + 4 * i, sizeof word);
            const std::uint32_t alpha = word & 0xFFu;
            if (((alpha + 1) & kOtherAlpha) != 0) other = all;
            to[i] = Store<EStore::kOver>(__builtin_bswap32(word), alpha, to[i]);
        }
    }
    return _mm256_testz_si256(other, other) != 0;
}

template <EStore kStore> bool PlainRows(const SPixelRows& rows)
{
    if (!common::CpuHasAvx2()) return PlainRowsPortable<kStore>(rows);
    if constexpr (kStore == EStore::kConvert) {
        return ConvertPlainRowsAvx2(rows);
    } else {
        return OverPlainRowsAvx2(rows);
    }
}
#else
template <EStore kStore> bool PlainRows(const SPixelRows& rows) { return PlainRowsPortable<kStore>(rows); }
#endif

// A premultiplied word drawn over another, each channel rounded as the
// port's image drawing rounds it: source + there x (255 - source alpha) / 255.
std::uint32_t Over(std::uint32_t source, std::uint32_t there)
{
    const std::uint32_t keep = 255 - (source >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t t = ((there >> shift) & 0xFFu) * keep + 0x80;
        const std::uint32_t kept = (t + (t >> 8)) >> 8;
        out |= std::min<std::uint32_t>(((source >> shift) & 0xFFu) + kept, 255) << shift;
    }
    return out;
}

// The rows, quickly while they hold only opaque and transparent pixels,
// else pixel by pixel.
template <EStore kStore> void StoreRows(const SPixelRows& rows)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (PlainRows<kStore>(rows)) return;
    }
    const std::uint8_t* from = rows.from;
    std::uint32_t* to = rows.to;
    for (std::size_t r = 0; r < rows.count; ++r, from += rows.fromStride, to += rows.toStride) {
        for (std::size_t i = 0; i < rows.width; ++i) {
            const std::uint8_t* pixel = from + 4 * i;
            if constexpr (kStore == EStore::kConvert) {
                to[i] = EmuPixelToDesktop(pixel);
            } else if (pixel[0] != 0) {
                to[i] = pixel[0] == 255 ? EmuPixelToDesktop(pixel) : Over(EmuPixelToDesktop(pixel), to[i]);
            }
        }
    }
}

} // namespace

void ConvertRows(const SPixelRows& rows) { StoreRows<EStore::kConvert>(rows); }

void ComposeRows(const SPixelRows& rows) { StoreRows<EStore::kOver>(rows); }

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
    if (SPortPixels pixels; port.GetPixels(pixels)) {
        DrawInto(pixels, port, area);
    } else {
        DrawThroughBands(port, area);
    }
}

void CImageDataEmuLCD::DrawInto(const SPortPixels& pixels, LGraphPort& port, const LRect& area)
{
    const LPoint offset = port.GetOffset();
    LRect target = area.Moved(offset.x, offset.y);
    target.Intersect(pixels.clip);
    if (target.IsEmpty()) return;
    const LRect from = target.Moved(-offset.x, -offset.y);
    ComposeRows({m_source->PixelAddress(from.left, from.top), static_cast<std::size_t>(m_source->Stride()),
                 pixels.origin + static_cast<std::size_t>(target.top) * pixels.stride + static_cast<std::size_t>(target.left),
                 pixels.stride, static_cast<std::size_t>(target.Width()), static_cast<std::size_t>(target.Height())});
    port.PixelsWritten(target);
}

void CImageDataEmuLCD::DrawThroughBands(LGraphPort& port, const LRect& area)
{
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
    : CEmuGraphDevice(CLCDGDeviceBase::kWidth, CLCDGDeviceBase::kHeight), CurrentInstance(this), m_device(device)
{
    BindSource(&device);
    device.SetDisplay(this);
}

CEmuGraphDeviceLCD::~CEmuGraphDeviceLCD() { m_device.SetDisplay(nullptr); }
