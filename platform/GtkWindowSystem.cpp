/*
 * Puts the window system on GTK 3. Initialise starts the toolkit and, under the default theme,
 * swaps the SVG check and radio marks for the theme's prerendered PNGs. Window creation offers
 * each pane window as the main window, which is held by a weak pointer that GLib clears when the
 * window goes. RunModal pushes a ModalRun record that lives on its own stack frame and runs a
 * nested loop until StopModal quits the innermost one. Message boxes and file panels run their own
 * dialog loops over the window that DialogParent picks.
 */
#include "platform/GtkWindowSystem.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "platform/MyCocoaWindow.h"
#include "platform/MyViewForPane.h"
#include "platform/MyWindowTemplate.h"
#include "platform/WindowTemplate.h"

namespace platform {

// Each GDK bit maps on its own, and both Super and Meta count as Command. For example, Shift plus
// Control gives kModifierShift | kModifierControl.
std::uint32_t ModifierFlagsFromState(unsigned state)
{
    std::uint32_t flags = 0;
    if ((state & GDK_SHIFT_MASK) != 0) {
        flags |= kModifierShift;
    }
    if ((state & GDK_CONTROL_MASK) != 0) {
        flags |= kModifierControl;
    }
    if ((state & GDK_MOD1_MASK) != 0) {
        flags |= kModifierOption;
    }
    if ((state & (GDK_SUPER_MASK | GDK_META_MASK)) != 0) {
        flags |= kModifierCommand;
    }
    return flags;
}

namespace {

// The marks of checked and mixed check and radio buttons, which the default
// theme draws from SVG assets: the first one shown loads the SVG image
// loader, and with it librsvg and the XML and Unicode libraries it needs,
// some 8 MiB that stay resident for the rest of the run (the ONLINE dialog
// shows radio buttons). The theme carries the same marks prerendered as
// symbolic PNG files, which draw the same pixels; only its own assets are
// named, and only while it is the theme in use.
constexpr const char* kThemeAssets = "/org/gtk/libgtk/theme/Adwaita/assets/";
// Each entry is a CSS selector and the file under kThemeAssets whose image replaces that mark.
// Both mixed marks share the dash image.
constexpr const char* kMarks[][2] = {
    {"check:checked", "check-symbolic.symbolic.png"},
    {"check:indeterminate", "dash-symbolic.symbolic.png"},
    {"radio:checked", "bullet-symbolic.symbolic.png"},
    {"radio:indeterminate", "dash-symbolic.symbolic.png"},
};

bool UsesDefaultTheme()
{
    // GTK_THEME, when set, wins over the settings. Only the part before a ':' is compared, so
    // "Adwaita:dark" counts as the default theme.
    if (const char* forced = g_getenv("GTK_THEME")) {
        return std::string(forced).substr(0, std::string(forced).find(':')) == "Adwaita";
    }
    gchar* name = nullptr;
    // g_object_get hands back a copy of the name, which is freed below.
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &name, nullptr);
    const bool adwaita = name != nullptr && std::string(name) == "Adwaita";
    g_free(name);
    return adwaita;
}

void DrawMarksFromPrerenderedAssets()
{
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr || !UsesDefaultTheme()) {
        return;
    }
    std::string css;
    // One rule per mark; a missing asset returns before any provider is made, so either all four
    // marks are replaced or none is.
    for (const auto& [selector, file] : kMarks) {
        const std::string path = std::string(kThemeAssets) + file;
        if (!g_resources_get_info(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr)) {
            return;
        }
        // -gtk-recolor lets the symbolic image take the widget's current colour, as the theme's
        // own marks do.
        css += std::string(selector) + " { -gtk-icon-source: -gtk-recolor(url(\"resource://" + path + "\")); }\n";
    }
    GtkCssProvider* provider = gtk_css_provider_new();
    // Application priority puts these rules above the theme's own. Nothing is added if the CSS
    // fails to parse. The screen keeps its own reference, so the local one is dropped after.
    if (gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr)) {
        gtk_style_context_add_provider_for_screen(
            screen, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    g_object_unref(provider);
}

} // namespace

bool GtkWindowSystem::Initialise()
{
    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        return false;
    }
    DrawMarksFromPrerenderedAssets();
    return true;
}

