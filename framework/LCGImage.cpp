/*
 * Manages pixel buffers and drawing contexts over them. LCGImage keeps a float size and allocates
 * a buffer whose row size each subclass gives. GetPlatformImage makes the platform image lazily
 * through the subclass's CreateImage. The base gives zero row bytes and no image, so only
 * subclasses allocate. LCGContext wraps a rectangle of an ARGB image in a platform surface and a
 * bitmap context, exposes the raw rows to panes that write pixels themselves, and caches the
 * stroke and fill colours to skip repeated sets.
 */
#include "framework/LCGImage.h"

#include "platform/BitmapContext.h"

#include <algorithm>
#include <cstring>

LCGImage::LCGImage() = default;
LCGImage::~LCGImage() = default;

void LCGImage::Reset()
{
    m_image.reset();
    m_buffer.reset();
    m_rowBytes = 0;
    m_width = 0;
    m_height = 0;
    m_provider = false;
    m_fillWord = 0;
}

void LCGImage::Clear()
{
    if (!m_buffer) return;
    // Height times row bytes in words. ARGB rows are 4 bytes per pixel and mask rows are multiples
    // of 32 bytes, so no partial word is left.
    const size_t words = static_cast<size_t>(GetHeight()) * m_rowBytes / 4;
    std::fill_n(m_buffer.get(), words, m_fillWord);
}

bool LCGImage::Allocate()
{
    // A zero width or height, or the base class's zero row bytes, allocates nothing and returns
    // false. For example, ARGB at 10 x 3 gives 40 row bytes and a 30-word buffer.
    m_rowBytes = GetRowBytes(GetWidth());
    const size_t bytes = static_cast<size_t>(GetHeight()) * m_rowBytes;
    if (bytes == 0) return false;
    m_buffer = std::make_unique<uint32_t[]>((bytes + 3) / 4);
    Clear();
    m_provider = true;
    return m_provider;
}

uint32_t LCGImage::GetRowBytes(int32_t) const { return 0; }

void LCGImage::Release()
{
    m_image.reset();
    m_provider = false;
    m_buffer.reset();
    // Reset also zeroes the size and the fill word. Create runs Release first, so a fill word set
    // before Create is lost and the new buffer clears to 0.
    Reset();
}

bool LCGImage::CreateImage() { return false; }

bool LCGImage::Create(LSize size)
{
    Release();
    // Kept as floats; GetWidth and GetHeight add 0.1 and truncate.
    m_width = static_cast<float>(size.width);
    m_height = static_cast<float>(size.height);
    if (!Allocate()) {
        Release();
        return false;
    }
    return true;
}

platform::ImageSurface* LCGImage::GetPlatformImage()
{
    // Without pixels this returns null. If CreateImage fails, m_image stays null, so the next call
    // tries again.
    if (!m_image && m_provider && HasPixels()) {
        if (!CreateImage()) return nullptr;
    }
    return m_image.get();
}

// Four bytes per pixel, with negative widths taken as 0. For example, 100 pixels gives 400 row
// bytes.
uint32_t LCGImageARGB::GetRowBytes(int32_t width) const { return 4u * static_cast<uint32_t>(std::max(width, 0)); }

bool LCGImageARGB::CreateImage()
{
    m_image = platform::ImageSurface::WrapARGB(m_buffer.get(), GetWidth(), GetHeight(), static_cast<int32_t>(m_rowBytes));
    return m_image != nullptr;
}

bool LCGImageARGB::LoadFile(const std::string& path)
{
    Release();
    auto loaded = platform::ImageSurface::LoadPng(path);
    if (!loaded) return false;
    // Create allocates a cleared buffer, and the decoded surface is then drawn into it through a
    // context.
    if (!Create({loaded->Width(), loaded->Height()})) return false;
    // The pixels are always an own copy in premultiplied ARGB.
    LCGContext context;
    if (!context.CreateForImage(*this)) {
        Release();
        return false;
    }
    const platform::Box all{0, 0, loaded->Width(), loaded->Height()};
    context.Get()->DrawImage(*loaded, all, all);
    return true;
}

