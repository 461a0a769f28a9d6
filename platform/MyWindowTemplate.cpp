#include "platform/MyWindowTemplate.h"

#include <gtk/gtk.h>

#include <vector>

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
    MyDialogControl* tabs = nullptr;
    std::vector<MyDialogControl*> pages;
    for (const auto& entry : layout.controls) {
        const IntRect rect { entry.x, entry.y, entry.width, entry.height };
        auto control = std::make_unique<MyDialogControl>(entry.kind, entry.tag, entry.text, window->OwnerField());
        control->SetAliasTag(entry.aliasTag);
        for (const auto& cell : entry.cells) {
            control->AddCell(cell.tag, cell.title);
        }
        if (entry.kind == ControlKind::kTabView) {
            for (const auto title : layout.tabPages) {
                pages.push_back(&control->AddPage(title));
            }
            tabs = control.get();
        }
        if (entry.page >= 0 && tabs != nullptr && entry.page < static_cast<int>(pages.size())) {
            gtk_widget_set_size_request(control->Widget(), rect.width, rect.height);
            pages[static_cast<std::size_t>(entry.page)]->AddChild(std::move(control), rect.x, rect.y);
            continue;
        }
        MyDialogControl& placed = window->AddControl(std::move(control), rect);
        // OK is the default button: Return presses it.
        if (entry.kind == ControlKind::kButton && entry.tag == 1) {
            gtk_widget_set_can_default(placed.Widget(), TRUE);
            gtk_window_set_default(GTK_WINDOW(window->Widget()), placed.Widget());
        }
    }
    return window;
}

} // namespace platform
