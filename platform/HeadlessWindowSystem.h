#pragma once

// A window system in memory: windows, views and controls keep their state in
// plain fields, views paint into a frame buffer that can be read back, and modal
// runs, message boxes and file panels answer at once from what was scripted.
// It serves tools and tests that run without a display; the methods below the
// interface ones act as the user would.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"
#include "platform/WindowTemplate.h"

namespace platform {

class HeadlessWindowSystem;

class HeadlessControl final : public NativeControl {
public:
    HeadlessControl(ControlKind kind, int tag, IntRect rect, std::string_view text, WindowEvents* const* owner);

    [[nodiscard]] ControlKind Kind() const override { return m_kind; }
    [[nodiscard]] int Tag() const override { return m_tag; }
    void SetValue(double value) override;
    [[nodiscard]] double GetValue() const override { return m_value; }
    void SetRange(double minimum, double maximum) override;
    void SetIndeterminate(bool indeterminate) override { m_indeterminate = indeterminate; }
    void SetText(std::string_view text) override { m_text = std::string(text); }
    [[nodiscard]] std::string GetText() const override { return m_text; }
    void SetImage(const BitmapRef& image) override;
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    void SetVisible(bool visible) override { m_visible = visible; }
    [[nodiscard]] bool IsVisible() const override { return m_visible; }
    void Redraw() override { ++m_redraws; }
    int AddItem(std::string_view text) override;
    void RemoveItem(int index) override;
    [[nodiscard]] int ItemCount() const override { return static_cast<int>(m_items.size()); }
    [[nodiscard]] int SelectedIndex() const override { return m_selected; }
    void SelectIndex(int index) override;
    bool SelectCellWithTag(int tag) override;
    [[nodiscard]] int SelectedCellTag() const override { return m_selected; }
    [[nodiscard]] int SelectedTab() const override { return m_selected; }
    [[nodiscard]] NativeControl* TabPage(int index) override;
    [[nodiscard]] NativeControl* FindChild(int tag, ControlKind wanted) override;
    void RemoveFromParent() override { m_removed = true; }

    // Set-up by the window that builds it.
    void AddCell(int tag, std::string_view title);
    HeadlessControl& AddPage(std::string_view title);
    HeadlessControl& AddChild(std::unique_ptr<HeadlessControl> child);
    void SetAliasTag(int tag) { m_aliasTag = tag; }
    // Tag look-up: an exact tag of the wanted kind first, then a second tag
    // given for that kind, then an exact tag of any kind.
    [[nodiscard]] int MatchRank(int tag, ControlKind wanted) const;

    // What a user does: click a button or check box, pick a radio cell, an entry
    // of a pop-up or a tab, move a slider, type a text. Each sends the action.
    void UserClick();
    void UserSelectCell(int tag);
    void UserSelectIndex(int index);
    void UserSelectTab(int index);
    void UserSetValue(double value);
    void UserType(std::string_view text);

    [[nodiscard]] bool IsIndeterminate() const { return m_indeterminate; }
    [[nodiscard]] double Minimum() const { return m_minimum; }
    [[nodiscard]] double Maximum() const { return m_maximum; }
    [[nodiscard]] const std::vector<std::string>& Items() const { return m_items; }
    [[nodiscard]] bool IsRemoved() const { return m_removed; }
    [[nodiscard]] IntRect Rect() const { return m_rect; }
    [[nodiscard]] int ImageWidth() const { return m_imageWidth; }
    [[nodiscard]] int RedrawCount() const { return m_redraws; }

private:
    void SendAction();

    ControlKind m_kind;
    int m_tag;
    int m_aliasTag = 0;
    IntRect m_rect;
    std::string m_text;
    WindowEvents* const* m_owner; // the window's owner field, read when an action is sent
    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 100;
    bool m_indeterminate = false;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_removed = false;
    int m_redraws = 0;
    int m_selected = -1;
    int m_imageWidth = 0;
    std::vector<std::string> m_items;
    std::vector<int> m_cellTags;
    std::vector<std::unique_ptr<HeadlessControl>> m_children; // tab pages, or a page's controls
};

class HeadlessView final : public NativeView {
public:
    HeadlessView(HeadlessWindowSystem& system, ViewEvents& holder, IntRect frame);
    ~HeadlessView() override;

