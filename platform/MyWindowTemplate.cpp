/*
 * Turns a window template into a window: a dialog window for the dialog class and a pane window
 * for any other, both titled, closable and at the template's size. BuildWindowControls gets three
 * callbacks. One makes each control from its entry, one places a control on a page at its
 * rectangle, and one adds a top-level control to the window, making the button with tag 1 the
 * default.
 */
#include "platform/MyWindowTemplate.h"

#include <gtk/gtk.h>


namespace platform {

std::unique_ptr<MyCocoaWindow> MyWindowTemplate::CreateByTemplate(GtkWindowSystem& system, const WindowTemplate& layout)
{
    const IntRect content { 0, 0, layout.width, layout.height };
    std::unique_ptr<MyCocoaWindow> window;
    if (layout.windowClass == WindowClass::kDialog) {
        window = std::make_unique<MyDialogWindow>(system, content, kStyleTitled | kStyleClosable);
    } else {
        window = std::make_unique<MyPaneWindow>(system, content, kStyleTitled | kStyleClosable);
    }
    window->SetTitle(layout.title);
    // built is captured by reference in the callbacks; it stays valid because window owns the
    // object until the return.
    MyCocoaWindow& built = *window;
    BuildWindowControls<MyDialogControl>(
        layout,
        [&built](const ControlTemplate& entry, IntRect) {
            return std::make_unique<MyDialogControl>(entry.kind, entry.tag, entry.text, built.OwnerField());
        },
        [](MyDialogControl& page, std::unique_ptr<MyDialogControl> control, IntRect rect, const ControlTemplate&) {
            gtk_widget_set_size_request(control->Widget(), rect.width, rect.height);
            page.AddChild(std::move(control), rect.x, rect.y);
        },
        [&built](std::unique_ptr<MyDialogControl> control, IntRect rect, const ControlTemplate& entry) {
            MyDialogControl& placed = built.AddControl(std::move(control), rect);
            // OK is the default button: Return presses it.
            if (entry.kind == ControlKind::kButton && entry.tag == 1) {
                gtk_widget_set_can_default(placed.Widget(), TRUE);
                gtk_window_set_default(GTK_WINDOW(built.Widget()), placed.Widget());
            }
        });
    return window;
}

} // namespace platform
