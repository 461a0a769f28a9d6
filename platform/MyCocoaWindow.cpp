/*
 * Wraps a GTK toplevel as a NativeWindow: the window holds a vertical box, which holds either the
 * fixed area of template controls, a view, or a scrolled window around a view. GTK signals pass
 * through free trampolines to members that keep the cached frame and forward events to the owning
 * WindowEvents. Closing hides the window and defers its release to an idle callback, in which the
 * owner deletes it. Key events first update the window system's modifier flags; pane and dialog
 * windows then handle the key their own way. Position comes from configure events and size from
 * the box's allocation.
 */
#include "platform/MyCocoaWindow.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>

#include "platform/GtkWindowSystem.h"
#include "platform/InputMapping.h"
#include "platform/MyViewForPane.h"

namespace platform {

namespace {

gboolean OnDelete(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self)
{
    // TRUE stops GTK's default handling, which would destroy the window; closing is left to
    // PerformClose and the owner.
    return static_cast<MyCocoaWindow*>(self)->OnDeleteEvent() ? TRUE : FALSE;
}

gboolean OnFocus(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self)
{
    static_cast<MyCocoaWindow*>(self)->OnFocusIn();
    // FALSE lets GTK's own focus handling go on after the owner has been told.
    return FALSE;
}

gboolean OnFocusOutSignal(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self)
{
    static_cast<MyCocoaWindow*>(self)->OnFocusOut();
    return FALSE;
}

gboolean OnKey(GtkWidget* /*widget*/, GdkEvent* event, gpointer self)
{
    return static_cast<MyCocoaWindow*>(self)->OnKeyEvent(event) ? TRUE : FALSE;
}

gboolean OnConfigureEvent(GtkWidget* /*widget*/, GdkEventConfigure* event, gpointer self)
{
    // Only the position is used; the size is taken from the box's allocation.
    static_cast<MyCocoaWindow*>(self)->OnConfigure(event->x, event->y, event->width, event->height);
    return FALSE;
}

void OnAllocate(GtkWidget* /*widget*/, GdkRectangle* allocation, gpointer self)
{
    static_cast<MyCocoaWindow*>(self)->OnContentAllocated(allocation->width, allocation->height);
}

gboolean ReleaseIdle(gpointer self)
{
    static_cast<MyCocoaWindow*>(self)->OnReleaseIdle();
    // The source runs once; the window may already be deleted when it returns.
    return G_SOURCE_REMOVE;
}

// The window's frames are not paced by a compositor's frame-drawn replies:
// it shows bitmaps the console drew, with nothing animated. Without that
// pacing a frame asks the X server nothing, where with it, on a display
// without a window manager, every frame waits for a property lookup.
void OnRealize(GtkWidget* widget, gpointer)
{
#ifdef GDK_WINDOWING_X11
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window != nullptr && GDK_IS_X11_WINDOW(window)) {
        gdk_x11_window_set_frame_sync_enabled(window, FALSE);
    }
#else
    (void)widget;
#endif
}

} // namespace

MyCocoaWindow::MyCocoaWindow(GtkWindowSystem& system, IntRect content, std::uint32_t style)
    : m_system(system)
    , m_frame(content)
{
    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Holds a reference of its own, dropped in the destructor after the widget is destroyed.
    g_object_ref_sink(m_window);
    gtk_window_set_decorated(GTK_WINDOW(m_window), (style & kStyleTitled) != 0 ? TRUE : FALSE);
    gtk_window_set_deletable(GTK_WINDOW(m_window), (style & kStyleClosable) != 0 ? TRUE : FALSE);
    gtk_window_set_resizable(GTK_WINDOW(m_window), (style & kStyleResizable) != 0 ? TRUE : FALSE);
    // A zero or negative content size is raised to 1 x 1, since GTK needs a positive size.
    gtk_window_set_default_size(GTK_WINDOW(m_window), std::max(content.width, 1), std::max(content.height, 1));
    gtk_window_move(GTK_WINDOW(m_window), content.x, content.y);
    m_box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(m_window), m_box);
    m_fixed = gtk_fixed_new();
    g_object_ref(m_fixed); // kept while a view replaces it
    gtk_widget_set_size_request(m_fixed, std::max(content.width, 1), std::max(content.height, 1));
    gtk_box_pack_start(GTK_BOX(m_box), m_fixed, TRUE, TRUE, 0);
    // Connected without data because the handler needs only the widget.
    g_signal_connect(m_window, "realize", G_CALLBACK(OnRealize), nullptr);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_window, "focus-in-event", G_CALLBACK(OnFocus), this);
    g_signal_connect(m_window, "focus-out-event", G_CALLBACK(OnFocusOutSignal), this);
    // Presses and releases share one trampoline, which dispatches to the virtual OnKeyEvent of the
    // pane or dialog subclass.
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_window, "key-release-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigureEvent), this);
    // The box's allocation, not the window's configure size, is what feeds the content size.
    g_signal_connect(m_box, "size-allocate", G_CALLBACK(OnAllocate), this);
}

