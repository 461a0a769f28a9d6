#pragma once

// The window-system seam of the desktop framework. The framework sees windows,
// views, dialog controls, message boxes and file panels only through these
// interfaces; GtkWindowSystem implements them over GTK 3 and HeadlessWindowSystem
// in memory, so that everything above runs without a display.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Integer rectangle: x, y of the top-left corner, width and height; y grows downward.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool IsEmpty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] int Right() const { return x + width; }
    [[nodiscard]] int Bottom() const { return y + height; }
    [[nodiscard]] IntRect Intersect(const IntRect& other) const;
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// Window style bits, as the framework's windows pass them.
enum WindowStyle : std::uint32_t {
    kStyleTitled = 1,
    kStyleClosable = 2,
    kStyleMiniaturizable = 4,
    kStyleResizable = 8,
};

// Modifier flags of the current input event, in the framework's bit positions.
enum ModifierFlag : std::uint32_t {
    kModifierShift = 1u << 17,
    kModifierControl = 1u << 18,
    kModifierOption = 1u << 19,
    kModifierCommand = 1u << 20,
};

// A 32-bit bitmap the view copies to the screen: premultiplied ARGB, each pixel
// one native-endian 32-bit word 0xAARRGGBB, rows `stride` bytes apart.
struct BitmapRef {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    [[nodiscard]] bool IsEmpty() const { return data == nullptr || width <= 0 || height <= 0; }
};

// Where a view's holder draws while the view is being painted.
class ViewContext {
public:
    virtual ~ViewContext() = default;
    // Copies `source` (clipped to the bitmap) 1:1 with its top-left at (x, y).
    virtual void DrawBitmap(const BitmapRef& bitmap, IntRect source, int x, int y) = 0;
};

// The holder of a drawing view (the framework's view holder): paints the view and
// receives its mouse input, in the view's top-left based coordinates.
class ViewEvents {
public:
    virtual ~ViewEvents() = default;
    virtual void Paint(ViewContext& context, IntRect rect) = 0;
    virtual void ViewMouseDown(int x, int y) = 0;
    virtual void ViewSecondClick(int x, int y) = 0;
    virtual void ViewMouseDrag(int x, int y) = 0;
    virtual void ViewMouseUp(int x, int y) = 0;
    // delta: +1 per notch up, -1 per notch down, fractions for smooth scrolling.
    virtual void ViewWheel(double delta, int x, int y) = 0;
};

// One drawing view that shows a holder's bitmap.
class NativeView {
public:
    virtual ~NativeView() = default;
    [[nodiscard]] virtual IntRect GetFrame() const = 0;
    // Asks for the area to be painted again (the holder's Draw runs later).
    virtual void SetNeedsDisplay(IntRect rect) = 0;
    // Reads back what the view shows (0xAARRGGBB per pixel, row by row).
    [[nodiscard]] virtual bool ReadPixels(IntRect rect, std::vector<std::uint32_t>& out) = 0;
};

// Kinds of dialog controls of the window templates.
enum class ControlKind {
    kButton,
    kCheckBox,
    kLabel, // static, not editable text
    kTextField, // editable text
    kImageView,
    kPopUpButton,
    kRadioMatrix, // a group of radio cells, each with its own tag
    kSlider,
    kProgressBar,
    kTabView,
    kTabPage, // one page of a tab view; holds controls of its own
};

// Controls that take values and send actions (everything but the containers and bars).
[[nodiscard]] bool IsActionControl(ControlKind kind);

// A control of a window, found by its tag. The window owns it.
class NativeControl {
public:
    virtual ~NativeControl() = default;
    [[nodiscard]] virtual ControlKind Kind() const = 0;
    [[nodiscard]] virtual int Tag() const = 0;

    // Numeric value: check state (0, 1), slider or progress position, text as a number.
    virtual void SetValue(double value) = 0;
    [[nodiscard]] virtual double GetValue() const = 0;
    virtual void SetRange(double minimum, double maximum) = 0;
    virtual void SetIndeterminate(bool indeterminate) = 0;
    virtual void SetText(std::string_view text) = 0;
    [[nodiscard]] virtual std::string GetText() const = 0;
    virtual void SetImage(const BitmapRef& image) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    virtual void SetVisible(bool visible) = 0;
    [[nodiscard]] virtual bool IsVisible() const = 0;
    virtual void Redraw() = 0;

    // Pop-up button entries.
    virtual int AddItem(std::string_view text) = 0;
    virtual void RemoveItem(int index) = 0;
    [[nodiscard]] virtual int ItemCount() const = 0;
    [[nodiscard]] virtual int SelectedIndex() const = 0; // -1 when none
    virtual void SelectIndex(int index) = 0;

    // Radio matrix cells by their tags.
    virtual bool SelectCellWithTag(int tag) = 0;
    [[nodiscard]] virtual int SelectedCellTag() const = 0; // -1 when none

    // Tab views: the selected page and the pages; tab pages: their controls.
    [[nodiscard]] virtual int SelectedTab() const = 0;
    [[nodiscard]] virtual NativeControl* TabPage(int index) = 0;
    [[nodiscard]] virtual NativeControl* FindChild(int tag, ControlKind wanted) = 0;

    // A control created in code leaves its window.
    virtual void RemoveFromParent() = 0;
};

