/*
 * Keeps frame buffers of 1, 8 or 32 bits per pixel over memory that the caller or a
 * CHMIOffScreenBuffer supplies. The base class holds the size as the right and bottom of its
 * bounds, the row stride, a 32-bit clear word and a dirty rect with exclusive right and bottom;
 * MarkDirty grows that rect, and TakeDirtyRect or ResetDirtyRect empties it. Each depth class
 * supplies the stride and the pixel address. A resize must run SetSize, then ComputeStride, then
 * Allocate, because each step reads what the step before it set. The 8-bit device can also write
 * itself out as a BMP file with its palette.
 */
#include "console/hmi/CHMIGraphDevice.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/runtime/CDataStream.h"

namespace {

// Narrows a value to the 16-bit coordinates of SRect16 with no range check, so a value outside
// -32768..32767 wraps.
constexpr std::int16_t S16(int v) { return static_cast<std::int16_t>(v); }

// A failed write stays in the stream's error state; the export goes on regardless.
void PutBytes(CDataStreamRW& stream, const void* data, std::size_t n)
{
    static_cast<void>(stream.WriteExact(data, static_cast<std::int32_t>(n)));
}

void PutLE16(CDataStreamRW& stream, std::uint32_t v)
{
    // Low byte first whatever the host order: 0x1234 goes out as 34 12.
    const std::array<std::uint8_t, 2> b{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    PutBytes(stream, b.data(), b.size());
}

void PutLE32(CDataStreamRW& stream, std::uint32_t v)
{
    // Little-endian: 2834 (0x0B12) goes out as 12 0B 00 00.
    const std::array<std::uint8_t, 4> b{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
        static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    PutBytes(stream, b.data(), b.size());
}

} // namespace

void ColorToARGBBytes(std::uint8_t* bytes, std::uint32_t colour)
{
    // FromValue turns transparency into alpha, and the copy then lays the bytes out in member
    // order a, r, g, b. For example, 0x00FF8000 gives FF FF 80 00.
    const SColorARGB c = SColorARGB::FromValue(colour);
    std::memcpy(bytes, &c, sizeof c);
}

// ---------------------------------------------------------------------------

CHMIGraphDevice::CHMIGraphDevice(int width, int height, void* pixels)
    : m_dirty{S16(width), S16(height), -1, -1}, m_bounds{0, 0, S16(width), S16(height)},
      m_pixels(static_cast<std::uint8_t*>(pixels))
{}

void CHMIGraphDevice::SetSize(int width, int height)
{
    m_bounds = {0, 0, S16(width), S16(height)};
    // Coordinates from the old size could lie outside the new bounds, so the dirty rect restarts
    // empty for the new size.
    ResetDirtyRect();
}

void CHMIGraphDevice::SetClearBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    const std::array<std::uint8_t, 4> bytes{b0, b1, b2, b3};
    // Copying the bytes, rather than shifting them into a word, keeps b0..b3 in memory order on
    // any host, and ClearRows repeats those four bytes exactly.
    std::memcpy(&m_clearValue, bytes.data(), bytes.size());
}

void CHMIGraphDevice::Clear() { ClearRows(0, Height() - 1); }

void CHMIGraphDevice::ClearRows(int first, int last)
{
    // With no memory attached nothing is written, and nothing is marked dirty.
    if (m_pixels == nullptr) return;
    first = std::max(first, 0);
    last = std::min(last, Height() - 1);
    if (last < first) return;
    // Each stride (1-bit: 32-bit words; 8-bit: rounded up to 4; 32-bit: 4 per pixel) is a whole
    // number of 4-byte units, so the padding bytes are cleared too. For example, with stride 12,
    // rows 0..1 are 24 bytes, which is 6 units.
    const std::size_t units = static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(m_stride) / 4;
    std::uint8_t* p = m_pixels + static_cast<std::ptrdiff_t>(first) * m_stride;
    for (std::size_t i = 0; i < units; ++i) std::memcpy(p + i * 4, &m_clearValue, 4);
    // Always the full width, because every byte of each cleared row was rewritten.
    MarkDirty(0, first, Width() - 1, last);
}

// The base has no pixel layout: it ignores the coordinates and returns the buffer start, and each
// depth class overrides this.
std::uint8_t* CHMIGraphDevice::PixelAddress(int, int) const { return m_pixels; }

void CHMIGraphDevice::MarkDirty(int left, int top, int right, int bottom)
{
    // Turns the inclusive corners into the exclusive form of m_dirty: MarkDirty(5, 2, 9, 2)
    // becomes {5, 2, 10, 3}.
    SRect16 marked{S16(left), S16(top), S16(right + 1), S16(bottom + 1)};
    IntersectRect16(marked, m_bounds);
    // An area wholly outside the bounds leaves the dirty rect as it was.
    if (marked.IsEmpty()) return;
    // A plain min/max union also works on the reset state: with left = width and right = -1, the
    // first mark replaces both.
    m_dirty = {std::min(m_dirty.left, marked.left), std::min(m_dirty.top, marked.top),
        std::max(m_dirty.right, marked.right), std::max(m_dirty.bottom, marked.bottom)};
}

SRect16 CHMIGraphDevice::TakeDirtyRect()
{
    const SRect16 taken = m_dirty;
    // Empties the rect so that the next caller sees only what is drawn after this one.
    ResetDirtyRect();
    return taken;
}

// Left and top sit at the far edges and right and bottom at -1, so the first min/max union in
// MarkDirty takes the marked rect whole.
void CHMIGraphDevice::ResetDirtyRect() { m_dirty = {m_bounds.right, m_bounds.bottom, -1, -1}; }

void CHMIGraphDevice::WriteRows(CDataStreamRW& stream, int padding) const
{
    static constexpr std::array<std::uint8_t, 4> kZero{};
    // Bottom row first, the order an uncompressed BMP with positive height stores its rows in.
    for (int y = Height() - 1; y >= 0; --y) {
        // Without memory or stride only the padding is written for each row, so the output is
        // shorter than height times stride.
        if (m_pixels != nullptr && m_stride > 0)
            PutBytes(stream, m_pixels + static_cast<std::ptrdiff_t>(y) * m_stride, static_cast<std::size_t>(m_stride));
        // Zero padding is written in pieces of at most four bytes: a padding of 6 gives 4 then 2.
        for (int i = 0; i < padding; i += 4)
            PutBytes(stream, kZero.data(), static_cast<std::size_t>(std::min(4, padding - i)));
    }
}

// ---------------------------------------------------------------------------

CHMIGraphDevice1::CHMIGraphDevice1(int width, int height, void* pixels) : CHMIGraphDevice(width, height, pixels)
{
    // Runs after the base constructor has stored the width that the stride is derived from.
    CHMIGraphDevice1::ComputeStride();
}

// One bit per pixel, rounded up to whole 32-bit words: width 33 needs 64 bits, which is 8 bytes.
void CHMIGraphDevice1::ComputeStride() { m_stride = ((Width() + 31) / 32) * 4; }

std::uint8_t* CHMIGraphDevice1::PixelAddress(int x, int y) const
{
    // Byte x / 8 of the row; BitOf picks the bit inside it.
    return m_pixels + static_cast<std::ptrdiff_t>(y) * m_stride + x / 8;
}

bool CHMIGraphDevice1::GetBit(int x, int y) const { return (*PixelAddress(x, y) & BitOf(x)) != 0; }

// ---------------------------------------------------------------------------

CHMIGraphDevice8::CHMIGraphDevice8(int width, int height, void* pixels) : CHMIGraphDevice(width, height, pixels)
{
    CHMIGraphDevice8::ComputeStride();
}

// One byte per pixel, rounded up to a multiple of 4, as BMP rows need: width 10 gives 12.
void CHMIGraphDevice8::ComputeStride() { m_stride = ((Width() + 3) / 4) * 4; }

std::uint8_t* CHMIGraphDevice8::PixelAddress(int x, int y) const
{
    return m_pixels + static_cast<std::ptrdiff_t>(y) * m_stride + x;
}

SColorARGB CHMIGraphDevice8::PaletteColor(int index) const
{
    // Only the low 8 bits of the index count, so 257 reads as 1.
    const auto i = static_cast<std::uint8_t>(index);
    // A palette shorter than 256 entries, or none at all, leaves the higher indexes as grey
    // levels.
    if (i < m_palette.size()) {
        const std::uint32_t rgb = m_palette[i];
        return SColorARGB::Opaque(
            static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
    }
    return SColorARGB::Opaque(i, i, i);
}

// An unweighted mean of the three channels: pure red (255, 0, 0) gives 85.
int CHMIGraphDevice8::Luminance(SColorARGB colour) const { return (colour.r + colour.g + colour.b) / 3; }

void CHMIGraphDevice8::WriteBMP(CDataStreamRW& stream) const
{
    // A 14-byte file header and a 40-byte info header.
    constexpr std::uint32_t kHeaderSize = 54;
    constexpr std::uint32_t kPaletteCount = 256;
    // The pixel rows start after the 256 four-byte palette entries: 54 + 1024 = 1078.
    constexpr std::uint32_t kDataOffset = kHeaderSize + 4 * kPaletteCount;
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(Height()) * static_cast<std::uint32_t>(m_stride);
    const std::uint32_t d = imageBytes + kDataOffset;
    // The stride is a multiple of 4 and 1078 leaves remainder 2, so d always leaves remainder 2
    // and two zero bytes are added. For example, 10x2 pixels: stride 12, d = 1102, fileSize =
    // 1104.
    const std::uint32_t fileSize = (d + 3) & ~3u;

    // The BMP file header: signature, file size, reserved word and pixel data offset.
    PutBytes(stream, "BM", 2);
    PutLE32(stream, fileSize);
    PutLE32(stream, 0);
    PutLE32(stream, kDataOffset);
    // The 40-byte info header. Its positive height tells readers the rows come bottom-up, as
    // WriteRows sends them.
    PutLE32(stream, 40);
    PutLE32(stream, static_cast<std::uint32_t>(Width()));
    PutLE32(stream, static_cast<std::uint32_t>(Height()));
    PutLE16(stream, 1);
    PutLE16(stream, 8);
    // Compression 0 (uncompressed), for which a zero image size is allowed.
    PutLE32(stream, 0);
    PutLE32(stream, 0);
    // The horizontal and vertical resolution fields, in pixels per metre.
    PutLE32(stream, 2834);
    PutLE32(stream, 2834);
    // Colours used: all 256 entries; then 0 important colours.
    PutLE32(stream, kPaletteCount);
    PutLE32(stream, 0);
    for (std::uint32_t i = 0; i < kPaletteCount; ++i) {
        const SColorARGB c = PaletteColor(static_cast<int>(i));
        // BMP palette entries are stored as blue, green, red and a zero byte.
        const std::array<std::uint8_t, 4> entry{c.b, c.g, c.r, 0};
        PutBytes(stream, entry.data(), entry.size());
    }
    // No padding is needed, because the stride already meets the 4-byte row alignment.
    WriteRows(stream, 0);
    static constexpr std::array<std::uint8_t, 4> kZero{};
    // Pads the file out to the size written in its header.
    PutBytes(stream, kZero.data(), fileSize - d);
}

// ---------------------------------------------------------------------------

CHMIGraphDevice32::CHMIGraphDevice32(int width, int height, void* pixels) : CHMIGraphDevice(width, height, pixels)
{
    CHMIGraphDevice32::ComputeStride();
}

// Four bytes per pixel; this is always a multiple of 4.
void CHMIGraphDevice32::ComputeStride() { m_stride = Width() * 4; }

std::uint8_t* CHMIGraphDevice32::PixelAddress(int x, int y) const
{
    return m_pixels + static_cast<std::ptrdiff_t>(y) * m_stride + static_cast<std::ptrdiff_t>(x) * 4;
}

std::uint16_t CHMIGraphDevice32::PixelTo15Bit(SColorARGB pixel) const
{
    // Keeps the top 5 bits of each channel: (255, 128, 0) gives 31 << 10 | 16 << 5 | 0 = 0x7E00.
    return static_cast<std::uint16_t>(((pixel.r / 8) << 10) | ((pixel.g / 8) << 5) | (pixel.b / 8));
}

// ---------------------------------------------------------------------------

void CHMIOffScreenBuffer::Allocate()
{
    // The old memory is released first; the device may still point at it until SetPixels below.
    m_memory.reset();
    // The capacity is counted in 32-bit units, with negative sizes taken as 0; every stride is a
    // multiple of 4, so the division is exact.
    m_capacity = static_cast<std::size_t>(std::max(m_device.Height(), 0))
        * static_cast<std::size_t>(std::max(m_device.Stride(), 0)) / 4;
    if (m_capacity == 0) {
        // An empty size leaves the device without memory; its clear and draw paths check for that.
        m_device.SetPixels(nullptr);
        return;
    }
    m_memory = std::make_unique<std::uint32_t[]>(m_capacity);
    // The pixels must be attached before Clear, because ClearRows does nothing without them; Clear
    // then fills the buffer with the clear word and marks the whole device dirty.
    m_device.SetPixels(m_memory.get());
    m_device.Clear();
}

void CHMIOffScreenBuffer::Resize(int width, int height)
{
    // The order matters: the stride needs the new width, and Allocate needs the new stride. The
    // old contents are discarded.
    m_device.SetSize(width, height);
    m_device.ComputeStride();
    Allocate();
}
