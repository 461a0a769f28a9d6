/*
 * Shows a GTK menu as a drop-down or a pop-up menu. The menu is anchored at the rectangle the
 * list's button would occupy and opened with a synthesized left-button press. Activating an item
 * records the selection, runs the item's callback and then, like deactivation of the menu, reaches
 * OnDeactivated. OnDeactivated schedules at most one idle FinishClose, which clears the open state
 * and calls OnClosed with the selection, so a subclass hears once per opening.
 */
#include "platform/MyPopupListView.h"

#include "platform/MyCocoaWindow.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform {

namespace {

constexpr int kMinimumWidth = 5;
constexpr int kButtonHeight = 20;

// Allocated per item connection and freed by FreeItemSignal when the handler goes away. It carries
// the item's index back to the view.
struct ItemSignal {
    MyPopupListView* view;
    int index;
};

void ItemActivated(GtkMenuItem* /*item*/, gpointer data)
{
    auto* signal = static_cast<ItemSignal*>(data);
    signal->view->OnItemActivated(signal->index);
}

void FreeItemSignal(gpointer data, GClosure* /*closure*/) { delete static_cast<ItemSignal*>(data); }

void MenuDeactivated(GtkMenuShell* /*shell*/, gpointer self) { static_cast<MyPopupListView*>(self)->OnDeactivated(); }

gboolean CloseIdle(gpointer self)
{
    static_cast<MyPopupListView*>(self)->FinishClose();
    return G_SOURCE_REMOVE;
}

} // namespace

IntRect PopupListButtonRect(PopupListKind kind, int x, int y, int width) noexcept
{
    // For example, a drop-down at (100, 50) with width 3 gives {110, 25, 5, 20}, and a pop-up menu
    // gives {95, 50, 5, 20}.
    const int w = std::max(width, kMinimumWidth);
    return kind == PopupListKind::kDropdown ? IntRect{x + 10, y - 25, w, kButtonHeight}
                                            : IntRect{x - 5, y, w, kButtonHeight};
}

IntRect PopupListClickPoint(PopupListKind kind, int x, int y) noexcept
{
    // The click lands one pixel in from the button's left edge and inside its top: 6 down for the
    // drop-down, 1 down for the pop-up menu.
    return kind == PopupListKind::kDropdown ? IntRect{x + 11, y - 19, 1, 1} : IntRect{x - 4, y + 1, 1, 1};
}

MyPopupListView::MyPopupListView(PopupListKind kind, int width)
    : m_kind(kind), m_width(std::max(width, kMinimumWidth)), m_menu(gtk_menu_new())
{
    g_object_ref_sink(m_menu);
    g_signal_connect(m_menu, "deactivate", G_CALLBACK(MenuDeactivated), this);
}

MyPopupListView::~MyPopupListView()
{
    // Removing a pending close keeps CloseIdle from running on a destroyed view.
    if (m_closeSource != 0) g_source_remove(m_closeSource);
    g_signal_handlers_disconnect_by_data(m_menu, this);
    gtk_widget_destroy(m_menu);
    g_object_unref(m_menu);
}

int MyPopupListView::AddItem(std::string_view text, std::function<void()> chosen)
{
    const std::string title(text);
    GtkWidget* item = gtk_menu_item_new_with_label(title.c_str());
    // The index is the item's position in m_items, which ChooseItem and OnItemActivated both rely
    // on.
    const int index = static_cast<int>(m_items.size());
    g_signal_connect_data(item, "activate", G_CALLBACK(ItemActivated), new ItemSignal{this, index}, FreeItemSignal,
                          GConnectFlags{});
    gtk_menu_shell_append(GTK_MENU_SHELL(m_menu), item);
    gtk_widget_show(item);
    m_items.push_back(Item{item, std::move(chosen)});
    return index;
}

bool MyPopupListView::OpenAt(NativeWindow& window, int x, int y)
{
    auto* glue = dynamic_cast<MyCocoaWindow*>(&window);
    GdkWindow* target = glue != nullptr ? gtk_widget_get_window(glue->Widget()) : nullptr;
    if (target == nullptr) return false;
    // Reset so that the close reports -1 unless an item is chosen.
    m_selection = -1;
    m_buttonRect = PopupListButtonRect(m_kind, x, y, m_width);
    const GdkRectangle anchor{m_buttonRect.x, m_buttonRect.y, m_buttonRect.width, m_buttonRect.height};
    gtk_widget_set_size_request(m_menu, m_width, -1);
    // The list opens as a left-button press on its button would open it.
    const IntRect click = PopupListClickPoint(m_kind, x, y);
    GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
    // The event gets its own window reference, which gdk_event_free releases.
    press->button.window = GDK_WINDOW(g_object_ref(target));
    press->button.x = click.x;
    press->button.y = click.y;
    press->button.button = 1;
    press->button.time = GDK_CURRENT_TIME;
    if (GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(target)); seat != nullptr) {
        gdk_event_set_device(press, gdk_seat_get_pointer(seat));
    }
    // The drop-down puts the menu's top-left at the button's top-left; the pop-up menu puts it at
    // the button's bottom-left, just below the button.
    gtk_menu_popup_at_rect(GTK_MENU(m_menu), target, &anchor,
                           m_kind == PopupListKind::kDropdown ? GDK_GRAVITY_NORTH_WEST : GDK_GRAVITY_SOUTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, press);
    gdk_event_free(press);
    m_open = true;
    return true;
}

bool MyPopupListView::ChooseItem(int index)
{
    // Works only while the list is open. TRUE also deactivates the menu.
    if (!m_open || index < 0 || index >= ItemCount()) return false;
    gtk_menu_shell_activate_item(GTK_MENU_SHELL(m_menu), m_items[static_cast<std::size_t>(index)].widget, TRUE);
    return true;
}

void MyPopupListView::Leave()
{
    // Closes without a choice, so the selection stays -1.
    if (m_open) gtk_menu_shell_deactivate(GTK_MENU_SHELL(m_menu));
}

void MyPopupListView::OnItemActivated(int index)
{
    m_selection = index;
    if (const auto& chosen = m_items[static_cast<std::size_t>(index)].chosen; chosen) chosen();
    // A menu the toolkit could not pop up (no grab) is not deactivated: it closes all the same.
    OnDeactivated();
}

void MyPopupListView::OnDeactivated()
{
    // Both item activation and deactivation arrive here; m_closeSource lets only the first of them
    // schedule the close.
    if (!m_open || m_closeSource != 0) return;
    m_closeSource = g_idle_add(CloseIdle, this);
}

void MyPopupListView::FinishClose()
{
    // Cleared first so that a later opening can schedule its own close.
    m_closeSource = 0;
    if (!m_open) return;
    m_open = false;
    m_buttonRect = IntRect{};
    OnClosed(m_selection);
}

void MyDropdownView::OnClosed(int selection)
{
    // The chosen index, if any, is reported before the close.
    if (selection >= 0) m_owner.OnDropdownChosen(selection);
    m_owner.OnDropdownClosed();
}

} // namespace platform
