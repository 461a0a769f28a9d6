/*
 * Backs a pane's view with a GtkDrawingArea. Each draw signal becomes one Paint call on the holder
 * per clip rectangle, through a context that puts the bitmap straight into an X drawable where it
 * can and otherwise paints it with cairo. Button, motion and scroll signals first set the window
 * system's modifier flags, then reach the holder as mouse-down, second-click, drag, mouse-up and
 * wheel calls in whole pixels. The widget is held by a sunk reference taken at construction, and
 * the destructor disconnects the handlers that carry this before destroying it.
 */
#include "platform/MyViewForPane.h"

#include <gtk/gtk.h>
#if defined(KQ_HAVE_X11) && defined(CAIRO_HAS_XLIB_SURFACE)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
// Set only when both X11 and cairo's Xlib surface are built in; otherwise PutXImage always returns
// false and cairo paints.
#define KQ_VIEW_PUTS_X_IMAGES 1
#endif

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/GtkWindowSystem.h"

namespace platform {

namespace {

#ifdef KQ_VIEW_PUTS_X_IMAGES
// Sends the bitmap's part straight to the X drawable behind the context.
// Painted through cairo, it would first be copied into a shared-memory image
// from cairo's pool, whose pages then stay resident at the size of the
// largest paint: the whole window. False where the target is not an X
// drawable of plain 24- or 32-bit pixels at whole-pixel offsets; cairo
// paints it then. Our words are what such a drawable holds: premultiplied
// native-endian 0xAARRGGBB, the alpha byte unused at depth 24.
bool PutXImage(cairo_t* cr, const BitmapRef& bitmap, IntRect source, int x, int y)
{
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_XLIB) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    double scaleX = 1;
    double scaleY = 1;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    // left and top are the destination in user-space-free pixels: only a pure translation passes
    // the check below, so adding the matrix offset is enough. For example, x 10 with x0 2.5 gives
    // 12.5, which is not whole, so cairo paints instead.
    const double left = x + matrix.x0;
    const double top = y + matrix.y0;
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0 || scaleX != 1 || scaleY != 1
        || left != std::floor(left) || top != std::floor(top)) {
        return false;
    }
    Visual* visual = cairo_xlib_surface_get_visual(target);
    const int depth = cairo_xlib_surface_get_depth(target);
    if (visual == nullptr || (depth != 24 && depth != 32) || visual->red_mask != 0xFF0000
        || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        return false;
    }
    // The XImage wraps the bitmap's memory without copying it. It describes the whole bitmap, and
    // XPutImage picks the source rectangle out of it.
    XImage image {};
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(const_cast<std::uint8_t*>(bitmap.data));
    // The host's byte order, because each pixel is one native-endian 32-bit word.
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = bitmap.stride;
    image.bits_per_pixel = 32;
    image.red_mask = visual->red_mask;
    image.green_mask = visual->green_mask;
    image.blue_mask = visual->blue_mask;
    if (XInitImage(&image) == 0) {
        return false;
    }
    double offsetX = 0;
    double offsetY = 0;
    // The device offset maps surface coordinates to the drawable's. It is added for XPutImage but
    // not for the dirty mark, which cairo takes in surface coordinates.
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    Display* display = cairo_xlib_surface_get_display(target);
    const Drawable drawable = cairo_xlib_surface_get_drawable(target);
    // Flushing first makes cairo finish its pending drawing on the target, so the put lands on top
    // of it. Marking the area dirty afterwards tells cairo the drawable changed behind its back.
    cairo_surface_flush(target);
    // A GC with default values copies the pixels as they are, with no clip.
    GC gc = XCreateGC(display, drawable, 0, nullptr);
    XPutImage(display, drawable, gc, &image, source.x, source.y, static_cast<int>(left + offsetX),
        static_cast<int>(top + offsetY), static_cast<unsigned>(source.width), static_cast<unsigned>(source.height));
    XFreeGC(display, gc);
    cairo_surface_mark_dirty_rectangle(
        target, static_cast<int>(left), static_cast<int>(top), source.width, source.height);
    return true;
}
#else
bool PutXImage(cairo_t*, const BitmapRef&, IntRect, int, int) { return false; }
#endif

// Paints a holder's bitmap into the view's cairo context.
class CairoViewContext final : public ViewContext {
public:
    explicit CairoViewContext(cairo_t* cr)
        : m_cr(cr)
    {
    }