MyCocoaWindow::~MyCocoaWindow()
{
    if (m_releaseSource != 0) {
        // A release still pending would otherwise call into this object after it is deleted.
        g_source_remove(m_releaseSource);
    }
    // Disconnected before destruction, so the signals raised while the widgets go cannot reach
    // this object.
    g_signal_handlers_disconnect_by_data(m_window, this);
    g_signal_handlers_disconnect_by_data(m_box, this);
    gtk_widget_destroy(m_window);
    g_object_unref(m_window);
    // Controls are dropped only after the window's widgets are gone.
    m_controls.clear();
    // Releases the fixed area, which its extra reference kept alive even while a view stood in its
    // place.
    g_object_unref(m_fixed);
}

void MyCocoaWindow::SetTitle(std::string_view title)
{
    const std::string text(title);
    gtk_window_set_title(GTK_WINDOW(m_window), text.c_str());
}

std::string MyCocoaWindow::GetTitle() const
{
    const char* title = gtk_window_get_title(GTK_WINDOW(m_window));
    return title != nullptr ? title : "";
}

// The display flag has no effect here; GTK redraws on its own.
void MyCocoaWindow::SetFrame(IntRect frame, bool /*display*/)
{
    m_frame = frame;
    gtk_window_move(GTK_WINDOW(m_window), frame.x, frame.y);
    gtk_window_resize(GTK_WINDOW(m_window), std::max(frame.width, 1), std::max(frame.height, 1));
}

void MyCocoaWindow::Center()
{
    const IntRect area = m_system.WorkArea();
    // For example a work area at x 0 and 1920 wide with an 800-wide frame gives x = 560; a frame
    // wider than the area gets a negative offset.
    m_frame.x = area.x + (area.width - m_frame.width) / 2;
    m_frame.y = area.y + (area.height - m_frame.height) / 2;
    gtk_window_move(GTK_WINDOW(m_window), m_frame.x, m_frame.y);
}

void MyCocoaWindow::Show(bool makeKey)
{
    // Reopening a closed window lets the next PerformClose or Close act again.
    m_closed = false;
    // A dialog stands centred over the window it serves.
    if (dynamic_cast<MyDialogWindow*>(this) != nullptr && gtk_window_get_transient_for(GTK_WINDOW(m_window)) == nullptr) {
        if (GtkWindow* parent = m_system.DialogParent(); parent != nullptr && parent != GTK_WINDOW(m_window)) {
            gtk_window_set_transient_for(GTK_WINDOW(m_window), parent);
            gtk_window_set_position(GTK_WINDOW(m_window), GTK_WIN_POS_CENTER_ON_PARENT);
        }
    }
    // A window shown without becoming key leaves the focus where it is, also
    // when the window manager would give a new window the focus.
    gtk_window_set_focus_on_map(GTK_WINDOW(m_window), makeKey ? TRUE : FALSE);
    gtk_widget_show_all(m_window);
    if (makeKey) {
        gtk_window_present(GTK_WINDOW(m_window));
        // Becoming key is immediate, as the framework expects; focus-in repeats it harmlessly.
        OnFocusIn();
    }
}

void MyCocoaWindow::UpdateWindow()
{
    // Without an owner there is nothing to redraw, and the call does nothing.
    if (m_ownerWindow != nullptr) m_ownerWindow->OnUpdateWindow();
}

void MyCocoaWindow::SetParentWindow(NativeWindow& parent)
{
    auto* glue = dynamic_cast<MyCocoaWindow*>(&parent);
    // Non-GTK windows and the window itself are ignored, since a window cannot stand over itself.
    if (glue == nullptr || glue == this) {
        return;
    }
    gtk_window_set_transient_for(GTK_WINDOW(m_window), GTK_WINDOW(glue->m_window));
    gtk_window_set_position(GTK_WINDOW(m_window), GTK_WIN_POS_CENTER_ON_PARENT);
}

bool MyCocoaWindow::StandsOver(const MyCocoaWindow& other) const
{
    return gtk_window_get_transient_for(GTK_WINDOW(m_window)) == GTK_WINDOW(other.m_window);
}

