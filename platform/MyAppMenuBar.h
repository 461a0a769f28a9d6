#pragma once

// The application's menu bar over GTK: menus of items identified by tags.
// Choosing an item reports its tag; GTK has no per-item validation, so each
// menu asks for the enabled state of its items whenever it opens.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

// One item; tag 0 is a separator. The accelerator is a GTK accelerator
// string ("<Control>o"), empty for none.
struct MenuItemSpec {
    std::string_view title;
    int tag = 0;
    std::string_view accelerator = {};
};

struct MenuSpec {
    std::string_view title;
    std::span<const MenuItemSpec> items;
};

// Where the menu bar reports.
class MenuCommandSink {
public:
    virtual ~MenuCommandSink() = default;
    virtual void OnMenuCommand(int tag) = 0;
    [[nodiscard]] virtual bool IsMenuItemEnabled(int tag) = 0;
};

class MyAppMenuBar {
public:
    // Puts the menu bar above the window's content; none when the window is
    // not a GTK window. The window keeps its content size. The items' shortcuts
    // work in every pane window of the window system.
    [[nodiscard]] static std::unique_ptr<MyAppMenuBar> Install(NativeWindow& window, std::span<const MenuSpec> menus,
                                                               MenuCommandSink& sink);
    ~MyAppMenuBar();
    MyAppMenuBar(const MyAppMenuBar&) = delete;
    MyAppMenuBar& operator=(const MyAppMenuBar&) = delete;

    // What the user does: opening the menu that holds the tag refreshes it,
    // then the item is activated when enabled. False for an unknown tag or a
    // disabled item.
    bool ChooseItem(int tag);
    // Refreshes every item's state, as opening the menus does.
    void RefreshAll();
    // The item's state as last refreshed; false for an unknown tag.
    [[nodiscard]] bool IsItemEnabled(int tag) const;
    [[nodiscard]] int ItemCount() const { return static_cast<int>(m_items.size()); }
    // The menu bar's height in pixels (0 before it is laid out).
    [[nodiscard]] int Height() const;

    // GTK signals.
    void OnMenuShown(GtkWidget* menu);
    void OnItemActivated(GtkWidget* item);

private:
    struct Item {
        GtkWidget* widget;
        GtkWidget* menu;
        int tag;
    };
    MyAppMenuBar(GtkWidget* bar, MenuCommandSink& sink) : m_bar(bar), m_sink(sink) {}
    void Refresh(GtkWidget* menu);

    GtkWidget* m_bar;
    MenuCommandSink& m_sink;
    std::vector<Item> m_items;
    std::vector<GtkWidget*> m_menus;
};

}  // namespace platform
