#pragma once

// The drawing view of a pane window over a GtkDrawingArea: paints by asking its
// holder to copy the root bitmap, and passes clicks, second clicks, drags,
// releases and wheel turns to the holder in top-left based view coordinates.

#include "platform/InputMapping.h"
#include "platform/WindowSystem.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;
typedef struct _cairo cairo_t;

namespace platform {

class GtkWindowSystem;

class MyViewForPane final : public NativeView {
public:
    MyViewForPane(GtkWindowSystem& system, ViewEvents& holder, IntRect frame);
    ~MyViewForPane() override;
    MyViewForPane(const MyViewForPane&) = delete;
    MyViewForPane& operator=(const MyViewForPane&) = delete;

    [[nodiscard]] IntRect GetFrame() const override { return m_frame; }
    void SetNeedsDisplay(IntRect rect) override;
    [[nodiscard]] bool ReadPixels(IntRect rect, std::vector<std::uint32_t>& out) override;

    [[nodiscard]] GtkWidget* Widget() const { return m_area; }

    // Toolkit signals.
    void OnDraw(cairo_t* cr);
    void OnButton(GdkEvent* event);
    void OnMotion(GdkEvent* event);
    void OnScroll(GdkEvent* event);

private:
    GtkWindowSystem& m_system;
    ViewEvents& m_holder;
    IntRect m_frame;
    GtkWidget* m_area = nullptr;
    ClickCounter m_clicks;
};

} // namespace platform