    void DrawBitmap(const BitmapRef& bitmap, IntRect source, int x, int y) override
    {
        if (bitmap.IsEmpty()) {
            return;
        }
        // The source is cut to the bitmap: source {-5, 0, 20, 10} on a 10 by 10 bitmap becomes {0,
        // 0, 10, 10}.
        source = source.Intersect(IntRect { 0, 0, bitmap.width, bitmap.height });
        if (source.IsEmpty() || PutXImage(m_cr, bitmap, source, x, y)) {
            return;
        }
        // Our bitmaps are premultiplied native-endian 0xAARRGGBB: cairo's own ARGB32.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            const_cast<unsigned char*>(bitmap.data), CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height, bitmap.stride);
        cairo_save(m_cr);
        cairo_rectangle(m_cr, x, y, source.width, source.height);
        cairo_clip(m_cr);
        // SOURCE replaces the clipped pixels, alpha included, instead of blending over them, as
        // the X path does.
        cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
        // Offsetting by the source origin puts the source's top-left pixel at (x, y); NEAREST
        // keeps pixels unsmoothed under any scale.
        cairo_set_source_surface(m_cr, surface, x - source.x, y - source.y);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
        cairo_surface_destroy(surface);
    }

private:
    cairo_t* m_cr;
};

gboolean OnDrawSignal(GtkWidget* /*widget*/, cairo_t* cr, gpointer self)
{
    static_cast<MyViewForPane*>(self)->OnDraw(cr);
    // TRUE marks the signal as handled, so no later draw handler paints over the holder's result.
    return TRUE;
}

gboolean OnButtonSignal(GtkWidget* /*widget*/, GdkEvent* event, gpointer self)
{
    static_cast<MyViewForPane*>(self)->OnButton(event);
    // Press and release share this handler; OnButton tells them apart by the event type.
    return TRUE;
}

gboolean OnMotionSignal(GtkWidget* /*widget*/, GdkEvent* event, gpointer self)
{
    static_cast<MyViewForPane*>(self)->OnMotion(event);
    return TRUE;
}

gboolean OnScrollSignal(GtkWidget* /*widget*/, GdkEvent* event, gpointer self)
{
    static_cast<MyViewForPane*>(self)->OnScroll(event);
    return TRUE;
}

// Each helper asks the window system for both values and keeps one, so that the click counter can
// be built in the initializer list.
int DoubleClickMs(const GtkWindowSystem& system)
{
    int ms = 0;
    int distance = 0;
    system.GetDoubleClick(ms, distance);
    return ms;
}

int DoubleClickDistance(const GtkWindowSystem& system)
{
    int ms = 0;
    int distance = 0;
    system.GetDoubleClick(ms, distance);
    return distance;
}

} // namespace

MyViewForPane::MyViewForPane(GtkWindowSystem& system, ViewEvents& holder, IntRect frame)
    : m_system(system)
    , m_holder(holder)
    , m_frame(frame)
    , m_clicks(DoubleClickMs(system), DoubleClickDistance(system))
{
    // The new widget is floating. ref_sink makes this object its owner, so it stays alive when a
    // container adds it and later drops it, until the unref in the destructor.
    m_area = gtk_drawing_area_new();
    g_object_ref_sink(m_area);
    // A zero or negative frame size is requested as 1 pixel.
    gtk_widget_set_size_request(m_area, std::max(frame.width, 1), std::max(frame.height, 1));
    // Start alignment keeps the requested size instead of a stretched allocation, so view
    // coordinates stay top-left based.
    gtk_widget_set_halign(m_area, GTK_ALIGN_START);
    gtk_widget_set_valign(m_area, GTK_ALIGN_START);
    // Motion is reported only while button 1 is down, which is all OnMotion passes on.
    gtk_widget_add_events(m_area,
        GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_BUTTON1_MOTION_MASK | GDK_SCROLL_MASK
            | GDK_SMOOTH_SCROLL_MASK);
    g_signal_connect(m_area, "draw", G_CALLBACK(OnDrawSignal), this);
    g_signal_connect(m_area, "button-press-event", G_CALLBACK(OnButtonSignal), this);
    g_signal_connect(m_area, "button-release-event", G_CALLBACK(OnButtonSignal), this);
    g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(OnMotionSignal), this);
    g_signal_connect(m_area, "scroll-event", G_CALLBACK(OnScrollSignal), this);
}

MyViewForPane::~MyViewForPane()
{
    // Handlers are disconnected before the destroy, so no signal emitted while the widget is being
    // destroyed reaches this object.
    g_signal_handlers_disconnect_by_data(m_area, this);
    gtk_widget_destroy(m_area);
    g_object_unref(m_area);
}

void MyViewForPane::SetNeedsDisplay(IntRect rect)
{
    // Requests are clipped to the frame in view coordinates: {-4, -4, 10, 10} on a 100 by 50 frame
    // queues {0, 0, 6, 6}, and a rectangle wholly outside queues nothing.
    const IntRect visible = rect.Intersect(IntRect { 0, 0, m_frame.width, m_frame.height });
    if (!visible.IsEmpty()) {
        gtk_widget_queue_draw_area(m_area, visible.x, visible.y, visible.width, visible.height);
    }
}