uint32_t LCGImageARGB::GetPixel(int32_t x, int32_t y) const
{
    if (!m_buffer || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
    // m_rowBytes / 4 is the row stride in words.
    return m_buffer[static_cast<size_t>(y) * (m_rowBytes / 4) + static_cast<size_t>(x)];
}

uint32_t LCGImageMask1Bit::GetRowBytes(int32_t width) const
{
    // Rounded up to 32 bytes, not bits: roomy, but what the glyph layout expects.
    return static_cast<uint32_t>((std::max(width, 0) + 31) / 32 * 32);
}

bool LCGImageMask1Bit::CreateImage()
{
    m_image = platform::ImageSurface::MaskFromClearBits(Buffer(), GetWidth(), GetHeight(),
                                                       static_cast<int32_t>(m_rowBytes));
    return m_image != nullptr;
}

LCGContext::LCGContext() = default;
LCGContext::~LCGContext() = default;

void LCGContext::Release()
{
    m_context.reset();
    m_target.reset();
    m_pixels = nullptr;
    m_stride = 0;
    m_width = 0;
    m_height = 0;
    m_stroke = {};
    m_fill = {};
}

bool LCGContext::CreateForImage(LCGImageARGB& image, const LRect* part)
{
    Release();
    LRect area{0, 0, image.GetWidth(), image.GetHeight()};
    // Clipping to the image means a part lying wholly outside it leaves an empty area.
    if (part) area.Intersect(*part);
    uint32_t* start = nullptr;
    if (!image.HasPixels() || area.IsEmpty()) {
        // A context still exists here, but it draws into the one-word spare. m_pixels stays null,
        // so GetPixels reports no pixels.
        m_spare = 0;
        m_target = platform::ImageSurface::WrapARGB(&m_spare, 1, 1, 4);
    } else {
        // The area's top-left word is the row top times the stride in words, plus left. The
        // surface keeps the image's full row bytes, so each row steps over the whole image width.
        start = image.Pixels() + static_cast<size_t>(area.top) * (image.RowBytes() / 4) +
                static_cast<size_t>(area.left);
        m_target = platform::ImageSurface::WrapARGB(start, area.Width(), area.Height(),
                                                   static_cast<int32_t>(image.RowBytes()));
    }
    if (!m_target) return false;
    m_context = platform::BitmapContext::Create(*m_target);
    if (!m_context) {
        // Dropped so that a failure leaves neither surface nor context.
        m_target.reset();
        return false;
    }
    m_pixels = start;
    m_stride = image.RowBytes() / 4;
    m_width = static_cast<float>(m_target->Width());
    m_height = static_cast<float>(m_target->Height());
    return true;
}

bool LCGContext::GetPixels(SPortPixels& pixels) const
{
    if (m_pixels == nullptr || !m_context) return false;
    // The clip is in the context's coordinates, whose origin is the area's top-left pixel, the one
    // m_pixels addresses.
    const platform::Box clip = m_context->ClipBox();
    pixels = {m_pixels, m_stride, LRect::FromSize(clip.x, clip.y, clip.width, clip.height)};
    return true;
}

void LCGContext::MarkWritten(const LRect& rect)
{
    if (m_target && !rect.IsEmpty()) m_target->MarkDirty({rect.left, rect.top, rect.Width(), rect.Height()});
}

void LCGContext::SetStrokeColour(int32_t colour, bool force)
{
    if (!m_context) return;
    // Calls the platform only when the colour differs from the cached one, or when force is set.
    // Release clears the cache, so a new context always sends its first colour.
    if (force || !m_stroke.valid || m_stroke.value != colour) {
        m_stroke = {colour, true};
        m_context->SetStrokeColour(platform::Colour::FromRGB(colour));
    }
}

void LCGContext::SetFillColour(int32_t colour, bool force)
{
    if (!m_context) return;
    // Same caching rule as the stroke colour, with its own cache.
    if (force || !m_fill.valid || m_fill.value != colour) {
        m_fill = {colour, true};
        m_context->SetFillColour(platform::Colour::FromRGB(colour));
    }
}
