#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Our drawing layer over image surfaces: 32-bit premultiplied ARGB bitmaps
// (one native-endian 0xAARRGGBB word per pixel), 8-bit masks, PNG files and
// contexts that draw into bitmaps with integer, y-down coordinates. Lines,
// outlines and images are drawn crisp: no antialiasing, no interpolation.
namespace platform {

struct Colour {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // A desktop colour 0x00RRGGBB, opaque.
    static Colour FromRGB(int32_t rgb);
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Box {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class ImageSurface {
public:
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // A surface over a caller-owned buffer; rowBytes a multiple of 4 and at
    // least 4 x width. Null when the sizes are not usable.
    static std::unique_ptr<ImageSurface> WrapARGB(uint32_t* pixels, int32_t width, int32_t height, int32_t rowBytes);

    // An own 8-bit alpha mask made from 1-bit rows in which a 0 bit paints
    // (most significant bit leftmost): drawing through it paints the colour
    // where the bit is clear.
    static std::unique_ptr<ImageSurface> MaskFromClearBits(const uint8_t* bits, int32_t width, int32_t height,
                                                           int32_t rowBytes);

    // Reads a PNG file into an own premultiplied ARGB surface; null on any failure.
    static std::unique_ptr<ImageSurface> LoadPng(const std::string& path);

    [[nodiscard]] bool SavePng(const std::string& path) const;

    int32_t Width() const;
    int32_t Height() const;
    bool IsMask() const;

    // Pixel words of an ARGB surface (null for a mask) and its row length.
    const uint32_t* Pixels() const;
    int32_t RowBytes() const;

    // Call after writing into the buffer behind the surface's back: the whole
    // surface, or only the box that was written.
    void MarkDirty();
    void MarkDirty(const Box& box);

    struct Impl;
    Impl& GetImpl() const { return *m_impl; }

private:
    explicit ImageSurface(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

class BitmapContext {
public:
    ~BitmapContext();
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    // A context drawing into the surface, which must outlive it. Null on failure.
    static std::unique_ptr<BitmapContext> Create(ImageSurface& target);

    int32_t Width() const;
    int32_t Height() const;

    // Keep and take back the clip, in pairs (a restore without a save does nothing).
    void SaveState();
    void RestoreState();

    // Narrows the clip to the intersection with the box. The clip is only
    // ever cut by boxes, so it is always one box: at first the whole bitmap.
    void Clip(const Box& box);
    // The clip; {0, 0, 0, 0} when it lets nothing through.
    Box ClipBox() const;

    void SetFillColour(const Colour& colour);
    void SetStrokeColour(const Colour& colour);

    void FillRect(const Box& box);
    // The one-pixel outline inside the box, in the stroke colour.
    void StrokeRect(const Box& box);
    // A one-pixel line with butt ends: (x1, y1) to (x2, y2) exclusive of the end
    // point along a horizontal or vertical line.
    void StrokeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // The source box of the image scaled into the destination, nearest pixel.
    // A mask paints the fill colour where it is opaque.
    void DrawImage(ImageSurface& image, const Box& source, const Box& destination);

    struct Impl;

private:
    explicit BitmapContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
