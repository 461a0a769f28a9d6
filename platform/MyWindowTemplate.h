#pragma once

// Builds windows from our numbered templates: a pane window for a frame, a
// dialog window with its controls for a dialog.

#include <memory>

#include "platform/MyCocoaWindow.h"
#include "platform/WindowTemplate.h"

namespace platform {

class GtkWindowSystem;

class MyWindowTemplate {
public:
    // A new window for the template, or none when it cannot be built.
    [[nodiscard]] static std::unique_ptr<MyCocoaWindow> CreateByTemplate(
        GtkWindowSystem& system, const WindowTemplate& layout);
};

} // namespace platform
