/*
 * Puts a GTK menu bar at the top of a MyCocoaWindow's vertical box and relays its events to a
 * MenuCommandSink by tag. GTK signals reach the object through two free trampolines that carry it
 * as signal data, so the destructor disconnects them before dropping the widgets. Each item's
 * enabled state comes from the sink: a menu's items are refreshed when it opens, all of them once
 * at install and through RefreshAll, and an activation asks the sink again before the command is
 * sent. Separators (tag 0) are never recorded, so tag lookups never find them.
 */
#include "platform/MyAppMenuBar.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "platform/GtkWindowSystem.h"
#include "platform/MyCocoaWindow.h"

namespace platform {

namespace {

// The object pointer given at connect time comes back as the signal data; it stays valid because
// the destructor disconnects every handler carrying it.
void OnShow(GtkWidget* menu, gpointer self) { static_cast<MyAppMenuBar*>(self)->OnMenuShown(menu); }
void OnActivate(GtkWidget* item, gpointer self) { static_cast<MyAppMenuBar*>(self)->OnItemActivated(item); }

} // namespace

std::unique_ptr<MyAppMenuBar> MyAppMenuBar::Install(
    NativeWindow& window, std::span<const MenuSpec> menus, MenuCommandSink& sink)
{
    // Only the GTK window glue has a widget to hang the bar on; any other NativeWindow gets no
    // bar.
    auto* glue = dynamic_cast<MyCocoaWindow*>(&window);
    if (glue == nullptr) {
        return nullptr;
    }
    GtkWidget* top = glue->Widget();
    // The bar goes into the window's single child, which must be a vertical box (the glue's own
    // box); otherwise there is nowhere to stack it above the content.
    GtkWidget* box = gtk_bin_get_child(GTK_BIN(top));
    if (box == nullptr || !GTK_IS_BOX(box)) {
        return nullptr;
    }
    // The extra reference is the one the destructor drops, so the widget outlives its removal from
    // the window.
    GtkWidget* bar = GTK_WIDGET(g_object_ref(gtk_menu_bar_new()));
    std::unique_ptr<MyAppMenuBar> result(new MyAppMenuBar(bar, sink));
    GtkAccelGroup* accelerators = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(top), accelerators);
    for (const MenuSpec& entry : menus) {
        // The titles are string_views and need not end in a null byte, so each is copied into a
        // std::string before GTK reads it.
        GtkWidget* title = gtk_menu_item_new_with_mnemonic(std::string(entry.title).c_str());
        GtkWidget* menu = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(menu), accelerators);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), menu);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
        g_signal_connect(menu, "show", G_CALLBACK(OnShow), result.get());
        result->m_menus.push_back(GTK_WIDGET(g_object_ref(menu)));
        for (const MenuItemSpec& item : entry.items) {
            // A separator is appended but not recorded, so it gets no handler and never answers a
            // tag lookup.
            if (item.tag == 0) {
                gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
                continue;
            }
            GtkWidget* widget = gtk_menu_item_new_with_mnemonic(std::string(item.title).c_str());
            if (!item.accelerator.empty()) {
                guint key = 0;
                GdkModifierType mods{};
                // An accelerator string GTK cannot parse leaves the key at 0, and the item is then
                // added without a shortcut.
                gtk_accelerator_parse(std::string(item.accelerator).c_str(), &key, &mods);
                if (key != 0) {
                    gtk_widget_add_accelerator(widget, "activate", accelerators, key, mods, GTK_ACCEL_VISIBLE);
                }
            }
            g_signal_connect(widget, "activate", G_CALLBACK(OnActivate), result.get());
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
            // Held so that the bar may outlive the window it was put in.
            result->m_items.push_back(Item{GTK_WIDGET(g_object_ref(widget)), menu, item.tag});
        }
    }
    // Every pane window answers the shortcuts, as the bar's own window does.
    glue->System().SetMenuAccelerators(accelerators);
    // Drops the reference gtk_accel_group_new returned; the window the group was added to keeps
    // its own.
    g_object_unref(accelerators);
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    // Packing appends after the existing content; moving the bar to position 0 puts it on top.
    gtk_box_reorder_child(GTK_BOX(box), bar, 0);
    gtk_widget_show_all(bar);
    // The content keeps its size: the window grows by the bar's height.
    GtkRequisition natural{};
    gtk_widget_get_preferred_size(bar, nullptr, &natural);
    const IntRect frame = window.GetFrame();
    if (natural.height > 0 && frame.width > 0 && frame.height > 0) {
        // A scrolling content limits the window to the content's size: the
        // limits grow by the bar too.
        if (window.HasScrollView()) {
            GdkGeometry hints{};
            hints.min_width = std::min(frame.width, 100);
            hints.min_height = std::min(frame.height, 100) + natural.height;
            hints.max_width = frame.width;
            hints.max_height = frame.height + natural.height;
            gtk_window_set_geometry_hints(
                GTK_WINDOW(top), nullptr, &hints, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
        }
        // For example a 640 x 480 frame and a bar whose natural height is 24 give 640 x 504, and
        // with a scroll view the hints become 100 x 124 to 640 x 504.
        gtk_window_resize(GTK_WINDOW(top), frame.width, frame.height + natural.height);
    }
    // Sets every item's state from the sink before any menu has been opened, so shortcuts see a
    // current state.
    result->RefreshAll();
    return result;
}

