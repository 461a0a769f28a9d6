#pragma once

// The window system over GTK 3: windows, drawing views, modal runs, message
// boxes (GtkMessageDialog) and open and save panels (GtkFileChooserDialog).

#include <cstdint>
#include <vector>

#include "platform/WindowSystem.h"

typedef struct _GMainLoop GMainLoop;

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkAccelGroup GtkAccelGroup;

namespace platform {

class GtkWindowSystem final : public WindowSystem {
public:
    // Opens the display; false when there is none.
    [[nodiscard]] static bool Initialise();
    // Handles the toolkit's events for about this long (window start-up, tools).
    static void ProcessEvents(int milliseconds);

    GtkWindowSystem();
    ~GtkWindowSystem() override;
    GtkWindowSystem(const GtkWindowSystem&) = delete;
    GtkWindowSystem& operator=(const GtkWindowSystem&) = delete;

    [[nodiscard]] std::unique_ptr<NativeWindow> CreatePaneWindow(IntRect content, std::uint32_t style) override;
    [[nodiscard]] std::unique_ptr<NativeWindow> CreateFromTemplate(int number) override;
    [[nodiscard]] std::unique_ptr<NativeView> CreateView(ViewEvents& holder, IntRect frame) override;
    [[nodiscard]] IntRect WorkArea() const override;
    [[nodiscard]] std::uint32_t CurrentModifierFlags() const override { return m_modifiers; }
    int RunModal(NativeWindow& window) override;
    void StopModal(int code) override;
    int RunMessageBox(const MessageBoxSpec& box) override;
    bool RunFilePanel(const FilePanelSpec& panel, std::string& path) override;

    // Input handlers keep the modifier state of the event being handled.
    void SetModifierFlags(std::uint32_t flags) { m_modifiers = flags; }
    // The double-click time and distance of the desktop settings.
    void GetDoubleClick(int& milliseconds, int& distance) const;
    // What boxes and dialogs stand over: the focused window when it is modal
    // (a dialog being run, or a box), else the main (first) pane window, made
    // in code or from a template, while it exists, else the focused window;
    // none when neither is there. A box asked for from a tool window beside
    // the main one stands over the main one.
    [[nodiscard]] GtkWindow* DialogParent() const;
    // The menu bar's accelerators, answered in every pane window, not only the
    // one that holds the bar: a shortcut works in whichever has the focus.
    void SetMenuAccelerators(GtkAccelGroup* accelerators);
    // Gives the window the menu accelerators unless it has them.
    void AttachMenuAccelerators(GtkWindow* window) const;

private:
    // The first pane window becomes the main one.
    void AdoptMainWindow(GtkWindow* window);

    struct ModalRun {
        GMainLoop* loop;
        int code;
        bool stopped;
    };
    std::uint32_t m_modifiers = 0;
    std::vector<ModalRun*> m_modalRuns;
    GtkWindow* m_mainWindow = nullptr; // weak: cleared when the window goes
    GtkAccelGroup* m_menuAccelerators = nullptr; // a reference held
};

// Modifier flags (ModifierFlag bits) from a GDK modifier state.
[[nodiscard]] std::uint32_t ModifierFlagsFromState(unsigned state);

} // namespace platform