bool MyViewForPane::ReadPixels(IntRect rect, std::vector<std::uint32_t>& out)
{
    GdkWindow* window = gtk_widget_get_window(m_area);
    // Only a mapped widget with a window has pixels on screen to read.
    if (window == nullptr || !gtk_widget_get_mapped(m_area) || rect.IsEmpty()) {
        return false;
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, rect.x, rect.y, rect.width, rect.height);
    if (pixbuf == nullptr) {
        return false;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    out.clear();
    out.reserve(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    for (int y = 0; y < rect.height; ++y) {
        const guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < rect.width; ++x) {
            const guchar* p = row + static_cast<std::ptrdiff_t>(x) * channels;
            // Pixels come as R, G, B and, with four channels, A bytes. Each is packed as
            // 0xAARRGGBB, with alpha 0xFF where there is no alpha channel: bytes 10, 20, 30 give
            // 0xFF0A141E.
            const std::uint32_t alpha = channels == 4 ? p[3] : 0xFFu;
            out.push_back(
                alpha << 24 | std::uint32_t { p[0] } << 16 | std::uint32_t { p[1] } << 8 | std::uint32_t { p[2] });
        }
    }
    g_object_unref(pixbuf);
    return true;
}

// GTK gathers the areas asked for into a region: each of its rectangles is
// painted, not the box around them all.
void MyViewForPane::OnDraw(cairo_t* cr)
{
    CairoViewContext context(cr);
    // The copy fails when the clip cannot be expressed as rectangles. The clip's bounding box is
    // then painted once instead.
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    if (list->status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            // Edges are rounded outward so a fractional rectangle is fully covered: x 2.5 with
            // width 3 gives left 2 and right 6, so width 4.
            const int left = static_cast<int>(std::floor(r.x));
            const int top = static_cast<int>(std::floor(r.y));
            const int right = static_cast<int>(std::ceil(r.x + r.width));
            const int bottom = static_cast<int>(std::ceil(r.y + r.height));
            if (right > left && bottom > top) {
                m_holder.Paint(context, IntRect { left, top, right - left, bottom - top });
            }
        }
    } else {
        GdkRectangle clip {};
        if (gdk_cairo_get_clip_rectangle(cr, &clip)) {
            m_holder.Paint(context, IntRect { clip.x, clip.y, clip.width, clip.height });
        }
    }
    // The list is destroyed on both branches, including when its status was a failure.
    cairo_rectangle_list_destroy(list);
}

void MyViewForPane::OnButton(GdkEvent* event)
{
    const auto& button = event->button;
    // Modifiers are updated before the button check, so even ignored buttons keep the flags
    // current.
    m_system.SetModifierFlags(ModifierFlagsFromState(button.state));
    // Only the primary button; GTK's own double and triple presses are ignored,
    // because the click count of each single press already tells them.
    if (button.button != 1) {
        return;
    }
    const int x = ToPixel(button.x);
    const int y = ToPixel(button.y);
    if (event->type == GDK_BUTTON_PRESS) {
        // The click counter counts presses by time and distance. An odd count starts a fresh press
        // and an even one is a second click, so a triple click gives down, second click, down.
        const int count = m_clicks.Press(button.time, static_cast<int>(button.button), button.x, button.y);
        if (count % 2 == 1) {
            m_holder.ViewMouseDown(x, y);
        } else {
            m_holder.ViewSecondClick(x, y);
        }
    } else if (event->type == GDK_BUTTON_RELEASE) {
        m_holder.ViewMouseUp(x, y);
    }
}

void MyViewForPane::OnMotion(GdkEvent* event)
{
    const auto& motion = event->motion;
    m_system.SetModifierFlags(ModifierFlagsFromState(motion.state));
    // Only a drag with the primary button is passed on; modifiers are still recorded for any
    // motion.
    if ((motion.state & GDK_BUTTON1_MASK) != 0) {
        m_holder.ViewMouseDrag(ToPixel(motion.x), ToPixel(motion.y));
    }
}

void MyViewForPane::OnScroll(GdkEvent* event)
{
    const auto& scroll = event->scroll;
    m_system.SetModifierFlags(ModifierFlagsFromState(scroll.state));
    // Directions other than the four steps, such as smooth scrolling, stay kSmooth, and WheelDelta
    // gets delta_y with them.
    WheelDirection direction = WheelDirection::kSmooth;
    switch (scroll.direction) {
    case GDK_SCROLL_UP:
        direction = WheelDirection::kUp;
        break;
    case GDK_SCROLL_DOWN:
        direction = WheelDirection::kDown;
        break;
    case GDK_SCROLL_LEFT:
        direction = WheelDirection::kLeft;
        break;
    case GDK_SCROLL_RIGHT:
        direction = WheelDirection::kRight;
        break;
    default:
        break;
    }
    const double delta = WheelDelta(direction, scroll.delta_y);
    // A zero delta is dropped, so the holder never gets a wheel call that moves nothing.
    if (delta != 0) {
        m_holder.ViewWheel(delta, ToPixel(scroll.x), ToPixel(scroll.y));
    }
}

} // namespace platform
