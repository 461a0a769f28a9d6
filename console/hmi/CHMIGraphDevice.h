#pragma once

// Frame buffers of the console's screens: a block of pixel rows of one depth
// with its size, row stride, clear value and the dirty rect that records what
// was drawn since the owner last looked.

#include <cstdint>
#include <memory>
#include <span>

#include "console/hmi/CHMIGeometry.h"

class CDataStreamRW;

// A colour value: 32 bits whose bytes in memory are alpha, red, green, blue
// (alpha 255 opaque). Kept as raw bytes so the layout is the same on every host.
struct SColorARGB {
    std::uint8_t a = 0;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    [[nodiscard]] static constexpr SColorARGB Opaque(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        return {255, red, green, blue};
    }
    // From the console's 0xTTRRGGBB value, TT being transparency: A = 255 - TT.
    [[nodiscard]] static constexpr SColorARGB FromValue(std::uint32_t value)
    {
        return {static_cast<std::uint8_t>(255 - (value >> 24)), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    }
    [[nodiscard]] bool IsPainted() const { return a != 0; }
    friend bool operator==(const SColorARGB&, const SColorARGB&) = default;
};
static_assert(sizeof(SColorARGB) == 4);

// Writes colour 0xTTRRGGBB as the four pixel bytes A = 255 - TT, RR, GG, BB.
void ColorToARGBBytes(std::uint8_t* bytes, std::uint32_t colour);

class CHMIGraphDevice {
public:
    CHMIGraphDevice(int width, int height, void* pixels);
    CHMIGraphDevice(const CHMIGraphDevice&) = delete;
    CHMIGraphDevice& operator=(const CHMIGraphDevice&) = delete;
    virtual ~CHMIGraphDevice() = default;

    [[nodiscard]] virtual int BitsPerPixel() const { return 0; }
    virtual void ComputeStride() { m_stride = 0; }
    virtual void Clear();
    virtual void ClearRows(int first, int last);
    [[nodiscard]] virtual std::uint8_t* PixelAddress(int x, int y) const;
    // Corners inclusive; the marked area is cut to the bounds and added to the dirty rect.
    virtual void MarkDirty(int left, int top, int right, int bottom);
    // Hook for a device with display hardware behind it, to push what was
    // marked; the frame buffers of this system are read by their owners instead.
    virtual void FlushDirty() {}
    // Writes the rows bottom-up, each as stride bytes followed by `padding` zero bytes.
    virtual void WriteRows(CDataStreamRW& stream, int padding) const;
    // Hooks around direct access to the pixel memory by another thread or a
    // display controller; no device of this system needs them.
    virtual void BeginAccess() {}
    virtual void EndAccess() {}
    virtual void WaitForDisplay() {}

    [[nodiscard]] int Width() const { return m_bounds.right; }
    [[nodiscard]] int Height() const { return m_bounds.bottom; }
    [[nodiscard]] const SRect16& Bounds() const { return m_bounds; }
    [[nodiscard]] std::int32_t Stride() const { return m_stride; }
    [[nodiscard]] std::uint8_t* Pixels() const { return m_pixels; }
    void SetPixels(void* pixels) { m_pixels = static_cast<std::uint8_t*>(pixels); }
    // Changes the size; the owner recomputes the stride and supplies new memory.
    void SetSize(int width, int height);

    [[nodiscard]] std::uint32_t ClearValue() const { return m_clearValue; }
    void SetClearValue(std::uint32_t value) { m_clearValue = value; }
    // Sets the clear word from the four bytes it has in memory.
    void SetClearBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

    [[nodiscard]] const SRect16& DirtyRect() const { return m_dirty; }
    [[nodiscard]] bool IsDirty() const { return !m_dirty.IsEmpty(); }
    // Answers the dirty rect and empties it.
    SRect16 TakeDirtyRect();
    void ResetDirtyRect();

protected:
    std::uint32_t m_clearValue = 0;
    SRect16 m_dirty;
    SRect16 m_bounds;
    std::int32_t m_stride = 0;
    std::uint8_t* m_pixels = nullptr;
};

class CHMIGraphDevice1 : public CHMIGraphDevice {
public:
    CHMIGraphDevice1(int width, int height, void* pixels);
    [[nodiscard]] int BitsPerPixel() const override { return 1; }
    void ComputeStride() override;
    [[nodiscard]] std::uint8_t* PixelAddress(int x, int y) const override;
    // Bit of pixel (x, y) within its byte: bit 7 is the leftmost pixel.
    [[nodiscard]] static std::uint8_t BitOf(int x) { return static_cast<std::uint8_t>(0x80u >> (x & 7)); }
    [[nodiscard]] bool GetBit(int x, int y) const;
};

class CHMIGraphDevice8 : public CHMIGraphDevice {
public:
    CHMIGraphDevice8(int width, int height, void* pixels);
    [[nodiscard]] int BitsPerPixel() const override { return 8; }
    void ComputeStride() override;
    [[nodiscard]] std::uint8_t* PixelAddress(int x, int y) const override;

    // The palette the pixel indexes refer to, as 0xRRGGBB values (the LCD palette
    // for the sub display); without one the indexes are grey levels.
    void SetPalette(std::span<const std::uint32_t> palette) { m_palette = palette; }
    // The colour of an index: the palette entry, opaque, or grey with red = green = blue = index.
    [[nodiscard]] virtual SColorARGB PaletteColor(int index) const;
    [[nodiscard]] virtual int Luminance(SColorARGB colour) const;
    // Uncompressed 8-bit BMP with the 256 palette colours of the pixels.
    virtual void WriteBMP(CDataStreamRW& stream) const;

private:
    std::span<const std::uint32_t> m_palette;
};

class CHMIGraphDevice32 : public CHMIGraphDevice {
public:
    CHMIGraphDevice32(int width, int height, void* pixels);
    [[nodiscard]] int BitsPerPixel() const override { return 32; }
    void ComputeStride() override;
    [[nodiscard]] std::uint8_t* PixelAddress(int x, int y) const override;
    // A pixel as a 15-bit colour (5 bits each of red, green and blue, red highest),
    // the depth of a 16-bit BMP.
    [[nodiscard]] virtual std::uint16_t PixelTo15Bit(SColorARGB pixel) const;
    // Hook of the LCD device kinds; empty.
    virtual void DisplayHook() {}
};

// Owns the pixel memory of a device that has none of its own.
class CHMIOffScreenBuffer {
public:
    explicit CHMIOffScreenBuffer(CHMIGraphDevice& device) : m_device(device) {}
    CHMIOffScreenBuffer(const CHMIOffScreenBuffer&) = delete;
    CHMIOffScreenBuffer& operator=(const CHMIOffScreenBuffer&) = delete;
    virtual ~CHMIOffScreenBuffer() = default;

    void Allocate();
    void Resize(int width, int height);
    [[nodiscard]] std::size_t CapacityUnits() const { return m_capacity; }

private:
    CHMIGraphDevice& m_device;
    std::unique_ptr<std::uint32_t[]> m_memory;
    std::size_t m_capacity = 0;
};