// Runs until the monotonic deadline passes, so a zero or negative time handles nothing. Each pass
// dispatches what is ready without blocking.
void GtkWindowSystem::ProcessEvents(int milliseconds)
{
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(milliseconds) * 1000;
    while (g_get_monotonic_time() < end) {
        if (!g_main_context_iteration(nullptr, FALSE)) {
            // Nothing ready: wait for the next event, at most a few milliseconds.
            GSource* wake = g_timeout_source_new(5);
            g_source_set_callback(
                wake, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
            g_source_attach(wake, nullptr);
            g_main_context_iteration(nullptr, TRUE);
            g_source_destroy(wake);
            g_source_unref(wake);
        }
    }
}

GtkWindowSystem::GtkWindowSystem() = default;

GtkWindowSystem::~GtkWindowSystem()
{
    // Quits any nested modal loop still running.
    for (auto* run : m_modalRuns) {
        g_main_loop_quit(run->loop);
    }
    if (m_mainWindow != nullptr) {
        // Drops the weak pointer so GLib does not write into this object after it is gone.
        g_object_remove_weak_pointer(G_OBJECT(m_mainWindow), reinterpret_cast<gpointer*>(&m_mainWindow));
    }
    SetMenuAccelerators(nullptr);
}

// The new group is referenced before the old one is released, so passing the group already held
// keeps it alive.
void GtkWindowSystem::SetMenuAccelerators(GtkAccelGroup* accelerators)
{
    if (accelerators != nullptr) {
        g_object_ref(accelerators);
    }
    if (m_menuAccelerators != nullptr) {
        g_object_unref(m_menuAccelerators);
    }
    m_menuAccelerators = accelerators;
}

void GtkWindowSystem::AttachMenuAccelerators(GtkWindow* window) const
{
    if (m_menuAccelerators == nullptr) {
        return;
    }
    // The window's group list is searched so the same group is never attached twice.
    for (GSList* group = gtk_accel_groups_from_object(G_OBJECT(window)); group != nullptr; group = group->next) {
        if (group->data == m_menuAccelerators) {
            return;
        }
    }
    gtk_window_add_accel_group(window, m_menuAccelerators);
}

std::unique_ptr<NativeWindow> GtkWindowSystem::CreatePaneWindow(IntRect content, std::uint32_t style)
{
    auto window = std::make_unique<MyPaneWindow>(*this, content, style);
    // Only the first pane window is kept as main; later ones are ignored by AdoptMainWindow.
    AdoptMainWindow(GTK_WINDOW(window->Widget()));
    return window;
}

void GtkWindowSystem::AdoptMainWindow(GtkWindow* window)
{
    if (m_mainWindow == nullptr) {
        m_mainWindow = window;
        // The weak pointer becomes null when the window is finalised. DialogParent then falls back
        // to the focused window, and the next pane window made can become main.
        g_object_add_weak_pointer(G_OBJECT(m_mainWindow), reinterpret_cast<gpointer*>(&m_mainWindow));
    }
}


std::unique_ptr<NativeWindow> GtkWindowSystem::CreateFromTemplate(int number)
{
    // An unknown template number answers null.
    const WindowTemplate* layout = FindWindowTemplate(number);
    if (layout == nullptr) {
        return nullptr;
    }
    std::unique_ptr<MyCocoaWindow> window = MyWindowTemplate::CreateByTemplate(*this, *layout);
    // The application's main window is a pane window made from its template;
    // a tool window made later in code must not take its place.
    if (window != nullptr && layout->windowClass == WindowClass::kPaneWindow) {
        AdoptMainWindow(GTK_WINDOW(window->Widget()));
    }
    return window;
}

std::unique_ptr<NativeView> GtkWindowSystem::CreateView(ViewEvents& holder, IntRect frame)
{
    return std::make_unique<MyViewForPane>(*this, holder, frame);
}

IntRect GtkWindowSystem::WorkArea() const
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return IntRect { 0, 0, 0, 0 };
    }
    // Without a primary monitor the first one is used; with no display or monitor the area is all
    // zeros.
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor == nullptr) {
        return IntRect { 0, 0, 0, 0 };
    }
    GdkRectangle area {};
    gdk_monitor_get_workarea(monitor, &area);
    return IntRect { area.x, area.y, area.width, area.height };
}

int GtkWindowSystem::RunModal(NativeWindow& window)
{
    // Only windows of the MyCocoaWindow type are made modal; any other window still gets the
    // nested run.
    if (auto* glue = dynamic_cast<MyCocoaWindow*>(&window); glue != nullptr) {
        gtk_window_set_modal(GTK_WINDOW(glue->Widget()), TRUE);
    }
    // The record lives on this frame; StopModal writes the code into it through the stack. A loop
    // quit any other way, such as by the destructor, answers 0.
    ModalRun run { g_main_loop_new(nullptr, FALSE), 0, false };
    m_modalRuns.push_back(&run);
    // The framework's run-loop sources and timers stay served: they live in the
    // same main context as this nested loop.
    g_main_loop_run(run.loop);
    // Removed by its address, so only this call's record leaves the stack.
    m_modalRuns.erase(std::remove(m_modalRuns.begin(), m_modalRuns.end(), &run), m_modalRuns.end());
    g_main_loop_unref(run.loop);
    return run.code;
}

void GtkWindowSystem::StopModal(int code)
{
    // Only the innermost run is stopped. The stopped flag keeps the first code: StopModal(2) then
    // StopModal(5) before the loop returns makes RunModal answer 2.
    if (m_modalRuns.empty()) {
        return;
    }
    ModalRun* run = m_modalRuns.back();
    if (!run->stopped) {
        run->stopped = true;
        run->code = code;
        g_main_loop_quit(run->loop);
    }
}