void MyCocoaWindow::Hide() { gtk_widget_hide(m_window); }

bool MyCocoaWindow::IsVisible() const { return gtk_widget_get_visible(m_window) != FALSE; }

void MyCocoaWindow::PerformClose()
{
    // Once closed, further requests are ignored until Show reopens the window.
    if (m_closed) {
        return;
    }
    // The owner can refuse, and the window then stays open.
    if (m_ownerWindow != nullptr && !m_ownerWindow->ShouldClose()) {
        return;
    }
    Close();
}

void MyCocoaWindow::Close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    gtk_widget_hide(m_window);
    // Released after the current event, when whoever closed it has returned.
    if (m_releaseSource == 0) {
        m_releaseSource = g_idle_add(ReleaseIdle, this);
    }
}

void MyCocoaWindow::OnReleaseIdle()
{
    // Cleared first because the owner deletes this window in OnGone, and the destructor must not
    // then remove a source that has already run.
    m_releaseSource = 0;
    if (WindowEvents* owner = m_ownerWindow; owner != nullptr) {
        owner->OnGone(); // the owner deletes this window; nothing may follow
    }
}

bool MyCocoaWindow::OnDeleteEvent()
{
    // The close button goes through the owner's check like any other close request.
    PerformClose();
    return true; // the window is hidden or kept; it is released by its owner
}

void MyCocoaWindow::OnFocusIn()
{
    if (m_ownerWindow != nullptr) {
        m_ownerWindow->OnBecameKey();
    }
}

void MyCocoaWindow::OnFocusOut()
{
    // Releases made elsewhere are not seen: no modifier stays held.
    m_system.SetModifierFlags(0);
}

void MyCocoaWindow::OnContentAllocated(int width, int height)
{
    if (width == m_contentWidth && height == m_contentHeight) {
        return;
    }
    // The first allocation only records the size: the owner hears of a resize just when a size
    // changes after that.
    const bool first = m_contentWidth < 0;
    // For example a first 400 x 300 is stored silently, a repeated 400 x 300 is skipped, and a
    // later 420 x 300 reports a resize.
    m_contentWidth = width;
    m_contentHeight = height;
    m_frame.width = width;
    m_frame.height = height;
    if (!first && m_ownerWindow != nullptr) {
        m_ownerWindow->OnResized(width, height);
    }
}

void MyCocoaWindow::OnConfigure(int x, int y, int /*width*/, int /*height*/)
{
    m_frame.x = x;
    m_frame.y = y;
}

bool MyCocoaWindow::OnKeyEvent(GdkEvent* event)
{
    const auto& key = event->key;
    // GDK's state gives the modifiers from before this event, so a modifier key's own flag is
    // added on its press and removed on its release.
    if (const std::uint32_t flag = ModifierFlagForKeysym(key.keyval); flag != 0) {
        const std::uint32_t flags = ModifierFlagsFromState(key.state);
        m_system.SetModifierFlags(event->type == GDK_KEY_PRESS ? (flags | flag) : (flags & ~flag));
    } else {
        m_system.SetModifierFlags(ModifierFlagsFromState(key.state));
    }
    // False lets the event go on to GTK and to the subclasses' handling.
    return false;
}

bool MyPaneWindow::OnKeyEvent(GdkEvent* event)
{
    MyCocoaWindow::OnKeyEvent(event);
    if (event->type == GDK_KEY_PRESS) {
        // Menu accelerators and mnemonics go first; F10 is left to the menu bar.
        m_system.AttachMenuAccelerators(GTK_WINDOW(Widget()));
        // Accelerators and mnemonics are tried on presses only; releases go straight to the owner.
        if (gtk_window_activate_key(GTK_WINDOW(Widget()), &event->key)) {
            return true;
        }
        if (event->key.keyval == GDK_KEY_F10) {
            // Returning false leaves F10 to GTK's default handling, which is what opens the menu
            // bar.
            return false;
        }
    }
    if (m_ownerWindow == nullptr) {
        return false;
    }
    const auto& key = event->key;
    // Both presses and releases reach the owner, with the character the key value stands for and
    // the flags just updated.
    DeliverPaneWindowKey(*m_ownerWindow, event->type == GDK_KEY_PRESS, key.keyval, gdk_keyval_to_unicode(key.keyval),
        m_system.CurrentModifierFlags());
    // A key delivered to the owner is consumed, so GTK does not handle it again.
    return true;
}