    [[nodiscard]] IntRect GetFrame() const override { return m_frame; }
    void SetNeedsDisplay(IntRect rect) override;
    [[nodiscard]] bool ReadPixels(IntRect rect, std::vector<std::uint32_t>& out) override;

    // Paints every area asked for since the last paint, as the toolkit would.
    void PaintPending();
    [[nodiscard]] const std::vector<IntRect>& DisplayRequests() const { return m_requests; }
    void ClearDisplayRequests() { m_requests.clear(); }
    [[nodiscard]] std::uint32_t Pixel(int x, int y) const;

    // The mouse as the user moves it; a double click is two presses.
    void UserPress(int x, int y, int clickCount = 1);
    void UserDrag(int x, int y);
    void UserRelease(int x, int y);
    void UserWheel(double delta, int x, int y);

private:
    HeadlessWindowSystem& m_system;
    ViewEvents& m_holder;
    IntRect m_frame;
    std::vector<std::uint32_t> m_pixels;
    std::vector<IntRect> m_requests;
    std::vector<IntRect> m_pending;
};

class HeadlessWindow final : public NativeWindow {
public:
    HeadlessWindow(HeadlessWindowSystem& system, WindowClass windowClass, IntRect content, std::uint32_t style);
    ~HeadlessWindow() override;

    void SetOwner(WindowEvents* owner) override { m_owner = owner; }
    [[nodiscard]] WindowEvents* GetOwner() const override { return m_owner; }
    void SetTitle(std::string_view title) override { m_title = std::string(title); }
    [[nodiscard]] std::string GetTitle() const override { return m_title; }
    [[nodiscard]] IntRect GetFrame() const override { return m_frame; }
    [[nodiscard]] IntRect GetContentRect() const override { return m_frame; }
    void SetFrame(IntRect frame, bool display) override;
    void Center() override;
    void Show(bool makeKey) override;
    void SetParentWindow(NativeWindow& parent) override { m_parent = &parent; }
    [[nodiscard]] NativeWindow* GetParentWindow() const noexcept { return m_parent; }
    void Hide() override { m_visible = false; }
    [[nodiscard]] bool IsVisible() const override { return m_visible; }
    void PerformClose() override;
    void Close() override;
    void SetContentView(NativeView& view) override;
    void SetScrollingContentView(NativeView& view) override;
    [[nodiscard]] bool HasScrollView() const override { return m_scrolling; }
    [[nodiscard]] NativeControl* FindControl(int tag, ControlKind wanted) override;
    [[nodiscard]] NativeControl* CreateControl(ControlKind kind, IntRect rect, std::string_view text) override;

    // Builds the controls of a template.
    void BuildFrom(const WindowTemplate& layout);

    // What the user does to the window.
    void UserClose() { PerformClose(); }
    // The window's update action (the owner shows its whole content anew).
    void UserUpdateWindow()
    {
        if (m_owner != nullptr) m_owner->OnUpdateWindow();
    }
    void UserResize(int width, int height);
    void UserPressReturn();
    void UserPressEscape();
    // A key press as the toolkit reports it: the key symbol and its character.
    void UserKeyDown(std::uint32_t keysym, std::uint32_t character);
    void UserKeyUp(std::uint32_t keysym, std::uint32_t character);

    [[nodiscard]] WindowClass Class() const { return m_class; }
    [[nodiscard]] std::uint32_t Style() const { return m_style; }
    [[nodiscard]] bool IsClosed() const { return m_closed; }
    [[nodiscard]] bool IsKey() const { return m_key; }
    [[nodiscard]] NativeView* ContentView() const { return m_contentView; }
    [[nodiscard]] int MinWidth() const { return m_minWidth; }
    [[nodiscard]] int MinHeight() const { return m_minHeight; }
    [[nodiscard]] int MaxWidth() const { return m_maxWidth; }
    [[nodiscard]] int MaxHeight() const { return m_maxHeight; }
    [[nodiscard]] HeadlessControl* Control(int tag);
    // Every control of the window, from its template or made in code.
    [[nodiscard]] const std::vector<std::unique_ptr<HeadlessControl>>& Controls() const { return m_controls; }

private:
    friend class HeadlessWindowSystem;
    void SendKey(bool down, std::uint32_t keysym, std::uint32_t character);

