#include "platform/MyCocoaWindow.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/GtkWindowSystem.h"
#include "platform/InputMapping.h"
#include "platform/MyViewForPane.h"

namespace platform {

namespace {

gboolean OnDelete(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self)
{
    return static_cast<MyCocoaWindow*>(self)->OnDeleteEvent() ? TRUE : FALSE;
}

gboolean OnFocus(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self)
{
    static_cast<MyCocoaWindow*>(self)->OnFocusIn();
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
    return G_SOURCE_REMOVE;
}

} // namespace

MyCocoaWindow::MyCocoaWindow(GtkWindowSystem& system, IntRect content, std::uint32_t style)
    : mSystem(system)
    , mFrame(content)
{
    mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(mWindow);
    gtk_window_set_decorated(GTK_WINDOW(mWindow), (style & kStyleTitled) != 0 ? TRUE : FALSE);
    gtk_window_set_deletable(GTK_WINDOW(mWindow), (style & kStyleClosable) != 0 ? TRUE : FALSE);
    gtk_window_set_resizable(GTK_WINDOW(mWindow), (style & kStyleResizable) != 0 ? TRUE : FALSE);
    gtk_window_set_default_size(GTK_WINDOW(mWindow), std::max(content.width, 1), std::max(content.height, 1));
    gtk_window_move(GTK_WINDOW(mWindow), content.x, content.y);
    mBox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(mWindow), mBox);
    mFixed = gtk_fixed_new();
    g_object_ref(mFixed); // kept while a view replaces it
    gtk_widget_set_size_request(mFixed, std::max(content.width, 1), std::max(content.height, 1));
    gtk_box_pack_start(GTK_BOX(mBox), mFixed, TRUE, TRUE, 0);
    g_signal_connect(mWindow, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(mWindow, "focus-in-event", G_CALLBACK(OnFocus), this);
    g_signal_connect(mWindow, "focus-out-event", G_CALLBACK(OnFocusOutSignal), this);
    g_signal_connect(mWindow, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(mWindow, "key-release-event", G_CALLBACK(OnKey), this);
    g_signal_connect(mWindow, "configure-event", G_CALLBACK(OnConfigureEvent), this);
    g_signal_connect(mBox, "size-allocate", G_CALLBACK(OnAllocate), this);
}

MyCocoaWindow::~MyCocoaWindow()
{
    if (mReleaseSource != 0) {
        g_source_remove(mReleaseSource);
    }
    g_signal_handlers_disconnect_by_data(mWindow, this);
    g_signal_handlers_disconnect_by_data(mBox, this);
    gtk_widget_destroy(mWindow);
    g_object_unref(mWindow);
    mControls.clear();
    g_object_unref(mFixed);
}

void MyCocoaWindow::SetTitle(std::string_view title)
{
    const std::string text(title);
    gtk_window_set_title(GTK_WINDOW(mWindow), text.c_str());
}

std::string MyCocoaWindow::GetTitle() const
{
    const char* title = gtk_window_get_title(GTK_WINDOW(mWindow));
    return title != nullptr ? title : "";
}

void MyCocoaWindow::SetFrame(IntRect frame, bool /*display*/)
{
    mFrame = frame;
    gtk_window_move(GTK_WINDOW(mWindow), frame.x, frame.y);
    gtk_window_resize(GTK_WINDOW(mWindow), std::max(frame.width, 1), std::max(frame.height, 1));
}

void MyCocoaWindow::Center()
{
    const IntRect area = mSystem.WorkArea();
    mFrame.x = area.x + (area.width - mFrame.width) / 2;
    mFrame.y = area.y + (area.height - mFrame.height) / 2;
    gtk_window_move(GTK_WINDOW(mWindow), mFrame.x, mFrame.y);
}

void MyCocoaWindow::Show(bool makeKey)
{
    mClosed = false;
    // A dialog stands centred over the window it serves.
    if (dynamic_cast<MyDialogWindow*>(this) != nullptr && gtk_window_get_transient_for(GTK_WINDOW(mWindow)) == nullptr) {
        if (GtkWindow* parent = mSystem.DialogParent(); parent != nullptr && parent != GTK_WINDOW(mWindow)) {
            gtk_window_set_transient_for(GTK_WINDOW(mWindow), parent);
            gtk_window_set_position(GTK_WINDOW(mWindow), GTK_WIN_POS_CENTER_ON_PARENT);
        }
    }
    gtk_widget_show_all(mWindow);
    if (makeKey) {
        gtk_window_present(GTK_WINDOW(mWindow));
        // Becoming key is immediate, as the framework expects; focus-in repeats it harmlessly.
        OnFocusIn();
    }
}

void MyCocoaWindow::UpdateWindow()
{
    if (mOwnerWindow != nullptr) mOwnerWindow->OnUpdateWindow();
}

bool MyCocoaWindow::StandsOver(const MyCocoaWindow& other) const
{
    return gtk_window_get_transient_for(GTK_WINDOW(mWindow)) == GTK_WINDOW(other.mWindow);
}

void MyCocoaWindow::Hide() { gtk_widget_hide(mWindow); }

bool MyCocoaWindow::IsVisible() const { return gtk_widget_get_visible(mWindow) != FALSE; }

void MyCocoaWindow::PerformClose()
{
    if (mClosed) {
        return;
    }
    if (mOwnerWindow != nullptr && !mOwnerWindow->ShouldClose()) {
        return;
    }
    Close();
}

void MyCocoaWindow::Close()
{
    if (mClosed) {
        return;
    }
    mClosed = true;
    gtk_widget_hide(mWindow);
    // Released after the current event, when whoever closed it has returned.
    if (mReleaseSource == 0) {
        mReleaseSource = g_idle_add(ReleaseIdle, this);
    }
}

void MyCocoaWindow::OnReleaseIdle()
{
    mReleaseSource = 0;
    if (WindowEvents* owner = mOwnerWindow; owner != nullptr) {
        owner->OnGone(); // the owner deletes this window; nothing may follow
    }
}

bool MyCocoaWindow::OnDeleteEvent()
{
    PerformClose();
    return true; // the window is hidden or kept; it is released by its owner
}

void MyCocoaWindow::OnFocusIn()
{
    if (mOwnerWindow != nullptr) {
        mOwnerWindow->OnBecameKey();
    }
}

void MyCocoaWindow::OnFocusOut()
{
    // Releases made elsewhere are not seen: no modifier stays held.
    mSystem.SetModifierFlags(0);
}

void MyCocoaWindow::OnContentAllocated(int width, int height)
{
    if (width == mContentWidth && height == mContentHeight) {
        return;
    }
    const bool first = mContentWidth < 0;
    mContentWidth = width;
    mContentHeight = height;
    mFrame.width = width;
    mFrame.height = height;
    if (!first && mOwnerWindow != nullptr) {
        mOwnerWindow->OnResized(width, height);
    }
}

void MyCocoaWindow::OnConfigure(int x, int y, int /*width*/, int /*height*/)
{
    mFrame.x = x;
    mFrame.y = y;
}

bool MyCocoaWindow::OnKeyEvent(GdkEvent* event)
{
    const auto& key = event->key;
    if (const std::uint32_t flag = ModifierFlagForKeysym(key.keyval); flag != 0) {
        const std::uint32_t flags = ModifierFlagsFromState(key.state);
        mSystem.SetModifierFlags(event->type == GDK_KEY_PRESS ? (flags | flag) : (flags & ~flag));
    } else {
        mSystem.SetModifierFlags(ModifierFlagsFromState(key.state));
    }
    return false;
}

bool MyPaneWindow::OnKeyEvent(GdkEvent* event)
{
    MyCocoaWindow::OnKeyEvent(event);
    if (event->type == GDK_KEY_PRESS) {
        // Menu accelerators and mnemonics go first; F10 is left to the menu bar.
        if (gtk_window_activate_key(GTK_WINDOW(Widget()), &event->key)) {
            return true;
        }
        if (event->key.keyval == GDK_KEY_F10) {
            return false;
        }
    }
    if (mOwnerWindow == nullptr) {
        return false;
    }
    const auto& key = event->key;
    DeliverPaneWindowKey(*mOwnerWindow, event->type == GDK_KEY_PRESS, key.keyval, gdk_keyval_to_unicode(key.keyval),
        mSystem.CurrentModifierFlags());
    return true;
}

bool MyDialogWindow::OnKeyEvent(GdkEvent* event)
{
    MyCocoaWindow::OnKeyEvent(event);
    if (event->type != GDK_KEY_PRESS) {
        return false;
    }
    const int action = DialogActionForKeysym(event->key.keyval);
    if (action == 0) {
        return false;
    }
    if (mOwnerWindow != nullptr) {
        mOwnerWindow->OnControlAction(action);
    } else {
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
    if (GtkWidget* parent = gtk_widget_get_parent(widget); parent != nullptr) {
        gtk_container_remove(GTK_CONTAINER(parent), widget);
    }
    if (gtk_widget_get_parent(mFixed) == mBox) {
        gtk_container_remove(GTK_CONTAINER(mBox), mFixed);
    }
    if (mScroller != nullptr) {
        gtk_widget_destroy(mScroller);
        mScroller = nullptr;
    }
    if (!scrolling) {
        gtk_box_pack_start(GTK_BOX(mBox), widget, TRUE, TRUE, 0);
        gtk_widget_show(widget);
        return;
    }
    // Scrollers appear only when the window is smaller than the view; the content
    // shrinks to at most 100 x 100 and grows to the view's size.
    const IntRect frame = view.GetFrame();
    mScroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(mScroller), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_container_add(GTK_CONTAINER(mScroller), widget);
    gtk_box_pack_start(GTK_BOX(mBox), mScroller, TRUE, TRUE, 0);
    GdkGeometry hints {};
    hints.min_width = std::min(frame.width, 100);
    hints.min_height = std::min(frame.height, 100);
    hints.max_width = std::max(frame.width, 1);
    hints.max_height = std::max(frame.height, 1);
    gtk_window_set_geometry_hints(
        GTK_WINDOW(mWindow), nullptr, &hints, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    gtk_widget_show_all(mScroller);
}

void MyCocoaWindow::SetContentView(NativeView& view) { InstallView(view, false); }

void MyCocoaWindow::SetScrollingContentView(NativeView& view) { InstallView(view, true); }

NativeControl* MyCocoaWindow::FindControl(int tag, ControlKind wanted)
{
    MyDialogControl* best = nullptr;
    int bestRank = 0;
    for (auto& control : mControls) {
        if (const int rank = control->MatchRank(tag, wanted); rank > bestRank) {
            best = control.get();
            bestRank = rank;
        }
    }
    return best;
}

void MyCocoaWindow::PlaceWidget(GtkWidget* widget, IntRect rect)
{
    gtk_widget_set_size_request(widget, std::max(rect.width, 1), std::max(rect.height, 1));
    gtk_fixed_put(GTK_FIXED(mFixed), widget, rect.x, rect.y);
}

MyDialogControl& MyCocoaWindow::AddControl(std::unique_ptr<MyDialogControl> control, IntRect rect)
{
    PlaceWidget(control->Widget(), rect);
    mControls.push_back(std::move(control));
    return *mControls.back();
}

NativeControl* MyCocoaWindow::CreateControl(ControlKind kind, IntRect rect, std::string_view text)
{
    auto& control = AddControl(std::make_unique<MyDialogControl>(kind, 0, text, &mOwnerWindow), rect);
    gtk_widget_show_all(control.Widget());
    return &control;
}

} // namespace platform
