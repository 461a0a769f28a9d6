#pragma once

// The window glue over GTK. MyCocoaWindow forwards the window's delegate events
// (should close, gone, resized, became key) to its owner; MyPaneWindow adds the
// keyboard of a pane window (framework key codes); MyDialogWindow the keyboard
// of a dialog (Return is OK, Escape is Cancel) and the controls' actions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/MyDialogControl.h"
#include "platform/WindowSystem.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace platform {

class GtkWindowSystem;

class MyCocoaWindow : public NativeWindow {
public:
    MyCocoaWindow(GtkWindowSystem& system, IntRect content, std::uint32_t style);
    ~MyCocoaWindow() override;
    MyCocoaWindow(const MyCocoaWindow&) = delete;
    MyCocoaWindow& operator=(const MyCocoaWindow&) = delete;

    void SetOwner(WindowEvents* owner) override { m_ownerWindow = owner; }
    [[nodiscard]] WindowEvents* GetOwner() const override { return m_ownerWindow; }
    void SetTitle(std::string_view title) override;
    [[nodiscard]] std::string GetTitle() const override;
    [[nodiscard]] IntRect GetFrame() const override { return m_frame; }
    [[nodiscard]] IntRect GetContentRect() const override { return m_frame; }
    void SetFrame(IntRect frame, bool display) override;
    void Center() override;
    void Show(bool makeKey) override;
    void Hide() override;
    [[nodiscard]] bool IsVisible() const override;
    void PerformClose() override;
    void Close() override;
    void SetParentWindow(NativeWindow& parent) override;
    void SetContentView(NativeView& view) override;
    void SetScrollingContentView(NativeView& view) override;
    [[nodiscard]] bool HasScrollView() const override { return m_scroller != nullptr; }
    [[nodiscard]] NativeControl* FindControl(int tag, ControlKind wanted) override;
    [[nodiscard]] NativeControl* CreateControl(ControlKind kind, IntRect rect, std::string_view text) override;

    // Places a widget made elsewhere (a pop-up editor's entry) in the content area.
    void PlaceWidget(GtkWidget* widget, IntRect rect);
    // Places a control of a template (or one made in code) in the content area.
    MyDialogControl& AddControl(std::unique_ptr<MyDialogControl> control, IntRect rect);
    [[nodiscard]] WindowEvents* const* OwnerField() const { return &m_ownerWindow; }
    [[nodiscard]] GtkWidget* Widget() const { return m_window; }
    [[nodiscard]] GtkWindowSystem& System() const { return m_system; }
    // The owner shows its whole content anew.
    void UpdateWindow();
    // Whether the window is transient for (stands over) the other.
    [[nodiscard]] bool StandsOver(const MyCocoaWindow& other) const;

    // Toolkit signals.
    bool OnDeleteEvent();
    void OnFocusIn();
    void OnFocusOut();
    void OnContentAllocated(int width, int height);
    void OnConfigure(int x, int y, int width, int height);
    void OnReleaseIdle();
    virtual bool OnKeyEvent(GdkEvent* event);

protected:
    GtkWindowSystem& m_system;
    WindowEvents* m_ownerWindow = nullptr;

private:
    void InstallView(NativeView& view, bool scrolling);

    GtkWidget* m_window = nullptr;
    GtkWidget* m_box = nullptr; // the window's child; holds the fixed area or the view
    GtkWidget* m_fixed = nullptr; // controls of a template
    GtkWidget* m_scroller = nullptr; // the scroll view, when the content scrolls
    IntRect m_frame;
    int m_contentWidth = -1;
    int m_contentHeight = -1;
    unsigned m_releaseSource = 0;
    bool m_closed = false;
    std::vector<std::unique_ptr<MyDialogControl>> m_controls;
};

class MyPaneWindow final : public MyCocoaWindow {
public:
    using MyCocoaWindow::MyCocoaWindow;
    bool OnKeyEvent(GdkEvent* event) override;
};

class MyDialogWindow final : public MyCocoaWindow {
public:
    using MyCocoaWindow::MyCocoaWindow;
    bool OnKeyEvent(GdkEvent* event) override;
};

} // namespace platform
