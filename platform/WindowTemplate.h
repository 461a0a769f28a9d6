#pragma once

// Our numbered window and dialog templates: what the window system builds when
// the framework asks for a window by number. Layout and label texts are ours;
// the numbers, tags and control kinds are what the dialogs bind to.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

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

// Builds a template's controls in order, the one walk both window systems
// use so the headless double cannot drift from the real windows. Each
// control is made by `make(entry)` and gets its alias tag and radio cells;
// a tab view gets the template's pages. A control with the index of a page
// of the last tab view goes onto that page through `toPage(page, control,
// rect, entry)`, every other one into the window through `toWindow(control,
// rect, entry)`.
template <class Control, class Make, class ToPage, class ToWindow>
void BuildWindowControls(const WindowTemplate& layout, Make make, ToPage toPage, ToWindow toWindow)
{
    std::vector<Control*> pages;
    for (const ControlTemplate& entry : layout.controls) {
        const IntRect rect { entry.x, entry.y, entry.width, entry.height };
        std::unique_ptr<Control> control = make(entry, rect);
        control->SetAliasTag(entry.aliasTag);
        for (const auto& cell : entry.cells) {
            control->AddCell(cell.tag, cell.title);
        }
        if (entry.kind == ControlKind::kTabView) {
            pages.clear();
            for (const auto title : layout.tabPages) {
                pages.push_back(&control->AddPage(title));
            }
        }
        if (entry.page >= 0 && entry.page < static_cast<int>(pages.size())) {
            toPage(*pages[static_cast<std::size_t>(entry.page)], std::move(control), rect, entry);
        } else {
            toWindow(std::move(control), rect, entry);
        }
    }
}

[[nodiscard]] std::span<const WindowTemplate> WindowTemplates();
// The template of that number, or none.
[[nodiscard]] const WindowTemplate* FindWindowTemplate(int number);

} // namespace platform
