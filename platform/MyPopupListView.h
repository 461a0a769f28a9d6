#pragma once

// Lists that a pane opens at a point over its window: the drop-down (a list
// that reports the chosen index to its owner and then that it closed) and
// the pop-up menu (whose items report their own choice). The list is a GTK
// menu placed where the pop-up button of the list would stand.

#include "platform/WindowSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace platform {

enum class PopupListKind { kDropdown, kPopupMenu };

// Where the list's button stands for an opening at (x, y): the drop-down at
// (x + 10, y - 25), the pop-up menu at (x - 5, y), with the list's width (at
// least 5) and a height of 20.
[[nodiscard]] IntRect PopupListButtonRect(PopupListKind kind, int x, int y, int width) noexcept;
// Where the click that opens the list lands: (x + 11, y - 19) or (x - 4, y + 1).
[[nodiscard]] IntRect PopupListClickPoint(PopupListKind kind, int x, int y) noexcept;

// What a drop-down tells its owner.
class DropdownEvents {
public:
    virtual ~DropdownEvents() = default;
    virtual void OnDropdownChosen(int index) = 0;
    virtual void OnDropdownClosed() = 0;
};

class MyPopupListView {
public:
    MyPopupListView(PopupListKind kind, int width);
    virtual ~MyPopupListView();
    MyPopupListView(const MyPopupListView&) = delete;
    MyPopupListView& operator=(const MyPopupListView&) = delete;

    // Adds an item; a choice of it runs the callback (none: only the list's own report).
    int AddItem(std::string_view text, std::function<void()> chosen = {});
    [[nodiscard]] int ItemCount() const { return static_cast<int>(m_items.size()); }
    // Opens the list over the window at the point; false when the window is not a GTK window.
    bool OpenAt(NativeWindow& window, int x, int y);
    [[nodiscard]] bool IsOpen() const noexcept { return m_open; }
    [[nodiscard]] int GetSelection() const noexcept { return m_selection; }
    [[nodiscard]] IntRect GetButtonRect() const noexcept { return m_buttonRect; }
    // What the user does while the list is open: chooses an item, or leaves the list.
    bool ChooseItem(int index);
    void Leave();

    // Toolkit signals.
    void OnItemActivated(int index);
    void OnDeactivated();
    void FinishClose();

protected:
    virtual void OnClosed(int selection) = 0;

private:
    struct Item {
        GtkWidget* widget;
        std::function<void()> chosen;
    };
    PopupListKind m_kind;
    int m_width;
    GtkWidget* m_menu;
    std::vector<Item> m_items;
    IntRect m_buttonRect{};
    int m_selection = -1;
    bool m_open = false;
    unsigned m_closeSource = 0; // the close waits for the item the toolkit activates after deactivating
};

// The drop-down: the chosen index (when one was chosen), then that it closed.
class MyDropdownView final : public MyPopupListView {
public:
    MyDropdownView(DropdownEvents& owner, int width) : MyPopupListView(PopupListKind::kDropdown, width), m_owner(owner) {}

protected:
    void OnClosed(int selection) override;

private:
    DropdownEvents& m_owner;
};

// The pop-up menu: each item (MyPopupMenuItem) reports its own choice.
class MyPopupMenuView final : public MyPopupListView {
public:
    explicit MyPopupMenuView(int width) : MyPopupListView(PopupListKind::kPopupMenu, width) {}

protected:
    void OnClosed(int /*selection*/) override {}
};

// A menu item with the framework item's text that reports its choice itself.
class MyPopupMenuItem {
public:
    MyPopupMenuItem(MyPopupMenuView& menu, std::string_view title, std::function<void()> chosen)
        : m_index(menu.AddItem(title, std::move(chosen)))
    {
    }
    [[nodiscard]] int GetIndex() const noexcept { return m_index; }

private:
    int m_index;
};

} // namespace platform
