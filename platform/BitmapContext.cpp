/*
 * Wraps cairo image surfaces and contexts for crisp drawing into bitmaps. An ImageSurface's Impl
 * holds one cairo surface, which it destroys with itself; a wrapped ARGB surface draws into the
 * caller's buffer, while a mask keeps its bytes in the Impl. A BitmapContext's Impl keeps the clip
 * as a single box, hands it to cairo through ApplyClip only when a drawing call runs, and flushes
 * the target through Done after each draw. SaveState and RestoreState push and pop only that box;
 * the context needs its target surface alive for as long as it is used.
 */
#include "platform/BitmapContext.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {

Colour Colour::FromRGB(int32_t rgb)
{
    // Unsigned so the shifts take plain bits and the top byte is ignored; 0x00FF8000 gives red
    // 1.0, green 128/255 (about 0.502) and blue 0.
    const auto v = static_cast<uint32_t>(rgb);
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1.0};
}

struct ImageSurface::Impl {
    cairo_surface_t* surface = nullptr;
    // The cairo surface points into this vector, so it must not be resized once the surface
    // exists.
    std::vector<uint8_t> ownData; // masks keep their bytes here
    bool mask = false;

    ~Impl()
    {
        if (surface) cairo_surface_destroy(surface);
    }
};

ImageSurface::ImageSurface(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
ImageSurface::~ImageSurface() = default;

std::unique_ptr<ImageSurface> ImageSurface::WrapARGB(uint32_t* pixels, int32_t width, int32_t height,
                                                     int32_t rowBytes)
{
    // A width of 10 needs rowBytes of at least 40, a multiple of 4.
    if (!pixels || width <= 0 || height <= 0 || rowBytes < width * 4 || rowBytes % 4 != 0) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                        CAIRO_FORMAT_ARGB32, width, height, rowBytes);
    // On failure the Impl's destructor releases cairo's error surface.
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    return std::unique_ptr<ImageSurface>(new ImageSurface(std::move(impl)));
}

std::unique_ptr<ImageSurface> ImageSurface::MaskFromClearBits(const uint8_t* bits, int32_t width, int32_t height,
                                                              int32_t rowBytes)
{
    // Each row must hold one bit per pixel: a width of 10 needs at least 2 bytes.
    if (!bits || width <= 0 || height <= 0 || rowBytes * 8 < width) return nullptr;
    auto impl = std::make_unique<Impl>();
    // cairo may pad the A8 stride past the width; the padding bytes stay 0.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    impl->ownData.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
        uint8_t* out = impl->ownData.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int32_t x = 0; x < width; ++x) {
            // Most significant bit first: x = 9 reads byte 1 shifted right by 6.
            const bool set = (row[x / 8] >> (7 - x % 8)) & 1;
            // A clear bit becomes fully opaque, so it paints; a set bit stays transparent.
            out[x] = set ? 0 : 0xFF;
        }
    }
    impl->surface =
        cairo_image_surface_create_for_data(impl->ownData.data(), CAIRO_FORMAT_A8, width, height, stride);
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    impl->mask = true;
    return std::unique_ptr<ImageSurface>(new ImageSurface(std::move(impl)));
}

std::unique_ptr<ImageSurface> ImageSurface::LoadPng(const std::string& path)
{
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    // cairo reports a failed load through an error surface, which still has to be destroyed.
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    const int w = cairo_image_surface_get_width(loaded);
    const int h = cairo_image_surface_get_height(loaded);
    // Always hand out 32-bit premultiplied ARGB, whatever the file held.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, loaded, 0, 0);
    // SOURCE copies the pixels and their alpha instead of blending them over the new surface's
    // transparent start.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(loaded);
    cairo_surface_flush(argb);
    // A zero-sized image is refused even when cairo read it.
    if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS || w <= 0 || h <= 0) {
        cairo_surface_destroy(argb);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = argb;
    return std::unique_ptr<ImageSurface>(new ImageSurface(std::move(impl)));
}

