#pragma once

#include "framework/LCGImage.h"
#include "framework/LGeometry.h"

#include <cstdint>

class LTextFont;
class LPane;
class LImageData;

// Where panes draw: integer, top-left based coordinates, colours 0x00RRGGBB,
// a drawing offset added to every coordinate, a pen and a font. The base port
// draws nothing (the default port of hidden panes).
class LGraphPort {
public:
    LGraphPort();
    LGraphPort(const LGraphPort&) = delete;
    LGraphPort& operator=(const LGraphPort&) = delete;

    virtual LCGContext* GetCGContext() { return nullptr; }
    virtual void BeginDraw() {}
    virtual void EndDraw() {}
    virtual void DrawImage(LCGImage& image, LPoint at);
    virtual void DrawImageRect(LCGImage& image, const LRect& source, const LRect& destination);
    virtual void FillRect(const LRect& rect, int32_t colour);
    virtual void FrameRect(const LRect& rect, int32_t colour);
    virtual void Hook7() {}
    virtual void DrawLine(LPoint from, LPoint to, int32_t colour);
    virtual void DrawHLine(LPoint from, int32_t x2, int32_t colour);
    virtual void DrawVLine(LPoint from, int32_t y2, int32_t colour);
    virtual void Hook11() {}
    virtual void SetFillColour(int32_t colour);
    virtual void Hook13() {}
    virtual LRect GetBounds() const { return {}; }
    virtual void SetBounds(const LRect& rect);
    virtual void Invalidate(const LRect& rect);
    virtual LPane* GetOwnerPane() const { return nullptr; }
    virtual LSize GetSize() const { return {}; }
    virtual void Hook19() {}
    // For a pane that writes its own pixels: the rows of the bitmap the port
    // draws into and its clip, in drawing coordinates with the offset applied.
    // False for a port without a bitmap: the pane then draws through the port.
    [[nodiscard]] virtual bool GetPixels(SPortPixels& pixels);
    // Call after writing through GetPixels, with the rectangle written (in the
    // same coordinates).
    virtual void PixelsWritten(const LRect& rect);

    // Text at the pen in the port's font and colours.
    void DrawText(const char* text);
    // Moves the pen left by half the text's width first.
    void DrawTextCentred(const char* text);
    // With a destination, the image part of the image's own size starting at
    // the point is scaled into it; without, the image is drawn at the point.
    void DrawImageAt(LCGImage& image, const LRect* destination, const LPoint* at);
    // The image as a stretchable frame of 3 x 3 cells; the centre is not drawn.
    void DrawFrameImage(LImageData& entry, const LRect& destination);

    LPoint GetOffset() const { return m_offset; }
    void SetOffset(LPoint offset) { m_offset = offset; }
    LPoint GetPen() const { return m_pen; }
    void SetPen(LPoint pen) { m_pen = pen; }
    void MovePen(int32_t dx, int32_t dy) { m_pen = {m_pen.x + dx, m_pen.y + dy}; }
    LTextFont* GetFont() const { return m_font; }
    void SetFont(LTextFont* font) { m_font = font; }
    int32_t GetTextColour() const { return m_textColour; }
    void SetTextColour(int32_t colour) { m_textColour = colour; }
    int32_t GetBackColour() const { return m_backColour; }
    void SetBackColour(int32_t colour) { m_backColour = colour; }

    // The framework's default port: draws nothing.
    static LGraphPort& GetDefaultPort();

protected:
    ~LGraphPort() = default;

    LPoint m_offset;
    LPoint m_pen;
    LTextFont* m_font = nullptr;
    int32_t m_textColour = 0;
    int32_t m_backColour = 0xFFFFFF;
};

// The default port as an object that can be owned.
class LGraphPortNull final : public LGraphPort {
public:
    LGraphPortNull() = default;
    ~LGraphPortNull() = default;
};

class LGraphPortCGContext : public LGraphPort {
public:
    LCGContext* GetCGContext() override { return m_context; }

protected:
    ~LGraphPortCGContext() = default;
    LCGContext* m_context = nullptr;
};

// Draws into a 32-bit bitmap through a context over the bounds' part of it.
class LGraphPortCGImage : public LGraphPortCGContext {
public:
    explicit LGraphPortCGImage(LCGImageARGB* target);
    virtual ~LGraphPortCGImage();

    LCGContext* GetCGContext() override;
    void BeginDraw() override;
    void EndDraw() override;
    void DrawImage(LCGImage& image, LPoint at) override;
    void DrawImageRect(LCGImage& image, const LRect& source, const LRect& destination) override;
    void FillRect(const LRect& rect, int32_t colour) override;
    void FrameRect(const LRect& rect, int32_t colour) override;
    void DrawLine(LPoint from, LPoint to, int32_t colour) override;
    void SetFillColour(int32_t colour) override;
    LRect GetBounds() const override { return m_bounds; }
    void SetBounds(const LRect& rect) override;
    [[nodiscard]] bool GetPixels(SPortPixels& pixels) override;
    void PixelsWritten(const LRect& rect) override;

    LCGImageARGB* GetTarget() const { return m_target; }

protected:
    LCGImageARGB* m_target = nullptr;
    LCGContext m_cgContext;
    LRect m_bounds;
};

// The port of an off-screen pane: draws into its own bitmap and reports
// drawn areas to the owner pane.
class LGraphPortOffScr : public LGraphPortCGImage {
public:
    explicit LGraphPortOffScr(LPane* owner);
    ~LGraphPortOffScr() override;

    void Invalidate(const LRect& rect) override;
    LPane* GetOwnerPane() const override { return m_owner; }
    LSize GetSize() const override { return m_bitmap.GetSize(); }

    // Re-creates the bitmap (at least 1 x 1) and the context over it.
    [[nodiscard]] bool Resize(int32_t width, int32_t height);

    LCGImageARGB& GetBitmap() { return m_bitmap; }
    LPoint GetContentOffset() const { return m_contentOffset; }
    void SetContentOffset(LPoint offset) { m_contentOffset = offset; }

private:
    LPoint m_contentOffset;
    LPane* m_owner = nullptr;
    LCGImageARGB m_bitmap;
};