bool MyDialogWindow::OnKeyEvent(GdkEvent* event)
{
    MyCocoaWindow::OnKeyEvent(event);
    // Only presses can trigger a dialog action; releases pass on.
    if (event->type != GDK_KEY_PRESS) {
        return false;
    }
    const int action = DialogActionForKeysym(event->key.keyval);
    // Keys without a dialog action are left to GTK and the focused control.
    if (action == 0) {
        return false;
    }
    if (m_ownerWindow != nullptr) {
        m_ownerWindow->OnControlAction(action);
    } else {
        // With no owner to handle the action, the dialog simply closes.
        Close();
    }
    return true;
}

void MyCocoaWindow::InstallView(NativeView& view, bool scrolling)
{
    auto* glue = dynamic_cast<MyViewForPane*>(&view);
    if (glue == nullptr) {
        return;
    }
    GtkWidget* widget = glue->Widget();
    // Taking the view out of its current parent lets it be installed again or moved from another
    // window.
    if (GtkWidget* parent = gtk_widget_get_parent(widget); parent != nullptr) {
        gtk_container_remove(GTK_CONTAINER(parent), widget);
    }
    if (gtk_widget_get_parent(m_fixed) == m_box) {
        // Only unparented here; its extra reference keeps it for the destructor.
        gtk_container_remove(GTK_CONTAINER(m_box), m_fixed);
    }
    if (m_scroller != nullptr) {
        // The view has already been taken out of the old scroller, so destroying the scroller
        // leaves the view alone.
        gtk_widget_destroy(m_scroller);
        m_scroller = nullptr;
    }
    if (!scrolling) {
        gtk_box_pack_start(GTK_BOX(m_box), widget, TRUE, TRUE, 0);
        gtk_widget_show(widget);
        return;
    }
    // Scrollers appear only when the window is smaller than the view; the content
    // shrinks to at most 100 x 100 and grows to the view's size.
    const IntRect frame = view.GetFrame();
    m_scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_scroller), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_container_add(GTK_CONTAINER(m_scroller), widget);
    gtk_box_pack_start(GTK_BOX(m_box), m_scroller, TRUE, TRUE, 0);
    GdkGeometry hints {};
    // For example an 800 x 600 view gives limits of 100 x 100 to 800 x 600, while a 60 x 40 view
    // fixes the window at 60 x 40.
    hints.min_width = std::min(frame.width, 100);
    hints.min_height = std::min(frame.height, 100);
    hints.max_width = std::max(frame.width, 1);
    hints.max_height = std::max(frame.height, 1);
    gtk_window_set_geometry_hints(
        GTK_WINDOW(m_window), nullptr, &hints, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    gtk_widget_show_all(m_scroller);
}

void MyCocoaWindow::SetContentView(NativeView& view) { InstallView(view, false); }

void MyCocoaWindow::SetScrollingContentView(NativeView& view) { InstallView(view, true); }

NativeControl* MyCocoaWindow::FindControl(int tag, ControlKind wanted)
{
    MyDialogControl* best = nullptr;
    int bestRank = 0;
    for (auto& control : m_controls) {
        // The highest rank wins and ties keep the earlier control; a control ranked 0 or below is
        // never chosen, so the result is null when none matches.
        if (const int rank = control->MatchRank(tag, wanted); rank > bestRank) {
            best = control.get();
            bestRank = rank;
        }
    }
    return best;
}

void MyCocoaWindow::PlaceWidget(GtkWidget* widget, IntRect rect)
{
    // Sizes below 1 are raised to 1, as for the window itself.
    gtk_widget_set_size_request(widget, std::max(rect.width, 1), std::max(rect.height, 1));
    gtk_fixed_put(GTK_FIXED(m_fixed), widget, rect.x, rect.y);
}

MyDialogControl& MyCocoaWindow::AddControl(std::unique_ptr<MyDialogControl> control, IntRect rect)
{
    PlaceWidget(control->Widget(), rect);
    // The window owns the control from here; the vector holds pointers, so the returned reference
    // stays valid as more controls are added.
    m_controls.push_back(std::move(control));
    return *m_controls.back();
}

NativeControl* MyCocoaWindow::CreateControl(ControlKind kind, IntRect rect, std::string_view text)
{
    // Tag 0 and the address of the owner field, not its current value, so the control also sees an
    // owner set later.
    auto& control = AddControl(std::make_unique<MyDialogControl>(kind, 0, text, &m_ownerWindow), rect);
    // Shown at once because a window already shown does not show children added afterwards.
    gtk_widget_show_all(control.Widget());
    return &control;
}

} // namespace platform