// The owner of a window (the framework's window): delegate callbacks and input.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    [[nodiscard]] virtual bool ShouldClose() = 0;
    // The platform window is gone; the owner may delete itself.
    virtual void OnGone() = 0;
    virtual void OnResized(int width, int height) = 0;
    virtual void OnBecameKey() = 0;
    // Framework key codes of a pane window's key events.
    virtual void OnKeyDown(int code) = 0;
    virtual void OnKeyUp(int code) = 0;
    // A control with this tag changed or was pressed; 1 and 2 are the dialog's
    // OK (Return) and Cancel (Escape).
    virtual void OnControlAction(int tag) = 0;
    // The window's whole content is to be shown anew.
    virtual void OnUpdateWindow() {}
};

// One top-level window.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    // The owner gets the callbacks; none detaches it.
    virtual void SetOwner(WindowEvents* owner) = 0;
    [[nodiscard]] virtual WindowEvents* GetOwner() const = 0;

    virtual void SetTitle(std::string_view title) = 0;
    [[nodiscard]] virtual std::string GetTitle() const = 0;
    // Frame and content rectangle in screen coordinates (no borders here: equal).
    [[nodiscard]] virtual IntRect GetFrame() const = 0;
    [[nodiscard]] virtual IntRect GetContentRect() const = 0;
    virtual void SetFrame(IntRect frame, bool display) = 0;
    virtual void Center() = 0;
    // The window stands over the parent (centred on it when shown); a sheet
    // is given its parent this way instead of the focused window.
    virtual void SetParentWindow(NativeWindow& parent) = 0;
    virtual void Show(bool makeKey) = 0;
    virtual void Hide() = 0;
    [[nodiscard]] virtual bool IsVisible() const = 0;
    // performClose: asks the owner, then closes. Close: closes without asking.
    // A closed window is hidden at once and released later, which reports OnGone.
    virtual void PerformClose() = 0;
    virtual void Close() = 0;

    // Installs the drawing view as the content, or inside a scroll view whose
    // scrollers hide when not needed; the content then shrinks to at most
    // 100 x 100 and grows to the view's size.
    virtual void SetContentView(NativeView& view) = 0;
    virtual void SetScrollingContentView(NativeView& view) = 0;
    [[nodiscard]] virtual bool HasScrollView() const = 0;

    // Controls of the window (outside tab pages), by tag and kind wanted.
    [[nodiscard]] virtual NativeControl* FindControl(int tag, ControlKind wanted) = 0;
    // Creates a control in code inside the content area (top-left based rectangle).
    [[nodiscard]] virtual NativeControl* CreateControl(ControlKind kind, IntRect rect, std::string_view text) = 0;
};

// Texts and buttons of a desktop message box, decided from the text and the flags.
struct MessageBoxButton {
    std::string_view title;
    int result = 0;
};

enum class AlertStyle { kInformational, kCritical };
enum class AlertIcon { kInformation, kQuestion, kWarning, kError };

struct MessageBoxSpec {
    std::string message; // the text before the first blank line
    std::string informative; // the text after it (empty when none)
    std::string title; // empty: the platform's default title
    std::vector<MessageBoxButton> buttons; // left to right in creation order
    AlertStyle style = AlertStyle::kInformational;
    AlertIcon icon = AlertIcon::kInformation;
};

// The application's name: the title of boxes given none.
void SetApplicationName(std::string_view name);
[[nodiscard]] const std::string& ApplicationName();

// Builds the box for text, flags (button set in the low 4 bits, icon above) and
// title (the application's name when empty).
[[nodiscard]] MessageBoxSpec DescribeMessageBox(std::string_view text, std::uint32_t flags, std::string_view title);

struct FilePanelSpec {
    bool save = false;
    std::string extension; // without the dot, e.g. "q5pj"; empty: any file
    std::string initialName; // kept by the framework; the panels do not show it
};

// A save name gets the extension when it lacks it ("show" -> "show.q5pj").
[[nodiscard]] std::string WithExtension(std::string_view path, std::string_view extension);

// The window system behind the framework.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // A window made in code for a pane tree (keys go to the owner as key codes).
    [[nodiscard]] virtual std::unique_ptr<NativeWindow> CreatePaneWindow(IntRect content, std::uint32_t style) = 0;
    // A new window built from the numbered template, or none for an unknown number.
    [[nodiscard]] virtual std::unique_ptr<NativeWindow> CreateFromTemplate(int number) = 0;
    [[nodiscard]] virtual std::unique_ptr<NativeView> CreateView(ViewEvents& holder, IntRect frame) = 0;
    // The usable area of the main screen.
    [[nodiscard]] virtual IntRect WorkArea() const = 0;
    // Modifier flags of the input event being handled (ModifierFlag bits).
    [[nodiscard]] virtual std::uint32_t CurrentModifierFlags() const = 0;
    // Runs the window modally until StopModal; answers the code given to it.
    virtual int RunModal(NativeWindow& window) = 0;
    virtual void StopModal(int code) = 0;
    // Answers the pressed button's result, or 0 when the box ended otherwise.
    virtual int RunMessageBox(const MessageBoxSpec& box) = 0;
    // True with the chosen path; false when cancelled.
    virtual bool RunFilePanel(const FilePanelSpec& panel, std::string& path) = 0;
};

// The window system in use. The application's start-up installs the GTK one and
// tests a headless one; until then a headless one answers.
[[nodiscard]] WindowSystem& Windows();
void InstallWindowSystem(WindowSystem* system);

} // namespace platform
