/*
 * Implements the drawing ports. The base port's primitives do nothing, and its helpers build
 * fills, frames, text and frame images out of those virtual primitives, so a subclass that
 * overrides the primitives gets the helpers too. LGraphPortCGImage draws into a target ARGB bitmap
 * through a context created over its bounds; without a target or context, each of its drawing
 * calls returns early. LGraphPortOffScr owns its bitmap, re-creates it in Resize and forwards
 * invalidated areas to its owner pane.
 */
#include "framework/LGraphPort.h"

#include "framework/LDrawServices.h"
#include "framework/LImageBank.h"
#include "framework/LPane.h"
#include "framework/LTextFont.h"
#include "platform/BitmapContext.h"

namespace {
// Only the origin is shifted by the offset: {10, 10, 30, 20} with offset (5, 0) becomes x 15, y
// 10, width 20, height 10.
platform::Box ToBox(const LRect& r, LPoint offset)
{
    return {r.left + offset.x, r.top + offset.y, r.Width(), r.Height()};
}
} // namespace

LGraphPort::LGraphPort() : m_font(LTextFont::GetDefaultFont()) {}

LGraphPort& LGraphPort::GetDefaultPort() { return LDrawServices::Get().DefaultPort(); }

void LGraphPort::DrawImage(LCGImage&, LPoint) {}
void LGraphPort::DrawImageRect(LCGImage&, const LRect&, const LRect&) {}

void LGraphPort::FillRect(const LRect& rect, int32_t colour)
{
    // Draws one horizontal line per row from top to bottom - 1, so it fills only in a port that
    // overrides DrawLine or DrawHLine.
    for (int32_t y = rect.top; y < rect.bottom; ++y) DrawHLine({rect.left, y}, rect.right, colour);
}

void LGraphPort::FrameRect(const LRect& rect, int32_t colour)
{
    // The bottom and right lines lie at bottom - 1 and right - 1, inside the half-open rectangle:
    // {0, 0, 10, 5} frames rows 0 and 4 and columns 0 and 9.
    DrawLine({rect.left, rect.top}, {rect.right, rect.top}, colour);
    DrawLine({rect.left, rect.bottom - 1}, {rect.right, rect.bottom - 1}, colour);
    DrawLine({rect.left, rect.top}, {rect.left, rect.bottom}, colour);
    DrawLine({rect.right - 1, rect.top}, {rect.right - 1, rect.bottom}, colour);
}

void LGraphPort::DrawLine(LPoint, LPoint, int32_t) {}
void LGraphPort::DrawHLine(LPoint from, int32_t x2, int32_t colour) { DrawLine(from, {x2, from.y}, colour); }
void LGraphPort::DrawVLine(LPoint from, int32_t y2, int32_t colour) { DrawLine(from, {from.x, y2}, colour); }
void LGraphPort::SetFillColour(int32_t) {}
void LGraphPort::SetBounds(const LRect&) {}
void LGraphPort::Invalidate(const LRect&) {}
bool LGraphPort::GetPixels(SPortPixels&) { return false; }
void LGraphPort::PixelsWritten(const LRect&) {}

void LGraphPort::DrawText(const char* text)
{
    if (!m_font) return;
    // The port's current colours are pushed to the font before every draw.
    m_font->SetColours(m_textColour, m_backColour);
    m_font->DrawText(*this, text);
}

void LGraphPort::DrawTextCentred(const char* text)
{
    if (!m_font) return;
    // The shift is half the width rounded toward zero, so a width of 41 moves the pen by -20; the
    // shift stays on the pen.
    MovePen(-(m_font->GetTextWidth(text) / 2), 0);
    DrawText(text);
}

void LGraphPort::DrawImageAt(LCGImage& image, const LRect* destination, const LPoint* at)
{
    // A missing point counts as (0, 0). With a destination, the point chooses the source part of
    // the image rather than the place it is drawn.
    const LPoint p = at ? *at : LPoint{};
    if (destination) {
        DrawImageRect(image, LRect::FromSize(p.x, p.y, image.GetWidth(), image.GetHeight()), *destination);
    } else {
        DrawImage(image, p);
    }
}

void LGraphPort::DrawFrameImage(LImageData& entry, const LRect& d)
{
    LCGImage& image = entry.GetImage();
    // Each cell is a third of the image, rounded down: a 10 x 10 image gives 3-pixel cells, and
    // its last column and row are never drawn.
    const int32_t w3 = image.GetWidth() / 3;
    const int32_t h3 = image.GetHeight() / 3;
    // One band: left third at its width, middle third stretched, right third.
    auto band = [&](int32_t sourceTop, int32_t top, int32_t bottom) {
        // The source band is as tall as the destination band, so the top and bottom bands are
        // stretched only horizontally, in their middle cell.
        const int32_t sb = sourceTop + (bottom - top);
        DrawImageRect(image, {0, sourceTop, w3, sb}, {d.left, top, d.left + w3, bottom});
        DrawImageRect(image, {w3, sourceTop, 2 * w3, sb}, {d.left + w3, top, d.right - w3, bottom});
        DrawImageRect(image, {2 * w3, sourceTop, 3 * w3, sb}, {d.right - w3, top, d.right, bottom});
    };
    band(0, d.top, d.top + h3);
    // The side columns stretch only vertically, between the top and bottom bands.
    DrawImageRect(image, {0, h3, w3, 2 * h3}, {d.left, d.top + h3, d.left + w3, d.bottom - h3});
    DrawImageRect(image, {2 * w3, h3, 3 * w3, 2 * h3}, {d.right - w3, d.top + h3, d.right, d.bottom - h3});
    band(2 * h3, d.bottom - h3, d.bottom);
}