    HeadlessWindowSystem& m_system;
    WindowClass m_class;
    WindowEvents* m_owner = nullptr;
    NativeWindow* m_parent = nullptr;
    std::string m_title;
    IntRect m_frame;
    std::uint32_t m_style;
    bool m_visible = false;
    bool m_key = false;
    bool m_closed = false;
    bool m_scrolling = false;
    NativeView* m_contentView = nullptr;
    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    std::vector<std::unique_ptr<HeadlessControl>> m_controls;
};

class HeadlessWindowSystem final : public WindowSystem {
public:
    HeadlessWindowSystem();
    ~HeadlessWindowSystem() override;

    [[nodiscard]] std::unique_ptr<NativeWindow> CreatePaneWindow(IntRect content, std::uint32_t style) override;
    [[nodiscard]] std::unique_ptr<NativeWindow> CreateFromTemplate(int number) override;
    [[nodiscard]] std::unique_ptr<NativeView> CreateView(ViewEvents& holder, IntRect frame) override;
    [[nodiscard]] IntRect WorkArea() const override { return m_workArea; }
    [[nodiscard]] std::uint32_t CurrentModifierFlags() const override { return m_modifiers; }
    int RunModal(NativeWindow& window) override;
    void StopModal(int code) override;
    int RunMessageBox(const MessageBoxSpec& box) override;
    bool RunFilePanel(const FilePanelSpec& panel, std::string& path) override;

    // Scripting what the "user" does.
    void SetWorkArea(IntRect area) { m_workArea = area; }
    void SetModifierFlags(std::uint32_t flags) { m_modifiers = flags; }
    // Runs inside RunModal (acting on the modal window and pumping messages);
    // without one, or when it leaves the window running, the run ends at once.
    void SetModalDriver(std::function<void(HeadlessWindow&)> driver) { m_modalDriver = std::move(driver); }
    // Answers of the next message boxes (pressed button results; 0: closed). With
    // none queued a box answers 0.
    void QueueMessageBoxAnswer(int answer) { m_boxAnswers.push_back(answer); }
    // The next file panel answers this path (or is cancelled when none is queued).
    void QueueFilePanelAnswer(std::string path) { m_panelAnswers.push_back(std::move(path)); }

    // Releases closed windows as the toolkit does after the current event:
    // each still owned reports OnGone.
    void ReleaseClosedWindows();

    [[nodiscard]] const std::vector<MessageBoxSpec>& MessageBoxes() const { return m_boxes; }
    [[nodiscard]] const std::vector<FilePanelSpec>& FilePanels() const { return m_panels; }
    [[nodiscard]] const std::vector<HeadlessWindow*>& LiveWindows() const { return m_windows; }
    [[nodiscard]] HeadlessWindow* LastWindow() const { return m_windows.empty() ? nullptr : m_windows.back(); }
    [[nodiscard]] HeadlessView* LastView() const { return m_views.empty() ? nullptr : m_views.back(); }
    [[nodiscard]] bool IsModalRunning() const { return m_modalDepth > 0; }
    [[nodiscard]] int ModalRuns() const { return m_modalRuns; }

private:
    friend class HeadlessWindow;
    friend class HeadlessView;
    void Forget(HeadlessWindow* window);
    void Forget(HeadlessView* view);
    void ScheduleRelease(HeadlessWindow* window);

    IntRect m_workArea { 0, 0, 1280, 1024 };
    std::uint32_t m_modifiers = 0;
    std::function<void(HeadlessWindow&)> m_modalDriver;
    std::deque<int> m_boxAnswers;
    std::deque<std::string> m_panelAnswers;
    std::vector<MessageBoxSpec> m_boxes;
    std::vector<FilePanelSpec> m_panels;
    std::vector<HeadlessWindow*> m_windows;
    std::vector<HeadlessView*> m_views;
    std::vector<HeadlessWindow*> m_closing;
    int m_modalDepth = 0;
    int m_modalRuns = 0;
    bool m_modalStopped = false;
    int m_modalCode = 0;
};

} // namespace platform