void GtkWindowSystem::GetDoubleClick(int& milliseconds, int& distance) const
{
    // These defaults stand when there is no settings object.
    milliseconds = 400;
    distance = 5;
    if (GtkSettings* settings = gtk_settings_get_default(); settings != nullptr) {
        g_object_get(settings, "gtk-double-click-time", &milliseconds, "gtk-double-click-distance", &distance, nullptr);
    }
}

namespace {

GtkMessageType MessageTypeFor(AlertIcon icon)
{
    switch (icon) {
    case AlertIcon::kError:
        return GTK_MESSAGE_ERROR;
    case AlertIcon::kWarning:
        return GTK_MESSAGE_WARNING;
    case AlertIcon::kQuestion:
        return GTK_MESSAGE_QUESTION;
    case AlertIcon::kInformation:
        break;
    }
    // Information, and any value outside the switch, shows as an info box.
    return GTK_MESSAGE_INFO;
}

// The focused window, so that a box or panel sits in front of it.
GtkWindow* ActiveWindow()
{
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* active = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        if (gtk_window_is_active(window) && gtk_widget_get_visible(GTK_WIDGET(window))) {
            active = window;
            break;
        }
    }
    // Frees only the list; the windows in it are not released here.
    g_list_free(windows);
    return active;
}

bool ConfirmReplace(GtkWindow* parent, const std::string& path)
{
    gchar* name = g_path_get_basename(path.c_str());
    GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
        "A file named \"%s\" already exists. Do you want to replace it?", name);
    g_free(name);
    gtk_dialog_add_button(GTK_DIALOG(box), "Cancel", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(box), "Replace", GTK_RESPONSE_ACCEPT);
    // Cancel is the default, so pressing Enter does not replace the file.
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
    const int response = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    return response == GTK_RESPONSE_ACCEPT;
}

} // namespace

GtkWindow* GtkWindowSystem::DialogParent() const
{
    GtkWindow* active = ActiveWindow();
    if (active != nullptr && gtk_window_get_modal(active)) {
        return active;
    }
    return m_mainWindow != nullptr ? m_mainWindow : active;
}

int GtkWindowSystem::RunMessageBox(const MessageBoxSpec& box)
{
    GtkWindow* parent = DialogParent();
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, GTK_DIALOG_MODAL, MessageTypeFor(box.icon), GTK_BUTTONS_NONE, "%s", box.message.c_str());
    // Centred on the parent when there is one, else on the screen.
    gtk_window_set_position(GTK_WINDOW(dialog), parent != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    if (!box.informative.empty()) {
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", box.informative.c_str());
    }
    // An empty title falls back to the application's name.
    gtk_window_set_title(GTK_WINDOW(dialog), box.title.empty() ? ApplicationName().c_str() : box.title.c_str());
    for (const auto& button : box.buttons) {
        const std::string title(button.title);
        gtk_dialog_add_button(GTK_DIALOG(dialog), title.c_str(), button.result);
    }
    if (!box.buttons.empty()) {
        // The first button answers Enter.
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), box.buttons.front().result);
    }
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    // Closing the box, or any end other than a button, answers 0.
    for (const auto& button : box.buttons) {
        if (button.result == response) {
            return response;
        }
    }
    return 0;
}

// The panel is shown again after a refused replace or an empty filename. Only an accepted,
// confirmed choice sets path and returns true; cancelling or closing the panel leaves path
// unchanged.
bool GtkWindowSystem::RunFilePanel(const FilePanelSpec& panel, std::string& path)
{
    GtkWindow* parent = DialogParent();
    GtkWidget* dialog = gtk_file_chooser_dialog_new(panel.save ? "Save" : "Open", parent,
        panel.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        panel.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (panel.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    }
    // With the extension "x", the first filter is "Project files (*.x)" matching "*.x", followed
    // by an "All files" filter.
    if (!panel.extension.empty()) {
        GtkFileFilter* own = gtk_file_filter_new();
        const std::string pattern = "*." + panel.extension;
        const std::string name = "Project files (" + pattern + ")";
        gtk_file_filter_set_name(own, name.c_str());
        gtk_file_filter_add_pattern(own, pattern.c_str());
        gtk_file_chooser_add_filter(chooser, own);
        GtkFileFilter* all = gtk_file_filter_new();
        gtk_file_filter_set_name(all, "All files");
        gtk_file_filter_add_pattern(all, "*");
        gtk_file_chooser_add_filter(chooser, all);
    }
    bool chosen = false;
    while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        gchar* file = gtk_file_chooser_get_filename(chooser);
        // A choice with no local filename shows the panel again.
        if (file == nullptr) {
            continue;
        }
        std::string name = file;
        g_free(file);
        if (panel.save) {
            // The panel confirmed replacing only the name as typed: a name that gets
            // the extension now is asked about again.
            const std::string full = WithExtension(name, panel.extension);
            // Asks again only when adding the extension changed the name and the new name exists;
            // a refusal reopens the panel.
            if (full != name && g_file_test(full.c_str(), G_FILE_TEST_EXISTS)
                && !ConfirmReplace(GTK_WINDOW(dialog), full)) {
                continue;
            }
            name = full;
        }
        path = name;
        chosen = true;
        break;
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

} // namespace platform