bool ImageSurface::SavePng(const std::string& path) const
{
    // Flushing first lets all pending cairo drawing reach memory before the file is written.
    cairo_surface_flush(m_impl->surface);
    return cairo_surface_write_to_png(m_impl->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

int32_t ImageSurface::Width() const { return cairo_image_surface_get_width(m_impl->surface); }
int32_t ImageSurface::Height() const { return cairo_image_surface_get_height(m_impl->surface); }
bool ImageSurface::IsMask() const { return m_impl->mask; }

const uint32_t* ImageSurface::Pixels() const
{
    // A mask's bytes are 8-bit alpha, not 32-bit words.
    if (m_impl->mask) return nullptr;
    // Flushed so that reads through the pointer see every finished draw.
    cairo_surface_flush(m_impl->surface);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(m_impl->surface));
}

int32_t ImageSurface::RowBytes() const { return cairo_image_surface_get_stride(m_impl->surface); }

void ImageSurface::MarkDirty() { cairo_surface_mark_dirty(m_impl->surface); }

void ImageSurface::MarkDirty(const Box& box)
{
    cairo_surface_mark_dirty_rectangle(m_impl->surface, box.x, box.y, box.width, box.height);
}

namespace {

bool IsEmpty(const Box& box) { return box.width <= 0 || box.height <= 0; }

bool operator==(const Box& a, const Box& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The part both boxes cover; nothing is {0, 0, 0, 0}.
Box Intersection(const Box& a, const Box& b)
{
    const int32_t left = std::max(a.x, b.x);
    const int32_t top = std::max(a.y, b.y);
    // A negative width or height counts as 0; {0,0,10,10} with {5,-2,10,4} gives right 10, bottom
    // 2, so {5,0,5,2}.
    const int32_t right = std::min(a.x + std::max(0, a.width), b.x + std::max(0, b.width));
    const int32_t bottom = std::min(a.y + std::max(0, a.height), b.y + std::max(0, b.height));
    // Boxes that do not overlap give the empty box.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

} // namespace

// The clip is kept here and handed to cairo only when something is drawn:
// a pane's focus saves, clips, asks for the clip and restores around every
// draw, and cairo's own state stack and clip paths cost far more than the
// drawing of a small area. The context clips only to boxes, so the clip is
// always one box. cairo's state is saved nowhere else: everything else it
// holds is set again by each drawing call.
struct BitmapContext::Impl {
    ImageSurface* target = nullptr;
    cairo_t* cr = nullptr;
    Colour fill;
    Colour stroke;
    Box clip;             // where drawing may reach
    // Starts equal to the whole bitmap, which is what a new cairo context lets through.
    Box applied;          // the clip cairo holds
    std::vector<Box> saved; // the clips SaveState kept, innermost last

    ~Impl()
    {
        if (cr) cairo_destroy(cr);
    }

    Box Whole() const { return {0, 0, target->Width(), target->Height()}; }

    // Gives cairo the clip; false when it lets nothing through.
    bool ApplyClip()
    {
        // An empty clip skips the draw without calling cairo.
        if (IsEmpty(clip)) return false;
        // The common case for repeated draws inside one clip: cairo is left alone.
        if (clip == applied) return true;
        cairo_reset_clip(cr);
        // A whole-bitmap clip needs no path once the clip is reset.
        if (!(clip == Whole())) {
            cairo_new_path(cr);
            cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
            cairo_clip(cr);
        }
        applied = clip;
        return true;
    }

    // Flushed so the surface's memory holds the drawing when the caller reads Pixels.
    void Done() { cairo_surface_flush(target->GetImpl().surface); }
};

BitmapContext::BitmapContext(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
BitmapContext::~BitmapContext() = default;

std::unique_ptr<BitmapContext> BitmapContext::Create(ImageSurface& target)
{
    auto impl = std::make_unique<Impl>();
    impl->target = &target;
    impl->cr = cairo_create(target.GetImpl().surface);
    // On failure the Impl's destructor destroys the context.
    if (cairo_status(impl->cr) != CAIRO_STATUS_SUCCESS) return nullptr;
    // No antialiasing, a 1-pixel width and butt caps keep every line on whole pixels.
    cairo_set_antialias(impl->cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(impl->cr, 1.0);
    cairo_set_line_cap(impl->cr, CAIRO_LINE_CAP_BUTT);
    impl->clip = impl->Whole();
    impl->applied = impl->clip;
    return std::unique_ptr<BitmapContext>(new BitmapContext(std::move(impl)));
}

int32_t BitmapContext::Width() const { return m_impl->target->Width(); }
int32_t BitmapContext::Height() const { return m_impl->target->Height(); }

void BitmapContext::SaveState() { m_impl->saved.push_back(m_impl->clip); }

void BitmapContext::RestoreState()
{
    if (m_impl->saved.empty()) return;
    m_impl->clip = m_impl->saved.back();
    m_impl->saved.pop_back();
}

// The clip only narrows; only RestoreState widens it again.
void BitmapContext::Clip(const Box& box) { m_impl->clip = Intersection(m_impl->clip, box); }

Box BitmapContext::ClipBox() const { return m_impl->clip; }

void BitmapContext::SetFillColour(const Colour& colour) { m_impl->fill = colour; }
void BitmapContext::SetStrokeColour(const Colour& colour) { m_impl->stroke = colour; }

namespace {
void Source(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }
} // namespace

void BitmapContext::FillRect(const Box& box)
{
    if (IsEmpty(box) || !m_impl->ApplyClip()) return;
    cairo_t* cr = m_impl->cr;
    cairo_new_path(cr);
    Source(cr, m_impl->fill);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
    m_impl->Done();
}

void BitmapContext::StrokeRect(const Box& box)
{
    if (IsEmpty(box) || !m_impl->ApplyClip()) return;
    cairo_t* cr = m_impl->cr;
    cairo_new_path(cr);
    Source(cr, m_impl->stroke);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    // The even-odd rule cuts the inner box out, leaving a 1-pixel ring: {0,0,5,4} keeps 20 - 6 =
    // 14 pixels. A box 2 pixels or less across is filled whole.
    if (box.width > 2 && box.height > 2) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, box.x + 1, box.y + 1, box.width - 2, box.height - 2);
    }
    cairo_fill(cr);
    // cairo keeps the fill rule, so it is set back for later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    m_impl->Done();
}

void BitmapContext::StrokeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!m_impl->ApplyClip()) return;
    cairo_t* cr = m_impl->cr;
    cairo_new_path(cr);
    Source(cr, m_impl->stroke);
    // (2,5) to (6,5) fills x 2 to 5 of row 5; equal end points give a zero-width rectangle that
    // draws nothing.
    if (y1 == y2) {
        // Horizontal and vertical lines cover exactly the pixels between the ends.
        cairo_rectangle(cr, std::min(x1, x2), y1, std::abs(x2 - x1), 1);
        cairo_fill(cr);
    } else if (x1 == x2) {
        cairo_rectangle(cr, x1, std::min(y1, y2), 1, std::abs(y2 - y1));
        cairo_fill(cr);
    } else {
        // The half-pixel offset puts the 1-pixel stroke on pixel centres, so it covers whole
        // pixels.
        cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
        cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
        cairo_stroke(cr);
    }
    m_impl->Done();
}

void BitmapContext::DrawImage(ImageSurface& image, const Box& source, const Box& destination)
{
    if (IsEmpty(source) || IsEmpty(destination) || !m_impl->ApplyClip()) return;
    cairo_t* cr = m_impl->cr;
    cairo_surface_t* surface = image.GetImpl().surface;
    // The image's buffer may have been written outside cairo, so cairo must read it again.
    cairo_surface_mark_dirty(surface);
    // The extra clips and the transform are undone by cairo_restore, so the clip in applied still
    // matches cairo's.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, destination.x, destination.y, destination.width, destination.height);
    cairo_clip(cr);
    cairo_translate(cr, destination.x, destination.y);
    // An 8x8 source drawn into a 16x16 destination scales by 2 on both axes.
    cairo_scale(cr, static_cast<double>(destination.width) / source.width,
                static_cast<double>(destination.height) / source.height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t matrix;
    // The pattern matrix maps the origin of the scaled space to the source box's corner in the
    // image.
    cairo_matrix_init_translate(&matrix, source.x, source.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    // Only the source box is drawn, never its neighbours.
    cairo_rectangle(cr, 0, 0, source.width, source.height);
    cairo_clip(cr);
    // A mask lets the fill colour through in proportion to its alpha; an ARGB image is painted as
    // it is.
    if (image.IsMask()) {
        Source(cr, m_impl->fill);
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    m_impl->Done();
}

} // namespace platform
