#pragma once

// Our numbered window and dialog templates: what the window system builds when
// the framework asks for a window by number. Layout and label texts are ours;
// the numbers, tags and control kinds are what the dialogs bind to.

#include <span>
#include <string_view>

#include "platform/WindowSystem.h"

namespace platform {

enum class WindowClass {
    kPaneWindow, // a frame that shows a pane tree; keys become framework key codes
    kDialog, // Return presses OK (tag 1), Escape Cancel (tag 2)
};

struct RadioCellTemplate {
    int tag;
    std::string_view title;
};

// One control. `page` is -1 for the window itself, else the page of the
// window's tab view that holds it. `aliasTag` is a second tag the control also
// answers for controls of its kind (0: none).
struct ControlTemplate {
    ControlKind kind;
    int tag;
    int x;
    int y;
    int width;
    int height;
    std::string_view text;
    int page = -1;
    std::span<const RadioCellTemplate> cells = {};
    int aliasTag = 0;
};

struct WindowTemplate {
    int number;
    WindowClass windowClass;
    std::string_view title;
    int width; // content size
    int height;
    std::span<const ControlTemplate> controls;
    std::span<const std::string_view> tabPages = {}; // titles of the tab view's pages
};

[[nodiscard]] std::span<const WindowTemplate> WindowTemplates();
// The template of that number, or none.
[[nodiscard]] const WindowTemplate* FindWindowTemplate(int number);

} // namespace platform