LGraphPortCGImage::LGraphPortCGImage(LCGImageARGB* target) : m_target(target)
{
    // The base's context pointer is this port's own context; GetCGContext hides it while no
    // context exists.
    m_context = &m_cgContext;
    if (m_target) SetBounds({0, 0, m_target->GetWidth(), m_target->GetHeight()});
}

LGraphPortCGImage::~LGraphPortCGImage() = default;

LCGContext* LGraphPortCGImage::GetCGContext() { return m_cgContext.Get() ? &m_cgContext : nullptr; }

void LGraphPortCGImage::BeginDraw()
{
    // Every drawing session starts from these colours, whatever an earlier session left.
    m_textColour = 0;
    m_backColour = -1;
    if (!m_cgContext.Get()) return;
    // EndDraw's RestoreState undoes what is changed while drawing, so BeginDraw and EndDraw must
    // be paired.
    m_cgContext.Get()->SaveState();
    // The context's colours are only ever set through the cache, which so
    // always knows them: setting what it already holds costs nothing.
    m_cgContext.SetStrokeColour(0);
    m_cgContext.SetFillColour(0);
}

void LGraphPortCGImage::EndDraw()
{
    if (m_cgContext.Get()) m_cgContext.Get()->RestoreState();
}

void LGraphPortCGImage::DrawImage(LCGImage& image, LPoint at)
{
    const LRect all{0, 0, image.GetWidth(), image.GetHeight()};
    DrawImageRect(image, all, all.Moved(at.x, at.y));
}

void LGraphPortCGImage::DrawImageRect(LCGImage& image, const LRect& source, const LRect& destination)
{
    // The source ignores the drawing offset and only the destination gets it.
    if (!m_cgContext.Get() || source.IsEmpty() || destination.IsEmpty()) return;
    platform::ImageSurface* surface = image.GetPlatformImage();
    if (!surface) return;
    m_cgContext.Get()->DrawImage(*surface, ToBox(source, {}), ToBox(destination, m_offset));
}

void LGraphPortCGImage::FillRect(const LRect& rect, int32_t colour)
{
    if (!m_cgContext.Get() || rect.IsEmpty()) return;
    m_cgContext.SetFillColour(colour);
    m_cgContext.Get()->FillRect(ToBox(rect, m_offset));
}

void LGraphPortCGImage::FrameRect(const LRect& rect, int32_t colour)
{
    if (!m_cgContext.Get() || rect.IsEmpty()) return;
    m_cgContext.SetStrokeColour(colour);
    m_cgContext.Get()->StrokeRect(ToBox(rect, m_offset));
}

void LGraphPortCGImage::DrawLine(LPoint from, LPoint to, int32_t colour)
{
    if (!m_cgContext.Get()) return;
    m_cgContext.SetStrokeColour(colour);
    m_cgContext.Get()->StrokeLine(from.x + m_offset.x, from.y + m_offset.y, to.x + m_offset.x, to.y + m_offset.y);
}

void LGraphPortCGImage::SetFillColour(int32_t colour) { m_cgContext.SetFillColour(colour); }

bool LGraphPortCGImage::GetPixels(SPortPixels& pixels) { return m_cgContext.GetPixels(pixels); }

void LGraphPortCGImage::PixelsWritten(const LRect& rect) { m_cgContext.MarkWritten(rect); }

void LGraphPortCGImage::SetBounds(const LRect& rect)
{
    m_bounds = rect;
    // A missing target or a failed creation releases the context, so later calls see no context
    // rather than one over the old bounds.
    if (!m_target || !m_cgContext.CreateForImage(*m_target, &m_bounds)) m_cgContext.Release();
}

LGraphPortOffScr::LGraphPortOffScr(LPane* owner) : LGraphPortCGImage(nullptr), m_owner(owner)
{
    m_target = &m_bitmap;
}

LGraphPortOffScr::~LGraphPortOffScr() = default;

void LGraphPortOffScr::Invalidate(const LRect& rect)
{
    // Removes the content offset to reach the owner's coordinates: with offset (0, 100), a
    // rectangle at top 120 is redrawn at top 20.
    if (m_owner) m_owner->DrawRect(rect.Moved(-m_contentOffset.x, -m_contentOffset.y), false);
}

bool LGraphPortOffScr::Resize(int32_t width, int32_t height)
{
    // Resize(0, -5) makes a 1 x 1 bitmap.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The context over the old bitmap is dropped before that bitmap is re-created.
    m_cgContext.Release();
    if (!m_bitmap.Create({width, height})) return false;
    SetBounds({0, 0, width, height});
    return m_cgContext.Get() != nullptr;
}