MyAppMenuBar::~MyAppMenuBar()
{
    for (GtkWidget* menu : m_menus) {
        // Handlers go first, so no signal raised while the widgets are released can reach this
        // object.
        g_signal_handlers_disconnect_by_data(menu, this);
    }
    for (const Item& item : m_items) {
        g_signal_handlers_disconnect_by_data(item.widget, this);
        g_object_unref(item.widget);
    }
    for (GtkWidget* menu : m_menus) {
        g_object_unref(menu);
    }
    g_object_unref(m_bar);
}

void MyAppMenuBar::Refresh(GtkWidget* menu)
{
    for (const Item& item : m_items) {
        // A null menu stands for all menus; otherwise only that menu's items are asked about.
        if (menu == nullptr || item.menu == menu) {
            gtk_widget_set_sensitive(item.widget, m_sink.IsMenuItemEnabled(item.tag) ? TRUE : FALSE);
        }
    }
}

void MyAppMenuBar::RefreshAll() { Refresh(nullptr); }

void MyAppMenuBar::OnMenuShown(GtkWidget* menu) { Refresh(menu); }

void MyAppMenuBar::OnItemActivated(GtkWidget* widget)
{
    // Matches by widget, so it finds each item even when two items share a tag.
    const auto it = std::find_if(m_items.begin(), m_items.end(), [widget](const Item& i) { return i.widget == widget; });
    if (it == m_items.end()) {
        return;
    }
    // An accelerator may reach an item whose menu was not opened: ask again.
    if (!m_sink.IsMenuItemEnabled(it->tag)) {
        gtk_widget_set_sensitive(it->widget, FALSE);
        return;
    }
    m_sink.OnMenuCommand(it->tag);
}

bool MyAppMenuBar::ChooseItem(int tag)
{
    // The first item with the tag is the one chosen when tags repeat.
    const auto it = std::find_if(m_items.begin(), m_items.end(), [tag](const Item& i) { return i.tag == tag; });
    if (it == m_items.end()) {
        return false;
    }
    Refresh(it->menu);
    if (!gtk_widget_get_sensitive(it->widget)) {
        return false;
    }
    // Raises the item's "activate" signal, which goes through OnItemActivated and so reaches the
    // sink's OnMenuCommand.
    gtk_menu_item_activate(GTK_MENU_ITEM(it->widget));
    return true;
}

bool MyAppMenuBar::IsItemEnabled(int tag) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(), [tag](const Item& i) { return i.tag == tag; });
    // Reads the widget's sensitivity as last set, without asking the sink.
    return it != m_items.end() && gtk_widget_get_sensitive(it->widget) != FALSE;
}

int MyAppMenuBar::Height() const { return gtk_widget_get_allocated_height(m_bar); }

} // namespace platform
