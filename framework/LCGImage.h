#pragma once

#include "framework/LGeometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class ImageSurface;
class BitmapContext;
struct Colour;
} // namespace platform

// An image with its own pixel buffer and the platform image made over it on
// first use. Sizes are floats as the drawing layer keeps them; whole pixels
// are taken by adding 0.1 and truncating.
class LCGImage {
public:
    LCGImage();
    virtual ~LCGImage();
    LCGImage(const LCGImage&) = delete;
    LCGImage& operator=(const LCGImage&) = delete;

    static int32_t ToPixels(float size) { return static_cast<int32_t>(size + 0.1f); }

    virtual int32_t GetBitmapInfo() const { return 0; }
    virtual void Reset();
    virtual void Clear();
    [[nodiscard]] virtual bool Allocate();
    virtual uint32_t GetRowBytes(int32_t width) const;
    virtual void Release();
    [[nodiscard]] virtual bool CreateImage();

    // Releases, stores the size and allocates; false (and released) on failure.
    [[nodiscard]] bool Create(LSize size);

    int32_t GetWidth() const { return ToPixels(m_width); }
    int32_t GetHeight() const { return ToPixels(m_height); }
    LSize GetSize() const { return {GetWidth(), GetHeight()}; }
    bool HasPixels() const { return m_buffer != nullptr && GetWidth() > 0 && GetHeight() > 0; }
    uint32_t RowBytes() const { return m_rowBytes; }
    uint8_t* Buffer() { return reinterpret_cast<uint8_t*>(m_buffer.get()); }
    const uint8_t* Buffer() const { return reinterpret_cast<const uint8_t*>(m_buffer.get()); }

    // The platform image over the buffer, made when first asked; null when
    // the image has no pixels.
    platform::ImageSurface* GetPlatformImage();

    void SetFillWord(uint32_t word) { m_fillWord = word; }

protected:
    std::unique_ptr<uint32_t[]> m_buffer;
    uint32_t m_rowBytes = 0;
    std::unique_ptr<platform::ImageSurface> m_image;
    float m_width = 0;
    float m_height = 0;
    bool m_provider = false; // the buffer is ready to back a platform image
    uint32_t m_fillWord = 0;
};

// 32-bit premultiplied ARGB: one native 0xAARRGGBB word per pixel.
class LCGImageARGB : public LCGImage {
public:
    int32_t GetBitmapInfo() const override { return 2; }
    uint32_t GetRowBytes(int32_t width) const override;
    [[nodiscard]] bool CreateImage() override;

    // Decodes a PNG file into an own buffer; false leaves the image empty.
    [[nodiscard]] bool LoadFile(const std::string& path);

    // The pixel word at (x, y); 0 outside the image.
    uint32_t GetPixel(int32_t x, int32_t y) const;
    uint32_t* Pixels() { return m_buffer.get(); }
};

// 1 bit per pixel, most significant bit leftmost; a 0 bit paints.
class LCGImageMask1Bit : public LCGImage {
public:
    uint32_t GetRowBytes(int32_t width) const override;
    [[nodiscard]] bool CreateImage() override;
};

// The rows of a bitmap a drawing context is over, for a pane that writes its
// own pixels: the word at the context's (0, 0), the words from one row to the
// next, and the part drawing may reach now (the context's clip, inside the
// bitmap) in the context's coordinates.
struct SPortPixels {
    uint32_t* origin = nullptr;
    size_t stride = 0;
    LRect clip;
};

// A drawing context over a bitmap, with cached stroke and fill colours.
class LCGContext {
public:
    LCGContext();
    ~LCGContext();
    LCGContext(const LCGContext&) = delete;
    LCGContext& operator=(const LCGContext&) = delete;

    // A context over the part of the image inside the rectangle (the whole
    // image when none), starting at its top-left pixel. An empty part gets a
    // 1 x 1 context over a spare buffer. False leaves no context.
    [[nodiscard]] bool CreateForImage(LCGImageARGB& image, const LRect* part = nullptr);
    void Release();

    platform::BitmapContext* Get() const { return m_context.get(); }
    // The bitmap's rows and the clip; false for a context over no pixels.
    [[nodiscard]] bool GetPixels(SPortPixels& pixels) const;
    // Call after writing into the rows behind the context's back.
    void MarkWritten(const LRect& rect);
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }

    void SetStrokeColour(int32_t colour, bool force = false);
    void SetFillColour(int32_t colour, bool force = false);

private:
    struct ColourCache {
        int32_t value = 0;
        bool valid = false;
    };

    std::unique_ptr<platform::ImageSurface> m_target;
    std::unique_ptr<platform::BitmapContext> m_context;
    uint32_t* m_pixels = nullptr; // the target's first pixel; none over the spare
    size_t m_stride = 0;          // words
    uint32_t m_spare = 0;
    float m_width = 0;
    float m_height = 0;
    ColourCache m_stroke;
    ColourCache m_fill;
};
